#include "editor/HeaderSampleScreen.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "testing/EditorTesting.h"

namespace {

// The picture as its table reads: row, first and last column, the cells, one attribute.
struct TableRun {
  int Row;
  int First;
  int Last;
  std::string Cells;
  int Attr;
};

std::string Times(std::string_view glyph, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += glyph;
  return text;
}

const std::string Title = "Top 10 Message Posters";
const std::string S1 = " ", S2 = "  ", S3 = "   ", S4 = "    ", S5 = "     ";

const std::vector<TableRun>& Table() {
  static const std::vector<TableRun> table = {
      {1, 8, 33, Times("▄", 26), 0x0F},

      {2, 1, 7, S1 + "1." + S4, 0x0F},
      {2, 8, 9, S2, 0x7F},
      {2, 10, 33, Title + S2, 0x71},
      {2, 42, 43, "6.", 0x0F},
      {2, 45, 45, S1, 0x0F},
      {2, 46, 47, S2, 0x1F},
      {2, 48, 71, Title + S2, 0x1B},
      {2, 72, 72, "▄", 0x03},

      {3, 8, 33, Times("▀", 26), 0x08},
      {3, 47, 72, Times("▀", 26), 0x03},

      {5, 6, 35, "┌" + Times("─", 28) + "┐", 0x0F},
      {5, 46, 73, Times("┌", 27) + "┐", 0x05},

      {6, 1, 1, S1, 0x05},
      {6, 2, 5, "2." + S2, 0x0F},
      {6, 6, 7, "│" + S1, 0x07},
      {6, 8, 9, S2, 0x17},
      {6, 10, 33, Title + S2, 0x1F},
      {6, 35, 35, "│", 0x07},
      {6, 38, 38, S1, 0x09},
      {6, 42, 43, "7.", 0x0F},
      {6, 45, 45, S1, 0x0F},
      {6, 46, 48, "│" + S2, 0x05},
      {6, 49, 70, Title, 0x03},
      {6, 73, 73, "│", 0x05},

      {7, 6, 35, "└" + Times("─", 28) + "┘", 0x08},
      {7, 46, 73, Times("└", 27) + "┘", 0x05},

      {9, 7, 34, "┌" + Times("═", 26) + "┐", 0x0C},
      {9, 46, 73, "┌" + Times("─", 26) + "┐", 0x03},

      {10, 1, 1, S1, 0x05},
      {10, 2, 6, "3." + S3, 0x0F},
      {10, 7, 9, "│" + S2, 0x0C},
      {10, 10, 33, Title + S2, 0x0E},
      {10, 34, 34, "│", 0x0C},
      {10, 42, 45, "8." + S2, 0x0F},
      {10, 46, 46, "│", 0x03},
      {10, 49, 71, Title + S1, 0x09},
      {10, 73, 73, "│", 0x03},

      {11, 7, 34, "└" + Times("═", 26) + "┘", 0x0C},
      {11, 46, 73, "└" + Times("─", 26) + "┘", 0x03},

      {13, 7, 33, "┌" + Times("─", 26), 0x19},
      {13, 34, 34, "┐", 0x10},
      {13, 47, 72, Times("≈", 26), 0x03},

      {14, 1, 1, S1, 0x0C},
      {14, 2, 6, "4." + S3, 0x0F},
      {14, 7, 9, "│" + S2, 0x19},
      {14, 10, 33, Title + S2, 0x1E},
      {14, 34, 34, "│", 0x10},
      {14, 42, 48, "9." + S5, 0x0F},
      {14, 49, 70, Title, 0x0B},

      {15, 7, 7, "└", 0x19},
      {15, 8, 34, Times("─", 26) + "┘", 0x10},
      {15, 47, 72, Times("≈", 26), 0x03},

      {17, 8, 33, Times("-", 26), 0x0F},
      {17, 46, 73, "┌" + Times("─", 26) + "┐", 0x09},

      {18, 1, 1, S1, 0x08},
      {18, 2, 6, "5." + S3, 0x0F},
      {18, 8, 33, S2 + Title + S2, 0x1F},
      {18, 42, 45, "10." + S1, 0x0F},
      {18, 46, 47, "├─", 0x09},
      {18, 48, 48, S1, 0x19},
      {18, 49, 71, Title + S1, 0x1B},
      {18, 72, 73, "─┤", 0x09},

      {19, 8, 33, Times("-", 26), 0x0F},
      {19, 46, 73, "└" + Times("─", 26) + "┘", 0x09},
  };
  return table;
}

TEST(HeaderSampleScreen, EveryRunOfThePictureHoldsItsCellsAndAttribute) {
  const ScreenPage& page = HeaderSampleScreen();
  for (const TableRun& run : Table()) {
    ASSERT_EQ(static_cast<int>(Cp437(run.Cells).size()), run.Last - run.First + 1)
        << "the table's run at row " << run.Row << " column " << run.First;
    EXPECT_TRUE(HasRun(page, run.Row, run.First, run.Cells, run.Attr));
  }
}

TEST(HeaderSampleScreen, EveryOtherCellIsASpaceInAttributeThree) {
  std::array<bool, ScreenCells> named{};
  for (const TableRun& run : Table()) {
    for (int column = run.First; column <= run.Last; ++column) {
      named[ScreenPage::CellIndex(run.Row, column)] = true;
    }
  }
  const ScreenPage& page = HeaderSampleScreen();
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      if (named[ScreenPage::CellIndex(row, column)]) continue;
      EXPECT_EQ(page.Char(row, column), ' ') << "row " << row << " column " << column;
      EXPECT_EQ(page.Attr(row, column), 0x03) << "row " << row << " column " << column;
    }
  }
}

}  // namespace
