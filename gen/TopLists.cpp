#include "gen/TopLists.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int PostsPerCallList = 7;

/// A posts-per-call quotient exists only with posts and calls above 0; any other is 0, which
/// never enters a list.
bool HasQuotient(std::int32_t posts, std::int32_t calls) { return posts > 0 && calls > 0; }

/// a > b for list G. Cross-multiplying the positive 32-bit counters in 64 bits gives exactly the
/// order of the quotients, with 1/2 and 2/4 equal.
bool QuotientGreater(const TopEntry& a, const TopEntry& b) {
  if (!HasQuotient(a.Posts, a.Calls)) return false;
  if (!HasQuotient(b.Posts, b.Calls)) return true;
  return std::int64_t{a.Posts} * b.Calls > std::int64_t{b.Posts} * a.Calls;
}

bool Greater(int s, const TopEntry& a, const TopEntry& b) {
  if (s == PostsPerCallList) return QuotientGreater(a, b);
  return a.Value > b.Value;
}

}  // namespace

int ListBound(const ConfigRecord& config, int s) {
  return std::min<int>(config.UsersToList[static_cast<std::size_t>(s - 1)], MaxRankedLines);
}

void InitTopLists(TopLists& lists) {
  for (TopList& list : lists) list.Entries.fill(TopEntry{});
}

namespace {

/// True when a user's value for list s beats entry e, without building an entry: most users of
/// a big board beat no list's last shown entry, and they then cost only these comparisons.
/// It repeats QuotientGreater on the user's counters on purpose: sharing it made ranking
/// slower (17 ns a record instead of 11 ns in BM_RankUserSteady).
bool Beats(int s, std::int32_t value, const UserRecord& user, const TopEntry& e) {
  if (s != PostsPerCallList) return value > e.Value;
  if (!HasQuotient(user.Posts, user.Calls)) return false;
  // An entry of list G is an initial one (no calls) or holds a quotient.
  if (e.Calls <= 0) return true;
  return std::int64_t{user.Posts} * e.Calls > std::int64_t{e.Posts} * user.Calls;
}

}  // namespace

void RankUser(TopLists& lists, const ConfigRecord& config, const UserRecord& user,
              std::uint64_t record) {
  const std::int32_t values[SubBulletinCount] = {
      user.UploadKb, user.DownloadKb, user.UploadFiles, user.DownloadFiles,
      user.Posts,    user.Calls,      0};
  for (int s = 1; s <= SubBulletinCount; ++s) {
    TopList& list = lists[static_cast<std::size_t>(s - 1)];
    const int n = ListBound(config, s);
    if (n == 0 || !Beats(s, values[s - 1], user, list.Entries[static_cast<std::size_t>(n - 1)])) {
      continue;
    }
    TopEntry entry;
    entry.Value = values[s - 1];
    entry.Posts = user.Posts;
    entry.Calls = user.Calls;
    entry.Name = user.Name;
    entry.Record = record;
    InsertRanked(list, s, n, entry);
  }
}

int TakeUser(TopLists& lists, const ConfigRecord& config, const UserRecord& user,
             std::uint64_t record, const ScanExtras& extras) {
  const bool leftOut = extras.Excluded != nullptr && !extras.Excluded->Empty() &&
                       extras.Excluded->Holds(user.Name.View());
  if (extras.Capture != nullptr) extras.Capture->Put(record, user, leftOut);
  if (leftOut) return 1;
  RankUser(lists, config, user, record);
  return 0;
}

LoadResult BuildTopLists(InputFile& userFile, const ConfigRecord& config, TopLists& lists,
                         const UserLayout& layout, const ScanExtras* extras,
                         std::uint64_t* leftOut) {
  InitTopLists(lists);
  if (extras == nullptr) {
    return ScanUsers(userFile, layout, [&](const UserRecord& user, std::uint64_t record) {
      RankUser(lists, config, user, record);
    });
  }
  std::uint64_t left = 0;
  const LoadResult result =
      ScanUsers(userFile, layout, [&](const UserRecord& user, std::uint64_t record) {
        left += static_cast<std::uint64_t>(TakeUser(lists, config, user, record, *extras));
      });
  if (leftOut != nullptr) *leftOut += left;
  return result;
}

void InsertRanked(TopList& list, int s, int n, const TopEntry& entry) {
  // Shifting writes entry n + 1, so the 25 entries allow a bound of at most 24.
  n = std::clamp(n, 0, TopListEntries - 1);
  if (n == 0) return;
  auto& entries = list.Entries;
  // The list is in descending order: a value that does not beat the last shown entry beats none.
  if (!Greater(s, entry, entries[static_cast<std::size_t>(n - 1)])) return;
  int j = 1;
  while (!Greater(s, entry, entries[static_cast<std::size_t>(j - 1)])) ++j;
  for (int k = n; k >= j; --k) entries[static_cast<std::size_t>(k)] = entries[static_cast<std::size_t>(k - 1)];
  entries[static_cast<std::size_t>(j - 1)] = entry;
}

bool RanksAbove(int s, const TopEntry& a, const TopEntry& b) { return Greater(s, a, b); }

int FormatValue(const TopEntry& entry, int s, char* out) {
  if (s != PostsPerCallList) return std::snprintf(out, 16, "%ld", static_cast<long>(entry.Value));
  // Hundredths rounded with an exact half going up, from the counters themselves: binary
  // floating point would show 3 posts in 200 calls (exactly 0.015) as 0.01.
  std::uint64_t hundredths = 0;
  if (HasQuotient(entry.Posts, entry.Calls)) {
    const auto posts = static_cast<std::uint64_t>(entry.Posts);
    const auto calls = static_cast<std::uint64_t>(entry.Calls);
    hundredths = (posts * 200 + calls) / (calls * 2);
  }
  return std::snprintf(out, 16, "%lu.%02lu", static_cast<unsigned long>(hundredths / 100),
                       static_cast<unsigned long>(hundredths % 100));
}
