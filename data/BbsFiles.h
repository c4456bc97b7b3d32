// The two files of the board that the program reads and never writes.
//
// RENEGADE.DAT: records of 7031 bytes; only the first is read, and of it only
//    0  UserFileDir   short string of 40: the folder of USERS.DAT, a plain file-name prefix
//   41  BulletinDir   short string of 40: the folder the bulletins go to, a plain prefix
// USERS.DAT: records of 1567 bytes from byte 0, little-endian; records 0 and 1 are never read.
//    0  Name          short string of 36
//  373  UserFlags     16 flags; flag 1 (byte 373, mask 0x02) keeps the user out of every list
//  409  UploadKb      int32      413  DownloadKb   int32
//  423  UploadFiles   uint16     425  DownloadFiles uint16
//  427  Calls         uint16     429  Posts        uint16
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "data/ShortString.h"
#include "platform/FileSystem.h"

inline constexpr std::size_t BbsConfigRecordSize = 7031;
inline constexpr std::size_t BbsConfigUsedBytes = 82;  ///< the two directory strings
inline constexpr std::size_t UserRecordSize = 1567;
inline constexpr std::size_t FirstRankedUser = 2;

struct BbsConfigRecord {
  ShortString<40> UserFileDir;
  ShortString<40> BulletinDir;
};

struct UserRecord {
  ShortString<36> Name;
  std::uint16_t UserFlags = 0;
  std::int32_t UploadKb = 0;
  std::int32_t DownloadKb = 0;
  std::uint16_t UploadFiles = 0;
  std::uint16_t DownloadFiles = 0;
  std::uint16_t Calls = 0;
  std::uint16_t Posts = 0;

  bool Excluded() const { return (UserFlags & 0x0002) != 0; }
};

void DecodeUser(std::span<const std::uint8_t, UserRecordSize> bytes, UserRecord& user);
/// The program only reads user files; this serves the sample-board tool and the tests. Bytes the
/// program never reads are zero.
void EncodeUser(const UserRecord& user, std::span<std::uint8_t, UserRecordSize> record);

/// Reads the two directories from the first record of the file named (a DOS name) by
/// renegadePath. false, with a message naming the file, when it cannot be resolved or opened,
/// or holds fewer than the 82 bytes of the two strings. Bytes after 7031 are never read.
bool ReadBbsConfig(FileSystem& files, std::string_view renegadePath, BbsConfigRecord& bbs,
                   std::string& message);

/// Opens UserFileDir + "USERS.DAT". nullptr, with a message naming the file, when it cannot.
std::unique_ptr<InputFile> OpenUserFile(FileSystem& files, const BbsConfigRecord& bbs,
                                        std::string& message);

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
/// Returns false when a read failed part way (the users read so far have been handed over).
template <class Handler>
bool ScanUsers(InputFile& file, Handler&& handler) {
  UserScanner scanner(file);
  UserRecord user;
  while (scanner.Next(user)) handler(user);
  return !scanner.ReadFailed();
}
