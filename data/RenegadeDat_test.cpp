#include "data/RenegadeDat.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/MemoryFileSystem.h"

namespace {

TEST(BbsConfigTest, ReadsTheTwoFoldersFromTheFirstBytes) {
  std::string head(82, '\0');
  head[0] = 7;
  head.replace(1, 7, "C:\\BBS\\");
  head[41] = 60;  // above 40: the full width, and nothing of the next field
  head.replace(42, 40, std::string(40, 'D'));
  struct Case {
    std::size_t Size;
    bool Read;
  };
  for (const Case c :
       {Case{0, false}, Case{81, false}, Case{82, true}, Case{7031, true}, Case{9000, true}}) {
    MemoryFileSystem files;
    files.AddFile("C:/RG/RENEGADE.DAT", (head + std::string(9000, 'z')).substr(0, c.Size));
    // Nothing past the first record is ever read.
    files.InjectFault(FileFault::Read, "C:/RG/RENEGADE.DAT", 7031);
    BbsConfigRecord bbs;
    bbs.UserFileDir.Assign("KEEP");
    const LoadResult read = ReadBbsConfig(files, "C:\\RG\\RENEGADE.DAT", bbs);
    const std::string& message = read.Message;
    EXPECT_EQ(read.Ok(), c.Read) << c.Size;
    EXPECT_EQ(read.Status, c.Read ? LoadStatus::Ok : LoadStatus::Damaged) << c.Size;
    if (c.Read) {
      EXPECT_EQ(bbs.UserFileDir.View(), "C:\\BBS\\") << message;
      EXPECT_EQ(bbs.BulletinDir.View(), std::string(40, 'D'));
    } else {
      EXPECT_EQ(message,
                "C:\\RG\\RENEGADE.DAT (host path C:/RG/RENEGADE.DAT) is too short: it "
                "holds " +
                    std::to_string(c.Size) + " bytes, and the two folder names take 82.");
      EXPECT_EQ(bbs.UserFileDir.View(), "KEEP");
    }
  }
}

TEST(BbsConfigTest, MissingOrUnreadableFilesAreNamed) {
  MemoryFileSystem files;
  files.AddFolder("C:/RG");
  files.AddFile("C:/RG/LOCKED.DAT", std::string(7031, '\0'));
  files.SetUnreadable("C:/RG/LOCKED.DAT", true);
  files.AddFile("C:/RG/CUT.DAT", std::string(7031, '\0'));
  files.InjectFault(FileFault::Read, "C:/RG/CUT.DAT", 40);
  struct Case {
    const char* DosName;
    LoadStatus Status;
    const char* Message;
  };
  const Case cases[] = {
      {"C:\\RG\\RENEGADE.DAT", LoadStatus::NotFound,
       "C:\\RG\\RENEGADE.DAT (host path C:/RG/RENEGADE.DAT): not found"},
      {"C:\\RG\\LOCKED.DAT", LoadStatus::Unreadable,
       "Cannot read C:/RG/LOCKED.DAT: no permission to read it."},
      {"C:\\RG\\CUT.DAT", LoadStatus::Damaged, "Cannot read C:/RG/CUT.DAT: a read failed."},
  };
  for (const Case& c : cases) {
    BbsConfigRecord bbs;
    bbs.UserFileDir.Assign("KEEP");
    const LoadResult read = ReadBbsConfig(files, c.DosName, bbs);
    EXPECT_EQ(read.Status, c.Status) << c.DosName;
    EXPECT_EQ(read.Message, c.Message) << c.DosName;
    EXPECT_EQ(bbs.UserFileDir.View(), "KEEP") << c.DosName;
  }
}

}  // namespace
