#include "gen/PeriodLists.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace {

constexpr std::uint32_t NoName = std::numeric_limits<std::uint32_t>::max();

/// Open addressing from a name's bytes to its number in names; names only grow.
class NameIndex {
 public:
  NameIndex(std::vector<ShortString<36>>& names, std::size_t expected) : Names_(names) {
    Slots_.assign(std::bit_ceil(std::max<std::size_t>(16, 2 * expected)), NoName);
  }

  /// The number of name, added when new; added tells which.
  std::uint32_t FindOrAdd(const ShortString<36>& name, bool& added) {
    const std::string_view bytes = name.View();
    const std::size_t mask = Slots_.size() - 1;
    for (std::size_t slot = Hash(bytes) & mask;; slot = (slot + 1) & mask) {
      const std::uint32_t number = Slots_[slot];
      if (number == NoName) {
        added = true;
        Names_.push_back(name);
        Slots_[slot] = static_cast<std::uint32_t>(Names_.size() - 1);
        if (2 * Names_.size() > Slots_.size()) Grow();
        return static_cast<std::uint32_t>(Names_.size() - 1);
      }
      if (Names_[number].View() == bytes) {
        added = false;
        return number;
      }
    }
  }

  /// Indexes the names already in the list; false when one stands twice.
  bool IndexExisting() {
    for (std::uint32_t number = 0; number < Names_.size(); ++number) {
      if (!Place(number)) return false;
    }
    return true;
  }

 private:
  static std::uint64_t Hash(std::string_view bytes) {
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (const char c : bytes) hash = (hash ^ static_cast<std::uint8_t>(c)) * 0x100000001B3ULL;
    return hash ^ hash >> 29;
  }

  bool Place(std::uint32_t number) {
    const std::string_view bytes = Names_[number].View();
    const std::size_t mask = Slots_.size() - 1;
    for (std::size_t slot = Hash(bytes) & mask;; slot = (slot + 1) & mask) {
      if (Slots_[slot] == NoName) {
        Slots_[slot] = number;
        return true;
      }
      if (Names_[Slots_[slot]].View() == bytes) return false;
    }
  }

  void Grow() {
    Slots_.assign(Slots_.size() * 2, NoName);
    for (std::uint32_t number = 0; number < Names_.size(); ++number) Place(number);
  }

  std::vector<ShortString<36>>& Names_;
  std::vector<std::uint32_t> Slots_;
};

/// One snapshot laid out by name number.
struct Snapshot {
  std::vector<std::uint8_t> Present;
  std::vector<Counters> Values;

  void Resize(std::size_t names) {
    Present.resize(names, 0);
    Values.resize(names);
  }
  void Apply(const LaterSnapshot& later) {
    for (const HistoryChange& change : later.Changes) {
      Present[change.Name] = change.Gone ? 0 : 1;
      if (!change.Gone) Values[change.Name] = change.Values;
    }
  }
};

/// The changes from before to after, in rising order of name number.
std::vector<HistoryChange> ChangesBetween(const Snapshot& before, const Snapshot& after) {
  std::vector<HistoryChange> changes;
  for (std::uint32_t n = 0; n < after.Present.size(); ++n) {
    const bool was = before.Present[n] != 0;
    const bool is = after.Present[n] != 0;
    if (is && (!was || before.Values[n] != after.Values[n])) {
      changes.push_back({n, false, after.Values[n]});
    } else if (was && !is) {
      changes.push_back({n, true, {}});
    }
  }
  return changes;
}

/// The snapshots to store, renumbered to the names they still use, in the order of the old
/// numbers.
HistoryData Compacted(std::vector<ShortString<36>>& names, std::int32_t firstDay,
                      const Snapshot& first, std::vector<LaterSnapshot>&& later) {
  std::vector<std::uint32_t> renumbered(names.size(), NoName);
  for (std::uint32_t n = 0; n < names.size(); ++n) {
    if (first.Present[n] != 0) renumbered[n] = 0;
  }
  for (const LaterSnapshot& snapshot : later) {
    for (const HistoryChange& change : snapshot.Changes) renumbered[change.Name] = 0;
  }
  HistoryData data;
  data.HasFirst = true;
  data.FirstDay = firstDay;
  for (std::uint32_t n = 0; n < names.size(); ++n) {
    if (renumbered[n] == NoName) continue;
    renumbered[n] = static_cast<std::uint32_t>(data.Names.size());
    data.Names.push_back(names[n]);
    if (first.Present[n] != 0) data.First.push_back({renumbered[n], first.Values[n]});
  }
  for (LaterSnapshot& snapshot : later) {
    for (HistoryChange& change : snapshot.Changes) change.Name = renumbered[change.Name];
  }
  data.Later = std::move(later);
  return data;
}

}  // namespace

std::int32_t PeriodValue(std::int32_t now, std::int32_t baseline) {
  baseline = std::max(baseline, 0);
  return now >= baseline ? now - baseline : now;
}

bool RankPeriods(HistoryData&& history, std::int32_t today, const std::vector<int>& days,
                 const UserCapture& users, const ConfigRecord& config, PeriodOutcome& outcome,
                 std::string& why) {
  PeriodOutcome result;
  // The days of the stored snapshots, after those dated after today and an earlier one of
  // today are gone; today's is added at the end.
  std::vector<std::int32_t> dayOf;
  if (history.HasFirst) {
    dayOf.push_back(history.FirstDay);
    for (const LaterSnapshot& later : history.Later) dayOf.push_back(later.Day);
  }
  while (!dayOf.empty() && dayOf.back() > today) {
    ++result.FutureSnapshots;
    result.FirstFutureDay = dayOf.back();
    dayOf.pop_back();
  }
  if (!dayOf.empty() && dayOf.back() == today) dayOf.pop_back();
  const std::size_t stored = dayOf.size();
  dayOf.push_back(today);

  // Today's snapshot: the first live record of each name, numbered with the stored names.
  const std::span<const CapturedUser> captured = users.Users();
  std::vector<ShortString<36>> names = std::move(history.Names);
  NameIndex index(names, names.size() + captured.size());
  if (!index.IndexExisting()) {
    why = "a name is listed twice in it";
    return false;
  }
  std::vector<std::uint32_t> numberOf(captured.size(), NoName);
  Snapshot now;
  now.Resize(names.size() + captured.size());
  for (std::size_t i = 0; i < captured.size(); ++i) {
    if (!captured[i].Live) continue;
    bool added = false;
    const std::uint32_t number = index.FindOrAdd(captured[i].Name, added);
    if (now.Present[number] != 0) continue;  // a later record of a name already met
    now.Present[number] = 1;
    now.Values[number] = captured[i].Values;
    numberOf[i] = number;
  }
  now.Resize(names.size());

  // The snapshot each period starts from, and the first one kept.
  auto baselineOf = [&](int period) {
    std::size_t found = 0;
    bool old = false;
    for (std::size_t k = 0; k < dayOf.size(); ++k) {
      if (std::int64_t{dayOf[k]} <= std::int64_t{today} - period) {
        found = k;
        old = true;
      }
    }
    return std::pair{found, old};
  };
  std::vector<int> periods = days;
  std::sort(periods.begin(), periods.end());
  periods.erase(std::unique(periods.begin(), periods.end()), periods.end());
  const std::size_t keepFrom = periods.empty() ? stored : baselineOf(periods.back()).first;
  std::vector<std::size_t> baseOf;
  for (const int period : periods) {
    const auto [base, old] = baselineOf(period);
    baseOf.push_back(base);
    result.Periods.push_back({period, old ? -1 : static_cast<int>(today - dayOf.front()), {}});
  }

  // Walk the stored snapshots once, keeping the ones asked for.
  std::vector<Snapshot> baselines(periods.size());
  Snapshot first;
  Snapshot walk;
  walk.Resize(names.size());
  for (std::size_t k = 0; k < stored; ++k) {
    if (k == 0) {
      for (const HistoryEntry& entry : history.First) {
        walk.Present[entry.Name] = 1;
        walk.Values[entry.Name] = entry.Values;
      }
    } else {
      walk.Apply(history.Later[k - 1]);
    }
    if (k == keepFrom) first = walk;
    for (std::size_t p = 0; p < periods.size(); ++p) {
      if (baseOf[p] == k) baselines[p] = walk;
    }
  }
  if (keepFrom == stored) first = now;
  for (std::size_t p = 0; p < periods.size(); ++p) {
    if (baseOf[p] == stored) baselines[p] = now;
  }

  // Rank each period over the live users in file order.
  for (std::size_t p = 0; p < periods.size(); ++p) {
    TopLists& lists = result.Periods[p].Lists;
    InitTopLists(lists);
    const Snapshot& base = baselines[p];
    for (std::size_t i = 0; i < captured.size(); ++i) {
      const CapturedUser& user = captured[i];
      if (!user.Live || user.LeftOut) continue;
      const std::uint32_t number = numberOf[i];
      const bool matched = number != NoName && base.Present[number] != 0;
      Counters diff{};
      for (std::size_t c = 0; c < diff.size(); ++c) {
        diff[c] = PeriodValue(user.Values[c], matched ? base.Values[number][c] : 0);
      }
      UserRecord record;
      record.Name = user.Name;
      record.UploadKb = diff[0];
      record.DownloadKb = diff[1];
      record.UploadFiles = diff[2];
      record.DownloadFiles = diff[3];
      record.Posts = diff[4];
      record.Calls = diff[5];
      RankUser(lists, config, record, i + FirstRankedUser);
    }
  }

  // What to store: the first kept snapshot whole, the later kept ones as they were, then today.
  std::vector<LaterSnapshot> later;
  for (std::size_t k = keepFrom + 1; k < stored; ++k) later.push_back(std::move(history.Later[k - 1]));
  // The walk ended at the newest stored snapshot.
  if (keepFrom < stored) later.push_back({today, ChangesBetween(walk, now)});
  first.Resize(names.size());
  result.History = Compacted(names, dayOf[keepFrom], first, std::move(later));
  outcome = std::move(result);
  return true;
}
