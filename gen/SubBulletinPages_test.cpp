/*
 * Draws header boxes and whole sub-bulletin pages into memory and compares them with the expected
 * screen, glyphs and attributes apart. The box tests call DrawHeaderBox directly; most page tests
 * fill a configuration and top lists, render all seven pages and look at one or two of them. The
 * tables of cases hold what a screen row shows, so a change of layout has to be made in them too.
 * Rows and columns count from 1, as on the screen.
 */
#include "gen/SubBulletinPages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/ScreenText.h"

namespace {

// Attributes are written as runs, a hex attribute and the number of cells that have it: "07*2 71*2
// 07*2" is two cells of 07, the two title letters in 71, and two more cells of 07. The counts of a
// row add up to the box's six cells, the two letters plus four.
struct StyleCase {
  int Style;
  const char* Rows[3];   // the glyphs of the box around "Hi", six cells each
  const char* Attrs[3];  // their attributes
};

// Every style drawn around a two-letter title: top edge, title row, bottom edge.
const StyleCase StyleCases[] = {
    {1, {"▄▄▄▄▄▄", "██Hi██", "▀▀▀▀▀▀"}, {"0F*6", "07*2 71*2 07*2", "08*6"}},
    {2, {"┌────┐", "│ Hi │", "└────┘"}, {"0F*6", "07*2 1F*2 07*2", "08*6"}},
    {3, {"┌════┐", "│ Hi │", "└════┘"}, {"0C*6", "0C*2 0E*2 0C*2", "0C*6"}},
    {4, {"┌────┐", "│ Hi │", "└────┘"}, {"19*5 10*1", "19*2 1E*2 19*1 10*1", "19*1 10*5"}},
    {5, {"------", "  Hi  ", "------"}, {"0F*6", "1F*6", "0F*6"}},
    {6, {"      ", "  Hi ▄", " ▀▀▀▀▀"}, {"00*6", "1B*5 03*1", "00*1 03*5"}},
    {7, {"┌┌┌┌┌┐", "│ Hi │", "└└└└└┘"}, {"05*6", "05*2 03*2 05*2", "05*6"}},
    {8, {"┌────┐", "│ Hi │", "└────┘"}, {"03*6", "03*2 09*2 03*2", "03*6"}},
    {9, {"≈≈≈≈≈≈", "  Hi  ", "≈≈≈≈≈≈"}, {"03*6", "03*2 0B*2 03*2", "03*6"}},
    {10, {"┌────┐", "├─Hi─┤", "└────┘"}, {"09*6", "09*2 1B*2 09*2", "09*6"}},
};

// Gives each test a cleared page with the cursor at the top left, where DrawHeaderBox starts
// unless a test moves it.
class HeaderBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearPage(Page, Cursor); }
  ScreenPage Page;
  PageCursor Cursor;
};

TEST_F(HeaderBoxTest, EveryStyleAroundAShortTitle) {
  for (const StyleCase& c : StyleCases) {
    SCOPED_TRACE("style " + std::to_string(c.Style));
    // The box before left the cursor on row 5, so clearing has to bring back the cursor as well as
    // the page.
    ClearPage(Page, Cursor);
    DrawHeaderBox(Page, Cursor, HeaderStyleFor(c.Style), "Hi");
    for (int row = 1; row <= 3; ++row) {
      EXPECT_EQ(RowText(Page, row, 1, 6), c.Rows[row - 1]);
      EXPECT_EQ(AttrRuns(Page, row, 1, 6), c.Attrs[row - 1]);
      // Columns 7 to 80 are the 74 cells right of the box; they must stay as ClearPage left them,
      // in both attribute and glyph.
      EXPECT_EQ(AttrRuns(Page, row, 7, 80), "00*74");
      EXPECT_EQ(RowText(Page, row, 7, 80), std::string(74, ' '));
    }
    EXPECT_EQ(Cursor.Column, 1);
    // Started on row 1, the cursor ends four rows down: three rows of box and the empty one.
    EXPECT_EQ(Cursor.Row, 5);
  }
}

TEST_F(HeaderBoxTest, StyleSixLeavesTheTopRowAsItWas) {
  // The bar is the title row alone; its top "edge" is spaces in black on black.
  DrawHeaderBox(Page, Cursor, HeaderStyleFor(6), "Top Posters");
  // The comparison is with a page nothing was drawn on, so the glyphs of the top edge must equal
  // those of a cleared row.
  const ScreenPage cleared = ClearedPage();
  EXPECT_EQ(RowText(Page, 1), RowText(cleared, 1));
  EXPECT_EQ(AttrRuns(Page, 1), "00*80");
  EXPECT_EQ(RowTrimmed(Page, 2), "  Top Posters ▄");
  EXPECT_EQ(RowTrimmed(Page, 3), " ▀▀▀▀▀▀▀▀▀▀▀▀▀▀");
}

TEST_F(HeaderBoxTest, EmptyTitleGivesAFourCellBox) {
  // With no title the edges are still two cells wide between their corners, and the four side
  // cells of the title row meet in the middle.
  DrawHeaderBox(Page, Cursor, HeaderStyleFor(10), "");
  EXPECT_EQ(RowTrimmed(Page, 1), "┌──┐");
  EXPECT_EQ(RowTrimmed(Page, 2), "├──┤");
  EXPECT_EQ(RowTrimmed(Page, 3), "└──┘");
}

TEST_F(HeaderBoxTest, ThirtyCharacterTitleGivesA34ColumnBox) {
  const std::string title = "Top Downloaders of the Quarter";
  // Guards the numbers below: 30 letters and two cells on either side make 34 columns.
  ASSERT_EQ(title.size(), 30u);
  DrawHeaderBox(Page, Cursor, HeaderStyleFor(2), title);
  std::string edge;
  // The glyph takes more than one byte in UTF-8, so it is appended 32 times as a string; a
  // repeated char could not hold it.
  for (int i = 0; i < 32; ++i) edge += "─";
  EXPECT_EQ(RowTrimmed(Page, 1), "┌" + edge + "┐");
  EXPECT_EQ(RowTrimmed(Page, 2), "│ " + title + " │");
  // The right corner is in column 34 and column 35 is still blank, so the box is no wider.
  EXPECT_EQ(RowText(Page, 3, 34, 35), "┘ ");
}

TEST_F(HeaderBoxTest, BoxIsDrawnAtTheCursorAndLeavesItFourRowsDown) {
  // Away from the corner of the page, the second and third rows must return to the starting
  // column, not to column 1.
  Cursor.Column = 10;
  Cursor.Row = 3;
  DrawHeaderBox(Page, Cursor, HeaderStyleFor(8), "X");
  // The box takes columns 10 to 14; reading 9 to 15 also shows that the cells beside it are
  // untouched.
  EXPECT_EQ(RowText(Page, 3, 9, 15), " ┌───┐ ");
  EXPECT_EQ(RowText(Page, 4, 9, 15), " │ X │ ");
  EXPECT_EQ(RowText(Page, 5, 9, 15), " └───┘ ");
  EXPECT_EQ(Cursor.Column, 10);
  EXPECT_EQ(Cursor.Row, 7);
}

TEST(HeaderStyleTest, NumbersOutsideTheTableDrawStyleOne) {
  // Addresses are compared, so these numbers must give the very table entry of style 1, not one
  // that merely looks like it.
  for (int number : {0, 11, 255, -1}) EXPECT_EQ(&HeaderStyleFor(number), &HeaderStyleFor(1));
  // Style 10 is the last in the table; without this line a lookup that gave style 1 for every
  // number would pass.
  EXPECT_NE(&HeaderStyleFor(10), &HeaderStyleFor(1));
}

// Four different colours, so that the attribute runs of a ranked line show where rank, name, dots
// and value each begin.
constexpr std::uint8_t RankColor = 0x02, NameColor = 0x0A, DotsColor = 0x08, ValueColor = 0x0F;

// Holds a configuration with ten lines per list and lists still in their initial state, which
// tests change before they call Render. List and rank numbers passed to the helpers count from 1,
// while the arrays of the configuration count from 0: UsersToList[4] belongs to sub-bulletin 5.
class SubBulletinPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Config.RankColor = RankColor;
    Config.NameColor = NameColor;
    Config.DotsColor = DotsColor;
    Config.ValueColor = ValueColor;
    Config.HeaderNumber = 2;
    const char* titles[] = {"Top Uploaders in K", "Top Downloaders in K", "Files Up", "Files Down",
                            "Top Posters", "Top Callers", "Top Post/Call Ratios"};
    for (int s = 0; s < SubBulletinCount; ++s) Config.Title[s].Assign(titles[s]);
    Config.UsersToList.fill(10);
    InitTopLists(Lists);
  }
  // Writes an entry in place without ranking it, so a test may put any value at any rank. The
  // ratio list takes posts and calls; the other lists set here take value.
  void SetEntry(int s, int j, std::string_view name, std::int32_t value, std::uint16_t posts = 0,
                std::uint16_t calls = 0) {
    TopEntry& entry = Lists[s - 1].Entries[j - 1];
    entry.Name = name;
    entry.Value = value;
    entry.Posts = posts;
    entry.Calls = calls;
  }
  // Draws all seven pages but returns a reference to one of them inside Pages, so the next call
  // overwrites what an earlier result refers to.
  const ScreenPage& Render(int s) {
    RenderSubBulletinPages(Config, Lists, Pages);
    return Pages[s - 1];
  }
  ConfigRecord Config;
  TopLists Lists;
  SubBulletinPages Pages;
};

TEST_F(SubBulletinPagesTest, InitialEntriesOfListA) {
  const ScreenPage& page = Render(1);
  EXPECT_EQ(RowTrimmed(page, 1), "┌────────────────────┐");
  EXPECT_EQ(RowTrimmed(page, 2), "│ Top Uploaders in K │");
  EXPECT_EQ(RowTrimmed(page, 3), "└────────────────────┘");
  EXPECT_EQ(RowTrimmed(page, 4), "");
  EXPECT_EQ(RowTrimmed(page, 5), " 1. <Nobody>................................ 0K");
  // Four cells of rank, the 8 of "<Nobody>", 32 dots up to column 44, then the value's colour from
  // the space in column 45 on.
  EXPECT_EQ(AttrRuns(page, 5), "02*4 0A*8 08*32 0F*3 00*33");
  EXPECT_EQ(RowTrimmed(page, 13), " 9. <Nobody>................................ 0K");
  // The rank is padded to two characters, so names start in column 5 for rank 9 and rank 10 alike.
  EXPECT_EQ(RowTrimmed(page, 14), "10. <Nobody>................................ 0K");
  // Ten lines end on row 14; the rows below must stay cleared.
  for (int row = 15; row <= 25; ++row) EXPECT_EQ(AttrRuns(page, row), "00*80") << row;
}

TEST_F(SubBulletinPagesTest, ValuesStartInColumn46WhateverTheName) {
  SetEntry(3, 1, "AL", 65535);
  SetEntry(3, 2, "BARTHOLOMEW OF THE SEVEN HILLS AND TWO", 12);  // 36 characters, 4 dots
  // 1 post in 8 calls is 0.125, which is expected as 0.13 below: the half is rounded up.
  SetEntry(7, 1, "RATIO", 0, 1, 8);
  const ScreenPage& files = Render(3);
  EXPECT_EQ(RowTrimmed(files, 5), " 1. AL...................................... 65535");
  // The text passed in has 38 characters and the line has room for 40, so the loss of the last two
  // comes from storing the name in the entry, not from drawing the line.
  EXPECT_EQ(RowTrimmed(files, 6), " 2. BARTHOLOMEW OF THE SEVEN HILLS AND T.... 12");
  EXPECT_EQ(AttrRuns(files, 6, 1, 48), "02*4 0A*36 08*4 0F*3 00*1");
  EXPECT_EQ(RowTrimmed(files, 7), " 3. <Nobody>................................ 0");
  // Rendering list C drew the ratio page too, so it can be read from Pages without another call.
  EXPECT_EQ(RowTrimmed(Pages[6], 5), " 1. RATIO................................... 0.13");
  EXPECT_EQ(RowTrimmed(Pages[6], 6), " 2. <Nobody>................................ 0.00");
}

// 26 letters and 10 digits, all different, so a cut shows exactly which characters are gone.
constexpr const char* Name36 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// One value with the line it must give. A value of w characters, w at least 6, leaves 46 - w
// columns for name and dots: "123456789K" has 10, which the 36 characters of Name36 fill without a
// dot, and "2147483647K" has 11, which leaves 35 and costs the name its last character. The
// value's run in Attrs is one longer than its text, because it includes the space before it.
struct ValueCase {
  int List;
  const char* Name;
  std::int32_t Value;  // lists A and B
  std::uint16_t Posts, Calls;  // list G
  const char* Line;   // columns 1 to 51
  const char* Attrs;  // their attributes
};

// Up to six characters a value starts in column 46; a longer one ends in column 51, the dots give
// way to it first, then the end of the name. No digit and no K is ever lost.
const ValueCase ValueCases[] = {
    {1, "AL", 99999, 0, 0, " 1. AL...................................... 99999K", "02*4 0A*2 08*38 0F*7"},
    {1, Name36, 99999, 0, 0, " 1. ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.... 99999K", "02*4 0A*36 08*4 0F*7"},
    {1, "AL", 999999, 0, 0, " 1. AL..................................... 999999K", "02*4 0A*2 08*37 0F*8"},
    {1, Name36, 999999, 0, 0, " 1. ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789... 999999K", "02*4 0A*36 08*3 0F*8"},
    {2, "AL", 1048576, 0, 0, " 1. AL.................................... 1048576K", "02*4 0A*2 08*36 0F*9"},
    {2, Name36, 1048576, 0, 0, " 1. ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.. 1048576K", "02*4 0A*36 08*2 0F*9"},
    {1, "AL", 12345678, 0, 0, " 1. AL................................... 12345678K", "02*4 0A*2 08*35 0F*10"},
    {1, Name36, 12345678, 0, 0, " 1. ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789. 12345678K", "02*4 0A*36 08*1 0F*10"},
    {2, "AL", 123456789, 0, 0, " 1. AL.................................. 123456789K", "02*4 0A*2 08*34 0F*11"},
    {2, Name36, 123456789, 0, 0, " 1. ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 123456789K", "02*4 0A*36 0F*11"},
    {1, "AL", 2147483647, 0, 0, " 1. AL................................. 2147483647K", "02*4 0A*2 08*33 0F*12"},
    {1, Name36, 2147483647, 0, 0, " 1. ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678 2147483647K", "02*4 0A*35 0F*12"},
    {7, "AL", 0, 65535, 100, " 1. AL...................................... 655.35", "02*4 0A*2 08*38 0F*7"},
    {7, Name36, 0, 65535, 100, " 1. ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.... 655.35", "02*4 0A*36 08*4 0F*7"},
    {7, "AL", 0, 65535, 10, " 1. AL..................................... 6553.50", "02*4 0A*2 08*37 0F*8"},
    {7, Name36, 0, 65535, 10, " 1. ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789... 6553.50", "02*4 0A*36 08*3 0F*8"},
    {7, "AL", 0, 65535, 1, " 1. AL.................................... 65535.00", "02*4 0A*2 08*36 0F*9"},
    {7, Name36, 0, 65535, 1, " 1. ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.. 65535.00", "02*4 0A*36 08*2 0F*9"},
};

TEST_F(SubBulletinPagesTest, LongValuesEndInColumn51AndKeepEveryDigit) {
  for (const ValueCase& c : ValueCases) {
    // List numbers turn into letters for the message: 1 gives A, 7 gives G.
    SCOPED_TRACE(std::string("list ") + static_cast<char>('A' + c.List - 1) + ": " + c.Line);
    InitTopLists(Lists);
    SetEntry(c.List, 1, c.Name, c.Value, c.Posts, c.Calls);
    const ScreenPage& page = Render(c.List);
    EXPECT_EQ(RowText(page, 5, 1, 51), c.Line);
    EXPECT_EQ(AttrRuns(page, 5, 1, 51), c.Attrs);
    EXPECT_EQ(AttrRuns(page, 5, 52, 80), "00*29");  // nothing beyond what a bulletin shows
    EXPECT_EQ(RowText(page, 6, 1, 12), " 2. <Nobody>");  // the next line starts below it
  }
}

// Values wider than the counters of a 1567-byte board hold, up to the 11 characters of a 32-bit
// counter with its K: the rule is the same for any width.
TEST_F(SubBulletinPagesTest, RankedLinesOfAnyValueWidthEndInColumn51) {
  // Calls DrawRankedLine with finished value texts, so widths can be tried that FormatValue need
  // not produce. The last case has 12 characters and an empty name: 34 dots in columns 5 to 38,
  // the space in 39, the value in 40 to 51.
  const struct {
    const char* Name;
    const char* Value;
    const char* Line;
  } cases[] = {
      {"AL", "123456.00", " 1. AL................................... 123456.00"},
      {Name36, "123456.00", " 1. ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789. 123456.00"},
      {"AL", "1234567.00", " 1. AL.................................. 1234567.00"},
      {Name36, "1234567.00", " 1. ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 1234567.00"},
      {"AL", "12345678.00", " 1. AL................................. 12345678.00"},
      {Name36, "12345678.00", " 1. ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678 12345678.00"},
      {Name36, "4294967295K", " 1. ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678 4294967295K"},
      {"", "123456789012", " 1. .................................. 123456789012"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Line);
    ScreenPage page = ClearedPage();
    PageCursor cursor;
    // Rank 1 on row 9: the line goes where the cursor is, whatever its rank.
    cursor.Row = 9;
    cursor.Column = 1;
    DrawRankedLine(page, cursor, Config, 1, c.Name, c.Value);
    EXPECT_EQ(RowTrimmed(page, 9), c.Line);
    EXPECT_EQ(AttrRuns(page, 9, 52, 80), "00*29");
    EXPECT_EQ(cursor.Row, 10);
    EXPECT_EQ(cursor.Column, 1);
  }
}

TEST_F(SubBulletinPagesTest, BoundZeroDrawsOnlyTheBox) {
  // Index 4 is sub-bulletin 5, whose page is rendered below.
  Config.UsersToList[4] = 0;
  const ScreenPage& page = Render(5);
  EXPECT_EQ(RowTrimmed(page, 2), "│ Top Posters │");
  for (int row = 4; row <= 25; ++row) EXPECT_EQ(AttrRuns(page, row), "00*80") << row;
}

TEST_F(SubBulletinPagesTest, BoundAbove21DrawsTheLinesAPageHolds) {
  Config.UsersToList[6] = 200;
  const ScreenPage& page = Render(7);
  EXPECT_EQ(RowTrimmed(page, 25), "21. <Nobody>................................ 0.00");
  ScreenPage alone;
  PageCursor cursor;
  // The same page drawn by itself, with its title passed in, must equal the one from the full run;
  // the cursor, which Render does not give out, can then be checked.
  DrawSubBulletinPage(alone, cursor, Config, Lists[6], 7, Config.Title[6].View());
  EXPECT_EQ(alone, page);
  EXPECT_EQ(cursor.Row, 26);  // the last line's end moved below the page and no further
}

TEST_F(SubBulletinPagesTest, OutOfRangeHeaderNumberDrawsStyleOne) {
  // Goes through a whole page, to show that the configured number reaches the style lookup and its
  // fallback.
  Config.HeaderNumber = 0;
  EXPECT_EQ(RowTrimmed(Render(6), 2), "██Top Callers██");
}

}  // namespace
