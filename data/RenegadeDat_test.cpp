#include "data/RenegadeDat.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/MemoryFileSystem.h"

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
    std::string message;
    EXPECT_EQ(ReadBbsConfig(files, "C:\\RG\\RENEGADE.DAT", bbs, message), c.Read) << c.Size;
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
  BbsConfigRecord bbs;
  std::string message;
  EXPECT_FALSE(ReadBbsConfig(files, "C:\\RG\\RENEGADE.DAT", bbs, message));
  EXPECT_EQ(message, "C:\\RG\\RENEGADE.DAT (host path C:/RG/RENEGADE.DAT): not found");
  EXPECT_FALSE(ReadBbsConfig(files, "C:\\RG\\LOCKED.DAT", bbs, message));
  EXPECT_EQ(message, "Cannot read C:/RG/LOCKED.DAT: no permission to read it.");
}

}  // namespace
