#include "screen/AnsiRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

const std::string HideCursor = "\x1b[?25l";
const std::string ShowCursor = "\x1b[?25h";
const std::string ClearTerminal = "\x1b[H\x1b[2J";

std::string At(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

ScreenPage Blank(std::uint8_t attr = 7) {
  ScreenPage page;
  page.Fill(' ', attr);
  return page;
}

void Put(ScreenPage& page, int row, int column, std::uint8_t ch, std::uint8_t attr) {
  page.SetCell(ScreenPage::CellIndex(row, column), ch, attr);
}

TEST(AnsiRenderer, AttributesAsColours) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0x07, "\x1b[0;37;40m"},    // light grey on black
      {0x00, "\x1b[0;30;40m"},    //
      {0x0F, "\x1b[0;97;40m"},    // bright white
      {0x08, "\x1b[0;90;40m"},    // dark grey
      {0x1E, "\x1b[0;93;44m"},    // yellow on blue
      {0x03, "\x1b[0;36;40m"},    // cyan
      {0x09, "\x1b[0;94;40m"},    // light blue
      {0x4C, "\x1b[0;91;41m"},    // light red on red
      {0x71, "\x1b[0;34;47m"},    // blue on light grey
      {0x78, "\x1b[0;90;47m"},    // dark grey on light grey
      {0x89, "\x1b[0;94;40;5m"},  // blinking light blue
      {0x25, "\x1b[0;35;42m"},    // magenta on green
      {0x6A, "\x1b[0;92;43m"},    // light green on brown
      {0xFF, "\x1b[0;97;47;5m"},
  };
  for (const auto& [attr, sgr] : cases) EXPECT_EQ(AnsiSgr(attr), sgr) << attr;
}

TEST(AnsiRenderer, BitSevenAsABrightBackground) {
  const std::pair<std::uint8_t, std::string> cases[] = {
      {0x89, "\x1b[0;94;100m"},  // light blue on dark grey
      {0xFF, "\x1b[0;97;107m"},  // bright white on white
      {0xC0, "\x1b[0;30;101m"},  // black on light red
      {0x1E, "\x1b[0;93;44m"},   // without bit 7 as before
  };
  for (const auto& [attr, sgr] : cases) {
    EXPECT_EQ(AnsiSgr(attr, BitSeven::BrightBackground), sgr) << int(attr);
  }
}

TEST(AnsiRenderer, ColourMapIsItsOwnInverse) {
  const int ansiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // blue is ANSI 4, red is ANSI 1
  for (int pc = 0; pc < 8; ++pc) {
    EXPECT_EQ(AnsiColourOf(pc), ansiOfPc[pc]) << pc;
    EXPECT_EQ(AnsiColourOf(AnsiColourOf(pc)), pc) << pc;
  }
}

TEST(AnsiRenderer, FirstPresentClearsAndDrawsEveryCell) {
  ScreenPage page = Blank();
  Put(page, 1, 1, 0xAF, 7);
  Put(page, 1, 2, 0x00, 7);
  std::string expect = HideCursor + ClearTerminal;
  for (int row = 1; row <= 25; ++row) {
    expect += At(row, 1);
    if (row == 1) expect += "\x1b[0;37;40m» " + std::string(78, ' ');
    else expect += std::string(80, ' ');
  }
  expect += At(3, 4) + ShowCursor;
  EXPECT_EQ(RenderScreenUpdate(nullptr, page, 4, 3), expect);
}

TEST(AnsiRenderer, RedrawsOnlyWhatChanged) {
  const ScreenPage before = Blank();
  ScreenPage after = before;
  EXPECT_EQ(RenderScreenUpdate(&before, after, 80, 25), HideCursor + At(25, 80) + ShowCursor);

  // A run in one attribute: one position, one SGR.
  Put(after, 2, 3, 'A', 7);
  Put(after, 2, 4, 'B', 7);
  // An attribute change mid-run: a new SGR but no new position.
  Put(after, 2, 5, 'C', 0x1E);
  // A gap: a new position, no SGR since the attribute stays.
  Put(after, 2, 8, 0xDB, 0x1E);
  // A change of attribute alone is drawn too.
  Put(after, 3, 1, ' ', 0x70);
  EXPECT_EQ(RenderScreenUpdate(&before, after, 1, 4),
            HideCursor + At(2, 3) + "\x1b[0;37;40mAB" + "\x1b[0;93;44mC" + At(2, 8) + "█" +
                At(3, 1) + "\x1b[0;30;47m " + At(4, 1) + ShowCursor);
}

TEST(AnsiRenderer, PositionsAfreshAfterTheLastColumn) {
  const ScreenPage before = Blank();
  ScreenPage after = before;
  Put(after, 3, 79, 'x', 7);
  Put(after, 3, 80, 'y', 7);
  Put(after, 4, 1, 'z', 7);
  Put(after, 25, 80, 0xFE, 0x89);
  EXPECT_EQ(RenderScreenUpdate(&before, after, 1, 1),
            HideCursor + At(3, 79) + "\x1b[0;37;40mxy" + At(4, 1) + "z" + At(25, 80) +
                "\x1b[0;94;40;5m■" + At(1, 1) + ShowCursor);
}

}  // namespace
