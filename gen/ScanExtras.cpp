/*
 * Copies user records into a vector indexed by record number less FirstRankedUser; until Reserve
 * fixes its size, Put grows it on demand.
 */
#include "gen/ScanExtras.h"

Counters CountersOf(const UserRecord& user) {
  return {user.UploadKb,      user.DownloadKb, user.UploadFiles,
          user.DownloadFiles, user.Posts,      user.Calls};
}

void UserCapture::Reserve(std::uint64_t records) {
  // assign also overwrites what an earlier scan left, so a reused capture starts without live
  // users.
  Users_.assign(records > FirstRankedUser ? records - FirstRankedUser : 0, CapturedUser{});
  Fixed_ = true;
}

void UserCapture::Put(std::uint64_t record, const UserRecord& user, bool leftOut) {
  const std::uint64_t at = record - FirstRankedUser;
  if (at >= Users_.size()) {
    if (Fixed_) return;
    Users_.resize(at + 1);
  }
  CapturedUser& kept = Users_[at];
  kept.Name = user.Name;
  kept.Values = CountersOf(user);
  kept.Live = true;
  kept.LeftOut = leftOut;
}
