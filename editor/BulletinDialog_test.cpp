/*
 * Plays scripted keys into the bulletin dialog and compares the screen it leaves, the record it
 * changed and the number of beeps. The fixture keeps one record for a whole test but makes a new
 * console for each run of the dialog, so a second run sees the settings of the first on a fresh
 * screen. A key script has to match the questions exactly: the letters and the background chosen
 * early in it decide how many coordinates and names must follow.
 */
#include "editor/BulletinDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/ConfigRecord.h"
#include "testing/EditorTesting.h"

namespace {

// Bit masks of the letters as Contents stores them: A is bit 1, G is bit 7. D, which has no name
// here, is written as 0x10.
constexpr std::uint8_t A = 0x02, B = 0x04, C = 0x08, G = 0x80;

class BulletinDialogTest : public ::testing::Test {
 protected:
  // Bulletin 2, so that a slip to another bulletin's slot shows in the record.
  static constexpr int Bulletin = 2;
  static constexpr int I = Bulletin - 1;

  /// Runs the dialog on keys that answer all its questions; the screen it leaves behind.
  const ScreenPage& Edit(std::string_view keys) {
    // Replaces the previous console, so a screen returned by an earlier call must not be read
    // after this.
    Session = std::make_unique<ScriptedConsole>(keys);
    EditBulletin(Session->Con, Config, Bulletin);
    // Left-over keys mean that a question was not asked. Too few keys fail as well, because the
    // dialog throws InputEnded when it runs out of input.
    EXPECT_EQ(Session->Backend.KeysLeft(), 0u) << "the dialog asked fewer questions";
    return Session->Con.Screen();
  }
  int Beeps() const { return Session->Backend.BeepCount; }
  XYPair& Pair(char letter) { return Config.Coordinates[I][letter - 'A']; }
  /// Gives bulletin 2 settings and pairs that a dialog must replace or keep.
  void PresetBinFileBulletin() {
    // Everything differs from what a dialog would store by itself. The pairs run from (10, 20) for
    // A to (16, 26) for G, so a mixed-up letter or axis can be told apart.
    Config.Active[I] = 1;
    Config.Contents[I] = 0xFE;
    Config.Background[I] = BinFile;
    Config.BinFilename[I].Assign("OLDBIN");
    Config.BulletinFilename[I].Assign("OLDBUL");
    for (int s = 0; s < SubBulletinCount; ++s) {
      Config.Coordinates[I][s] = {static_cast<std::uint8_t>(10 + s), static_cast<std::uint8_t>(20 + s)};
    }
  }

  ConfigRecord Config = DefaultConfig();
  std::unique_ptr<ScriptedConsole> Session;
};

// Keys and lines are echoed differently: y and h appear as capitals, while typed lines stay as
// typed and only the stored name is upper-cased. Prompts have colour 9, answers colour 3.
TEST_F(BulletinDialogTest, HeaderBulletinScreenAndRecord) {
  const ScreenPage& screen = Edit("yacg\rhbul1\r");

  ExpectRowRuns(screen, {
                            {{"Activate this Bulletin ? [Y/N] » ", 9}, {"Y", 3}},
                            {},
                            {{"What Sub-Bulletins do you want in this Bulletin ? (ex:'ABCDEFG')", 9}},
                            {{"» ", 9}, {"acg", 3}},
                            {},
                            {{"Do you want a [H]eader or a [B]infile background ? » ", 9}, {"H", 3}},
                            {},
                            {{"Enter Bulletin Filename. Without extension !!", 9}},
                            {{"Example : 'BUL1','TOPPOST1'", 9}},
                            {{"» ", 9}, {"bul1", 3}},
                            {},
                        });

  // The whole record is compared, so a write to any other field or bulletin fails too. Contents
  // becomes 0x02 + 0x08 + 0x80 = 0x8A.
  ConfigRecord expected = DefaultConfig();
  expected.Active[I] = 1;
  expected.Contents[I] = A | C | G;
  expected.BulletinFilename[I].Assign("BUL1");
  EXPECT_EQ(Config, expected);
}

// The letters "a c" lead to four numbers, two for A and then two for C. 300 is stored as 300 - 256
// = 44 and -1 as 255. In toppost12 the 2 is the ninth character: it is neither shown nor stored,
// and it causes the one beep.
TEST_F(BulletinDialogTest, BinFileBulletinAsksThePairsOfTheChosenLettersOnly) {
  PresetBinFileBulletin();
  const ScreenPage& screen = Edit("Ya c\rB10\r5\r300\r-1\rback1\rtoppost12\r");

  ExpectRowRuns(screen, {
                            {{"Activate this Bulletin ? [Y/N] » Y"}},
                            {},
                            {{"What Sub-Bulletins do you want in this Bulletin ? (ex:'ABCDEFG')"}},
                            {{"» a c"}},
                            {},
                            {{"Do you want a [H]eader or a [B]infile background ? » B"}},
                            {},
                            {{"Enter X coord. for Sub-bulletin A » ", 9}, {"10", 3}},
                            {{"Enter Y coord. for Sub-bulletin A » 5"}},
                            {},
                            {{"Enter X coord. for Sub-bulletin C » 300"}},
                            {{"Enter Y coord. for Sub-bulletin C » ", 9}, {"-1", 3}},
                            {},
                            {{"Enter BinFile Filename, Without extension !!", 9}},
                            {{"Example : 'BACK1','BIN1'", 9}},
                            {{"» "}, {"back1", 3}},
                            {},
                            {{"Enter Bulletin Filename. Without extension !!"}},
                            {{"Example : 'BUL1','TOPPOST1'"}},
                            {{"» toppost1"}},
                            {},
                        });

  EXPECT_EQ(Config.Active[I], 1);
  EXPECT_EQ(Config.Contents[I], A | C);
  EXPECT_EQ(Config.Background[I], BinFile);
  EXPECT_EQ(Pair('A'), (XYPair{10, 5}));
  EXPECT_EQ(Pair('C'), (XYPair{44, 255}));
  EXPECT_EQ(Pair('B'), (XYPair{11, 21})) << "a letter not asked keeps its pair";
  EXPECT_EQ(Pair('G'), (XYPair{16, 26}));
  EXPECT_EQ(Config.BinFilename[I].View(), "BACK1");
  EXPECT_EQ(Config.BulletinFilename[I].View(), "TOPPOST1");
  EXPECT_EQ(Beeps(), 1) << "the ninth character of a name";
}

// The first X question stands in row 8, and each letter takes three rows, so the dialog ends in
// row 36. On 25 rows the first eleven scroll away, which makes the Y question of B the top line.
// The numbers 1 to 14 give A the pair (1, 2) and G (13, 14).
TEST_F(BulletinDialogTest, AllSevenLettersRunPastTheLastRowAndScroll) {
  const ScreenPage& screen =
      Edit("yabcdefg\rb1\r2\r3\r4\r5\r6\r7\r8\r9\r10\r11\r12\r13\r14\rback\rbul\r");

  ExpectRows(screen, {
                         "Enter Y coord. for Sub-bulletin B » 4",
                         "",
                         "Enter X coord. for Sub-bulletin C » 5",
                         "Enter Y coord. for Sub-bulletin C » 6",
                         "",
                         "Enter X coord. for Sub-bulletin D » 7",
                         "Enter Y coord. for Sub-bulletin D » 8",
                         "",
                         "Enter X coord. for Sub-bulletin E » 9",
                         "Enter Y coord. for Sub-bulletin E » 10",
                         "",
                         "Enter X coord. for Sub-bulletin F » 11",
                         "Enter Y coord. for Sub-bulletin F » 12",
                         "",
                         "Enter X coord. for Sub-bulletin G » 13",
                         "Enter Y coord. for Sub-bulletin G » 14",
                         "",
                         "Enter BinFile Filename, Without extension !!",
                         "Example : 'BACK1','BIN1'",
                         "» back",
                         "",
                         "Enter Bulletin Filename. Without extension !!",
                         "Example : 'BUL1','TOPPOST1'",
                         "» bul",
                         "",
                     });
  EXPECT_EQ(Session->Con.CursorRow(), 25);
  EXPECT_EQ(Config.Contents[I], 0xFE);
  for (int s = 0; s < SubBulletinCount; ++s) {
    EXPECT_EQ(Config.Coordinates[I][s], (XYPair{static_cast<std::uint8_t>(2 * s + 1),
                                               static_cast<std::uint8_t>(2 * s + 2)}))
        << "letter " << static_cast<char>('A' + s);
  }
}

TEST_F(BulletinDialogTest, NoDeactivatesAtOnceAndKeepsThePairs) {
  PresetBinFileBulletin();
  // Copied before the run, because the dialog changes Config in place and the old pairs are needed
  // for both comparisons below.
  const ConfigRecord before = Config;
  const ScreenPage& screen = Edit("n");

  ExpectRows(screen, {"Activate this Bulletin ? [Y/N] » N", ""});
  ConfigRecord expected = before;
  expected.Active[I] = 0;
  expected.Contents[I] = 0;
  expected.Background[I] = Header;
  expected.BinFilename[I].Assign("N/A");
  expected.BulletinFilename[I].Assign("N/A");
  EXPECT_EQ(Config, expected);

  // Activated again over a BinFile with E alone: only E is asked anew.
  Edit("ye\rb1\r2\rbk\rbl\r");
  // Index 4 is E, the one letter typed in the second run; the other six pairs must have survived
  // both the deactivation and the new activation.
  for (int s = 0; s < SubBulletinCount; ++s) {
    const XYPair want = s == 4 ? XYPair{1, 2} : before.Coordinates[I][s];
    EXPECT_EQ(Config.Coordinates[I][s], want) << "letter " << static_cast<char>('A' + s);
  }
}

// Enter and Escape count as yes too. Active is set back to 0 in each round, as otherwise the 1
// from the round before would hide a failure.
TEST_F(BulletinDialogTest, AnyKeyButNActivates) {
  for (const char* key : {"y", "Y", "\r", "\x1b", "q", "1"}) {
    Config.Active[I] = 0;
    Edit(std::string(key) + "a\rhname\r");
    EXPECT_EQ(Config.Active[I], 1) << "key " << static_cast<int>(key[0]);
    EXPECT_EQ(Config.BulletinFilename[I].View(), "NAME");
  }
}

// An answer with none of the seven letters, such as XYZ or 123, is not empty and therefore clears
// the set. In "abcdefghij" the last three letters have no bit and are ignored, which gives 0xFE.
TEST_F(BulletinDialogTest, ContentsIsRebuiltFromTheLettersAnywhereInTheAnswer) {
  struct Case {
    const char* Answer;
    std::uint8_t Contents;
  };
  const Case cases[] = {
      {"gca", A | C | G}, {"A,B,B", A | B},        {"XYZ", 0},  {"123", 0},
      {"abcdefghij", 0xFE}, {"b", B},              {"zzg", G},
  };
  for (const Case& c : cases) {
    Config.Contents[I] = 0xFE;  // never merged with the old set
    Edit(std::string("y") + c.Answer + "\rhx\r");
    EXPECT_EQ(Config.Contents[I], c.Contents) << c.Answer;
  }
}

// Each round starts from a BinFile bulletin, so Header and N/A must come from the dialog itself.
// The keys hold no numbers, and one coordinate question would already upset the script.
TEST_F(BulletinDialogTest, OnlyBChoosesABinFile) {
  for (const char* key : {"h", "H", "\r", "x", "q"}) {
    PresetBinFileBulletin();
    Edit(std::string("ya\r") + key + "bul\r");
    EXPECT_EQ(Config.Background[I], Header) << "key " << static_cast<int>(key[0]);
    EXPECT_EQ(Config.BinFilename[I].View(), "N/A");
    EXPECT_EQ(Pair('A'), (XYPair{10, 20})) << "no pair is asked for a Header bulletin";
  }
  Edit("ya\rb1\r2\rbk\rbl\r");
  EXPECT_EQ(Config.Background[I], BinFile);
}

// The default record has no letters and the empty answer keeps it so; row 7 is blank and the file
// name question follows in row 8.
TEST_F(BulletinDialogTest, BinFileWithoutLettersGoesStraightToTheBinFileName) {
  const ScreenPage& screen = Edit("y\rbbin1\rbul1\r");
  ExpectRows(screen, {"", "Enter BinFile Filename, Without extension !!"}, 7);
  EXPECT_EQ(Config.Contents[I], 0);
  EXPECT_EQ(Config.BinFilename[I].View(), "BIN1");
}

// Accepted numbers may be negative, hexadecimal after a $, or followed by a space and more text;
// 999 leaves 999 - 768 = 231. Text that is no number beeps, stores 0 and is not asked for again.
TEST_F(BulletinDialogTest, CoordinatesTakeAnyNumberAndKeepItsLowEightBits) {
  struct Case {
    const char* Typed;  ///< the answers, each ended by Enter, until one is taken
    std::uint8_t Stored;
    int Beeps;
  };
  const Case cases[] = {
      {"300", 44, 0},          {"-1", 255, 0},  {"0", 0, 0},           {"$1F", 31, 0},
      {"256", 0, 0},           {"12 and more", 12, 0},                 {"999", 231, 0},
      {"abc", 0, 1},           {"9x", 0, 1},    {"$", 0, 1},           {"-", 0, 1},
  };
  for (const Case& c : cases) {
    // Neither 99 appears among the expected values, so an expected 0 proves that the field was
    // really written.
    Pair('A') = {99, 99};
    Edit(std::string("ya\rb") + c.Typed + "\r7\rbk\rbl\r");
    EXPECT_EQ(Pair('A').X, c.Stored) << c.Typed;
    EXPECT_EQ(Pair('A').Y, 7) << "the dialog goes on after " << c.Typed;
    EXPECT_EQ(Beeps(), c.Beeps) << c.Typed;
  }
}

// Enter alone moves to the next row without a beep and goes on waiting, so the answer " 7" stands
// in row 9 below its question. The leading space is accepted.
TEST_F(BulletinDialogTest, EnterOnAnEmptyLineKeepsACoordinateQuestionOpen) {
  const ScreenPage& screen = Edit("ya\rb\r 7\r8\rbk\rbl\r");
  ExpectRows(screen, {"Enter X coord. for Sub-bulletin A »", " 7", "Enter Y coord. for Sub-bulletin A » 8"},
             8);
  EXPECT_EQ(Pair('A'), (XYPair{7, 8}));
  EXPECT_EQ(Beeps(), 0);
}

// Each name is typed for both files, which doubles the beeps: abcdefghijk is three characters too
// long and beeps six times. A dot counts as an ordinary character, so Back.bin just fits.
TEST_F(BulletinDialogTest, NamesAreUpperCasedAndStopAtEight) {
  struct Case {
    const char* Typed;
    const char* Shown;
    const char* Stored;
    int Beeps;  ///< for the two names
  };
  const Case cases[] = {
      {"bul1", "bul1", "BUL1", 0},
      {"toppost1", "toppost1", "TOPPOST1", 0},
      {"toppost12", "toppost1", "TOPPOST1", 2},
      {"abcdefghijk", "abcdefgh", "ABCDEFGH", 6},
      {"Back.bin", "Back.bin", "BACK.BIN", 0},
  };
  for (const Case& c : cases) {
    const ScreenPage& screen = Edit(std::string("y\rb") + c.Typed + "\r" + c.Typed + "\r");
    ExpectRows(screen, {std::string("» ") + c.Shown}, 10);
    ExpectRows(screen, {std::string("» ") + c.Shown}, 14);
    EXPECT_EQ(Config.BinFilename[I].View(), c.Stored) << c.Typed;
    EXPECT_EQ(Config.BulletinFilename[I].View(), c.Stored) << c.Typed;
    EXPECT_EQ(Beeps(), c.Beeps) << c.Typed;
  }
}

// Unlike the names, this answer may be longer than eight characters without a beep, and the extra
// words and commas do no harm.
TEST_F(BulletinDialogTest, TheLettersHaveNoWidth) {
  const std::string letters = "a b c d e f g, and then a, b and c again";
  const ScreenPage& screen = Edit("y" + letters + "\rhbul\r");
  ExpectRows(screen, {"» " + letters}, 4);
  EXPECT_EQ(Config.Contents[I], 0xFE);
  EXPECT_EQ(Beeps(), 0);
}

// An empty answer where an empty value can never serve keeps what is stored, echoed where the
// answer would stand; a typed answer replaces it.
TEST_F(BulletinDialogTest, AnEmptyAnswerKeepsTheStoredLettersAndNames) {
  struct Case {
    const char* Name;
    const char* Keys;
    std::vector<std::string_view> Rows;  ///< from row 1
    std::uint8_t Contents;
    const char* BinName;
    const char* BulletinName;
  };
  // The number of coordinates follows the letters in force: the kept B, D and G need six, the
  // typed c and a only four. With a Header the stored OLDBIN is replaced by N/A although its
  // question is never asked, while the empty bulletin name still keeps OLDBUL.
  const Case cases[] = {
      {"all empty over a BinFile", "y\rb1\r2\r3\r4\r5\r6\r\r\r",
       {"Activate this Bulletin ? [Y/N] » Y", "",
        "What Sub-Bulletins do you want in this Bulletin ? (ex:'ABCDEFG')", "» BDG"},
       B | 0x10 | G, "OLDBIN", "OLDBUL"},
      {"letters typed, names empty", "yca\rb1\r2\r3\r4\r\r\r", {"", "", "", "» ca"}, A | C,
       "OLDBIN", "OLDBUL"},
      {"letters empty, names typed", "y\rb1\r2\r3\r4\r5\r6\rnewbin\rnewbul\r",
       {"", "", "", "» BDG"}, B | 0x10 | G, "NEWBIN", "NEWBUL"},
      {"empty name over a Header", "y\rh\r", {"", "", "", "» BDG"}, B | 0x10 | G, "N/A", "OLDBUL"},
  };
  for (const Case& c : cases) {
    PresetBinFileBulletin();
    Config.Contents[I] = B | 0x10 | G;  // B, D, G
    const ScreenPage& screen = Edit(c.Keys);
    // An empty string in Rows means that the row is not checked; it does not demand a blank row.
    for (std::size_t r = 0; r < c.Rows.size(); ++r) {
      if (!c.Rows[r].empty()) ExpectRows(screen, {c.Rows[r]}, static_cast<int>(r) + 1);
    }
    EXPECT_EQ(Config.Contents[I], c.Contents) << c.Name;
    EXPECT_EQ(Config.BinFilename[I].View(), c.BinName) << c.Name;
    EXPECT_EQ(Config.BulletinFilename[I].View(), c.BulletinName) << c.Name;
    EXPECT_EQ(Config.Active[I], 1) << c.Name;
  }
}

// The comparison starts in row 4, at the letters. The last Enter puts the cursor at the start of
// row 18, as it would after a typed name.
TEST_F(BulletinDialogTest, AKeptNameIsEchoedInTheAnswerColourAndTheDialogGoesOn) {
  PresetBinFileBulletin();
  Config.Contents[I] = A;
  const ScreenPage& screen = Edit("y\rb1\r2\r\r\r");
  ExpectRowRuns(screen, {
                            {{"» ", 9}, {"A", 3}},
                            {},
                            {{"Do you want a [H]eader or a [B]infile background ? » B"}},
                            {},
                            {{"Enter X coord. for Sub-bulletin A » 1"}},
                            {{"Enter Y coord. for Sub-bulletin A » 2"}},
                            {},
                            {{"Enter BinFile Filename, Without extension !!"}},
                            {{"Example : 'BACK1','BIN1'"}},
                            {{"» ", 9}, {"OLDBIN", 3}},
                            {},
                            {{"Enter Bulletin Filename. Without extension !!"}},
                            {{"Example : 'BUL1','TOPPOST1'"}},
                            {{"» ", 9}, {"OLDBUL", 3}},
                            {},
                        },
                4);
  EXPECT_EQ(Session->Con.CursorColumn(), 1);
  EXPECT_EQ(Session->Con.CursorRow(), 18);
}

// No letters are stored, so no coordinates are asked and both name questions follow directly. N/A
// is kept like any other stored name, and only Active and Background differ from the defaults.
TEST_F(BulletinDialogTest, AnInactiveBulletinActivatedWithEmptyAnswersKeepsNA) {
  // The defaults: nothing in it, "N/A" for both names. Kept whatever they are.
  const ScreenPage& screen = Edit("y\rb\r\r");
  ExpectRows(screen, {"» N/A"}, 10);
  ExpectRows(screen, {"» N/A"}, 14);
  ConfigRecord expected = DefaultConfig();
  expected.Active[I] = 1;
  expected.Background[I] = BinFile;
  EXPECT_EQ(Config, expected);
}

// OLDBUL and OLDBIN have six characters, so index 7 lies behind them and would be lost if the
// dialog assigned the same name again. All seven letters are set, hence the fourteen numbers in
// the script.
TEST_F(BulletinDialogTest, AKeptNameLeavesEveryStoredByteOfItsField) {
  PresetBinFileBulletin();
  // Bytes after the characters mean nothing, but a kept name must not rewrite them.
  Config.BulletinFilename[I].Chars[7] = 'Z';
  Config.BinFilename[I].Chars[7] = 'Q';
  Config.Contents[I] = 0xFF;  // bit 0 is no letter, and stays as it was
  Edit("y\rb1\r2\r3\r4\r5\r6\r7\r8\r9\r10\r11\r12\r13\r14\r\r\r");
  EXPECT_EQ(Config.BulletinFilename[I].Chars[7], 'Z');
  EXPECT_EQ(Config.BinFilename[I].Chars[7], 'Q');
  EXPECT_EQ(Config.Contents[I], 0xFF);
}

}  // namespace
