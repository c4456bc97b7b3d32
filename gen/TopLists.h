// The seven top lists, A to G, filled in one pass over the users.
// A kilobytes uploaded, B kilobytes downloaded, C files uploaded, D files downloaded, E posts,
// F calls, all compared as 32-bit signed counts; G posts per call. G keeps the two counters, not
// a float: it compares exactly (p1 * c2 against p2 * c1 in 64 bits) and its text is derived from
// them. With 32-bit counts two different quotients can round to the same double.
#pragma once

#include <array>
#include <cstdint>

#include "data/UsersDat.h"
#include "data/ConfigRecord.h"
#include "data/ShortString.h"
#include "gen/ScanExtras.h"
#include "gen/SubBulletinLayout.h"

inline constexpr int TopListEntries = 25;

struct TopEntry {
  std::int32_t Value = 0;   ///< lists A to F
  std::int32_t Posts = 0;   ///< list G: the quotient Posts / Calls (0 unless both are above 0)
  std::int32_t Calls = 0;
  ShortString<36> Name{"<Nobody>"};
  /// The user's record number in USERS.DAT: it orders equal values when lists ranked apart are
  /// merged (ParallelTopLists.h). Not shown.
  std::uint64_t Record = 0;
};

struct TopList {
  std::array<TopEntry, TopListEntries> Entries{};  ///< entry j is Entries[j - 1]
};

using TopLists = std::array<TopList, SubBulletinCount>;  ///< list s is [s - 1]

/// The bound used for list s: UsersToList, at most MaxRankedLines.
int ListBound(const ConfigRecord& config, int s);
/// Every entry of every list: value 0, "<Nobody>".
void InitTopLists(TopLists& lists);
/// Inserts one user, record number record of the file, into all seven lists (the user is not
/// excluded: the scanner has checked).
void RankUser(TopLists& lists, const ConfigRecord& config, const UserRecord& user,
              std::uint64_t record = 0);
/// RankUser, unless extras leave the user out by name; the user goes into extras' capture in
/// either case. Returns 1 when the user was left out by name, else 0.
int TakeUser(TopLists& lists, const ConfigRecord& config, const UserRecord& user,
             std::uint64_t record, const ScanExtras& extras);
/// InitTopLists, then RankUser for every ranked user of the open USERS.DAT (records of layout),
/// in file order; with extras, TakeUser, adding the users left out to *leftOut when given.
/// Unreadable when a read failed part way; the users read until then are ranked.
LoadResult BuildTopLists(InputFile& userFile, const ConfigRecord& config, TopLists& lists,
                         const UserLayout& layout, const ScanExtras* extras = nullptr,
                         std::uint64_t* leftOut = nullptr);
/// Places entry into list s (1..7) under bound n; equal values go below those already there.
void InsertRanked(TopList& list, int s, int n, const TopEntry& entry);
/// a > b in the order of list s (1..7): by value, or for G by the exact quotient.
bool RanksAbove(int s, const TopEntry& a, const TopEntry& b);
/// The value text of an entry of list s: decimal for A-F, two decimals for G (exact, a half up).
/// Writes into out (at least 16 bytes) and returns the length.
int FormatValue(const TopEntry& entry, int s, char* out);
