/*
 * Exercises the in-memory file system through its public calls: how DOS names become host paths,
 * how reads are cut short or fail, and that a replace either happens whole or leaves the old
 * bytes. Each test builds its own file systems, many from Board(), so faults, flags and replaced
 * files do not carry over. Message texts are mostly compared word for word, so rewording one
 * breaks a test here.
 */
#include "testing/MemoryFileSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The span points into text without copying, so the characters must outlive it; string literals
// do.
std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Reads until Read returns 0 or less, so a failed read ends the loop just as the end of the file
// does, and only the bytes show the difference. The 7-byte buffer is larger than the 5-byte chunk
// set below, so there it is the chunk that cuts each read.
std::string ReadAll(InputFile& file) {
  std::string bytes;
  std::uint8_t buffer[7];
  for (long long n; (n = file.Read(buffer)) > 0;) bytes.append(buffer, buffer + n);
  return bytes;
}

// The board the resolution cases run against.
MemoryFileSystem Board() {
  // The names are near misses of each other: Exact.MSG and EXACT.MSG differ only in case, and
  // USERS.DAT.BAK must not be taken for users.dat. A file added here can change what a case below
  // resolves to.
  MemoryFileSystem files;
  files.AddFile("C:/BBS/RENEGADE.DAT", "R");
  files.AddFile("C:/rg/data/users.dat", "U");
  files.AddFile("C:/rg/data/USERS.DAT.BAK", "B");
  files.AddFile("C:/Mixed/Exact.MSG", "e");
  files.AddFile("C:/Mixed/EXACT.MSG", "E");
  files.AddFile("rankora.cfg", "cfg");
  files.AddFile("/srv/bbs/USERS.DAT", "abs");
  files.AddFolder("C:/BBS/EMPTY");
  return files;
}

// A nullptr in either column means that call must return false; the host path is then not
// compared.
struct ResolveCase {
  const char* DosName;
  const char* Existing;  ///< host path, or nullptr when it cannot be resolved
  const char* ForWrite;
};

TEST(MemoryFileSystemTest, ResolvesDosNamesLikeTheHost) {
  const ResolveCase cases[] = {
      {"C:\\BBS\\RENEGADE.DAT", "C:/BBS/RENEGADE.DAT", "C:/BBS/RENEGADE.DAT"},
      {"c:\\bbs\\renegade.dat", "C:/BBS/RENEGADE.DAT", "C:/BBS/RENEGADE.DAT"},
      {"C:\\RG\\DATA\\USERS.DAT", "C:/rg/data/users.dat", "C:/rg/data/users.dat"},
      {"C:\\MIXED\\EXACT.MSG", "C:/Mixed/EXACT.MSG", "C:/Mixed/EXACT.MSG"},
      {"C:\\MIXED\\Exact.MSG", "C:/Mixed/Exact.MSG", "C:/Mixed/Exact.MSG"},
      {"C:\\MIXED\\exact.msg", "C:/Mixed/EXACT.MSG", "C:/Mixed/EXACT.MSG"},  // smallest wins
      {"C:\\BBS\\NEW.MSG", nullptr, "C:/BBS/NEW.MSG"},
      {"C:\\BBS\\EMPTY", "C:/BBS/EMPTY", nullptr},  // a folder is no file to write
      {"C:\\NONE\\NEW.MSG", nullptr, nullptr},
      {"C:\\BBS\\RENEGADE.DAT\\X", nullptr, nullptr},
      {"RANKORA.CFG", "rankora.cfg", "rankora.cfg"},
      {"\\SRV\\BBS\\USERS.DAT", "/srv/bbs/USERS.DAT", "/srv/bbs/USERS.DAT"},
      {"/srv/bbs/users.dat", "/srv/bbs/USERS.DAT", "/srv/bbs/USERS.DAT"},
      {"D:\\BBS\\RENEGADE.DAT", nullptr, nullptr},
      {"", nullptr, nullptr},
  };
  MemoryFileSystem files = Board();
  for (const ResolveCase& c : cases) {
    std::string host;
    std::string message;
    EXPECT_EQ(files.ResolveExisting(c.DosName, host, message), c.Existing != nullptr) << c.DosName;
    if (c.Existing) {
      EXPECT_EQ(host, c.Existing) << c.DosName;
    }
    // Cleared so that a path left by ResolveExisting cannot pass for the result of
    // ResolveForWrite.
    host.clear();
    EXPECT_EQ(files.ResolveForWrite(c.DosName, host, message), c.ForWrite != nullptr) << c.DosName;
    if (c.ForWrite) {
      EXPECT_EQ(host, c.ForWrite) << c.DosName;
    }
  }
}

TEST(MemoryFileSystemTest, MessagesNameTheDosNameThePathTriedAndTheLinkToMake) {
  MemoryFileSystem files = Board();
  std::string host;
  std::string message;
  EXPECT_FALSE(files.ResolveExisting("d:\\BBS\\RENEGADE.DAT", host, message));
  EXPECT_EQ(message,
            "\"d:\\BBS\\RENEGADE.DAT\" (host path \"d:/BBS/RENEGADE.DAT\"): drive D: has no link "
            "in the current folder; make a link: ln -s /path/to/drive D:");
  // The folder typed as bbs is shown as BBS, the spelling found on the walk, while the missing
  // file keeps the spelling of the DOS name.
  EXPECT_FALSE(files.ResolveExisting("C:\\bbs\\USERS.DAT", host, message));
  EXPECT_EQ(message, "\"C:\\bbs\\USERS.DAT\" (host path \"C:/BBS/USERS.DAT\"): not found");
  // For writing, a missing file is no error but a missing folder is, so the message blames C:/NONE
  // and not B.MSG.
  EXPECT_FALSE(files.ResolveForWrite("C:\\NONE\\B.MSG", host, message));
  EXPECT_EQ(message,
            "\"C:\\NONE\\B.MSG\" (host path \"C:/NONE/B.MSG\"): folder \"C:/NONE\" not found");
}

TEST(MemoryFileSystemTest, MappedDriveReplacesTheDriveFolder) {
  MemoryFileSystem files;
  files.AddFile("/srv/bbs/RENEGADE.DAT", "R");
  // No folder named C: exists here, so only the mapping can resolve the name. It is set in lower
  // case and used in upper case, so the case of the drive must not matter.
  files.MapDrive("c:", "/srv/bbs");
  std::string host;
  std::string message;
  ASSERT_TRUE(files.ResolveExisting("C:\\renegade.dat", host, message)) << message;
  EXPECT_EQ(host, "/srv/bbs/RENEGADE.DAT");
}

TEST(MemoryFileSystemTest, OpenReadReportsWhyAFileCannotBeRead) {
  MemoryFileSystem files = Board();
  files.SetUnreadable("rankora.cfg", true);
  std::string message;
  EXPECT_EQ(files.OpenRead("rankora.cfg", message), nullptr);
  EXPECT_EQ(message, "Cannot read rankora.cfg: no permission to read it.");
  EXPECT_EQ(files.OpenRead("C:/BBS", message), nullptr);
  EXPECT_EQ(message, "Cannot read C:/BBS: it is a folder.");
  EXPECT_EQ(files.OpenRead("C:/BBS/NONE", message), nullptr);
  EXPECT_EQ(message, "Cannot read C:/BBS/NONE: no such file.");
}

TEST(MemoryFileSystemTest, ReadsInChunksAndFailsWhereTheFaultIs) {
  MemoryFileSystem files;
  files.AddFile("A.DAT", "0123456789abcdef");
  files.SetReadChunk(5);
  std::string message;
  auto whole = files.OpenRead("A.DAT", message);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(ReadAll(*whole), "0123456789abcdef");
  EXPECT_EQ(files.ReadCalls(), 5u);  // 5 + 5 + 5 + 1 bytes, then the end

  // With the fault at byte 6, the first read gives a full chunk, bytes 0 to 4; the second is cut
  // to byte 5 alone; the third starts at 6 and fails. Good bytes before the fault are still
  // delivered.
  files.InjectFault(FileFault::Read, "A.DAT", 6);
  auto failing = files.OpenRead("A.DAT", message);
  std::uint8_t buffer[16];
  EXPECT_EQ(failing->Read(buffer), 5);
  EXPECT_EQ(failing->Read(buffer), 1);
  EXPECT_EQ(failing->Read(buffer), -1);
}

TEST(MemoryFileSystemTest, ReplaceRefusesReadOnlyFilesAndUnwritableFolders) {
  MemoryFileSystem files = Board();
  files.SetReadOnly("rankora.cfg", true);
  files.SetFolderReadOnly("C:/BBS", true);
  std::string message;
  EXPECT_FALSE(files.ReplaceFile("rankora.cfg", AsBytes("new"), message));
  EXPECT_EQ(message, "Cannot write rankora.cfg: it is read-only.");
  EXPECT_EQ(files.Bytes("rankora.cfg"), "cfg");
  EXPECT_FALSE(files.ReplaceFile("C:/BBS/B1.MSG", AsBytes("new"), message));
  EXPECT_EQ(message, "Cannot write C:/BBS/B1.MSG: its folder cannot be written.");
  EXPECT_FALSE(files.ReplaceFile("C:/NONE/B1.MSG", AsBytes("new"), message));
  EXPECT_FALSE(files.HasFile("C:/BBS/B1.MSG"));
  EXPECT_TRUE(files.Replaced().empty());

  EXPECT_TRUE(files.ReplaceFile("C:/rg/data/B1.MSG", AsBytes("new"), message));
  EXPECT_EQ(files.Bytes("C:/rg/data/B1.MSG"), "new");
  EXPECT_EQ(files.Stat("C:/rg/data/B1.MSG").OwnerWritable, true);
  EXPECT_EQ(files.Stat("C:/rg/data/B1.MSG").Size, 3);
  EXPECT_EQ(files.Stat("C:/rg/data").Size, -1);
  EXPECT_EQ(files.Replaced(), std::vector<std::string>{"C:/rg/data/B1.MSG"});
}

TEST(MemoryFileSystemTest, EveryInjectedFaultLeavesTheOldFileWhole) {
  for (FileFault fault :
       {FileFault::Create, FileFault::Write, FileFault::Rename, FileFault::DieBeforeRename}) {
    for (const char* faultPath : {"C:/BBS/RENEGADE.DAT", ""}) {
      MemoryFileSystem files = Board();
      files.InjectFault(fault, faultPath);
      std::string message;
      EXPECT_FALSE(files.ReplaceFile("C:/BBS/RENEGADE.DAT", AsBytes("new"), message));
      EXPECT_EQ(files.Bytes("C:/BBS/RENEGADE.DAT"), "R");
      EXPECT_NE(message.find("C:/BBS/RENEGADE.DAT"), std::string::npos) << message;
      // Only a "crash" leaves its temporary file behind.
      EXPECT_EQ(files.Files().size(),
                Board().Files().size() + (fault == FileFault::DieBeforeRename ? 1 : 0));
      // A fault for another path does not touch this one.
      files.ClearFaults();
      files.InjectFault(fault, "C:/BBS/OTHER");
      // In the DieBeforeRename round the temporary file of the first attempt is still there, so a
      // leftover must not block the next replace.
      EXPECT_TRUE(files.ReplaceFile("C:/BBS/RENEGADE.DAT", AsBytes("new"), message)) << message;
      EXPECT_EQ(files.Bytes("C:/BBS/RENEGADE.DAT"), "new");
    }
  }
}

}  // namespace

namespace {

TEST(ReadFileStartTest, ReadsAtMostTheBytesAskedThroughShortReads) {
  MemoryFileSystem files;
  files.AddFile("S.BIN", std::string(10000, 'x') + "tail");
  files.SetReadChunk(3000);
  std::string bytes;
  std::string message;
  // At 3000 bytes a chunk this takes two reads, and the second must stop after 1000.
  ASSERT_TRUE(ReadFileStart(files, "S.BIN", 4000, bytes, message)) << message;
  EXPECT_EQ(bytes, std::string(4000, 'x'));
  // Asking for more than the file holds is no failure: the result is the whole file, 10000 bytes
  // and the 4 of the tail.
  ASSERT_TRUE(ReadFileStart(files, "S.BIN", 20000, bytes, message));
  EXPECT_EQ(bytes.size(), 10004u);

  // The fault lies inside the 4000 bytes asked for, so the 3500 good bytes before it must not
  // count as a success.
  files.InjectFault(FileFault::Read, "S.BIN", 3500);
  EXPECT_FALSE(ReadFileStart(files, "S.BIN", 4000, bytes, message));
  EXPECT_EQ(message, "Cannot read S.BIN: a read failed.");
  EXPECT_FALSE(ReadFileStart(files, "NONE.BIN", 4000, bytes, message));
  EXPECT_EQ(message, "Cannot read NONE.BIN: no such file.");
}

}  // namespace
