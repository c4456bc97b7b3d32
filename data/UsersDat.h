// USERS.DAT, the board's user file, which the program reads and never writes.
//
// Records of 1567 bytes from byte 0, little-endian; records 0 and 1 are never read.
//    0  Name          short string of 36
//  373  UserFlags     16 flags; flag 1 (byte 373, mask 0x02) keeps the user out of every list
//  409  UploadKb      int32      413  DownloadKb   int32
//  423  UploadFiles   uint16     425  DownloadFiles uint16
//  427  Calls         uint16     429  Posts        uint16
// The file is USERS.DAT under the UserFileDir of RENEGADE.DAT.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "data/RenegadeDat.h"
#include "data/ShortString.h"
#include "platform/FileSystem.h"
#include "platform/LoadResult.h"

inline constexpr std::string_view UserFileName = "USERS.DAT";
inline constexpr std::size_t UserRecordSize = 1567;
inline constexpr std::size_t FirstRankedUser = 2;

/// Offsets within a record.
namespace UsersDatLayout {
inline constexpr std::size_t NameAt = 0;
inline constexpr std::size_t UserFlagsAt = 373;
inline constexpr std::size_t UploadKbAt = 409;
inline constexpr std::size_t DownloadKbAt = 413;
inline constexpr std::size_t UploadFilesAt = 423;
inline constexpr std::size_t DownloadFilesAt = 425;
inline constexpr std::size_t CallsAt = 427;
inline constexpr std::size_t PostsAt = 429;
}  // namespace UsersDatLayout

/// A user as every generation of the board stores it. The counters are 32-bit signed, wide
/// enough for the LongInt counters of the newer layouts; the 16-bit ones of the older layouts
/// are widened without change of value.
struct UserRecord {
  ShortString<36> Name;
  std::uint16_t UserFlags = 0;
  std::int32_t UploadKb = 0;
  std::int32_t DownloadKb = 0;
  std::int32_t UploadFiles = 0;
  std::int32_t DownloadFiles = 0;
  std::int32_t Calls = 0;
  std::int32_t Posts = 0;

  bool Excluded() const { return (UserFlags & 0x0002) != 0; }
};

void DecodeUser(std::span<const std::uint8_t, UserRecordSize> bytes, UserRecord& user);
/// The program only reads user files; this serves the sample-board tool and the tests. Bytes the
/// program never reads are zero.
void EncodeUser(const UserRecord& user, std::span<std::uint8_t, UserRecordSize> record);

/// Opens UserFileDir + "USERS.DAT" into file: NotFound when the name cannot be resolved,
/// Unreadable when the file cannot be opened, Damaged when it holds fewer than the two whole
/// records every board keeps (file is then null).
LoadResult OpenUserFile(FileSystem& files, const BbsConfigRecord& bbs,
                        std::unique_ptr<InputFile>& file);

/// Sequential reader of USERS.DAT in large blocks with one fixed buffer (no allocation per
/// record). Skips records 0 and 1, excluded users and a trailing partial record.
class UserScanner {
 public:
  // Reads are whole, page-aligned chunks of the size `cat` uses; the part of a record left over
  // from one chunk is moved into the carry room just before the next, so records stay contiguous.
  static constexpr std::size_t ChunkBytes = 128 * 1024;
  static constexpr std::size_t CarryRoom = 4096;
  static_assert(CarryRoom >= UserRecordSize);

  explicit UserScanner(InputFile& file) : File_(file) {}
  /// Next user that takes part in the ranking; false at the end of the file or on a read error
  /// (ReadFailed() tells which).
  bool Next(UserRecord& user);
  bool ReadFailed() const { return Failed_; }

 private:
  InputFile& File_;
  alignas(4096) std::array<std::uint8_t, CarryRoom + ChunkBytes> Block_;
  std::size_t Begin_ = CarryRoom;  ///< unread bytes are [Begin_, End_)
  std::size_t End_ = CarryRoom;
  std::uint64_t RecordNumber_ = 0;
  bool Ended_ = false;
  bool Failed_ = false;
};

/// The Renegade scan: every ranked user of the file handed to handler in file order.
/// Unreadable when a read failed part way (the users read so far have been handed over).
template <class Handler>
LoadResult ScanUsers(InputFile& file, Handler&& handler) {
  UserScanner scanner(file);
  UserRecord user;
  while (scanner.Next(user)) handler(user);
  if (!scanner.ReadFailed()) return {};
  return LoadResult::Failed(LoadStatus::Unreadable,
                            std::string(UserFileName) + " could not be read to its end");
}
