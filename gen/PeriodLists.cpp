#include "gen/PeriodLists.h"

#include <algorithm>
#include <bit>
#include <cstring>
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
  /// Eight bytes a step: a name is hashed twice in a run, for every user.
  static std::uint64_t Hash(std::string_view bytes) {
    std::uint64_t hash = 0x9E3779B97F4A7C15ULL ^ bytes.size();
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + at, 8);
      hash = std::rotl((hash ^ word) * 0xBF58476D1CE4E5B9ULL, 31);
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, bytes.data() + at, bytes.size() - at);
    hash = (hash ^ tail) * 0x94D049BB133111EBULL;
    return hash ^ hash >> 32;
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

/// Names that stand in neither of two snapshots are kept in the file until they make up this
/// share of it, so that the stored changes can be copied as they are; then the file is
/// renumbered.
constexpr std::size_t StaleNameShare = 4;  // a quarter

/// The names of every snapshot of tables renumbered to those that some snapshot holds, in the
/// order of the old numbers; tables are laid out anew.
std::vector<ShortString<36>> Compact(const std::vector<ShortString<36>>& names,
                                     std::vector<SnapshotTable>& tables) {
  std::vector<std::uint32_t> renumbered(names.size(), NoName);
  std::vector<ShortString<36>> kept;
  for (std::uint32_t n = 0; n < names.size(); ++n) {
    for (const SnapshotTable& table : tables) {
      if (table.Present[n] != 0) {
        renumbered[n] = static_cast<std::uint32_t>(kept.size());
        kept.push_back(names[n]);
        break;
      }
    }
  }
  for (SnapshotTable& table : tables) {
    SnapshotTable laid;
    laid.Resize(kept.size());
    for (std::uint32_t n = 0; n < names.size(); ++n) {
      if (renumbered[n] == NoName) continue;
      laid.Present[renumbered[n]] = table.Present[n];
      laid.Values[renumbered[n]] = table.Values[n];
    }
    table = std::move(laid);
  }
  return kept;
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
  std::vector<std::int32_t> dayOf = history.Days;
  bool newestKept = true;  // the last of dayOf is history.Newest
  while (!dayOf.empty() && dayOf.back() > today) {
    ++result.FutureSnapshots;
    result.FirstFutureDay = dayOf.back();
    dayOf.pop_back();
    newestKept = false;
  }
  if (!dayOf.empty() && dayOf.back() == today) {
    dayOf.pop_back();
    newestKept = false;
  }
  const std::size_t stored = dayOf.size();
  dayOf.push_back(today);

  // Today's snapshot: the first live record of each name, numbered with the stored names.
  const std::span<const CapturedUser> captured = users.Users();
  const std::size_t fileNames = history.Names.size();
  std::vector<ShortString<36>> names = std::move(history.Names);
  // Most users of a night are in the history already: room for the larger of the two, grown
  // when new names pass half of it.
  NameIndex index(names, std::max(names.size(), captured.size()));
  if (!index.IndexExisting()) {
    why = "a name is listed twice in it";
    return false;
  }
  std::vector<std::uint32_t> numberOf(captured.size(), NoName);
  SnapshotTable now;
  // New names come in ones and twos a night; their room grows as it must.
  now.Present.reserve(names.size() + captured.size() / 16);
  now.Values.reserve(names.size() + captured.size() / 16);
  now.Present.resize(names.size(), 0);
  now.Values.resize(names.size());
  for (std::size_t i = 0; i < captured.size(); ++i) {
    if (!captured[i].Live) continue;
    bool added = false;
    const std::uint32_t number = index.FindOrAdd(captured[i].Name, added);
    if (added) {
      now.Present.resize(names.size(), 0);
      now.Values.resize(names.size());
    }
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

  // Walk the stored snapshots as far as one is needed that is not stored whole, laying out each
  // needed one once: in a nightly run the first kept is also the baseline.
  std::vector<std::size_t> wanted{keepFrom};
  wanted.insert(wanted.end(), baseOf.begin(), baseOf.end());
  if (!newestKept && stored > 0) wanted.push_back(stored - 1);
  std::sort(wanted.begin(), wanted.end());
  wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
  while (!wanted.empty() && wanted.back() >= stored) wanted.pop_back();
  std::vector<SnapshotTable> tables(wanted.size());
  if (!wanted.empty()) {
    SnapshotTable table = std::move(history.First);
    table.Resize(names.size());
    for (std::size_t k = 0, next = 0; next < wanted.size(); ++k) {
      if (k > 0 && !ApplyChanges(history.Changes[k - 1], fileNames, table, why)) return false;
      if (k != wanted[next]) continue;
      // The last one wanted takes the walk's own table.
      tables[next] = next + 1 == wanted.size() ? std::move(table) : table;
      ++next;
    }
  }
  // The snapshot of stored index k: a table laid out above, the newest as stored, or today's.
  SnapshotTable newest;
  if (newestKept && stored > 0) {
    newest = std::move(history.Newest);
    newest.Resize(names.size());
  }
  auto snapshotAt = [&](std::size_t k) -> SnapshotTable& {
    if (k >= stored) return now;
    const auto at = std::lower_bound(wanted.begin(), wanted.end(), k);
    if (at != wanted.end() && *at == k)
      return tables[static_cast<std::size_t>(at - wanted.begin())];
    return newest;  // only stored - 1 is not laid out, when the newest is kept whole
  };
  std::vector<const SnapshotTable*> baselines;
  for (const std::size_t base : baseOf) baselines.push_back(&snapshotAt(base));

  // Rank each period over the live users in file order.
  for (std::size_t p = 0; p < periods.size(); ++p) {
    TopLists& lists = result.Periods[p].Lists;
    InitTopLists(lists);
    const SnapshotTable& base = *baselines[p];
    for (std::size_t i = 0; i < captured.size(); ++i) {
      const CapturedUser& user = captured[i];
      if (!user.Live || user.LeftOut) continue;
      const std::uint32_t number = numberOf[i];
      const bool matched = number != NoName && base.Present[number] != 0;
      UserRecord record;
      record.Name = user.Name;
      std::int32_t* fields[CounterCount] = {&record.UploadKb,    &record.DownloadKb,
                                            &record.UploadFiles, &record.DownloadFiles,
                                            &record.Posts,       &record.Calls};
      for (std::size_t c = 0; c < CounterCount; ++c) {
        *fields[c] = PeriodValue(user.Values[c], matched ? base.Values[number][c] : 0);
      }
      RankUser(lists, config, record, i + FirstRankedUser);
    }
  }

  // What to store: the first snapshot kept, the changes of the later ones kept as they were,
  // today's changes, and today's snapshot whole.
  HistoryData& data = result.History;
  data.Days.assign(dayOf.begin() + static_cast<std::ptrdiff_t>(keepFrom), dayOf.end());
  for (std::size_t k = keepFrom + 1; k < stored; ++k)
    data.Changes.push_back(history.Changes[k - 1]);
  // Today's changes before the first kept is taken out (it may be the newest stored).
  std::vector<std::uint8_t> todays;
  if (keepFrom < stored) todays = EncodeChanges(snapshotAt(stored - 1), now);
  SnapshotTable first = keepFrom < stored ? std::move(snapshotAt(keepFrom)) : now;
  std::size_t stale = 0;
  for (std::size_t n = 0; n < names.size(); ++n)
    stale += first.Present[n] == 0 && now.Present[n] == 0;
  if (stale * StaleNameShare > names.size()) {
    // Renumbered: every kept snapshot laid out, then stored anew.
    std::vector<SnapshotTable> tables{first};
    for (const auto& changes : data.Changes) {
      tables.push_back(tables.back());
      if (!ApplyChanges(changes, fileNames, tables.back(), why)) return false;
    }
    tables.push_back(now);
    data.Names = Compact(names, tables);
    data.Changes.clear();
    for (std::size_t k = 1; k < tables.size(); ++k) {
      data.AddChanges(EncodeChanges(tables[k - 1], tables[k]));
    }
    data.First = std::move(tables.front());
    data.Newest = std::move(tables.back());
  } else {
    if (keepFrom < stored) data.AddChanges(std::move(todays));
    data.Names = std::move(names);
    data.First = std::move(first);
    data.Newest = std::move(now);
  }
  outcome = std::move(result);
  return true;
}
