/*
 * Composes bulletin 1 from small configs and compares the page with the expected text and
 * attribute runs. One fixture renders real sub-bulletin pages from top lists and checks how they
 * stack. The other lays hand-marked pages over a background of dots, so that a cell in the output
 * tells which page and row it came from. A test sets Config first and then calls Compose, which
 * reads it afresh on each call. Bulletin 1 is index 0 in the config's arrays.
 */
#include "gen/Composition.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/ScreenText.h"

namespace {

std::string Spaces(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::string Dots(int n) { return std::string(static_cast<std::size_t>(n), '.'); }

// 'A' is 65, so it gets bit 1 (0x02) and 'G' gets bit 7 (0x80); bit 0 stands for no letter.
std::uint8_t LetterBit(char letter) { return static_cast<std::uint8_t>(1u << (letter - 64)); }

/// Bulletin 1 of a config in which every sub-bulletin lists n users.
ConfigRecord BulletinOne(std::uint8_t background, std::initializer_list<char> letters, int n) {
  ConfigRecord config;
  config.Background[0] = background;
  // The bits are ORed together, so the order of the letters is lost: {'C', 'A'} and {'A', 'C'}
  // both give 0x0A.
  for (char letter : letters) config.Contents[0] |= LetterBit(letter);
  config.UsersToList.fill(static_cast<std::uint8_t>(n));
  config.HeaderNumber = 2;
  config.RankColor = config.NameColor = config.DotsColor = config.ValueColor = 0x07;
  return config;
}

// Coordinates count letters from 0 while LetterBit counts them from 1: 'C' is index 2 here but bit
// 3 in Contents.
void SetXY(ConfigRecord& config, char letter, int x, int y) {
  config.Coordinates[0][static_cast<std::size_t>(letter - 'A')] = {static_cast<std::uint8_t>(x),
                                                                   static_cast<std::uint8_t>(y)};
}

class HeaderCompositionTest : public ::testing::Test {
 protected:
  // A test assigns a whole new record to Config, which wipes the titles, so those of A and C are
  // set again at each render.
  void Render() {
    InitTopLists(Lists);
    Lists[0].Entries[0].Name.Assign("BIG");
    Lists[0].Entries[0].Value = 1234567;
    Config.Title[0].Assign("Up");
    Config.Title[2].Assign("Files");
    RenderSubBulletinPages(Config, Lists, Pages);
  }
  void Compose() {
    Render();
    // A '?' or attribute 4F left in a compared cell fails the test, so what an earlier bulletin
    // drew must not show through.
    Output.Fill('?', 0x4F);  // anything of an earlier bulletin
    ComposeBulletin(1, Config, Pages, Background, Output);
  }
  ConfigRecord Config;
  TopLists Lists;
  SubBulletinPages Pages;
  ScreenPage Background = ClearedPage();
  ScreenPage Output;
};

TEST_F(HeaderCompositionTest, StacksSubBulletinsWithOneEmptyRowBetween) {
  Config = BulletinOne(Header, {'C', 'A'}, 3);
  // Index 2 is C. A keeps 3 lines and takes rows 1 to 7 (3 + 4), row 8 is the gap, and C with 2
  // lines takes rows 9 to 14.
  Config.UsersToList[2] = 2;
  Compose();
  const char* expected[] = {
      "┌────┐",
      "│ Up │",
      "└────┘",
      "",
      " 1. BIG................................... 1234567K",  // ends in column 51, the last copied
      " 2. <Nobody>................................ 0K",
      " 3. <Nobody>................................ 0K",
      "",
      "┌───────┐",
      "│ Files │",
      "└───────┘",
      "",
      " 1. <Nobody>................................ 0",
      " 2. <Nobody>................................ 0",
  };
  for (int row = 1; row <= 14; ++row) EXPECT_EQ(RowTrimmed(Output, row), expected[row - 1]) << row;
  // Trimmed text cannot tell a copied space from a cell never written; the runs can: 51 cells in
  // the text colour, then 29 untouched.
  EXPECT_EQ(AttrRuns(Output, 5), "07*51 00*29");
  // Rows 4 and 12 are the empty rows inside the blocks, 8 is the gap between them, and the others
  // lie below the stack.
  for (int row : {4, 8, 12, 15, 20, 25}) EXPECT_EQ(AttrRuns(Output, row), "00*80") << row;
}

// With no letter bit set nothing is placed, although each list would have ten lines.
TEST_F(HeaderCompositionTest, EmptyContentsGiveAnEmptyPage) {
  Config = BulletinOne(Header, {}, 10);
  Compose();
  EXPECT_EQ(Output, ClearedPage());
}

// A list of no lines still takes 4 rows, the box and the empty row. A ends on row 4, row 5 is the
// gap, and C's box starts on row 6 with its title on row 7.
TEST_F(HeaderCompositionTest, BoundZeroStacksTitleAndEmptyRow) {
  Config = BulletinOne(Header, {'A', 'C'}, 0);
  Compose();
  EXPECT_EQ(RowTrimmed(Output, 2), "│ Up │");
  EXPECT_EQ(RowTrimmed(Output, 4), "");
  EXPECT_EQ(RowTrimmed(Output, 5), "");
  EXPECT_EQ(RowTrimmed(Output, 7), "│ Files │");
}

// Each block is 19 rows and a gap, so C would start on row 41 and G on row 121; no cell of theirs
// may turn up on the page.
TEST_F(HeaderCompositionTest, StackRunningPastRow25IsCutThere) {
  Config = BulletinOne(Header, {'A', 'B', 'C', 'D', 'E', 'F', 'G'}, 15);
  Config.Title[1].Assign("Down");
  Compose();
  // A takes rows 1-19, B starts on row 21 and keeps only its box and first line.
  EXPECT_EQ(RowTrimmed(Output, 19), "15. <Nobody>................................ 0K");
  EXPECT_EQ(RowTrimmed(Output, 20), "");
  EXPECT_EQ(RowTrimmed(Output, 22), "│ Down │");
  EXPECT_EQ(RowTrimmed(Output, 25), " 1. <Nobody>................................ 0K");
}

/// Sub-bulletin page s holds in row r: its letter and the row in base 36 at columns 1-2, a "|"
/// at column 51 and "#" from column 52 on, which no bulletin may show; all in attribute s.
SubBulletinPages MarkedPages() {
  SubBulletinPages pages;
  for (int s = 1; s <= SubBulletinCount; ++s) {
    ScreenPage& page = pages[static_cast<std::size_t>(s - 1)];
    page = ClearedPage();
    for (int row = 1; row <= ScreenRows; ++row) {
      const auto attr = static_cast<std::uint8_t>(s);
      // The string is indexed by rows from 1, so its '0' goes unused: row 5 gives '5', row 10 'A'
      // and row 25 'P'.
      const char mark[] = {static_cast<char>('A' + s - 1), "0123456789ABCDEFGHIJKLMNOP"[row], 0};
      Put(page, row, 1, mark, attr);
      // The "|" proves that the last placed column arrived, and a "#" in the output would mean one
      // column too many was copied.
      Put(page, row, 51, "|" + std::string(29, '#'), attr);
    }
  }
  return pages;
}

/// A placed ranked line: the mark, the blank middle of the 51 columns, the "|".
std::string Line(const char* mark) { return mark + Spaces(48) + "|"; }

class BinFileCompositionTest : public ::testing::Test {
 protected:
  // With a dot in every background cell, a blank copied from a block differs from a cell that was
  // left alone.
  void SetUp() { Background.Fill('.', 0x07); }
  void Compose() { ComposeBulletin(1, Config, Pages, Background, Output); }
  ConfigRecord Config = BulletinOne(BinFile, {'A', 'B'}, 2);
  SubBulletinPages Pages = MarkedPages();
  ScreenPage Background;
  ScreenPage Output;
};

TEST_F(BinFileCompositionTest, LaterLettersCoverEarlierOnesOverTheBackground) {
  SetXY(Config, 'B', 6, 3);  // set first: placement follows the letters, not the settings
  SetXY(Config, 'A', 3, 2);
  Compose();
  EXPECT_EQ(RowTrimmed(Output, 1), Dots(80));
  EXPECT_EQ(RowTrimmed(Output, 2), ".." + Line("A5") + Dots(27));
  // A covers columns 3 to 53 of this row and B columns 6 to 56. Only A's first three cells
  // survive: B's blank middle is copied like any other cell and hides A's "|" in column 53.
  EXPECT_EQ(RowTrimmed(Output, 3), "..A6 " + Line("B5") + Dots(24));
  EXPECT_EQ(RowTrimmed(Output, 4), "....." + Line("B6") + Dots(24));
  EXPECT_EQ(AttrRuns(Output, 3), "07*2 01*2 00*1 02*2 00*48 02*1 07*24");
  EXPECT_EQ(RowTrimmed(Output, 5), Dots(80));
}

// From column 40 there is room for 41 of the 51 cells; the other 10 go to columns 1 to 10 of row
// 11, with the "|" last.
TEST_F(BinFileCompositionTest, RectanglePastColumn80GoesOnInTheNextRow) {
  Config = BulletinOne(BinFile, {'G'}, 1);
  SetXY(Config, 'G', 40, 10);
  Compose();
  EXPECT_EQ(RowText(Output, 10), Dots(39) + "G5" + Spaces(39));
  EXPECT_EQ(RowText(Output, 11, 1, 12), Spaces(9) + "|..");
  EXPECT_EQ(RowTrimmed(Output, 12), Dots(80));
}

// The three lines belong on rows 24, 25 and 26, so F7 is dropped and must not reappear elsewhere.
TEST_F(BinFileCompositionTest, RowsBelowThePageAreCut) {
  Config = BulletinOne(BinFile, {'F'}, 3);
  SetXY(Config, 'F', 1, 24);
  Compose();
  EXPECT_EQ(RowTrimmed(Output, 23), Dots(80));
  EXPECT_EQ(RowTrimmed(Output, 24), Line("F5") + Dots(29));
  EXPECT_EQ(RowTrimmed(Output, 25), Line("F6") + Dots(29));
}

// Two ways to place nothing: no letter at all, and a letter whose list has no lines, which makes
// its rows 5 to 4 an empty range.
TEST_F(BinFileCompositionTest, NothingPlacedLeavesTheBackgroundWhole) {
  Config = BulletinOne(BinFile, {}, 2);
  Compose();
  EXPECT_EQ(Output, Background);
  Config = BulletinOne(BinFile, {'A'}, 0);
  SetXY(Config, 'A', 1, 1);
  Compose();
  EXPECT_EQ(Output, Background);
}

// The dotted background is still passed in but must not show, since only BinFile uses it; the X/Y
// pair counts all the same.
TEST_F(BinFileCompositionTest, OtherBackgroundValuesPlaceAtXYOnABlankPage) {
  Config = BulletinOne(2, {'A'}, 1);
  SetXY(Config, 'A', 2, 2);
  EXPECT_FALSE(UsesBinFile(Config, 1));
  Compose();
  EXPECT_EQ(RowTrimmed(Output, 1), "");
  EXPECT_EQ(RowTrimmed(Output, 2), " " + Line("A5"));
  EXPECT_EQ(RowTrimmed(Output, 3), "");
  // Neither config has letters or lines, so the answer can come only from the Background value.
  EXPECT_TRUE(UsesBinFile(BulletinOne(BinFile, {}, 0), 1));
  EXPECT_FALSE(UsesBinFile(BulletinOne(Header, {}, 0), 1));
}

}  // namespace
