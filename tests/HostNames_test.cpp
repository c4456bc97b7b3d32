// Names between the board and the host through the real binary: the board stores code page
// 437, the sysop's folders are named in UTF-8; DOS drops the blanks at the end of a name; the
// account names host paths with the host's own bytes; a drive link may lead nowhere.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/Fixtures.h"

namespace fs = std::filesystem;

namespace {

/// Bulletin 1, TOP, lists the posters.
ConfigRecord TopBulletin(const std::string& renegadePath) {
  ConfigRecord config = DefaultConfig();
  config.RenegadePath.Assign(renegadePath);
  config.Active[0] = 1;
  config.BulletinFilename[0].Assign("TOP");
  config.Contents[0] = 1 << 5;  // E
  return config;
}

/// A board in folder whose RENEGADE.DAT stores the two folders as given, in host folders of the
/// given (UTF-8) names.
void WriteBoardIn(const fs::path& folder, const std::string& renegadePath,
                  const std::string& userDir, const std::string& bulletinDir,
                  const std::string& hostUserFolder, const std::string& hostBulletinFolder) {
  fs::create_directories(folder / hostUserFolder);
  fs::create_directories(folder / hostBulletinFolder);
  WriteAll(folder / "RENEGADE.DAT", RenegadeFile(userDir, bulletinDir));
  WriteAll(folder / hostUserFolder / "USERS.DAT", UsersFile({{"Alice", 0, 0, 0, 0, 3, 7}}));
  WriteAll(folder / "RANKORA.CFG", ConfigFileBytes(TopBulletin(renegadePath)));
}

}  // namespace

// "M\x9ASC" is how the board stores MÜSC; the folder the sysop made is "MÜSC" in UTF-8. ASCII
// letters still match in either case; other letters only as they are. The settings folder
// "Größe" is named in the account with its own bytes.
TEST(HostNames, CodePage437LettersOfTheBoardFindTheirUtf8Folders) {
  const struct {
    const char* Case;
    std::string UserDir, BulletinDir;  // as stored, code page 437
    std::string HostUsers, HostBulletins;
    int ExitCode;
    std::string Account;  // the lines after the first two (problems go to standard error)
  } cases[] = {
      {"bulletin folder", "DATA\\", "M\x9ASC\\", "DATA", "MÜSC", 0,
       "Bulletin 1 written: MÜSC/TOP.MSG, .ANS, .ASC\nOutPut Completed\n"},
      {"user folder, ASCII letters in another case", "d\x8Eta\\", "m\x9Asc\\", "DÄTA", "MÜSC", 0,
       "Bulletin 1 written: MÜSC/TOP.MSG, .ANS, .ASC\nOutPut Completed\n"},
      {"u diaeresis is not U diaeresis", "DATA\\", "M\x81SC\\", "DATA", "MÜSC", 2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    TempFolder root;
    const fs::path folder = root / "Größe";
    WriteBoardIn(folder, "RENEGADE.DAT", c.UserDir, c.BulletinDir, c.HostUsers, c.HostBulletins);
    const RunResult run = RunIn(folder, RankoraBinary(), {});
    EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Err;
    const std::string first = run.Out.substr(0, run.Out.find('\n') + 1);
    EXPECT_TRUE(first.ends_with(", settings in " + fs::canonical(folder).string() + "\n"))
        << first;
    const std::size_t second = run.Out.find('\n', first.size());
    ASSERT_NE(second, std::string::npos) << run.Out;
    EXPECT_EQ(run.Out.substr(second + 1), c.Account);
    EXPECT_EQ(fs::exists(folder / "MÜSC" / "TOP.MSG"), c.ExitCode == 0);
    if (c.ExitCode != 0) {
      EXPECT_NE(run.Err.find("\"M\u00fcSC\\TOP.MSG\" (host path \"M\u00fcSC/TOP.MSG\")"),
                std::string::npos)
          << run.Err;
    }
  }
}

// DOS ignores the blanks at the end of a name, so a path typed with one is found there; here too,
// and a message quotes the name so that the blank shows.
TEST(HostNames, TrailingBlanksOfANameAreDroppedAsDosDropsThem) {
  const struct {
    const char* Case;
    std::string RenegadePath, UserDir, BulletinDir;
  } cases[] = {
      {"RENEGADE.DAT path", "RENEGADE.DAT  ", "DATA\\", "MISC\\"},
      {"folders in RENEGADE.DAT", "RENEGADE.DAT", "DATA \\", "MISC   \\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    TempFolder folder;
    WriteBoardIn(folder.Path(), c.RenegadePath, c.UserDir, c.BulletinDir, "DATA", "MISC");
    const RunResult run = RunIn(folder.Path(), RankoraBinary(), {});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Out.find("Bulletin 1 written: MISC/TOP.MSG, .ANS, .ASC\n"), std::string::npos)
        << run.Out;
    EXPECT_TRUE(fs::exists(folder / "MISC" / "TOP.MSG"));
  }
  TempFolder folder;
  WriteBoardIn(folder.Path(), "DATA\\NONE.DAT ", "DATA\\", "MISC\\", "DATA", "MISC");
  const RunResult run = RunIn(folder.Path(), RankoraBinary(), {});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(Refusal(run),
            "Oops... trouble finding your RENEGADE.DAT !!\n"
            "\"DATA\\NONE.DAT \" (host path \"DATA/NONE.DAT\"): not found\n");
}

// The sysop made the drive link once; now the share it leads to is not mounted. Another link is
// not the fix: the message says where this one leads.
TEST(HostNames, ADriveLinkThatLeadsNowhereSaysWhereItLeads) {
  TempFolder folder;
  WriteBoardIn(folder.Path(), "C:\\BBS\\RENEGADE.DAT", "DATA\\", "MISC\\", "DATA", "MISC");
  fs::create_directory_symlink("/nonexistent/share", folder / "C:");
  const RunResult run = RunIn(folder.Path(), RankoraBinary(), {});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(Refusal(run),
            "Oops... trouble finding your RENEGADE.DAT !!\n"
            "\"C:\\BBS\\RENEGADE.DAT\" (host path \"C:/BBS/RENEGADE.DAT\"): drive C: leads nowhere: "
            "it is a symbolic link to /nonexistent/share, which does not exist\n");
}
