// The check of the settings on an in-memory board: what it says after a save, what
// `rankora --check` says and exits with, and that neither writes, locks or creates anything.
#include "app/SettingsCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <tuple>

#include "app/Entry.h"
#include "data/ConfigFile.h"
#include "data/UsersDat.h"
#include "testing/MemoryFileSystem.h"
#include "testing/ScriptedBackend.h"

namespace {

// Building from the two iterators keeps the full length, so zero bytes inside an encoded record do
// not cut the string short.
std::string Bytes(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

/// The lines of text holding needle, in order.
std::vector<std::string> LinesWith(const std::string& text, std::string_view needle) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline drops the '\n' but would keep a '\r' before it, so two texts whose lines are compared
  // through here must end their lines alike.
  for (std::string line; std::getline(in, line);) {
    if (line.find(needle) != std::string::npos) lines.push_back(line);
  }
  return lines;
}

// The board each test starts from: RENEGADE.DAT, USERS.DAT, the MISC folder and one background,
// with no bulletin set up by the fixture and no RANKORA.CFG. A test alters Files and Config first,
// then calls CheckSavedSettings directly or goes through RunProgram with RunWith.
class SettingsCheckTest : public ::testing::Test {
 protected:
  SettingsCheckTest() {
    SetFolders("DATA\\", "MISC\\");
    // Five records count as three users, because records 0 and 1 are not ranked: 5 - 2 = 3. That
    // is the "3 users" of the expected texts.
    Files.AddFile("DATA/USERS.DAT", std::string(5 * UserRecordSize, '\0'));
    Files.AddFolder("MISC");
    Files.AddFile("BACK1.BIN", std::string(ScreenBytes, ' '));
    // With an empty path a run would be refused before any bulletin is looked at.
    Config.RenegadePath.Assign("RENEGADE.DAT");
  }
  // Replaces RENEGADE.DAT by one that holds just the two folders. Each is a length byte followed
  // by its text, at offsets 0 and 41, so a folder can have at most 40 characters before it runs
  // into the next field.
  void SetFolders(std::string_view users, std::string_view bulletins) {
    std::string renegade(7031, '\0');
    renegade[0] = static_cast<char>(users.size());
    // The count replaced equals the count put in, so the file stays 7031 bytes long, the size the
    // report names. "DATA\" sets byte 0 to 5 and fills bytes 1-5.
    renegade.replace(1, users.size(), users);
    renegade[41] = static_cast<char>(bulletins.size());
    renegade.replace(42, bulletins.size(), bulletins);
    Files.AddFile("RENEGADE.DAT", renegade);
  }
  // Sets up bulletin b, counted from 1 as in the reports, while the arrays of Config count from 0.
  // The contents are a mask of the letter bits below. Without binName the background settings stay
  // as they were, so a second call does not undo an earlier BinFile.
  void Activate(int b, const char* name, std::uint8_t contents, const char* binName = nullptr) {
    Config.Active[b - 1] = 1;
    Config.BulletinFilename[b - 1].Assign(name);
    Config.Contents[b - 1] = contents;
    if (binName != nullptr) {
      Config.Background[b - 1] = BinFile;
      Config.BinFilename[b - 1].Assign(binName);
    }
  }
  /// `rankora` with parameters on the board as it stands, RANKORA.CFG written first.
  int RunWith(std::vector<std::string> parameters) {
    Files.AddFile("RANKORA.CFG", Bytes(EncodeConfig(Config)));
    return RunWithoutWritingConfig(std::move(parameters));
  }
  // Runs the program on the files as they stand, for tests where RANKORA.CFG is missing, damaged
  // or must not be touched between two snapshots.
  int RunWithoutWritingConfig(std::vector<std::string> parameters) {
    // A new backend for each run, so PlainOutput and PlainErrors hold the text of the latest run
    // alone.
    Backend = std::make_unique<ScriptedBackend>();
    Backend->DrawsScreen = false;
    Con = std::make_unique<Console>(*Backend);
    RunContext run(*Con, Files);
    // Unlike main, this does not print run.ClosingText or run.FinalMessage, and run is gone on
    // return. Tests see what RunProgram itself wrote, plus the exit code.
    return RunProgram(run, parameters);
  }

  MemoryFileSystem Files;
  // CheckSavedSettings is handed this record directly, but the program reads RANKORA.CFG: a change
  // made here reaches a run through RunWith, not through RunWithoutWritingConfig.
  ConfigRecord Config = DefaultConfig();
  // Declared before Con, which is built on it, so that Con is destroyed first.
  std::unique_ptr<ScriptedBackend> Backend;
  std::unique_ptr<Console> Con;
};

// Letter A is bit 1, B bit 2 and so on up to G at bit 7; bit 0 stands for no letter. A | C is
// 0x0A, and 0xFE sets the seven bits from 0x02 to 0x80.
constexpr std::uint8_t A = 0x02, B = 0x04, C = 0x08, AllLetters = 0xFE;

TEST_F(SettingsCheckTest, AfterASaveItNamesTheFilesAndEveryWarningOfARun) {
  Activate(1, "ONE", A | C);
  Activate(2, "TWO", AllLetters);  // a Header stack of seven lists runs past row 25
  Activate(4, "FOUR", B, "BACK1");
  // The first index is the bulletin less one, the second the letter: [3][1] is B in bulletin 4.
  Config.Coordinates[3][1] = {75, 2};  // B's lines wrap past column 80
  // GONE.BIN does not exist, which is what makes the run further down end with ExitRunFailed.
  Activate(6, "SIX", A, "GONE");
  Activate(7, "one", B);  // the same file as bulletin 1, but for the case
  // Bulletins 1 and 7 both meet this file, as their names differ in case alone. Each gets the
  // warning, and each lists .ASC without .ANS.
  Files.AddFile("MISC/ONE.ANS", "the sysop's own");

  const std::string check = CheckSavedSettings(Files, Config);
  EXPECT_EQ(check,
            "RENEGADE.DAT: RENEGADE.DAT (host path RENEGADE.DAT)\n"
            "Board: Renegade classic (1997) (RENEGADE.DAT 7031 bytes; USERS.DAT 1567-byte "
            "records, 3 users)\n"
            "Bulletin folder: MISC\\ (host path MISC)\n"
            "Bulletin 1: MISC\\ONE.MSG (host path MISC/ONE.MSG), .ASC, sub-bulletins AC\n"
            "Bulletin 1 warning: MISC/ONE.ANS was not made by Rankora; left as it is\n"
            "Bulletin 1 warning: sub-bulletin C runs past row 25 (to row 29) and is cut\n"
            "Bulletin 2: MISC\\TWO.MSG (host path MISC/TWO.MSG), .ANS, .ASC, sub-bulletins "
            "ABCDEFG\n"
            "Bulletin 2 warning: sub-bulletin B runs past row 25 (to row 29) and is cut\n"
            "Bulletin 2 warning: sub-bulletin C starts below row 25 and is left out\n"
            "Bulletin 2 warning: sub-bulletin D starts below row 25 and is left out\n"
            "Bulletin 2 warning: sub-bulletin E starts below row 25 and is left out\n"
            "Bulletin 2 warning: sub-bulletin F starts below row 25 and is left out\n"
            "Bulletin 2 warning: sub-bulletin G starts below row 25 and is left out\n"
            "Bulletin 4: MISC\\FOUR.MSG (host path MISC/FOUR.MSG), .ANS, .ASC, sub-bulletins B\n"
            "  over BACK1.BIN, which is there\n"
            "Bulletin 4 warning: sub-bulletin B runs past column 80 (to column 125) and wraps\n"
            "Bulletin 6: MISC\\SIX.MSG (host path MISC/SIX.MSG), .ANS, .ASC, sub-bulletins A\n"
            "Bulletin 6 would not be written: \"GONE.BIN\" (host path \"GONE.BIN\"): not found\n"
            "Bulletin 7: MISC\\one.MSG (host path MISC/one.MSG), .ASC, sub-bulletins B\n"
            "Bulletin 7 warning: MISC/ONE.ANS was not made by Rankora; left as it is\n"
            "Bulletin 7 warning: same file as bulletin 1, which is lost: MISC/one.MSG\n"
            "Saved RANKORA.CFG.\n");

  // In the very words of the night: every warning of a run stands in the check, in order.
  ASSERT_EQ(RunWith({}), ExitRunFailed);
  std::vector<std::string> runWarnings = LinesWith(Backend->PlainErrors, " warning: ");
  std::vector<std::string> checkWarnings = LinesWith(check, " warning: ");
  ASSERT_FALSE(runWarnings.empty());
  // Compares as many check warnings as the run gave. A check with fewer stays shorter and fails.
  // The assertion above matters here: with no run warnings both lists would be empty and the
  // comparison would pass.
  checkWarnings.resize(std::min(checkWarnings.size(), runWarnings.size()));
  EXPECT_EQ(checkWarnings, runWarnings);
}

TEST_F(SettingsCheckTest, AfterASaveAMissingRenegadeDatIsNamedWithWhereItWasLookedFor) {
  Activate(1, "ONE", A);
  Config.RenegadePath.Assign("C:\\BBS\\RENEGADE.DAT");
  const std::string check = CheckSavedSettings(Files, Config);
  // The reason after the host path is the resolver's own (how to link a drive).
  EXPECT_TRUE(check.starts_with("Oops... trouble finding your RENEGADE.DAT !!\n"
                                "\"C:\\BBS\\RENEGADE.DAT\" (host path \"C:/BBS/RENEGADE.DAT\"): "))
      << check;
  EXPECT_TRUE(check.ends_with("\nA run would be refused: it would write nothing.\n"
                              "Saved RANKORA.CFG.\n"))
      << check;
  // Four line ends mean that the resolver's reason stayed on a single line.
  EXPECT_EQ(std::count(check.begin(), check.end(), '\n'), 4) << check;
  Config.RenegadePath.Assign("");
  EXPECT_EQ(CheckSavedSettings(Files, Config),
            "Oops... trouble finding your RENEGADE.DAT !!\n"
            "No RENEGADE.DAT path is set: run 'RANKORA /C' and enter it in the global setup.\n"
            "A run would be refused: it would write nothing.\n"
            "Saved RANKORA.CFG.\n");
}

TEST_F(SettingsCheckTest, AfterASaveNoUserRecordIsRead) {
  Activate(1, "ONE", A);
  // A read of USERS.DAT would fail: the check counts its users from its size alone.
  Files.InjectFault(FileFault::Read, "DATA/USERS.DAT");
  const std::string check = CheckSavedSettings(Files, Config);
  EXPECT_NE(check.find("USERS.DAT 1567-byte records, 3 users)\n"), std::string::npos) << check;
  // No "not found", "would not be written" or "was not made" may appear anywhere in the report.
  EXPECT_EQ(check.find("not"), std::string::npos) << check;
}

TEST_F(SettingsCheckTest, AfterASaveTheBulletinFolderAndUsersDatSayWhatIsWrong) {
  // Without the closing backslash the folder and the name are simply joined: "MISC" and "TWO" make
  // MISCTWO.MSG, outside the folder.
  SetFolders("DATA\\", "MISC");
  // The missing file means a refusal, yet the report goes on to the folder and the bulletins, so
  // one check shows several problems.
  Files.Remove("DATA/USERS.DAT");
  Activate(2, "TWO", A);
  EXPECT_EQ(CheckSavedSettings(Files, Config),
            "RENEGADE.DAT: RENEGADE.DAT (host path RENEGADE.DAT)\n"
            "\"DATA\\USERS.DAT\" (host path \"DATA/USERS.DAT\"): not found\n"
            "A run would be refused: it would write nothing.\n"
            "Bulletin folder: MISC (host path MISC)\n"
            "Bulletin 2: MISCTWO.MSG (host path MISCTWO.MSG), .ANS, .ASC, sub-bulletins A\n"
            "Bulletin 2 warning: the file name made is \"MISCTWO.MSG\"\n"
            "  end the bulletin folder in RENEGADE.DAT with \\: \"MISC\\\"\n"
            "Saved RANKORA.CFG.\n");
  SetFolders("DATA\\", "GONE\\");
  const std::string check = CheckSavedSettings(Files, Config);
  EXPECT_NE(
      check.find("Bulletin folder: GONE\\ is missing: \"GONE\" (host path \"GONE\"): not found\n"),
      std::string::npos)
      << check;
  EXPECT_NE(check.find("Bulletin 2 would not be written: \"GONE\\TWO.MSG\""), std::string::npos)
      << check;
}

TEST_F(SettingsCheckTest, CheckListsWhatARunWouldWriteAndExitsAsARunWould) {
  // Of the three users, two have uploaded kilobytes and one has uploaded files.
  std::string users(5 * UserRecordSize, '\0');
  for (const auto& [record, kb, files] :
       {std::tuple{2, 5, 0}, std::tuple{3, 0, 1}, std::tuple{4, 7, 0}}) {
    UserRecord user;
    user.Name.Assign("User" + std::to_string(record));
    user.UploadKb = kb;
    user.UploadFiles = files;
    // Writes the record in place: record 2 starts at byte 2 * 1567 = 3134, and record 4 ends
    // exactly at the end of the string.
    EncodeUser(ClassicUserLayout, user,
               std::span(reinterpret_cast<std::uint8_t*>(users.data()) + record * UserRecordSize,
                         UserRecordSize));
  }
  Files.AddFile("DATA/USERS.DAT", users);
  Activate(1, "ONE", A | C);
  // Index 2 is letter C. The 30 is cut to 21, so the report shows 1 user and 20 <Nobody>, and the
  // list ends at row 40.
  Config.UsersToList[2] = 30;  // a page holds 21
  // A warning alone does not change the exit code: C is cut at row 25 and the result is still
  // ExitOk.
  ASSERT_EQ(RunWith({"--check"}), ExitOk);
  EXPECT_EQ(Backend->PlainOutput,
            "RENEGADE.DAT: RENEGADE.DAT (host path RENEGADE.DAT)\r\n"
            "Board: Renegade classic (1997) (RENEGADE.DAT 7031 bytes; USERS.DAT 1567-byte "
            "records, 3 users)\r\n"
            "Bulletin folder: MISC\\ (host path MISC)\r\n"
            "Bulletin 1: MISC\\ONE.MSG (host path MISC/ONE.MSG), .ANS, .ASC, sub-bulletins AC\r\n"
            "  A: \"Top Uploaders in K\", 10 lines: 2 users, 8 <Nobody>\r\n"
            "  C: \"Top Uploaders in Files\", 21 lines: 1 user, 20 <Nobody>\r\n"
            "Bulletin 1 warning: sub-bulletin C runs past row 25 (to row 40) and is cut\r\n"
            "A run would write every active bulletin.\r\n");
  // The check puts its warnings in the plain output with the rest of the report, where a run sends
  // them to the plain errors.
  EXPECT_EQ(Backend->PlainErrors, "");
}

TEST_F(SettingsCheckTest, CheckExitsOneWhereARunIsRefusedAndTwoWhereABulletinWouldFail) {
  struct Case {
    const char* Name;
    void (*Damage)(MemoryFileSystem&, ConfigRecord&);
    int ExitCode;
    const char* LastLine;
  };
  const Case cases[] = {
      {"all well", [](MemoryFileSystem&, ConfigRecord&) {}, ExitOk,
       "A run would write every active bulletin."},
      {"no RENEGADE.DAT", [](MemoryFileSystem& f, ConfigRecord&) { f.Remove("RENEGADE.DAT"); },
       ExitRefused, "A run would be refused: it would write nothing."},
      {"USERS.DAT of one record",
       [](MemoryFileSystem& f, ConfigRecord&) {
         f.AddFile("DATA/USERS.DAT", std::string(UserRecordSize, '\0'));
       },
       ExitRefused, "A run would be refused: it would write nothing."},
      {"USERS.DAT that fails to read",
       [](MemoryFileSystem& f, ConfigRecord&) {
         // The file exists and has its full size, so nothing is refused beforehand; the reading
         // itself breaks off, which counts as a failed run.
         f.InjectFault(FileFault::Read, "DATA/USERS.DAT", UserRecordSize * 3);
       },
       ExitRunFailed, "A run would write no bulletin."},
      {"a .BIN missing",
       [](MemoryFileSystem& f, ConfigRecord&) { f.Remove("BACK1.BIN"); }, ExitRunFailed,
       "A run would not write 1 bulletin."},
      {"a .BIN missing and a folder gone",
       [](MemoryFileSystem& f, ConfigRecord& c) {
         f.Remove("BACK1.BIN");
         // Bulletin 1 now points into a folder X that does not exist, and bulletin 3 has lost its
         // background, which makes the two bulletins of the last line.
         c.BulletinFilename[0].Assign("X\\ONE");
       },
       ExitRunFailed, "A run would not write 2 bulletins."},
      {"no bulletin active",
       [](MemoryFileSystem&, ConfigRecord& c) { c.Active = {}; }, ExitOk,
       "A run would write every active bulletin."},
  };
  for (const Case& c : cases) {
    // Copies taken before the bulletins are activated and put back at the end, so the damage of
    // one case does not reach the next.
    MemoryFileSystem saved = Files;
    const ConfigRecord savedConfig = Config;
    Activate(1, "ONE", A);
    Activate(3, "THREE", B, "BACK1");
    // Must come after Activate, which would overwrite a changed file name, and before RunWith,
    // which encodes Config into RANKORA.CFG.
    c.Damage(Files, Config);
    EXPECT_EQ(RunWith({"--check"}), c.ExitCode) << c.Name;
    const std::string& out = Backend->PlainOutput;
    EXPECT_TRUE(out.ends_with(std::string(c.LastLine) + "\r\n")) << c.Name << ":\n" << out;
    EXPECT_FALSE(Con->IsFullScreen()) << c.Name;
    Files = saved;
    Config = savedConfig;
  }
}

TEST_F(SettingsCheckTest, CheckWritesNothingAtAllAndTakesNoLock) {
  Activate(1, "ONE", A);
  Activate(2, "TWO", B, "BACK1");
  // Written before the snapshot, so that the settings file itself counts as unchanged.
  Files.AddFile("RANKORA.CFG", Bytes(EncodeConfig(Config)));
  Files.AddFile("MISC/ONE.MSG", "yesterday's");
  // A lock would be refused: the check does not ask for one.
  Files.InjectFault(FileFault::Lock);
  // Path and content of each file, so one that is created, removed or altered makes the maps
  // differ.
  std::map<std::string, std::string> before;
  for (const auto& [path, file] : Files.Files()) before[path] = file.Bytes;

  ASSERT_EQ(RunWithoutWritingConfig({"--check"}), ExitOk) << Backend->PlainOutput;
  std::map<std::string, std::string> after;
  for (const auto& [path, file] : Files.Files()) after[path] = file.Bytes;
  EXPECT_EQ(after, before);
  // Equal maps would not reveal a file rewritten with the same bytes, so the replacements are
  // looked at too.
  EXPECT_TRUE(Files.Replaced().empty());
}

TEST_F(SettingsCheckTest, CheckWithoutUsableSettingsSaysSoInOneLineAndWritesNothing) {
  ASSERT_EQ(RunWithoutWritingConfig({"--check"}), ExitRefused);
  EXPECT_EQ(Backend->PlainOutput,
            "RANKORA.CFG not found in /: run 'rankora /C' in the board's settings folder "
            "first\r\n");
  // The missing settings must not be filled in with a file of defaults.
  EXPECT_FALSE(Files.HasFile("RANKORA.CFG"));
  EXPECT_TRUE(Files.Replaced().empty());

  // A damaged one is said in one line too, and left as it is.
  Files.AddFile("RANKORA.CFG", "short");
  // The 5 in the message is the length of "short".
  ASSERT_EQ(RunWithoutWritingConfig({"--check"}), ExitRefused);
  EXPECT_EQ(Backend->PlainOutput,
            "RANKORA.CFG is damaged (5 of 487 bytes); delete it to use the defaults.\r\n");
  EXPECT_EQ(Files.Bytes("RANKORA.CFG"), "short");
  EXPECT_TRUE(Files.Replaced().empty());
}

}  // namespace
