/*
 * Runs ReadRenegadeDat on files built in memory and checks the folders, generation, size and
 * version it returns, or the status and message of its failure. The first tests cover short,
 * missing and failing files; the later ones cover how size and version text choose the layout.
 * Read faults placed at byte 7031 turn any read beyond the classic record into a failure.
 */
#include "data/RenegadeDat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "testing/BoardBytes.h"
#include "testing/MemoryFileSystem.h"

namespace {

TEST(RenegadeDatTest, ReadsTheTwoFoldersFromTheFirstBytes) {
  // Two fields of 41 bytes, each a length byte and room for 40 characters; the 7 below counts the
  // characters of the first folder.
  std::string head(82, '\0');
  head[0] = 7;
  head.replace(1, 7, "C:\\BBS\\");
  head[41] = 60;  // above 40: the full width, and nothing of the next field
  head.replace(42, 40, std::string(40, 'D'));
  struct Case {
    std::size_t Size;
    bool Read;
  };
  // 81 is one byte short of both fields and 82 just enough. 9000 matches no newer generation, so
  // it is read as a longer classic file.
  for (const Case c :
       {Case{0, false}, Case{81, false}, Case{82, true}, Case{7031, true}, Case{9000, true}}) {
    MemoryFileSystem files;
    files.AddFile("C:/RG/RENEGADE.DAT", (head + std::string(9000, 'z')).substr(0, c.Size));
    // Nothing past the first record is ever read.
    files.InjectFault(FileFault::Read, "C:/RG/RENEGADE.DAT", 7031);
    RenegadeDatRecord bbs;
    // A mark that must still be there after a failure, since the record is filled in only once the
    // bytes have been read and measured.
    bbs.UserFileDir.Assign("KEEP");
    const LoadResult read = ReadRenegadeDat(files, "C:\\RG\\RENEGADE.DAT", bbs);
    const std::string& message = read.Message;
    EXPECT_EQ(read.Ok(), c.Read) << c.Size;
    EXPECT_EQ(read.Status, c.Read ? LoadStatus::Ok : LoadStatus::Damaged) << c.Size;
    if (c.Read) {
      EXPECT_EQ(bbs.UserFileDir.View(), "C:\\BBS\\") << message;
      EXPECT_EQ(bbs.BulletinDir.View(), std::string(40, 'D'));
    } else {
      EXPECT_EQ(message,
                "\"C:\\RG\\RENEGADE.DAT\" (host path \"C:/RG/RENEGADE.DAT\") is too short: it "
                "holds " +
                    std::to_string(c.Size) + " bytes, and the two folder names take 82.");
      EXPECT_EQ(bbs.UserFileDir.View(), "KEEP");
    }
  }
}

TEST(RenegadeDatTest, MissingOrUnreadableFilesAreNamed) {
  MemoryFileSystem files;
  files.AddFolder("C:/RG");
  files.AddFile("C:/RG/LOCKED.DAT", std::string(7031, '\0'));
  files.SetUnreadable("C:/RG/LOCKED.DAT", true);
  files.AddFile("C:/RG/CUT.DAT", std::string(7031, '\0'));
  // The fault lies inside the first folder name of a file that is long enough, so the failure
  // comes from the read and not from the length check.
  files.InjectFault(FileFault::Read, "C:/RG/CUT.DAT", 40);
  struct Case {
    const char* DosName;
    LoadStatus Status;
    const char* Message;
  };
  // One case for each step that can fail, in the order they run: resolving the name, opening the
  // file, reading its start.
  const Case cases[] = {
      {"C:\\RG\\RENEGADE.DAT", LoadStatus::NotFound,
       "\"C:\\RG\\RENEGADE.DAT\" (host path \"C:/RG/RENEGADE.DAT\"): not found"},
      {"C:\\RG\\LOCKED.DAT", LoadStatus::Unreadable,
       "Cannot read C:/RG/LOCKED.DAT: no permission to read it."},
      {"C:\\RG\\CUT.DAT", LoadStatus::Damaged, "Cannot read C:/RG/CUT.DAT: a read failed."},
  };
  for (const Case& c : cases) {
    RenegadeDatRecord bbs;
    bbs.UserFileDir.Assign("KEEP");
    const LoadResult read = ReadRenegadeDat(files, c.DosName, bbs);
    EXPECT_EQ(read.Status, c.Status) << c.DosName;
    EXPECT_EQ(read.Message, c.Message) << c.DosName;
    EXPECT_EQ(bbs.UserFileDir.View(), "KEEP") << c.DosName;
  }
}

}  // namespace

namespace {

// Pairs the generation the reader must report with the layout used to build the file. With a
// separate table, a wrong offset in the program's own cannot cancel itself out in the test.
struct Generation {
  BoardGeneration Kind;
  const BoardFormat& Format;  ///< the test's own table of the layout (testing/BoardBytes.h)
};
const Generation Classic{BoardGeneration::Classic, ClassicFormat};
const Generation Y2K{BoardGeneration::Y2K, Y2KFormat};
const Generation Release120{BoardGeneration::Release120, Release120Format};

TEST(BoardGenerationTest, TheSizeAndTheVersionTellTheGeneration) {
  struct Case {
    std::size_t Size;
    std::string_view Version;
    Generation Expected;
  };
  // Size and version must both fit: 11473 bytes with 2.00 is classic, and so is 11391 bytes with
  // 1.20, one byte below the limit. The Y2K size must match exactly, whatever the version says, so
  // 9472 and 9474 are classic. The text must begin with "1.", which a lone 1 or a leading blank
  // does not.
  const Case cases[] = {
      {7031, "1.25/DOS", Classic},       {9473, "", Y2K},
      {9473, "1.25/DOS", Y2K},           {11392, "1.25/DOS", Release120},
      {11394, "1.XX", Release120},       {11422, "1.31", Release120},
      {11471, "1.", Release120},         {11473, "1.40/Win32", Release120},
      {11473, "2.00", Classic},          {11473, "", Classic},
      {11473, "1", Classic},             {11391, "1.20", Classic},
      {9472, "", Classic},               {9474, "", Classic},
      {8000, "1.40/Win32", Classic},     {82, "", Classic},
      {20000, "1.40/Win32", Release120}, {20000, " 1.40", Classic},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Size) + " bytes, version \"" + std::string(c.Version) + "\"");
    MemoryFileSystem files;
    // The folders go where the expected generation has them, so a wrong choice of layout also
    // shows in the names read.
    files.AddFile("RENEGADE.DAT", RenegadeDatBytes(c.Expected.Format, "C:\\RENEGADE\\DATA\\",
                                                   "C:\\RENEGADE\\MISC\\", c.Version, c.Size));
    // Whatever the generation, nothing past the first 7031 bytes is read.
    files.InjectFault(FileFault::Read, "RENEGADE.DAT", 7031);
    RenegadeDatRecord bbs;
    const LoadResult read = ReadRenegadeDat(files, "RENEGADE.DAT", bbs);
    ASSERT_TRUE(read.Ok()) << read.Message;
    EXPECT_EQ(bbs.Generation, c.Expected.Kind);
    // This is the whole size, 20000 for example, although at most 7031 bytes were read: beyond
    // that it comes from the file system.
    EXPECT_EQ(bbs.FileSize, c.Size);
    EXPECT_EQ(bbs.UserFileDir.View(), "C:\\RENEGADE\\DATA\\");
    EXPECT_EQ(bbs.BulletinDir.View(), "C:\\RENEGADE\\MISC\\");
    EXPECT_EQ(bbs.Version.View(), c.Expected.Kind == BoardGeneration::Release120 ? c.Version : "");
  }
}

TEST(BoardGenerationTest, FolderAndVersionLengthsAboveTheirWidthsAreCut) {
  std::string bytes =
      RenegadeDatBytes(Release120Format, "C:\\RENEGADE\\DATA\\", "C:\\RENEGADE\\MISC\\");
  // The first folder's length byte claims 200. Its 40 characters end at byte 315, right before the
  // second folder, so a longer cut would run into that one.
  bytes[275] = static_cast<char>(200);
  bytes.replace(276, 40, std::string(40, 'U'));
  // The text has 21 characters, one more than the field holds, so the second exclamation mark is
  // lost. The generation is still found, as the text begins with "1.".
  bytes[880] = static_cast<char>(21);
  bytes.replace(881, 21, "1.40/Win32 and more!!");
  MemoryFileSystem files;
  files.AddFile("RENEGADE.DAT", bytes);
  RenegadeDatRecord bbs;
  const LoadResult read = ReadRenegadeDat(files, "RENEGADE.DAT", bbs);
  ASSERT_TRUE(read.Ok()) << read.Message;
  EXPECT_EQ(bbs.Generation, BoardGeneration::Release120);
  EXPECT_EQ(bbs.UserFileDir.View(), std::string(40, 'U'));
  EXPECT_EQ(bbs.BulletinDir.View(), "C:\\RENEGADE\\MISC\\");
  EXPECT_EQ(bbs.Version.View(), "1.40/Win32 and more!");
}

}  // namespace
