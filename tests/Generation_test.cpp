// Generation runs through the real binary: bulletins byte for byte on a small board, the sample
// board, and every way a run can fail without harming the sysop's files.
#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/Fixtures.h"

namespace fs = std::filesystem;

namespace {

// Colour codes by name, so the expected files read like the bulletin.
const std::string White = "|015", Grey = "|007", DarkGrey = "|008", Green = "|002",
                  LightGreen = "|010", TitleOnBlue = "|031";
// Bulletin lines end in CR LF even though the host is not DOS, so the expected text spells it out.
const std::string CrLf = "\r\n";

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

/// Bulletin 1: the posters (E), three lines, header style 2, default colours.
ConfigRecord PostersConfig() {
  ConfigRecord config = FixtureConfig();
  config.HeaderNumber = 2;
  config.Active[0] = 1;
  config.BulletinFilename[0].Assign("POSTERS");
  // The bit is one higher than the array index of the same sub-bulletin: E is bit 5 here but entry
  // 4 in UsersToList and Title below.
  config.Contents[0] = 1 << 5;  // E
  // Four users are free of the flag but three lines are asked for, so Dave, with no posts, falls
  // off the end of the expected list.
  config.UsersToList[4] = 3;
  config.Title[4].Assign("Top Posters");
  return config;
}

// The numbers follow the field order of FixtureUser: upload and download KB, upload and download
// files, calls, posts, flags. The last value of Alice's row, 12, is therefore her posts, the
// figure that list E ranks by.
const std::vector<FixtureUser> PostersUsers = {
    {"Alice", 0, 0, 0, 0, 20, 12},
    {"Bob", 0, 0, 0, 0, 9, 5},
    {"Mallory", 0, 0, 0, 0, 99, 99, 0x0002},  // flag 1: in no list
    {"Carol", 0, 0, 0, 0, 30, 12},            // ties with Alice, comes later
    {"Dave", 0, 0, 0, 0, 0, 0},
};

/// A word for sh -c.
std::string Quoted(const std::string& word) { return "'" + word + "'"; }

// Dots fill the name up to 40 columns, so "Alice" gets 35 of them and the values line up. The
// subtraction is unsigned: a name longer than 40 characters would wrap to a huge count and make
// the string constructor throw.
std::string RankedLine(int rank, const std::string& name, const std::string& value) {
  return Green + " " + std::to_string(rank) + ". " + LightGreen + name + DarkGrey +
         std::string(40 - name.size(), '.') + White + " " + value;
}

}  // namespace

TEST(GenerationRun, WritesAHeaderBulletinByteForByte) {
  TempFolder folder;
  WriteBoard(folder.Path(), PostersConfig(), PostersUsers);
  const RunResult run = RunIn(folder.Path(), RankoraBinary(), {});
  ASSERT_EQ(run.ExitCode, 0) << run.Out << run.Err;

  // The frame is sized by its title: "Top Posters" has 11 characters and one space on each side,
  // hence 13 horizontal strokes. Alice and Carol both have 12 posts and stay in file order, and
  // Mallory's 99 must not appear.
  const std::string expected =
      "@7" + White + "\xDA" + Repeat("\xC4", 13) + "\xBF" + CrLf +            //
      Grey + "\xB3 " + TitleOnBlue + "Top Posters" + Grey + " \xB3" + CrLf +  //
      DarkGrey + "\xC0" + Repeat("\xC4", 13) + "\xD9" + CrLf +                //
      CrLf +                                                                  //
      RankedLine(1, "Alice", "12") + CrLf +                                   //
      RankedLine(2, "Carol", "12") + CrLf +                                   //
      RankedLine(3, "Bob", "5") + CrLf;
  EXPECT_EQ(ReadAll(folder / "MISC" / "POSTERS.MSG"), expected);
  EXPECT_NE(run.Out.find("POSTERS.MSG"), std::string::npos) << run.Out;
}

TEST(GenerationRun, NeverWritesTheBoardFilesOrTheSettings) {
  TempFolder folder;
  WriteBoard(folder.Path(), PostersConfig(), PostersUsers);
  const std::string files[] = {"RANKORA.CFG", "RENEGADE.DAT", "DATA/USERS.DAT"};
  std::vector<std::string> before;
  for (const std::string& f : files) {
    before.push_back(ReadAll(folder / f));
    // Read-only mode makes an ordinary user's attempt to open the file for writing fail. A replace
    // by rename needs write permission on the folder alone, so the bytes are compared after the
    // run as well.
    chmod((folder / f).c_str(), 0444);
  }
  const RunResult run = RunIn(folder.Path(), RankoraBinary(), {});
  EXPECT_EQ(run.ExitCode, 0) << run.Out << run.Err;
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(ReadAll(folder / files[i]), before[i]);
  // The fixture did not create RANKORA.XY, so finding it here would mean that a plain run had
  // written it.
  EXPECT_FALSE(fs::exists(folder / "RANKORA.XY"));
}

// Bulletins 1 and 3 share the name POSTERS and bulletin 2 is switched off. The bulletins take
// effect in number order, so the shared file must end up with the content of bulletin 3.
TEST(GenerationRun, InactiveBulletinsKeepTheirFilesAndSameNamesReplace) {
  TempFolder folder;
  ConfigRecord config = PostersConfig();
  config.Active[1] = 0;
  config.BulletinFilename[1].Assign("OLD");
  config.Active[2] = 7;  // any value but 0 is active
  config.BulletinFilename[2].Assign("POSTERS");
  config.Contents[2] = 0;
  WriteBoard(folder.Path(), config, PostersUsers);
  WriteAll(folder / "MISC" / "OLD.MSG", "keep me");
  const RunResult run = RunIn(folder.Path(), RankoraBinary(), {});
  ASSERT_EQ(run.ExitCode, 0) << run.Out << run.Err;
  EXPECT_EQ(ReadAll(folder / "MISC" / "OLD.MSG"), "keep me");
  // Bulletin 3 comes later and holds nothing: an empty page is just "@7".
  EXPECT_EQ(ReadAll(folder / "MISC" / "POSTERS.MSG"), "@7");
}

// A warning is due when a bulletin really replaces the file of an earlier one in the same run.
// Each case builds its own board, runs the binary and compares the complete list of such warnings,
// so an extra one fails as surely as a missing one.
TEST(GenerationRun, TwoBulletinsWrittenToOneFileAreNamedInAWarning) {
  struct Bulletin {
    const char* Name;
    bool Active = true;
    const char* BinFile = nullptr;  ///< a background that is not there: the bulletin is not made
  };
  // A field may have the same name as its struct here because the struct declares no constructor.
  struct Case {
    const char* Case;
    std::vector<Bulletin> Bulletins;  ///< bulletins 1, 2, ...
    std::vector<std::string> Warnings;
  };
  // This fragment serves twice: it builds the expected lines, and it picks the matching lines out
  // of standard error further down.
  const std::string lost = " warning: same file as bulletin ";
  // A warning names the bulletin whose file was there last: the third TOP reports bulletin 2, not
  // 1, because bulletin 1 was already lost to 2. Names that differ in case count as one file, and
  // the path shown has the spelling of the later bulletin. A bulletin that is inactive or cannot
  // be made replaces nothing and gives no warning.
  const Case cases[] = {
      {"the same name", {{"POSTERS"}, {"POSTERS"}},
       {"Bulletin 2" + lost + "1, which is lost: MISC/POSTERS.MSG"}},
      {"the same name in another case", {{"POSTERS"}, {"CALLS"}, {"posters"}},
       {"Bulletin 3" + lost + "1, which is lost: MISC/posters.MSG"}},
      {"three of one name", {{"TOP"}, {"TOP"}, {"TOP"}},
       {"Bulletin 2" + lost + "1, which is lost: MISC/TOP.MSG",
        "Bulletin 3" + lost + "2, which is lost: MISC/TOP.MSG"}},
      {"an inactive one", {{"POSTERS"}, {"POSTERS", false}}, {}},
      {"a later one that is not made", {{"POSTERS"}, {"POSTERS", true, "NOPE"}}, {}},
      {"different names", {{"POSTERS"}, {"CALLS"}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Case);
    TempFolder folder;
    ConfigRecord config = PostersConfig();
    for (std::size_t i = 0; i < c.Bulletins.size(); ++i) {
      const Bulletin& bulletin = c.Bulletins[i];
      config.Active[i] = bulletin.Active ? 1 : 0;
      config.BulletinFilename[i].Assign(bulletin.Name);
      config.Contents[i] = 1 << 5;
      if (bulletin.BinFile) {
        config.Background[i] = 1;
        config.BinFilename[i].Assign(bulletin.BinFile);
      }
    }
    WriteBoard(folder.Path(), config, PostersUsers);
    const RunResult run = RunIn(folder.Path(), RankoraBinary(), {});
    // A missing background makes its bulletin fail, which ends the run with 2. Just the last
    // bulletin is looked at, so a case with such a bulletin must put it at the end of its list.
    EXPECT_EQ(run.ExitCode, c.Bulletins.back().BinFile ? 2 : 0) << run.Out << run.Err;
    std::vector<std::string> warnings;
    // Splits standard error at each newline. Lines without the fragment, such as the report of a
    // bulletin that was not made, are passed over.
    for (std::size_t start = 0, end; (end = run.Err.find('\n', start)) != std::string::npos;
         start = end + 1) {
      const std::string line = run.Err.substr(start, end - start);
      if (line.find(lost) != std::string::npos) warnings.push_back(line);
    }
    EXPECT_EQ(warnings, c.Warnings) << run.Err;
  }
}

// The stored names are DOS paths in upper case, while the folders and files on disk are lower or
// mixed case behind a link called "C:". The run succeeds only if the drive letter is followed
// through that link and each name is matched without regard to case.
TEST(GenerationRun, DirectoriesAreJoinedWithoutASeparatorAndDrivesGoThroughTheirLink) {
  TempFolder folder;
  ConfigRecord config = PostersConfig();
  config.RenegadePath.Assign("C:\\BBS\\RENEGADE.DAT");
  fs::create_directories(folder / "drive" / "bbs" / "data");
  // This folder exists so that a wrong join would show: with a separator added, the bulletin would
  // land in here and the check at the end would fail.
  fs::create_directories(folder / "drive" / "bbs" / "misc");
  fs::create_directory_symlink(folder / "drive", folder / "C:");
  // The user folder ends in a backslash and the bulletin folder does not, which leaves the
  // bulletin name attached directly to "MISC".
  WriteAll(folder / "drive" / "bbs" / "Renegade.dat", RenegadeFile("C:\\BBS\\DATA\\", "C:\\BBS\\MISC"));
  WriteAll(folder / "drive" / "bbs" / "data" / "users.dat", UsersFile(PostersUsers));
  WriteAll(folder / "RANKORA.CFG", ConfigFileBytes(config));
  const RunResult run = RunIn(folder.Path(), RankoraBinary(), {});
  ASSERT_EQ(run.ExitCode, 0) << run.Out << run.Err;
  // "C:\BBS\MISC" + "POSTERS" + ".MSG": no backslash is put between folder and name.
  EXPECT_TRUE(fs::exists(folder / "drive" / "bbs" / "MISCPOSTERS.MSG"));
}

TEST(GenerationRun, AMissingOrShortRenegadeDatIsRefused) {
  TempFolder folder;
  WriteBoard(folder.Path(), PostersConfig(), PostersUsers);
  // A generated page starts with "@7", so this text can survive only if the bulletin was left
  // alone. It is checked after both refusals.
  WriteAll(folder / "MISC" / "POSTERS.MSG", "old");
  fs::remove(folder / "RENEGADE.DAT");
  RunResult run = RunIn(folder.Path(), RankoraBinary(), {});
  EXPECT_EQ(run.ExitCode, 1);
  // rfind with position 0 tests for a prefix. The rest of the message is left open.
  EXPECT_EQ(
      Refusal(run).rfind("Oops... trouble finding your RENEGADE.DAT !!\n\"RENEGADE.DAT\" ", 0), 0u)
      << run.Err;

  // 81 bytes is one short of what is needed, so this and the 82-byte file below pin the limit from
  // both sides.
  WriteAll(folder / "RENEGADE.DAT", RenegadeFile("DATA\\", "MISC\\").substr(0, 81));
  run = RunIn(folder.Path(), RankoraBinary(), {});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(Refusal(run).find("RENEGADE.DAT"), std::string::npos) << run.Err;
  EXPECT_EQ(ReadAll(folder / "MISC" / "POSTERS.MSG"), "old");

  // 82 bytes hold both folders: enough.
  WriteAll(folder / "RENEGADE.DAT", RenegadeFile("DATA\\", "MISC\\").substr(0, 82));
  run = RunIn(folder.Path(), RankoraBinary(), {});
  EXPECT_EQ(run.ExitCode, 0) << run.Out << run.Err;
}

TEST(GenerationRun, AMissingUsersDatIsRefusedAndNoBulletinIsTouched) {
  TempFolder folder;
  WriteBoard(folder.Path(), PostersConfig(), PostersUsers);
  WriteAll(folder / "MISC" / "POSTERS.MSG", "old");
  fs::remove(folder / "DATA" / "USERS.DAT");
  const RunResult run = RunIn(folder.Path(), RankoraBinary(), {});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(Refusal(run).find("USERS.DAT"), std::string::npos) << run.Err;
  EXPECT_EQ(ReadAll(folder / "MISC" / "POSTERS.MSG"), "old");
}

// The sizes cover an empty file, 1566 bytes (one short of the first record) and 3133 bytes (one
// short of the two records, 2 * 1567 = 3134).
TEST(GenerationRun, AUsersDatOfFewerThanTwoRecordsIsRefusedAndNoBulletinIsTouched) {
  const std::string two = UsersFile({});  // records 0 and 1
  for (std::size_t size : {std::size_t{0}, std::size_t{1566}, two.size() - 1}) {
    SCOPED_TRACE(size);
    TempFolder folder;
    WriteBoard(folder.Path(), PostersConfig(), PostersUsers);
    WriteAll(folder / "MISC" / "POSTERS.MSG", "old");
    WriteAll(folder / "DATA" / "USERS.DAT", two.substr(0, size));
    const RunResult run = RunIn(folder.Path(), RankoraBinary(), {});
    EXPECT_EQ(run.ExitCode, 1);
    // The whole message is compared, which works because Refusal has already cut off the first
    // line with its changing date. The path appears twice, as the board stores it and as the host
    // sees it.
    EXPECT_EQ(Refusal(run), "\"DATA\\USERS.DAT\" (host path \"DATA/USERS.DAT\") is too short: "
                            "it holds " + std::to_string(size) +
                                " bytes, less than the two records of 1567 bytes that every "
                                "board keeps.\n");
    EXPECT_EQ(ReadAll(folder / "MISC" / "POSTERS.MSG"), "old");
  }
}

// Exit code 2 means that the run took place but some bulletin failed, unlike the 1 of a refused
// run. Bulletins 1 and 4 stand around the two failing ones, so both must exist afterwards to show
// that a failure does not end the loop.
TEST(GenerationRun, ABulletinThatCannotBeMadeIsReportedAndTheOthersGoOn) {
  TempFolder folder;
  ConfigRecord config = PostersConfig();
  // Bulletin 2 wants a background that is not there; bulletin 3's file name is a folder.
  config.Active[1] = 1;
  config.BulletinFilename[1].Assign("BACK");
  config.Background[1] = 1;
  config.BinFilename[1].Assign("NOPE");
  config.Active[2] = 1;
  config.BulletinFilename[2].Assign("BLOCKED");
  config.Active[3] = 1;
  config.BulletinFilename[3].Assign("LAST");
  WriteBoard(folder.Path(), config, PostersUsers);
  WriteAll(folder / "MISC" / "BACK.MSG", "old background bulletin");
  // A file cannot replace a folder of the same name, so bulletin 3 fails at its target, whereas
  // bulletin 2 already fails for want of its background.
  fs::create_directory(folder / "MISC" / "BLOCKED.MSG");
  // A screen of 80 by 25 cells with two bytes each takes 4000 bytes, so this is one byte short. It
  // is used by the second run below.
  WriteAll(folder / "SHORT.BIN", std::string(3999, ' '));

  RunResult run = RunIn(folder.Path(), RankoraBinary(), {});
  EXPECT_EQ(run.ExitCode, 2) << run.Out << run.Err;
  EXPECT_NE(run.Err.find("NOPE.BIN"), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find("BLOCKED.MSG"), std::string::npos) << run.Err;
  EXPECT_EQ(run.Out.find("OutPut Completed"), std::string::npos) << run.Out;
  EXPECT_EQ(run.Err.find("OutPut Completed"), std::string::npos) << run.Err;
  EXPECT_EQ(ReadAll(folder / "MISC" / "BACK.MSG"), "old background bulletin");
  EXPECT_TRUE(fs::exists(folder / "MISC" / "POSTERS.MSG"));
  EXPECT_TRUE(fs::exists(folder / "MISC" / "LAST.MSG"));

  // A background shorter than a screen is refused the same way.
  config.BinFilename[1].Assign("SHORT");
  // With bulletin 3 switched off, exit code 2 in the second run can come only from the short
  // background.
  config.Active[2] = 0;
  WriteAll(folder / "RANKORA.CFG", ConfigFileBytes(config));
  run = RunIn(folder.Path(), RankoraBinary(), {});
  EXPECT_EQ(run.ExitCode, 2) << run.Out << run.Err;
  EXPECT_NE(run.Err.find("SHORT.BIN"), std::string::npos) << run.Err;
  EXPECT_EQ(ReadAll(folder / "MISC" / "BACK.MSG"), "old background bulletin");
  // No temporary files are left beside the bulletins.
  for (const auto& entry : fs::directory_iterator(folder / "MISC")) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

TEST(GenerationRun, ALogKeepsEveryLineInOrderAndProblemsGoToStandardError) {
  TempFolder folder;
  ConfigRecord config = PostersConfig();
  // The header takes three rows, the blank line one and the list 21, which fills all 25 rows
  // before F begins. The rows are counted from this setting, not from the users found: the board
  // has just five.
  config.UsersToList[4] = 21;
  config.Contents[0] = (1 << 5) | (1 << 6);  // E and F stacked: F starts on row 27
  config.Active[1] = 1;
  config.BulletinFilename[1].Assign("BACK");
  config.Background[1] = 1;
  config.BinFilename[1].Assign("NOPE");
  WriteBoard(folder.Path(), config, PostersUsers);
  // Links are resolved so that the expected path agrees with the one in the account even where the
  // temporary folder is reached through a link.
  const std::string settings = fs::canonical(folder.Path()).string();

  // The order of the redirections matters: standard output goes to the log first, then standard
  // error joins the same open file, so the lines of both streams are kept in the order in which
  // they were written.
  RunResult run = RunIn(folder.Path(), "/bin/sh", {"-c", Quoted(RankoraBinary()) + " >> log 2>&1"});
  EXPECT_EQ(run.ExitCode, 2) << run.Out << run.Err;
  const std::string log = ReadAll(folder / "log");
  const std::string header = "Rankora v" RANKORA_VERSION ", ";
  ASSERT_EQ(log.rfind(header, 0), 0u) << log;
  const std::size_t firstEnd = log.find('\n');
  // The first line holds the time of the run, so its two ends are checked and the middle is
  // skipped. 14 is the length of ", settings in ", counted back from the newline together with the
  // path.
  EXPECT_EQ(log.substr(firstEnd - settings.size() - 14, settings.size() + 14),
            ", settings in " + settings);
  // The user count leaves out the two records the board keeps for itself but includes Mallory, who
  // is in no list. A warning is not a failure: bulletin 1 counts as written, and the closing line
  // reports one bad bulletin.
  EXPECT_EQ(log.substr(firstEnd + 1),
            "Board: Renegade classic (1997) (RENEGADE.DAT 7031 bytes; USERS.DAT 1567-byte records, "
            "5 users)\n"
            "Bulletin 1 written: MISC/POSTERS.MSG, .ANS, .ASC\n"
            "Bulletin 1 warning: sub-bulletin F starts below row 25 and is left out\n"
            "Bulletin 2 not written: \"NOPE.BIN\" (host path \"NOPE.BIN\"): not found\n"
            "OutPut finished with errors: 1 bulletin(s) not written\n");

  // Thrown away, the account still leaves what went wrong for the scheduler to mail.
  run = RunIn(folder.Path(), "/bin/sh", {"-c", Quoted(RankoraBinary()) + " > /dev/null"});
  EXPECT_EQ(run.Err,
            "Bulletin 1 warning: sub-bulletin F starts below row 25 and is left out\n"
            "Bulletin 2 not written: \"NOPE.BIN\" (host path \"NOPE.BIN\"): not found\n"
            "OutPut finished with errors: 1 bulletin(s) not written\n");
}

TEST(GenerationRun, TheSampleBoardGetsAllItsBulletins) {
  TempFolder folder;
  const RunResult made = RunIn(folder.Path(), SampleBoardBinary(), {"."});
  ASSERT_EQ(made.ExitCode, 0) << made.Out << made.Err;
  const RunResult run = RunIn(folder.Path(), RankoraBinary(), {});
  ASSERT_EQ(run.ExitCode, 0) << run.Out << run.Err;

  const ConfigRecord config = ReadConfigFile(folder / "RANKORA.CFG");
  int written = 0;
  // The search goes through the whole tree, so the test does not depend on which folder the sample
  // board names for its bulletins.
  for (const auto& entry : fs::recursive_directory_iterator(folder.Path())) {
    if (entry.path().extension() != ".MSG") continue;
    ++written;
    const std::string bytes = ReadAll(entry.path());
    EXPECT_EQ(bytes.rfind("@7", 0), 0u) << entry.path();
    // An empty page is the two bytes "@7" and would pass the prefix check, so the size shows that
    // there is real content.
    EXPECT_GT(bytes.size(), 100u) << entry.path();
  }
  int active = 0;
  // Any value but 0 is active, so the comparison adds 1 for each such bulletin whatever number is
  // stored.
  for (int b = 0; b < BulletinCount; ++b) active += config.Active[b] != 0;
  EXPECT_EQ(written, active);
  // Without a fixed number the comparison above would also pass with no active bulletins and no
  // files.
  EXPECT_EQ(active, 7);
}
