// USERS.DAT, the board's user file, which the program reads and never writes.
//
// A sequence of fixed-size records from byte 0, little-endian; records 0 (the template for new
// users) and 1 (normally the sysop) are never read. The layout follows the generation of
// RENEGADE.DAT (RenegadeDat.h); Word is unsigned 16-bit, LongInt signed 32-bit:
//
//   field                      classic (1997)   Y2K (2000)      1.20 and later
//   record size                1567             512             562
//   Name, short string of 36   0                0               0
//   UserFlags, 16 flags        373              362             560
//   UploadKb (list A)          409 LongInt      399 LongInt     490 LongInt
//   DownloadKb (list B)        413 LongInt      403 LongInt     494 LongInt
//   UploadFiles (list C)       423 Word         431 Word        482 LongInt
//   DownloadFiles (list D)     425 Word         433 Word        486 LongInt
//   Calls (list F)             427 Word         435 Word        498 LongInt
//   Posts (list E)             429 Word         437 Word        502 LongInt
//
// Flag 1 (mask 0x02 of the first flags byte, "deleted") keeps a user out of every list; flag 0
// ("locked out") and the others do not. The file is USERS.DAT under the UserFileDir of
// RENEGADE.DAT. The offsets of each generation are in BoardGeneration.h.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "data/RenegadeDat.h"
#include "data/ShortString.h"
#include "platform/FileSystem.h"
#include "platform/LoadResult.h"

inline constexpr std::string_view UserFileName = "USERS.DAT";
inline constexpr std::size_t UserRecordSize = ClassicGeneration.Users.RecordSize;
inline constexpr std::size_t FirstRankedUser = 2;
/// The name, a short string of 36, in every generation.
inline constexpr std::size_t UserNameAt = 0;

inline constexpr const UserLayout& ClassicUserLayout = ClassicGeneration.Users;
inline constexpr const UserLayout& Y2KUserLayout = Y2KGeneration.Users;
inline constexpr const UserLayout& Release120UserLayout = Release120Generation.Users;

/// The layout of the user records of a board of that generation.
const UserLayout& UserLayoutFor(BoardGeneration generation);

/// A user as every generation stores it. The counters are 32-bit signed, wide enough for the
/// LongInt counters of 1.20+; the Word counters of the older layouts keep their values.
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

/// Decodes one record of that layout. REQUIRES: bytes holds at least layout.RecordSize bytes.
/// Allocates nothing, so that any number of scanners may decode side by side.
void DecodeUser(const UserLayout& layout, std::span<const std::uint8_t> bytes, UserRecord& user);
/// The program only reads user files; this serves the sample-board tool and the tests. Bytes the
/// program never reads are zero; a Word counter keeps the low 16 bits of its value.
/// REQUIRES: record holds at least layout.RecordSize bytes; only those are written.
void EncodeUser(const UserLayout& layout, const UserRecord& user, std::span<std::uint8_t> record);

/// USERS.DAT open for the one scan of a run. Reads go through to the file and are counted, so
/// that what the scan read can be held against the file afterwards (CheckUserFileScan): a user
/// packer or a restore may cut the file while a run waits for the lock or reads it.
class UserFile final : public InputFile {
 public:
  UserFile(std::unique_ptr<InputFile> file, std::string dosName, std::string hostPath,
           std::int64_t sizeAtOpen, std::size_t recordSize)
      : File_(std::move(file)),
        DosName_(std::move(dosName)),
        HostPath_(std::move(hostPath)),
        SizeAtOpen_(sizeAtOpen),
        RecordSize_(recordSize) {}
  long long Read(std::span<std::uint8_t> buffer) override { return Counted(File_->Read(buffer)); }
  long long ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) override {
    return Counted(File_->ReadAt(offset, buffer));
  }
  /// In bytes when it was opened; -1 when that cannot be told before reading (a pipe).
  std::int64_t SizeAtOpen() const { return SizeAtOpen_; }
  std::uint64_t BytesRead() const { return BytesRead_.load(std::memory_order_relaxed); }
  const std::string& DosName() const { return DosName_; }
  const std::string& HostPath() const { return HostPath_; }
  std::size_t RecordSize() const { return RecordSize_; }

 private:
  long long Counted(long long got) {
    if (got > 0) BytesRead_.fetch_add(static_cast<std::uint64_t>(got), std::memory_order_relaxed);
    return got;
  }

  std::unique_ptr<InputFile> File_;
  std::string DosName_;
  std::string HostPath_;
  std::int64_t SizeAtOpen_;
  std::size_t RecordSize_;
  std::atomic<std::uint64_t> BytesRead_{0};  ///< the parallel scan reads on several threads
};

/// Opens UserFileDir + "USERS.DAT" into file: NotFound when the name cannot be resolved,
/// Unreadable when the file cannot be opened, Damaged when it holds fewer than the two whole
/// records (of the board's generation) every board keeps (file is then null).
LoadResult OpenUserFile(FileSystem& files, const RenegadeDatRecord& bbs,
                        std::unique_ptr<UserFile>& file);

/// The message of a file cut while a run read it.
inline constexpr std::string_view UserFileChangedMessage =
    "USERS.DAT changed while it was read; nothing was written; run again";

/// After a scan of file that read to its end: Damaged when the file is shorter now than when it
/// was opened, or the scan read less than that (UserFileChangedMessage), or when fewer than two
/// whole records were read (a pipe, whose size is not told at the open).
LoadResult CheckUserFileScan(FileSystem& files, const UserFile& file);

/// The outcome of a scan whose read failed part way.
inline LoadResult UserFileCutShort() {
  return LoadResult::Failed(LoadStatus::Unreadable,
                            std::string(UserFileName) + " could not be read to its end");
}

/// Sequential reader of USERS.DAT in large blocks with one fixed buffer (no allocation per
/// record), in the records of one layout. Skips records 0 and 1, excluded users and a trailing
/// partial record.
class UserScanner {
 public:
  // Reads are whole, page-aligned chunks of the size `cat` uses; the part of a record left over
  // from one chunk is moved into the carry room just before the next, so records stay contiguous.
  static constexpr std::size_t ChunkBytes = 128 * 1024;
  static constexpr std::size_t CarryRoom = 4096;
  static_assert(CarryRoom >= MaxUserRecordSize);

  /// layout must outlive the scanner.
  UserScanner(InputFile& file, const UserLayout& layout)
      : File_(file), Layout_(layout) {}
  /// Next user that takes part in the ranking; false at the end of the file or on a read error
  /// (ReadFailed() tells which).
  bool Next(UserRecord& user);
  bool ReadFailed() const { return Failed_; }
  /// The number of the record Next gave last (records count from 0 at the start of the file).
  std::uint64_t RecordNumber() const { return RecordNumber_ - 1; }

 private:
  InputFile& File_;
  const UserLayout& Layout_;
  alignas(4096) std::array<std::uint8_t, CarryRoom + ChunkBytes> Block_;
  std::size_t Begin_ = CarryRoom;  ///< unread bytes are [Begin_, End_)
  std::size_t End_ = CarryRoom;
  std::uint64_t RecordNumber_ = 0;
  bool Ended_ = false;
  bool Failed_ = false;
};

/// The Renegade scan: every ranked user of the file, read in records of layout, handed to
/// handler in file order, as handler(user) or, where it takes one, handler(user, record number).
/// Unreadable when a read failed part way (the users read so far have been handed over).
template <class Handler>
LoadResult ScanUsers(InputFile& file, const UserLayout& layout, Handler&& handler) {
  UserScanner scanner(file, layout);
  UserRecord user;
  while (scanner.Next(user)) {
    if constexpr (std::is_invocable_v<Handler&, const UserRecord&, std::uint64_t>) {
      handler(static_cast<const UserRecord&>(user), scanner.RecordNumber());
    } else {
      handler(static_cast<const UserRecord&>(user));
    }
  }
  return scanner.ReadFailed() ? UserFileCutShort() : LoadResult{};
}

/// The ranked users among the whole records of block, whose first record is number firstRecord
/// of the file, handed to handler(user, record number) in file order: the part of a scan that
/// one worker does with a block it read itself. Records 0 and 1 and excluded users are skipped,
/// and so are the bytes of a partial record at the end of block.
template <class Handler>
void ScanUserBlock(const UserLayout& layout, std::span<const std::uint8_t> block,
                   std::uint64_t firstRecord, Handler&& handler) {
  const std::size_t recordSize = layout.RecordSize;
  UserRecord user;
  std::uint64_t record = firstRecord;
  for (std::size_t at = 0; block.size() - at >= recordSize; at += recordSize, ++record) {
    if (record < FirstRankedUser) continue;
    DecodeUser(layout, block.subspan(at, recordSize), user);
    if (!user.Excluded()) handler(static_cast<const UserRecord&>(user), record);
  }
}
