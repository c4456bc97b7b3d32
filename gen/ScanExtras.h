// What a scan of USERS.DAT does besides ranking all time: it leaves out the users excluded by
// name, and, when a bulletin ranks a period, it keeps every live user's name and counters for
// the period lists and the day's snapshot (PeriodLists.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/ExcludedNames.h"
#include "data/HistoryFile.h"
#include "data/ShortString.h"
#include "data/UsersDat.h"

/// A user's counters in list order A to F.
Counters CountersOf(const UserRecord& user);

struct CapturedUser {
  ShortString<36> Name;
  Counters Values{};
  bool Live = false;     ///< a record that is not deleted
  bool LeftOut = false;  ///< excluded by name
};

/// The users of one scan, by record number from record 2 on. Room is taken once for the whole
/// file, so that the scan allocates nothing per record and workers may fill it side by side.
class UserCapture {
 public:
  /// Room for records (the file's size in records), so that Put never grows the capture; a
  /// record beyond it (a file that grew during the scan) is then not kept.
  void Reserve(std::uint64_t records);
  /// Keeps user, record number record (at least FirstRankedUser). Workers may call it at once
  /// for different records once Reserve has been called.
  void Put(std::uint64_t record, const UserRecord& user, bool leftOut);
  /// By record number - FirstRankedUser; records never put are not live.
  std::span<const CapturedUser> Users() const { return Users_; }

 private:
  std::vector<CapturedUser> Users_;
  bool Fixed_ = false;
};

/// What BuildTopLists does besides ranking; all optional.
struct ScanExtras {
  const ExcludedNames* Excluded = nullptr;  ///< left out of the lists (kept in the capture)
  UserCapture* Capture = nullptr;
};
