#include "data/UsersDat.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace UsersDatLayout;

using Record = std::span<const std::uint8_t, UserRecordSize>;

std::uint16_t Uint16At(Record bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::int32_t Int32At(Record bytes, std::size_t at) {
  const std::uint32_t value = static_cast<std::uint32_t>(bytes[at]) |
                              static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
                              static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
                              static_cast<std::uint32_t>(bytes[at + 3]) << 24;
  return static_cast<std::int32_t>(value);
}

void PutLittleEndian(std::span<std::uint8_t, UserRecordSize> record, std::size_t at,
                     std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) record[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

void EncodeUser(const UserRecord& user, std::span<std::uint8_t, UserRecordSize> record) {
  std::fill(record.begin(), record.end(), std::uint8_t{0});
  user.Name.Encode(record.subspan<NameAt, decltype(user.Name)::StoredSize>());
  PutLittleEndian(record, UserFlagsAt, user.UserFlags, 2);
  PutLittleEndian(record, UploadKbAt, static_cast<std::uint32_t>(user.UploadKb), 4);
  PutLittleEndian(record, DownloadKbAt, static_cast<std::uint32_t>(user.DownloadKb), 4);
  PutLittleEndian(record, UploadFilesAt, user.UploadFiles, 2);
  PutLittleEndian(record, DownloadFilesAt, user.DownloadFiles, 2);
  PutLittleEndian(record, CallsAt, user.Calls, 2);
  PutLittleEndian(record, PostsAt, user.Posts, 2);
}

void DecodeUser(std::span<const std::uint8_t, UserRecordSize> bytes, UserRecord& user) {
  user.Name.Decode(bytes.subspan<NameAt, decltype(user.Name)::StoredSize>());
  user.UserFlags = Uint16At(bytes, UserFlagsAt);
  user.UploadKb = Int32At(bytes, UploadKbAt);
  user.DownloadKb = Int32At(bytes, DownloadKbAt);
  user.UploadFiles = Uint16At(bytes, UploadFilesAt);
  user.DownloadFiles = Uint16At(bytes, DownloadFilesAt);
  user.Calls = Uint16At(bytes, CallsAt);
  user.Posts = Uint16At(bytes, PostsAt);
}

LoadResult OpenUserFile(FileSystem& files, const BbsConfigRecord& bbs,
                        std::unique_ptr<InputFile>& file) {
  file.reset();
  // The stored folder is a plain prefix: "C:\BBS" gives "C:\BBSUSERS.DAT", as on the board.
  const std::string dosName = std::string(bbs.UserFileDir.View()).append(UserFileName);
  std::string hostPath;
  std::string message;
  if (!files.ResolveExisting(dosName, hostPath, message)) {
    return LoadResult::Failed(LoadStatus::NotFound, message);
  }
  file = files.OpenRead(hostPath, message);
  if (!file) return LoadResult::Failed(LoadStatus::Unreadable, message);
  // Every board keeps record 0 (the new-user template) and record 1 (the sysop): a file without
  // both is a copy that failed or a full disk, and would turn every list into "<Nobody>".
  // A pipe cannot tell its size up front; its scan shows what it holds.
  const std::int64_t size = files.Stat(hostPath).Size;
  if (size >= 0 && static_cast<std::uint64_t>(size) < FirstRankedUser * UserRecordSize) {
    file.reset();
    return LoadResult::Failed(LoadStatus::Damaged,
                              dosName + " (host path " + hostPath + ") is too short: it holds " +
                                  std::to_string(size) + " bytes, less than the two records of " +
                                  std::to_string(UserRecordSize) +
                                  " bytes that every board keeps.");
  }
  return {};
}

bool UserScanner::Next(UserRecord& user) {
  for (;;) {
    while (End_ - Begin_ >= UserRecordSize) {
      const Record record(Block_.data() + Begin_, UserRecordSize);
      Begin_ += UserRecordSize;
      if (RecordNumber_++ < FirstRankedUser) continue;
      DecodeUser(record, user);
      if (!user.Excluded()) return true;
    }
    // What is left at the end of the file is a partial record, never ranked.
    if (Ended_) return false;
    const std::size_t left = End_ - Begin_;
    std::memmove(Block_.data() + CarryRoom - left, Block_.data() + Begin_, left);
    Begin_ = CarryRoom - left;
    End_ = CarryRoom;
    // Fill the chunk; a read may come back short without being at the end.
    while (End_ < Block_.size()) {
      const long long got = File_.Read(std::span(Block_).subspan(End_));
      if (got <= 0) {
        Ended_ = true;
        Failed_ = got < 0;
        break;
      }
      End_ += static_cast<std::size_t>(got);
    }
  }
}
