#include "data/UsersDat.h"

#include <algorithm>
#include <cstring>

#include "platform/HostText.h"

namespace {

std::uint16_t Uint16At(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

std::int32_t Int32At(const std::uint8_t* bytes) {
  const std::uint32_t value = static_cast<std::uint32_t>(bytes[0]) |
                              static_cast<std::uint32_t>(bytes[1]) << 8 |
                              static_cast<std::uint32_t>(bytes[2]) << 16 |
                              static_cast<std::uint32_t>(bytes[3]) << 24;
  return static_cast<std::int32_t>(value);
}

/// A file, call or post counter: a Word widens without change, a LongInt keeps its sign.
std::int32_t CounterAt(const UserLayout& layout, const std::uint8_t* record, std::size_t at) {
  return layout.CounterWidth == 4 ? Int32At(record + at) : Uint16At(record + at);
}

void PutLittleEndian(std::span<std::uint8_t> record, std::size_t at, std::uint32_t value,
                     std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) {
    record[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

}  // namespace

const UserLayout& UserLayoutFor(BoardGeneration generation) { return FactsOf(generation).Users; }

void EncodeUser(const UserLayout& layout, const UserRecord& user, std::span<std::uint8_t> record) {
  record = record.first(layout.RecordSize);
  std::fill(record.begin(), record.end(), std::uint8_t{0});
  user.Name.Encode(record.subspan<UserNameAt, decltype(user.Name)::StoredSize>());
  const auto put = [&](std::size_t at, std::int32_t value, std::size_t width) {
    PutLittleEndian(record, at, static_cast<std::uint32_t>(value), width);
  };
  PutLittleEndian(record, layout.UserFlagsAt, user.UserFlags, 2);
  put(layout.UploadKbAt, user.UploadKb, 4);
  put(layout.DownloadKbAt, user.DownloadKb, 4);
  put(layout.UploadFilesAt, user.UploadFiles, layout.CounterWidth);
  put(layout.DownloadFilesAt, user.DownloadFiles, layout.CounterWidth);
  put(layout.CallsAt, user.Calls, layout.CounterWidth);
  put(layout.PostsAt, user.Posts, layout.CounterWidth);
}

void DecodeUser(const UserLayout& layout, std::span<const std::uint8_t> bytes, UserRecord& user) {
  // A copy of the offsets: the bytes of the name written into user could otherwise alias the
  // layout, and every offset would be loaded again for each record.
  const UserLayout at = layout;
  const std::uint8_t* record = bytes.data();
  user.UserFlags = Uint16At(record + at.UserFlagsAt);
  user.UploadKb = Int32At(record + at.UploadKbAt);
  user.DownloadKb = Int32At(record + at.DownloadKbAt);
  user.UploadFiles = CounterAt(at, record, at.UploadFilesAt);
  user.DownloadFiles = CounterAt(at, record, at.DownloadFilesAt);
  user.Calls = CounterAt(at, record, at.CallsAt);
  user.Posts = CounterAt(at, record, at.PostsAt);
  user.Name.Decode(bytes.subspan<UserNameAt, decltype(user.Name)::StoredSize>());
}

namespace {

LoadResult TooShort(const std::string& dosName, const std::string& hostPath, std::uint64_t bytes,
                    std::size_t recordSize) {
  return LoadResult::Failed(LoadStatus::Damaged,
                            DosNameOnHost(dosName, hostPath) + " is too short: it holds " +
                                std::to_string(bytes) + " bytes, less than the two records of " +
                                std::to_string(recordSize) + " bytes that every board keeps.");
}

}  // namespace

LoadResult OpenUserFile(FileSystem& files, const RenegadeDatRecord& bbs,
                        std::unique_ptr<UserFile>& file) {
  file.reset();
  // The stored folder is a plain prefix: "C:\BBS" gives "C:\BBSUSERS.DAT", as on the board.
  std::string dosName = std::string(bbs.UserFileDir.View()).append(UserFileName);
  std::string hostPath;
  std::string message;
  if (!files.ResolveExisting(dosName, hostPath, message)) {
    return LoadResult::Failed(LoadStatus::NotFound, message);
  }
  std::unique_ptr<InputFile> opened = files.OpenRead(hostPath, message);
  if (!opened) return LoadResult::Failed(LoadStatus::Unreadable, message);
  // Every board keeps record 0 (the new-user template) and record 1 (the sysop): a file without
  // both is a copy that failed or a full disk, and would turn every list into "<Nobody>".
  // A pipe cannot tell its size up front; its scan shows what it holds.
  const std::int64_t bytes = files.Stat(hostPath).Size;
  const std::size_t recordSize = UserLayoutFor(bbs.Generation).RecordSize;
  if (bytes >= 0 && static_cast<std::uint64_t>(bytes) < FirstRankedUser * recordSize) {
    return TooShort(dosName, hostPath, static_cast<std::uint64_t>(bytes), recordSize);
  }
  file = std::make_unique<UserFile>(std::move(opened), std::move(dosName), std::move(hostPath),
                                    bytes, recordSize);
  return {};
}

LoadResult CheckUserFileScan(FileSystem& files, const UserFile& file) {
  const std::int64_t before = file.SizeAtOpen();
  if (before >= 0) {
    // A file gone or cut since the open: the lists would rank only part of the board, or none of
    // it. A file that grew (a new user) is read as far as it was.
    const FileInfo now = files.Stat(file.HostPath());
    if (!now.Exists || now.Size < before || file.BytesRead() < static_cast<std::uint64_t>(before)) {
      return LoadResult::Failed(LoadStatus::Damaged, std::string(UserFileChangedMessage));
    }
  }
  if (file.BytesRead() < FirstRankedUser * file.RecordSize()) {
    return TooShort(file.DosName(), file.HostPath(), file.BytesRead(), file.RecordSize());
  }
  return {};
}

bool UserScanner::Next(UserRecord& user) {
  for (;;) {
    const std::size_t recordSize = Layout_.RecordSize;
    while (End_ - Begin_ >= recordSize) {
      const std::span<const std::uint8_t> record(Block_.data() + Begin_, recordSize);
      Begin_ += recordSize;
      if (RecordNumber_++ < FirstRankedUser) continue;
      DecodeUser(Layout_, record, user);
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
