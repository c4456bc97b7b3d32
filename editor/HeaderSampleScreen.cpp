/*
 * Builds one screen page from a table of text runs and hands out that same page on each call.
 * BuildHeaderSampleScreen fills the page with the background first and then lays the runs over it
 * in table order, so a later run would win where two touch the same cell. HeaderSampleScreen keeps
 * the result in a function-local static: the table is walked at the first call, and the returned
 * reference stays valid until the program ends.
 */
#include "editor/HeaderSampleScreen.h"

#include <cstdint>
#include <string_view>

namespace {

// Text written Repeat times from (Row, Column) on, every cell in Attr.
struct SampleRun {
  // Row and Column count from 1 and are given in the order CellIndex takes them.
  std::uint8_t Row;
  std::uint8_t Column;
  std::string_view Text;
  // Counts copies of the whole Text, not cells; a one-character Text covers Repeat cells.
  std::uint8_t Repeat;
  std::uint8_t Attr;
};

// A macro and not a constant, so that neighbouring literals join: the 22 characters plus two
// blanks make one run of 24 cells, which in row 2 fills columns 10 to 33.
#define SAMPLE_TITLE "Top 10 Message Posters"

// Code page 437: DC lower half, DF upper half, DA/BF/C0/D9 box corners, C4 and CD horizontal
// lines, B3 vertical line, C3/B4 tees, F7 double tilde.
constexpr SampleRun Runs[] = {
    {1, 8, "\xDC", 26, 0x0F},

    {2, 1, " 1.    ", 1, 0x0F},
    {2, 8, "  ", 1, 0x7F},
    {2, 10, SAMPLE_TITLE "  ", 1, 0x71},
    {2, 42, "6.", 1, 0x0F},
    {2, 45, " ", 1, 0x0F},
    {2, 46, "  ", 1, 0x1F},
    {2, 48, SAMPLE_TITLE "  ", 1, 0x1B},
    {2, 72, "\xDC", 1, 0x03},

    {3, 8, "\xDF", 26, 0x08},
    {3, 47, "\xDF", 26, 0x03},

    {5, 6, "\xDA", 1, 0x0F},
    {5, 7, "\xC4", 28, 0x0F},
    {5, 35, "\xBF", 1, 0x0F},
    {5, 46, "\xDA", 27, 0x05},
    {5, 73, "\xBF", 1, 0x05},

    {6, 1, " ", 1, 0x05},
    {6, 2, "2.  ", 1, 0x0F},
    {6, 6, "\xB3 ", 1, 0x07},
    {6, 8, "  ", 1, 0x17},
    {6, 10, SAMPLE_TITLE "  ", 1, 0x1F},
    {6, 35, "\xB3", 1, 0x07},
    {6, 38, " ", 1, 0x09},
    {6, 42, "7.", 1, 0x0F},
    {6, 45, " ", 1, 0x0F},
    {6, 46, "\xB3  ", 1, 0x05},
    {6, 49, SAMPLE_TITLE, 1, 0x03},
    {6, 73, "\xB3", 1, 0x05},

    {7, 6, "\xC0", 1, 0x08},
    {7, 7, "\xC4", 28, 0x08},
    {7, 35, "\xD9", 1, 0x08},
    {7, 46, "\xC0", 27, 0x05},
    {7, 73, "\xD9", 1, 0x05},

    {9, 7, "\xDA", 1, 0x0C},
    {9, 8, "\xCD", 26, 0x0C},
    {9, 34, "\xBF", 1, 0x0C},
    {9, 46, "\xDA", 1, 0x03},
    {9, 47, "\xC4", 26, 0x03},
    {9, 73, "\xBF", 1, 0x03},

    {10, 1, " ", 1, 0x05},
    {10, 2, "3.   ", 1, 0x0F},
    {10, 7, "\xB3  ", 1, 0x0C},
    {10, 10, SAMPLE_TITLE "  ", 1, 0x0E},
    {10, 34, "\xB3", 1, 0x0C},
    {10, 42, "8.  ", 1, 0x0F},
    {10, 46, "\xB3", 1, 0x03},
    {10, 49, SAMPLE_TITLE " ", 1, 0x09},
    {10, 73, "\xB3", 1, 0x03},

    {11, 7, "\xC0", 1, 0x0C},
    {11, 8, "\xCD", 26, 0x0C},
    {11, 34, "\xD9", 1, 0x0C},
    {11, 46, "\xC0", 1, 0x03},
    {11, 47, "\xC4", 26, 0x03},
    {11, 73, "\xD9", 1, 0x03},

    {13, 7, "\xDA", 1, 0x19},
    {13, 8, "\xC4", 26, 0x19},
    {13, 34, "\xBF", 1, 0x10},
    {13, 47, "\xF7", 26, 0x03},

    {14, 1, " ", 1, 0x0C},
    {14, 2, "4.   ", 1, 0x0F},
    {14, 7, "\xB3  ", 1, 0x19},
    {14, 10, SAMPLE_TITLE "  ", 1, 0x1E},
    {14, 34, "\xB3", 1, 0x10},
    {14, 42, "9.     ", 1, 0x0F},
    {14, 49, SAMPLE_TITLE, 1, 0x0B},

    {15, 7, "\xC0", 1, 0x19},
    {15, 8, "\xC4", 26, 0x10},
    {15, 34, "\xD9", 1, 0x10},
    {15, 47, "\xF7", 26, 0x03},

    {17, 8, "-", 26, 0x0F},
    {17, 46, "\xDA", 1, 0x09},
    {17, 47, "\xC4", 26, 0x09},
    {17, 73, "\xBF", 1, 0x09},

    {18, 1, " ", 1, 0x08},
    {18, 2, "5.   ", 1, 0x0F},
    {18, 8, "  " SAMPLE_TITLE "  ", 1, 0x1F},
    {18, 42, "10. ", 1, 0x0F},
    {18, 46, "\xC3\xC4", 1, 0x09},
    {18, 48, " ", 1, 0x19},
    {18, 49, SAMPLE_TITLE " ", 1, 0x1B},
    {18, 72, "\xC4\xB4", 1, 0x09},

    {19, 8, "-", 26, 0x0F},
    {19, 46, "\xC0", 1, 0x09},
    {19, 47, "\xC4", 26, 0x09},
    {19, 73, "\xD9", 1, 0x09},
};

#undef SAMPLE_TITLE

ScreenPage BuildHeaderSampleScreen() {
  ScreenPage page;
  page.Fill(' ', 0x03);
  for (const SampleRun& run : Runs) {
    // The index runs on across the copies: the run at row 5, column 7 with 28 copies ends in
    // column 34, right before the corner at 35.
    int index = ScreenPage::CellIndex(run.Row, run.Column);
    for (int n = 0; n < run.Repeat; ++n) {
      // The cast passes \xDC as 0xDC even where char is signed and would hold a negative value.
      for (const char ch : run.Text) page.SetCell(index++, static_cast<std::uint8_t>(ch), run.Attr);
    }
  }
  return page;
}

}  // namespace

const ScreenPage& HeaderSampleScreen() {
  static const ScreenPage page = BuildHeaderSampleScreen();
  return page;
}
