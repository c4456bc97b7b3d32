/*
 * Checks what the drawing calls leave in the page and where they leave the cursor, since the next
 * call starts from there. The base fixture begins with a cleared page and the cursor at home; the
 * derived one adds a source page whose rows each have their own letter and attribute, over a page
 * of dots. A copied cell therefore shows its source row, and a dot shows a cell that was not
 * touched.
 */
#include "gen/PageCanvas.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/ScreenText.h"

namespace {

class PageCanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before ClearPage, which homes the cursor but does not touch its attribute.
    Cursor.Attribute = 0x1E;
    ClearPage(Page, Cursor);
  }
  void MoveTo(int row, int column) {
    Cursor.Row = static_cast<std::uint8_t>(row);
    Cursor.Column = static_cast<std::uint8_t>(column);
  }
  void ExpectCursorAt(int row, int column) {
    EXPECT_EQ(Cursor.Row, row);
    EXPECT_EQ(Cursor.Column, column);
  }
  ScreenPage Page;
  PageCursor Cursor;
};

TEST_F(PageCanvasTest, ClearPageBlanksEveryCellAndHomesTheCursorButKeepsItsAttribute) {
  Page.Fill('#', 0x4F);
  MoveTo(12, 40);
  Cursor.Attribute = 0x5A;
  ClearPage(Page, Cursor);
  EXPECT_EQ(Page, ClearedPage());
  ExpectCursorAt(1, 1);
  // Text written after the clear shows that 5A is still in force, while the cell beside it has
  // attribute 0.
  PutText(Page, Cursor, "ok");
  EXPECT_EQ(RowText(Page, 1, 1, 3), "ok ");
  EXPECT_EQ(AttrRuns(Page, 1, 1, 3), "5A*2 00*1");
}

// The 80th character moves the cursor to row 4 at once; it does not wait for a next character.
TEST_F(PageCanvasTest, TextOfAFullRowWrapsTheCursorToTheNextRow) {
  const std::string full(80, 'x');
  MoveTo(3, 1);
  PutText(Page, Cursor, full);
  EXPECT_EQ(RowText(Page, 3), full);
  EXPECT_EQ(RowTrimmed(Page, 4), "");
  ExpectCursorAt(4, 1);
}

TEST_F(PageCanvasTest, TextWrapsAfterColumn80InTheMiddleOfAWord) {
  MoveTo(2, 78);
  PutText(Page, Cursor, "wo");
  ExpectCursorAt(2, 80);
  // "r" takes column 80 and "d" column 1 of row 3. CR and LF then fill columns 2 and 3 without
  // moving the cursor to another row, which leaves it in column 4.
  PutText(Page, Cursor, "rd\r\n");
  EXPECT_EQ(RowText(Page, 2, 78, 80), "wor");
  EXPECT_EQ(RowText(Page, 3, 1, 4), "d\\x0D\\x0A ");  // control bytes just take a cell
  ExpectCursorAt(3, 4);
}

TEST_F(PageCanvasTest, EmptyTextLineOnlyMovesDown) {
  MoveTo(5, 33);
  PutTextLine(Page, Cursor, "");
  EXPECT_EQ(Page, ClearedPage());
  ExpectCursorAt(6, 1);
}

// Ten characters from column 71 fill the row and wrap to row 8; the line's own step down then
// gives row 9, so row 8 stays empty.
TEST_F(PageCanvasTest, TextLineEndingInColumn80LeavesOneRowUntouched) {
  MoveTo(7, 71);
  PutTextLine(Page, Cursor, "0123456789");
  EXPECT_EQ(RowText(Page, 7, 71, 80), "0123456789");
  ExpectCursorAt(9, 1);
  PutTextLine(Page, Cursor, "next");
  EXPECT_EQ(RowTrimmed(Page, 8), "");
  EXPECT_EQ(RowTrimmed(Page, 9), "next");
}

// The cursor holds no page, so "def" starts in column 4 of the other one, where "abc" ended.
TEST_F(PageCanvasTest, TheCursorIsSharedBetweenPages) {
  ScreenPage other = ClearedPage();
  PutText(Page, Cursor, "abc");
  PutText(other, Cursor, "def");
  EXPECT_EQ(RowTrimmed(Page, 1), "abc");
  EXPECT_EQ(RowTrimmed(other, 1), "   def");
}

// Rows 26 and 0 lie just past the two ends of the page. In the last part "d" falls on row 26 and
// is lost, yet the cursor counts it and ends in column 2.
TEST_F(PageCanvasTest, CellsOutsideThePageAreDropped) {
  const ScreenPage before = Page;
  MoveTo(26, 1);
  PutText(Page, Cursor, "below");
  MoveTo(0, 1);
  PutText(Page, Cursor, "above");
  EXPECT_EQ(Page, before);
  MoveTo(25, 79);
  PutText(Page, Cursor, "end");
  EXPECT_EQ(RowText(Page, 25, 79, 80), "en");
  ExpectCursorAt(26, 2);
}

class CopyBlockTest : public PageCanvasTest {
 protected:
  void SetUp() override {
    PageCanvasTest::SetUp();
    // Row r of the source holds the letter 'a' + r - 1 in every column, in attribute r.
    for (int row = 1; row <= ScreenRows; ++row) {
      // Rows run from 'a' to 'y', and a full 80 characters leave no cell of Source unset.
      Put(Source, row, 1, std::string(80, static_cast<char>('a' + row - 1)),
                      static_cast<std::uint8_t>(row));
    }
    Page.Fill('.', 0x07);
  }
  ScreenPage Source;
};

TEST_F(CopyBlockTest, CopiesCellsWithAttributesAndLeavesAGapRow) {
  // The block starts at source column 2, so these blanks from columns 3 and 4 land in columns 2
  // and 3.
  Put(Source, 2, 3, "  ", 0x00);  // blank cells overwrite what dest held
  CopyBlock(2, 1, 5, 4, 1, 1, Source, Page, Cursor);
  EXPECT_EQ(RowText(Page, 1, 1, 6), "aaaa..");
  EXPECT_EQ(RowText(Page, 2, 1, 6), "b  b..");
  EXPECT_EQ(AttrRuns(Page, 2, 1, 6), "02*1 00*2 02*1 07*2");
  EXPECT_EQ(RowText(Page, 4, 1, 6), "dddd..");
  EXPECT_EQ(RowText(Page, 5, 1, 6), "......");
  ExpectCursorAt(6, 1);
}

TEST_F(CopyBlockTest, EmptyRangesCopyNothing) {
  const ScreenPage before = Page;
  // Rows 5 to 4 are an empty range, yet the cursor still moves, to destRow + 1 = 9.
  CopyBlock(1, 5, 51, 4, 10, 8, Source, Page, Cursor);
  EXPECT_EQ(Page, before);
  ExpectCursorAt(9, 1);
  // Columns empty: the rows still count for the cursor.
  CopyBlock(5, 1, 4, 3, 1, 8, Source, Page, Cursor);
  EXPECT_EQ(Page, before);
  ExpectCursorAt(12, 1);
}

// Six columns from column 78 leave three for the next row. The tail of source row 1 and the head
// of row 2 share row 4 without overlapping.
TEST_F(CopyBlockTest, DestinationPastColumn80GoesOnInTheNextRow) {
  CopyBlock(1, 1, 6, 2, 78, 3, Source, Page, Cursor);
  EXPECT_EQ(RowText(Page, 3, 76, 80), "..aaa");
  EXPECT_EQ(RowText(Page, 4, 1, 5), "aaa..");  // the tail of source row 1
  EXPECT_EQ(RowText(Page, 4, 76, 80), "..bbb");
  EXPECT_EQ(RowText(Page, 5, 1, 5), "bbb..");
  ExpectCursorAt(6, 1);
}

TEST_F(CopyBlockTest, BlocksRunningOffThePageAreCut) {
  // Only two of the four rows fit, but the cursor counts them all: 24 + 4 + 1 = 29.
  CopyBlock(1, 1, 80, 4, 1, 24, Source, Page, Cursor);
  EXPECT_EQ(RowTrimmed(Page, 23), std::string(80, '.'));
  EXPECT_EQ(RowTrimmed(Page, 24), std::string(80, 'a'));
  EXPECT_EQ(RowTrimmed(Page, 25), std::string(80, 'b'));
  ExpectCursorAt(29, 1);
  ScreenPage above = Page;
  CopyBlock(1, 1, 3, 3, 1, -1, Source, Page, Cursor);  // rows -1 and 0 lie above the page
  // Source rows 1 and 2 go to rows -1 and 0 and are lost; row 3, the "ccc", lands on row 1.
  Put(above, 1, 1, "ccc", 0x03);
  EXPECT_EQ(Page, above);
  CopyBlock(1, 1, 51, 25, 255, 255, Source, Page, Cursor);
  EXPECT_EQ(Page, above);
}

// Source rows 26 and 27 do not exist, so rows 3 and 4 keep their dots, while the cursor still
// counts four rows.
TEST_F(CopyBlockTest, SourceRowsBelowThePageGiveNothing) {
  CopyBlock(1, 24, 2, 27, 1, 1, Source, Page, Cursor);
  EXPECT_EQ(RowText(Page, 1, 1, 3), "xx.");
  EXPECT_EQ(RowText(Page, 2, 1, 3), "yy.");
  EXPECT_EQ(RowText(Page, 3, 1, 3), "...");
  ExpectCursorAt(6, 1);
}

}  // namespace
