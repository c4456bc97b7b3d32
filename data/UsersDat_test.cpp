/*
 * Tests decoding, encoding and scanning of user records, and the checks on the file that holds
 * them, against byte images built from the tests' own table of formats. An image goes into an
 * in-memory file system and is opened from there; the scan passes the records it accepts to a
 * callback, and their names are compared in order. The first half uses the classic 1567-byte
 * records, the second repeats the main checks for each generation in one table. A file that is too
 * short is refused at the open, and one that changed meanwhile after the scan.
 */
#include "data/UsersDat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/BoardBytes.h"
#include "testing/MemoryFileSystem.h"

namespace {

// The classic layout, written by the tests' own table of the board's formats.
using User = BoardUser;

std::string Stored(const User& user) { return UserRecordBytes(ClassicFormat, user); }

// The span only points into the string, so pass a named string that outlives it; a temporary would
// be gone at the end of the full expression.
std::span<const std::uint8_t> AsBytes(const std::string& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

std::string Board(const std::vector<User>& users) {
  std::string bytes;
  for (const User& user : users) bytes += Stored(user);
  return bytes;
}

/// The names the scan hands over, in order; ok is false when a read failed.
std::vector<std::string> Scanned(MemoryFileSystem& files, bool& ok) {
  std::string message;
  auto file = files.OpenRead("USERS.DAT", message);
  std::vector<std::string> names;
  const LoadResult scan =
      ScanUsers(*file, ClassicUserLayout,
                [&](const UserRecord& user) { names.emplace_back(user.Name.View()); });
  // Status and message are held against ok itself, so the three must agree: a failed scan gives
  // Unreadable and this one message, a good scan none. Callers check the value of ok.
  ok = scan.Ok();
  EXPECT_EQ(scan.Message, ok ? "" : "USERS.DAT could not be read to its end");
  EXPECT_EQ(scan.Status, ok ? LoadStatus::Ok : LoadStatus::Unreadable);
  return names;
}

std::vector<User> Numbered(int count) {
  std::vector<User> users;
  for (int i = 0; i < count; ++i) users.push_back({"U" + std::to_string(i)});
  return users;
}

// The end is exclusive. As the scan skips records 0 and 1, a board of five is expected to give
// NamesFrom(2, 5): U2, U3, U4.
std::vector<std::string> NamesFrom(int first, int end) {
  std::vector<std::string> names;
  for (int i = first; i < end; ++i) names.push_back("U" + std::to_string(i));
  return names;
}

// The values expose a wrong byte order, width or sign: 0x0201 would read as 0x0102 if swapped, -2
// needs a signed field, and 65535 would turn into -1 in a signed 16-bit one. Flags 0x0201 set bits
// 0 and 9 but not bit 1, so the user counts.
TEST(UserRecordTest, DecodesTheCountersLittleEndian) {
  const std::string bytes = Stored({"JOHN DOE", 0x0201, -2, 0x12345678, 65535, 258, 1000, 7});
  UserRecord user;
  DecodeUser(ClassicUserLayout, AsBytes(bytes), user);
  EXPECT_EQ(user.Name.View(), "JOHN DOE");
  EXPECT_EQ(user.UserFlags, 0x0201);
  EXPECT_EQ(user.UploadKb, -2);
  EXPECT_EQ(user.DownloadKb, 0x12345678);
  EXPECT_EQ(user.UploadFiles, 65535);
  EXPECT_EQ(user.DownloadFiles, 258);
  EXPECT_EQ(user.Calls, 1000);
  EXPECT_EQ(user.Posts, 7);
  EXPECT_FALSE(user.Excluded());
}

// Byte 0 is the length, bytes 1 to 36 the characters. The length becomes 0x50, which is 80, so a
// decoder that did not cap it would run on into the X at byte 37.
TEST(UserRecordTest, NameLengthAboveTheWidthTakesTheFirst36Characters) {
  std::string bytes = Stored({std::string(36, 'N')});
  bytes[0] = '\x50';
  bytes[37] = 'X';  // the first unused byte after the name
  UserRecord user;
  DecodeUser(ClassicUserLayout, AsBytes(bytes), user);
  EXPECT_EQ(user.Name.View(), std::string(36, 'N'));
}

// Both leading users have flags 0, so only their position can remove them. For the others bit 1
// decides: 0x0002 and 0x0003 drop out, while 0x0001, 0x0200 and 0xFFFD stay. The last 1000 bytes
// are no whole record and give no name.
TEST(UserScannerTest, SkipsTheFirstTwoRecordsExcludedUsersAndATrailingPart) {
  MemoryFileSystem files;
  files.AddFile("USERS.DAT", Board({{"SYSOP", 0, 99999, 99999, 999, 999, 999, 999},
                                    {"GUEST", 0, 88888},
                                    {"FLAG 1", 0x0002, 77777},
                                    {"FLAG 0", 0x0001},
                                    {"FLAG 9", 0x0200},
                                    {"FLAGS 0 AND 1", 0x0003},
                                    {"ALL BUT 1", 0xFFFD}}) +
                                 Stored({"PARTIAL"}).substr(0, 1000));
  bool ok = false;
  EXPECT_EQ(Scanned(files, ok), (std::vector<std::string>{"FLAG 0", "FLAG 9", "ALL BUT 1"}));
  EXPECT_TRUE(ok);
}

// The last file has 3 * 1567 - 1 = 4700 bytes, so its record 2 lacks one byte. The scan still
// reports success for all five files, because refusing a short file is left to OpenUserFile and
// CheckUserFileScan.
TEST(UserScannerTest, FilesOfAtMostTwoRecordsRankNobody) {
  for (const std::string& bytes :
       {std::string(), Board(Numbered(1)), Board(Numbered(2)), Board(Numbered(2)) + "x",
        Board(Numbered(3)).substr(0, 3 * 1567 - 1)}) {
    MemoryFileSystem files;
    files.AddFile("USERS.DAT", bytes);
    bool ok = false;
    EXPECT_TRUE(Scanned(files, ok).empty()) << bytes.size();
    EXPECT_TRUE(ok);
  }
}

// The 1566 zero bytes at the end are one short of a record and must add no name. A chunk of 5000
// bytes is three records and 299 bytes, so reads end inside a record and its parts have to be
// joined.
TEST(UserScannerTest, ReadsInBlocksAcrossBoundariesAndShortReads) {
  for (const int count : {3, 64, 65, 66, 128, 130, 200, 400}) {
    for (const std::size_t chunk : {0, 1, 1567, 5000}) {
      MemoryFileSystem files;
      files.AddFile("USERS.DAT", Board(Numbered(count)) + std::string(1566, '\0'));
      files.SetReadChunk(chunk);
      bool ok = false;
      EXPECT_EQ(Scanned(files, ok), NamesFrom(2, count)) << count << " records, chunk " << chunk;
      EXPECT_TRUE(ok);
      if (chunk == 0) {
        // One read per chunk and one that meets the end, not one per record.
        const std::size_t bytes = static_cast<std::size_t>(count) * 1567 + 1566;
        const std::size_t chunks = (bytes + UserScanner::ChunkBytes - 1) / UserScanner::ChunkBytes;
        EXPECT_EQ(files.ReadCalls(), chunks + 1) << count;
      }
    }
  }
}

TEST(UserScannerTest, AReadErrorEndsTheScanAndIsReported) {
  MemoryFileSystem files;
  files.AddFile("USERS.DAT", Board(Numbered(130)));
  // The fault lies at byte 109695, five bytes into record 70, so records 0 to 69 are whole and U69
  // is the last name.
  files.InjectFault(FileFault::Read, "USERS.DAT", 70 * 1567 + 5);
  bool ok = true;
  // The records read whole before the error are handed over; nothing after it.
  EXPECT_EQ(Scanned(files, ok), NamesFrom(2, 70));
  EXPECT_FALSE(ok);
}

// Nothing is put between folder and file name, so C:\BBS without its closing backslash leads to
// C:/BBSUSERS.DAT. The lower-case folder must find the same file as the upper-case one.
TEST(UserFileTest, TheFolderIsAPlainPrefix) {
  struct Case {
    const char* Folder;
    const char* HostPath;  ///< nullptr: not found
  };
  const Case cases[] = {
      {"C:\\BBS\\", "C:/BBS/USERS.DAT"}, {"c:\\bbs\\", "C:/BBS/USERS.DAT"},
      {"C:\\BBS", "C:/BBSUSERS.DAT"},    {"", "USERS.DAT"},
      {"C:\\NONE\\", nullptr},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files;
    // Two records each, the least a board holds.
    const std::string records(2 * UserRecordSize, '\0');
    // Each file starts with its own text, so the bytes read below tell which one was opened.
    files.AddFile("C:/BBS/USERS.DAT", "in the folder" + records);
    files.AddFile("C:/BBSUSERS.DAT", "beside it" + records);
    files.AddFile("USERS.DAT", "here" + records);
    RenegadeDatRecord bbs;
    bbs.UserFileDir.Assign(c.Folder);
    std::unique_ptr<UserFile> file;
    const LoadResult open = OpenUserFile(files, bbs, file);
    const std::string& message = open.Message;
    ASSERT_EQ(file != nullptr, c.HostPath != nullptr) << c.Folder << ": " << message;
    EXPECT_EQ(open.Status, c.HostPath ? LoadStatus::Ok : LoadStatus::NotFound) << c.Folder;
    if (c.HostPath) {
      std::uint8_t buffer[32];
      const long long got = file->Read(buffer);
      EXPECT_EQ(std::string(buffer, buffer + got),
                files.Bytes(c.HostPath).substr(0, sizeof buffer));
    } else {
      EXPECT_EQ(message,
                "\"C:\\NONE\\USERS.DAT\" (host path \"C:/NONE/USERS.DAT\"): folder \"C:/NONE\" "
                "not found");
    }
  }
}

// The limit is 2 * 1567 = 3134 bytes: 3133 is refused, 3134 and 3135 pass, so a part of a third
// record does no harm. A refusal leaves the file pointer null.
TEST(UserFileTest, FewerThanTwoWholeRecordsAreDamaged) {
  // Records 0 and 1 are on every board: a shorter file is a copy that failed.
  const std::size_t two = 2 * UserRecordSize;
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, UserRecordSize, two - 1, two, two + 1}) {
    SCOPED_TRACE(size);
    MemoryFileSystem files;
    files.AddFile("DATA/USERS.DAT", std::string(size, '\0'));
    RenegadeDatRecord bbs;
    bbs.UserFileDir.Assign("DATA\\");
    std::unique_ptr<UserFile> file;
    const LoadResult open = OpenUserFile(files, bbs, file);
    if (size >= two) {
      EXPECT_TRUE(open.Ok()) << open.Message;
      EXPECT_NE(file, nullptr);
      continue;
    }
    EXPECT_EQ(open.Status, LoadStatus::Damaged);
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(open.Message,
              "\"DATA\\USERS.DAT\" (host path \"DATA/USERS.DAT\") is too short: it holds " +
                                std::to_string(size) +
                                " bytes, less than the two records of 1567 bytes that every "
                                "board keeps.");
  }
}

// What the scan read is held against the file: a user packer or a restore can cut USERS.DAT
// while a run waits for the lock or reads it.
TEST(UserFileTest, AScanThatReadLessThanTheFileHeldAtTheOpenIsRefused) {
  const std::string changed = "USERS.DAT changed while it was read; nothing was written; run again";
  const std::size_t record = UserRecordSize;
  struct Case {
    const char* Case;
    std::int64_t SizeAtOpen;  ///< -1: a pipe
    std::size_t Read;         ///< bytes the scan reads
    std::int64_t SizeAfter;   ///< -1: the file is gone
    std::string Message;      ///< empty: the scan stands
  };
  // Five records are 7835 bytes. Growth passes, since all that was there at the open has been
  // read. In the fourth case the size is the same before and after, and only the 4701 bytes read
  // give the change away. A pipe has no size to compare, so just the two-record minimum applies.
  const Case cases[] = {
      {"read whole", 5 * record, 5 * record, 5 * record, ""},
      {"grown by a new user meanwhile", 5 * record, 5 * record, 6 * record, ""},
      {"cut after the scan read it", 5 * record, 5 * record, 4 * record, changed},
      {"cut and grown again while read", 5 * record, 3 * record, 5 * record, changed},
      {"emptied while the run waited", 5 * record, 0, 0, changed},
      {"removed", 5 * record, 5 * record, -1, changed},
      {"a pipe of two records", -1, 2 * record, -1, ""},
      {"a pipe of one record", -1, record, -1,
       "\"USERS.DAT\" (host path \"USERS.DAT\") is too short: it holds 1567 bytes, less than the "
       "two records of 1567 bytes that every board keeps."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Case);
    MemoryFileSystem files;
    // The file is as long as the scan is meant to read, while SizeAtOpen is passed in separately;
    // this imitates a change during the run without a second process.
    files.AddFile("USERS.DAT", std::string(c.Read, '\0'));
    std::string message;
    UserFile file(files.OpenRead("USERS.DAT", message), "USERS.DAT", "USERS.DAT", c.SizeAtOpen,
                  record);
    // The scan succeeds even when it reads nothing, so its result alone cannot reveal a shortened
    // file.
    ASSERT_TRUE(ScanUsers(file, ClassicUserLayout, [](const UserRecord&) {}).Ok());
    EXPECT_EQ(file.BytesRead(), c.Read);
    if (c.SizeAfter < 0) {
      files.Remove("USERS.DAT");
    } else {
      files.AddFile("USERS.DAT", std::string(static_cast<std::size_t>(c.SizeAfter), '\0'));
    }
    const LoadResult check = CheckUserFileScan(files, file);
    EXPECT_EQ(check.Ok(), c.Message.empty());
    EXPECT_EQ(check.Message, c.Message);
  }
}

}  // namespace

namespace {

// The generations with the test's own table of their layouts (testing/BoardBytes.h).
struct GenerationTable {
  const BoardFormat& Format;
  BoardGeneration Generation;
};
const GenerationTable Generations[] = {
    {ClassicFormat, BoardGeneration::Classic},
    {Y2KFormat, BoardGeneration::Y2K},
    {Release120Format, BoardGeneration::Release120},
};

/// Distinct counters that fit every generation, and wider ones for the LongInt counters of 1.20+.
BoardUser SampleFor(const BoardFormat& g) {
  // 65535 is the highest value of an unsigned 16-bit counter. The wider set fails if a counter is
  // cut to 16 bits, where 70000 would become 4464, or if its sign is lost, as with -1 and
  // INT32_MIN.
  if (g.CounterWidth == 2) return {"WORD COUNTERS", 0x0201, -2, 0x12345678, 65535, 258, 1000, 7};
  return {"LONGINT COUNTERS", 0x0201, -2, 0x12345678, 70000, -1, 0x7FFFFFFF, INT32_MIN};
}

void ExpectSameUser(const UserRecord& got, const BoardUser& want) {
  EXPECT_EQ(got.Name.View(), want.Name);
  EXPECT_EQ(got.UserFlags, want.Flags);
  EXPECT_EQ(got.UploadKb, want.UploadKb);
  EXPECT_EQ(got.DownloadKb, want.DownloadKb);
  EXPECT_EQ(got.UploadFiles, want.UploadFiles);
  EXPECT_EQ(got.DownloadFiles, want.DownloadFiles);
  EXPECT_EQ(got.Calls, want.Calls);
  EXPECT_EQ(got.Posts, want.Posts);
}

TEST(UserLayoutTest, EveryGenerationDecodesItsOwnOffsetsAndWidths) {
  for (const auto& [g, generation] : Generations) {
    SCOPED_TRACE(g.Label);
    const UserLayout& layout = UserLayoutFor(generation);
    EXPECT_EQ(layout.RecordSize, g.RecordSize);
    const BoardUser want = SampleFor(g);
    const std::string bytes = UserRecordBytes(g, want);
    UserRecord user;
    DecodeUser(layout, AsBytes(bytes), user);
    ExpectSameUser(user, want);
    EXPECT_FALSE(user.Excluded());

    // Deleted is bit 1 of the first flags byte in every generation.
    std::string deleted = bytes;
    // Both bytes are replaced because the sample's flags are 0x0201; the result is exactly 0x0002,
    // which leaves bit 1 as the sole reason for the exclusion.
    deleted[g.Flags] = '\x02';
    deleted[g.Flags + 1] = '\0';
    DecodeUser(layout, AsBytes(deleted), user);
    EXPECT_TRUE(user.Excluded());
  }
}

TEST(UserLayoutTest, TheEncoderWritesWhatTheBoardWould) {
  for (const auto& [g, generation] : Generations) {
    SCOPED_TRACE(g.Label);
    const UserLayout& layout = UserLayoutFor(generation);
    const BoardUser want = SampleFor(g);
    UserRecord user;
    user.Name.Assign(want.Name);
    user.UserFlags = want.Flags;
    user.UploadKb = want.UploadKb;
    user.DownloadKb = want.DownloadKb;
    user.UploadFiles = want.UploadFiles;
    user.DownloadFiles = want.DownloadFiles;
    user.Calls = want.Calls;
    user.Posts = want.Posts;
    // The extra byte catches a write past the end. The 0xEE filling also makes each byte that the
    // encoder leaves out show up in the comparison below.
    std::vector<std::uint8_t> record(g.RecordSize + 1, 0xEE);
    EncodeUser(layout, user, record);
    EXPECT_EQ(record[g.RecordSize], 0xEE) << "nothing written past the record";
    // Compared at the test's own offsets: the junk is what the encoder zeroes.
    std::string expected = UserRecordBytes(g, want);
    // Starts right after the length byte and the name's characters, at byte 14 for WORD COUNTERS,
    // so the unused rest of the name field must be zero too.
    for (std::size_t i = want.Name.size() + 1; i < g.RecordSize; ++i) {
      const auto in = [&](std::size_t at, int width) { return i >= at && i < at + width; };
      if (!in(g.Flags, 2) && !in(g.UploadKb, 4) && !in(g.DownloadKb, 4) &&
          !in(g.UploadFiles, g.CounterWidth) && !in(g.DownloadFiles, g.CounterWidth) &&
          !in(g.Calls, g.CounterWidth) && !in(g.Posts, g.CounterWidth)) {
        expected[i] = '\0';
      }
    }
    EXPECT_EQ(std::string(record.begin(), record.begin() + static_cast<long>(g.RecordSize)), expected);
  }
}

TEST(UserLayoutTest, EveryGenerationScansInItsOwnRecords) {
  for (const auto& [g, generation] : Generations) {
    for (const int count : {2, 3, 260, 700}) {
      for (const std::size_t chunk : {0, 1000}) {
        SCOPED_TRACE(std::string(g.Label) + ", " + std::to_string(count) + " records, chunk " +
                     std::to_string(chunk));
        std::string bytes;
        std::vector<std::string> expected;
        for (int i = 0; i < count; ++i) {
          BoardUser user{"U" + std::to_string(i)};
          user.Flags = i % 7 == 3 ? 0x0002 : i % 7 == 4 ? 0x0001 : 0;  // deleted, locked out
          bytes += UserRecordBytes(g, user);
          // A locked-out user stays in the list. With 260 records, 258 follow the first two; 37 of
          // these are deleted (3, 10 and so on up to 255), which leaves 221 names.
          if (i >= 2 && user.Flags != 0x0002) expected.push_back(user.Name);
        }
        bytes += UserRecordBytes(g, {"PARTIAL"}).substr(0, g.RecordSize - 1);
        MemoryFileSystem files;
        files.AddFile("USERS.DAT", bytes);
        files.SetReadChunk(chunk);
        std::string message;
        auto file = files.OpenRead("USERS.DAT", message);
        std::vector<std::string> names;
        EXPECT_TRUE(ScanUsers(*file, UserLayoutFor(generation), [&](const UserRecord& user) {
                      names.emplace_back(user.Name.View());
                    }).Ok());
        EXPECT_EQ(names, expected);
      }
    }
  }
}

TEST(UserLayoutTest, FewerThanTwoWholeRecordsOfTheBoardsGenerationAreDamaged) {
  for (const auto& [g, generation] : Generations) {
    const std::size_t two = 2 * g.RecordSize;
    for (const std::size_t size : {two - 1, two}) {
      SCOPED_TRACE(std::string(g.Label) + ", " + std::to_string(size) + " bytes");
      MemoryFileSystem files;
      files.AddFile("USERS.DAT", std::string(size, '\0'));
      RenegadeDatRecord bbs;
      // The minimum size follows from the generation set here. The folder keeps its default, and
      // the message therefore shows the bare file name.
      bbs.Generation = generation;
      std::unique_ptr<UserFile> file;
      const LoadResult open = OpenUserFile(files, bbs, file);
      if (size == two) {
        ASSERT_TRUE(open.Ok()) << open.Message;
        // CheckUserFileScan later compares the bytes read with this size, so it has to be exact.
        EXPECT_EQ(file->SizeAtOpen(), static_cast<std::int64_t>(size));
        continue;
      }
      EXPECT_EQ(open.Status, LoadStatus::Damaged);
      EXPECT_EQ(open.Message, "\"USERS.DAT\" (host path \"USERS.DAT\") is too short: it holds " +
                                  std::to_string(size) + " bytes, less than the two records of " +
                                  std::to_string(g.RecordSize) + " bytes that every board keeps.");
    }
  }
}

}  // namespace
