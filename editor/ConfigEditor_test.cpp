/*
 * Drives the whole configuration editor from scripted keystrokes and checks three results: the
 * screen shown, the record in memory and the bytes saved. The fixture holds one record, one
 * in-memory file system and the latest scripted console. Its helpers either run the editor through
 * Q or let the keys run out, which ends the run with InputEnded while a prompt is showing. Edits
 * made by one run stay in the shared record for the next run of the same test, so a test with
 * several cases depends on their order unless it resets the record.
 */
#include "editor/ConfigEditor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/ConfigFile.h"
#include "data/ConfigRecord.h"
#include "testing/EditorTesting.h"
#include "testing/MemoryFileSystem.h"

namespace {

// Session outlives each run so that a test can still inspect the console and its backend
// afterwards. Config and Files keep their contents too, and only Session is replaced when another
// run starts.
class ConfigEditorTest : public ::testing::Test {
 protected:
  /// Runs the editor on keys that end with its Q.
  EditorResult Run(std::string_view keys) { return Run(keys, Files); }
  // Takes the file system as a parameter so that a case can prepare a read-only or failing one
  // without touching Files.
  EditorResult Run(std::string_view keys, FileSystem& files) {
    Session = std::make_unique<ScriptedConsole>(keys);
    // No RankoraIni is passed, so the settings start from a default one. As these key scripts
    // don't open P, the rendered text is the same before and after, and SaveConfig is given no ini
    // text to write.
    return RunConfigEditor(Session->Con, Config, files);
  }
  /// Runs the editor on keys that stop short of Q; the screen shown while it waits for more.
  const ScreenPage& ScreenWaitingAfter(std::vector<int> keys) {
    // Replaces the previous console, so a page reference returned by an earlier call dangles from
    // here on; copy the page to compare two runs.
    Session = std::make_unique<ScriptedConsole>(std::move(keys));
    EXPECT_THROW(RunConfigEditor(Session->Con, Config, Files), InputEnded);
    // Looks at the fixture's Files, not just this run's writes, so call this helper before a Run
    // that saves into Files within the same test.
    EXPECT_TRUE(Files.Files().empty()) << "nothing is saved before Q";
    return Session->Backend.PresentedScreen;
  }
  // Widens each char to a key code. Plain char may be signed, which would turn 0xFF into a
  // negative number, so codes outside plain text go through the vector overload.
  const ScreenPage& ScreenWaitingAfter(std::string_view keys) {
    return ScreenWaitingAfter(std::vector<int>(keys.begin(), keys.end()));
  }
  std::string SavedRecord() { return Files.Bytes(ConfigFileName); }
  // Expected bytes come from the same encoder the program has, so comparing with them checks which
  // record was saved, not the file layout itself.
  static std::string Bytes(const ConfigRecord& config) {
    const auto bytes = EncodeConfig(config);
    return {bytes.begin(), bytes.end()};
  }

  ConfigRecord Config = DefaultConfig();
  MemoryFileSystem Files;
  std::unique_ptr<ScriptedConsole> Session;
};

TEST_F(ConfigEditorTest, MainMenuShowsEveryBulletinRow) {
  Config.Active[0] = 1;
  // Letter A is bit 1 and G is bit 7: 0x02 + 0x08 + 0x80 = 0x8A.
  Config.Contents[0] = 0x8A;  // A, C, G
  Config.BulletinFilename[0].Assign("TOPPOST1");
  Config.Background[0] = BinFile;
  Config.BinFilename[0].Assign("BACK1");
  Config.Active[2] = 1;
  Config.Contents[2] = 0x74;  // B, D, E, F
  Config.BulletinFilename[2].Assign("BUL3");
  Config.Active[3] = 2;      // shown as not active: only 1 says Yes
  Config.Background[4] = 2;  // shown as a BinFile: anything but 0

  const ScreenPage& screen = ScreenWaitingAfter("");
  EXPECT_TRUE(Session->Backend.AlternateScreenRequested);
  EXPECT_EQ(Session->Backend.InterruptNote, "Nothing was saved.") << "what Ctrl-C leaves said";
  // Row 8 splits into separate runs because the writer jumps to column 35 instead of padding with
  // spaces. TOPPOST1 ends at column 30, leaving four untouched cells; N/A in row 14 ends at column
  // 25, leaving nine.
  ExpectRowRuns(screen, {
                            {{Times("▄", 32), 15}},
                            {{"   Rankora - Main Config Menu   ", 113}},
                            {{Times("▀", 32), 8}},
                            {},
                            {{" # : Y/N : Contents : Filename : H/B : Binfile ", 9}},
                            {{"===:=====:==========:==========:=====:=========", 9}},
                            {},
                            {{"[1]  Yes   A-C-/--G   TOPPOST1", 3}, {"    "}, {"B    BACK1", 3}},
                            {{"[2]  No    ----/---   N/A         H    N/A"}},
                            {{"[3]  Yes   -B-D/EF-   BUL3        H    N/A"}},
                            {{"[4]  No    ----/---   N/A         H    N/A"}},
                            {{"[5]  No    ----/---   N/A         B    N/A"}},
                            {{"[6]  No    ----/---   N/A         H    N/A"}},
                            {{"[7]  No    ----/---   N/A", 3}, {"         "}, {"H    N/A", 3}},
                            {},
                            {{"[S]  Sub-Bulletins Config.", 3}},
                            {{"[G]  Global Config.       ", 3}},
                            {{"[Q]  Quit to Dos.         ", 3}},
                            {{"[P]  Periods & Exclusions.", 3}},
                            {{"Enter your choice » ", 9}},
                            {},
                        });
  // The prompt is 20 characters wide, counting its closing space, so the cursor waits in column
  // 21.
  EXPECT_EQ(Session->Backend.PresentedColumn, 21);
  EXPECT_EQ(Session->Backend.PresentedRow, 20);
}

TEST_F(ConfigEditorTest, SubBulletinMenuShowsEveryLetterRow) {
  Config.UsersToList[0] = 0;
  // Three digits are the widest count here: "[G]   255" ends at column 9, and the title still
  // starts at column 13.
  Config.UsersToList[6] = 255;
  Config.Title[1].Assign("a title of thirty characters!!");

  const ScreenPage& screen = ScreenWaitingAfter("s");
  ExpectRowRuns(screen, {
                            {{Times("▄", 31), 15}},
                            {{"   Rankora - Sub Config Menu   ", 113}},
                            {{Times("▀", 31), 8}},
                            {},
                            {{" # : #Usr : Title                        ", 9}},
                            {{"===:======:==============================", 9}},
                            {},
                            {{"[A]   0     Top Uploaders in K"}},
                            {{"[B]   10    a title of thirty characters!!"}},
                            {{"[C]   10    Top Uploaders in Files"}},
                            {{"[D]   10    Top Dowloaders in Files"}},
                            {{"[E]   10    Top Posters"}},
                            {{"[F]   10    Top Callers"}},
                            {{"[G]   255", 3}, {"   "}, {"Top Post/Call Ratios", 3}},
                            {},
                            {{"[Q]  Quit to Main.         ", 3}},
                            {},
                            {{"Enter your choice » ", 9}},
                            {},
                        });
  EXPECT_EQ(Session->Backend.PresentedColumn, 21);
  EXPECT_EQ(Session->Backend.PresentedRow, 18);
}

TEST_F(ConfigEditorTest, KeysOutsideAMenuLeaveItsScreenAsItWas) {
  struct Case {
    const char* Menu;
    std::vector<int> Opening;
    std::vector<int> Ignored;
  };
  // The sub-bulletin list includes keys that the main menu accepts, such as 1, 7 and S, to show
  // that each menu filters by its own set.
  const Case cases[] = {
      {"main", {}, {'0', '8', '9', 'a', 'x', '\r', 0x1B, ' ', 0xFF, KeyNoCharacter}},
      {"sub-bulletin", {'s'}, {'1', '7', 'S', 's', 'h', '\r', 0x1B, KeyNoCharacter}},
  };
  for (const Case& c : cases) {
    // Held by value on purpose: the next call destroys the console that owns the page.
    const ScreenPage shown = ScreenWaitingAfter(c.Opening);
    std::vector<int> keys = c.Opening;
    keys.insert(keys.end(), c.Ignored.begin(), c.Ignored.end());
    EXPECT_EQ(ScreenWaitingAfter(keys), shown) << c.Menu;
    EXPECT_EQ(Session->Backend.PresentedColumn, 21) << c.Menu;
    EXPECT_EQ(Config, DefaultConfig()) << c.Menu;
  }
}

TEST_F(ConfigEditorTest, EachAcceptedKeyOpensItsScreenInEitherCase) {
  struct Case {
    const char* Keys;
    int Row;
    const char* Shown;
  };
  const Case cases[] = {
      {"3", 1, "Activate this Bulletin ? [Y/N] »"},
      {"g", 1, "Enter your RENEGADE Path-Name, Including filename."},
      {"G", 1, "Enter your RENEGADE Path-Name, Including filename."},
      {"s", 2, "   Rankora - Sub Config Menu"},
      {"S", 2, "   Rankora - Sub Config Menu"},
      {"sa", 1, "Enter # of Users to list for this Bulletin »"},
      {"sG", 1, "Enter # of Users to list for this Bulletin »"},
      {"sq", 2, "   Rankora - Main Config Menu"},
      {"SQ", 2, "   Rankora - Main Config Menu"},
      {"sq8", 20, "Enter your choice »"},
      {"sgxx\r3\rt\r", 2, "   Rankora - Sub Config Menu"},
  };
  for (const Case& c : cases) {
    const ScreenPage& screen = ScreenWaitingAfter(c.Keys);
    EXPECT_EQ(RowTrimmed(screen, c.Row), Glyphs(Cp437(c.Shown))) << c.Keys;
  }
  // The sub-bulletin dialog opened with g is G's own.
  ScreenWaitingAfter("sg5\rTop G\r");
  // G is the seventh letter, so its values sit at index 6. The last table case left a count of 3
  // there, so 5 can only come from this run.
  EXPECT_EQ(Config.UsersToList[6], 5);
  EXPECT_EQ(Config.Title[6].View(), "Top G");
}

TEST_F(ConfigEditorTest, QInsideTheBulletinDialogAnswersItAndTheMenuGoesOn) {
  const ScreenPage& screen = ScreenWaitingAfter("1qab\rqbul1\r");
  EXPECT_EQ(RowTrimmed(screen, 2), "   Rankora - Main Config Menu");
  EXPECT_EQ(RowTrimmed(screen, 8), "[1]  Yes   AB--/---   BUL1        H    N/A");

  // Repeats the same answers over the record already edited above, this time with a final Q that
  // reaches the main menu and saves.
  EXPECT_EQ(Run("1qab\rqbul1\rQ").ExitCode, 0);
  EXPECT_EQ(SavedRecord(), Bytes(Config));
}

TEST_F(ConfigEditorTest, QuitSavesTheRecordAndClearsTheScreen) {
  // Opens and leaves the sub menu, then sets up bulletin 1 with letters A and G as a BinFile. The
  // four numbers are read as a pair per letter, A at 3,4 and G at 50,60, followed by the two names
  // and the saving Q.
  const EditorResult result = Run("sq1yag\rb3\r4\r50\r60\rback\rbul\rq");

  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Message, "");
  EXPECT_TRUE(Session->Backend.AlternateScreenRequested);
  EXPECT_EQ(Config.Coordinates[0][0], (XYPair{3, 4}));
  EXPECT_EQ(Config.Coordinates[0][6], (XYPair{50, 60}));
  EXPECT_EQ(SavedRecord(), Bytes(Config));
  // Comparing the main file's bytes can't show that G's pair was kept, so the record is loaded
  // back and compared whole.
  ConfigRecord reloaded = DefaultConfig();
  ASSERT_EQ(LoadConfig(Files, reloaded).Status, LoadStatus::Ok);
  EXPECT_EQ(reloaded, Config) << "G's pair lives in the companion file";

  const ScreenPage& screen = Session->Con.Screen();
  for (int row = 1; row <= ScreenRows; ++row) EXPECT_EQ(RowTrimmed(screen, row), "") << row;
  EXPECT_EQ(Session->Con.CursorRow(), 1);
}

TEST_F(ConfigEditorTest, QuitWithoutChangesStillSaves) {
  // The record is saved on Q whether or not it was edited; only the ini text depends on a change.
  EXPECT_EQ(Run("Q").ExitCode, 0);
  EXPECT_EQ(SavedRecord(), Bytes(DefaultConfig()));
}

TEST_F(ConfigEditorTest, AFailedSaveEndsWithItsMessageAndLeavesTheFileAlone) {
  // Filler of exactly one record's size, unlike any encoded record these runs produce, so even a
  // partial overwrite would show.
  const std::string old(ConfigRecordSize, 'x');
  struct Case {
    const char* Name;
    void (*Prepare)(MemoryFileSystem&, const std::string&);
  };
  const Case cases[] = {
      {"read-only file",
       [](MemoryFileSystem& files, const std::string& bytes) {
         files.AddFile(ConfigFileName, bytes, /*readOnly=*/true);
       }},
      {"full disk",
       [](MemoryFileSystem& files, const std::string& bytes) {
         files.AddFile(ConfigFileName, bytes);
         files.InjectFault(FileFault::Write);
       }},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files;
    c.Prepare(files, old);
    const EditorResult result = Run("2y\rhbul\rQ", files);
    EXPECT_EQ(result.ExitCode, 1) << c.Name;
    EXPECT_NE(result.Message.find(ConfigFileName), std::string::npos) << result.Message;
    // The caller prints the message after the terminal is given back, and EditorResult promises a
    // single line.
    EXPECT_EQ(result.Message.find('\n'), std::string::npos) << "one line: " << result.Message;
    EXPECT_EQ(files.Bytes(ConfigFileName), old) << c.Name;
    // The editor clears the screen before it looks at the save result, so failure leaves the same
    // blank page as success.
    EXPECT_EQ(RowTrimmed(Session->Con.Screen(), 1), "") << "the screen is cleared: " << c.Name;
  }
}

// Each dialog's text answers, left empty and typed, through the whole editor: the record saved.
// An empty answer keeps what can never be empty (the path, and an active bulletin's letters and
// names); a title may be emptied.
TEST_F(ConfigEditorTest, EmptyAndTypedTextAnswersOfEveryDialogGiveTheRecordSaved) {
  ConfigRecord preset = DefaultConfig();
  preset.RenegadePath.Assign("C:\\RG\\RENEGADE.DAT");
  // This number and the four colours equal the answers typed in the "path" cases (3, 1, 2, 3, 4),
  // so those cases can differ from the preset in the path alone.
  preset.HeaderNumber = 3;
  preset.RankColor = 1;
  preset.NameColor = 2;
  preset.DotsColor = 3;
  preset.ValueColor = 4;
  preset.Active[1] = 1;
  preset.Contents[1] = 0x04 | 0x10;  // B, D
  preset.Background[1] = BinFile;
  preset.BinFilename[1].Assign("OLDBIN");
  preset.BulletinFilename[1].Assign("OLDBUL");
  preset.Title[2].Assign("Old title");
  struct Case {
    const char* Name;
    const char* Keys;  ///< from the main menu, Q included
    void (*Change)(ConfigRecord&);
  };
  // Each Change lists only the fields its keys should alter; everything else must still equal the
  // preset. Typed paths and file names are expected in upper case, while a title keeps the case it
  // was typed in.
  const Case cases[] = {
      {"path empty", "g\r3\r1\r2\r3\r4\rq", [](ConfigRecord&) {}},
      {"path typed", "gx:\\new.dat\r3\r1\r2\r3\r4\rq",
       [](ConfigRecord& c) { c.RenegadePath.Assign("X:\\NEW.DAT"); }},
      {"letters and names empty", "2y\rb5\r6\r7\r8\r\r\rq",
       [](ConfigRecord& c) {
         c.Coordinates[1][1] = {5, 6};
         c.Coordinates[1][3] = {7, 8};
       }},
      {"letters typed, names empty", "2yae\rb5\r6\r7\r8\r\r\rq",
       [](ConfigRecord& c) {
         // Typing "ae" replaces B and D instead of adding to them: 0x02 + 0x20 = 0x22. The
         // coordinate answers then go to A and E, at indexes 0 and 4.
         c.Contents[1] = 0x02 | 0x20;
         c.Coordinates[1][0] = {5, 6};
         c.Coordinates[1][4] = {7, 8};
       }},
      {"names typed", "2y\rb5\r6\r7\r8\rnewbin\rnewbul\rq",
       [](ConfigRecord& c) {
         c.Coordinates[1][1] = {5, 6};
         c.Coordinates[1][3] = {7, 8};
         c.BinFilename[1].Assign("NEWBIN");
         c.BulletinFilename[1].Assign("NEWBUL");
       }},
      {"file name empty over a Header", "2y\rh\rq",
       [](ConfigRecord& c) {
         c.Background[1] = Header;
         // Choosing a Header puts the BinFile name back to N/A, while the empty last answer keeps
         // OLDBUL.
         c.BinFilename[1].Assign("N/A");
       }},
      {"an inactive bulletin keeps N/A", "5y\rh\rq",
       [](ConfigRecord& c) { c.Active[4] = 1; }},
      {"title empty", "sc10\r\rqq", [](ConfigRecord& c) { c.Title[2].Assign(""); }},
      {"title typed", "sc10\rNew title\rqq",
       [](ConfigRecord& c) { c.Title[2].Assign("New title"); }},
  };
  for (const Case& c : cases) {
    // Undoes the previous case's edits, which would otherwise carry over into this one.
    Config = preset;
    MemoryFileSystem files;
    ASSERT_EQ(Run(c.Keys, files).ExitCode, 0) << c.Name;
    // Leftover keys would mean that a dialog asked fewer questions than the script answers, a
    // mismatch the exit code alone would miss.
    EXPECT_EQ(Session->Backend.KeysLeft(), 0u) << c.Name;
    ConfigRecord expected = preset;
    c.Change(expected);
    EXPECT_EQ(files.Bytes(ConfigFileName), Bytes(expected)) << c.Name;
    EXPECT_EQ(Config, expected) << c.Name;
  }
}

}  // namespace
