/*
 * Checks the exact bytes and lines that the screen code returns, with no terminal involved. The
 * resize tests drive one object through several window sizes, presents and redraws; each of those
 * draws changes what counts as shown, so the order of the calls matters. Positions in the expected
 * strings are row first, then column, both from 1, while Present takes the cursor's column before
 * its row.
 */
#include "console/TerminalScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The message is 98 characters, too long for 80 columns, so each sentence gets a line. Two lines
// in 24 rows start at row (24 - 2) / 2 + 1 = 12; the 60 characters of the first start at column
// (80 - 60) / 2 + 1 = 11, the 37 of the second at 22.
const std::string Notice80x24 =
    "\x1b[?25l\x1b[0m\x1b[H\x1b[2J"
    "\x1b[12;11HRankora needs a window of at least 80x25; this one is 80x24."
    "\x1b[13;22HEnlarge it, or press Ctrl-C to leave.";

ScreenPage PageWith(std::uint8_t ch) {
  ScreenPage page;
  page.Fill(' ', 7);
  // The one cell that differs between test pages, at row 3, column 5. Attribute 0x1E comes out as
  // 0;93;44 and the 7 around it as 0;37;40.
  page.SetCell(ScreenPage::CellIndex(3, 5), ch, 0x1E);
  return page;
}

TEST(SmallWindowMessage, TellsTheSizeItNeedsAndTheSizeItHas) {
  EXPECT_EQ(SmallWindowMessage(80, 24),
            "Rankora needs a window of at least 80x25; this one is 80x24. Enlarge it, or press "
            "Ctrl-C to leave.");
  EXPECT_EQ(SmallWindowMessage(132, 9),
            "Rankora needs a window of at least 80x25; this one is 132x9. Enlarge it, or press "
            "Ctrl-C to leave.");
}

// The 15 characters stay whole at width 15 and split into sentences at 14; at 8 the second
// sentence, 10 characters long, breaks between words too. Width 0 is treated as 1.
TEST(WrapText, SentencesThenWordsThenCuts) {
  const struct {
    std::string Text;
    int Width;
    std::vector<std::string> Lines;
  } cases[] = {
      {"One. Two three.", 15, {"One. Two three."}},
      {"One. Two three.", 14, {"One.", "Two three."}},
      {"One. Two three.", 8, {"One.", "Two", "three."}},
      {"abcdefghij k", 4, {"abcd", "efgh", "ij k"}},
      {"a  b", 1, {"a", "b"}},
      {"ab", 0, {"a", "b"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WrapText(c.Text, c.Width), c.Lines) << c.Text << " in " << c.Width;
  }
}

TEST(WindowFits, ThePageNeedsEightyByTwentyFive) {
  EXPECT_TRUE(WindowFits(80, 25));
  EXPECT_TRUE(WindowFits(200, 60));
  EXPECT_FALSE(WindowFits(80, 24));
  EXPECT_FALSE(WindowFits(79, 25));
  EXPECT_FALSE(WindowFits(1, 1));
  // A terminal that tells no size is taken as large enough.
  EXPECT_TRUE(WindowFits(0, 0));
  EXPECT_TRUE(WindowFits(0, 24));
}

TEST(TerminalScreen, ASmallWindowGetsTheNoticeOnceAndThePageWholeWhenItGrows) {
  TerminalScreen screen;
  screen.ShowNoticeWhenSmall(true);
  screen.SetWindowSize(80, 24);
  EXPECT_EQ(screen.Present(PageWith('a'), 1, 1), Notice80x24);
  EXPECT_EQ(screen.Present(PageWith('b'), 1, 1), "");  // no flicker on every present
  EXPECT_EQ(screen.Redraw(), Notice80x24);              // but a redraw draws it again

  screen.SetWindowSize(80, 25);
  // Page b was never drawn, but Present kept it as the model, so this redraw has it.
  const std::string whole = screen.Redraw();
  EXPECT_TRUE(whole.starts_with("\x1b[0m\x1b[?25l\x1b[H\x1b[2J")) << testing::PrintToString(whole);
  // The page drawn is the last one presented.
  EXPECT_NE(whole.find("\x1b[0;93;44mb\x1b[0;37;40m"), std::string::npos);
  EXPECT_TRUE(whole.ends_with("\x1b[1;1H\x1b[?25h"));
  // What is shown is now known: the next present draws only what changed.
  EXPECT_EQ(screen.Present(PageWith('c'), 2, 1),
            "\x1b[?25l\x1b[3;5H\x1b[0;93;44mc\x1b[1;2H\x1b[?25h");
}

TEST(TerminalScreen, AWindowThatShrinksAndGrowsBackGetsThePageWhole) {
  TerminalScreen screen;
  screen.ShowNoticeWhenSmall(true);
  screen.SetWindowSize(100, 30);
  EXPECT_NE(screen.Present(PageWith('a'), 1, 1).find("\x1b[2J"), std::string::npos);
  screen.SetWindowSize(60, 20);
  const std::string notice = screen.Redraw();
  EXPECT_NE(notice.find("this one is 60x20."), std::string::npos) << notice;
  screen.SetWindowSize(80, 25);
  // The same page as before the shrink: a comparison would find no cell to send, but the redraw at
  // 60x20 had forgotten it.
  const std::string page = screen.Present(PageWith('a'), 1, 1);
  EXPECT_TRUE(page.starts_with("\x1b[?25l\x1b[H\x1b[2J")) << testing::PrintToString(page);
}

// A run that reads no keys draws nothing into a small window, and the whole page once it fits.
TEST(TerminalScreen, WithoutTheNoticeASmallWindowGetsNothing) {
  TerminalScreen screen;
  screen.SetWindowSize(80, 25);
  EXPECT_FALSE(screen.Present(PageWith('a'), 1, 1).empty());
  screen.SetWindowSize(40, 10);
  EXPECT_EQ(screen.Redraw(), "");
  EXPECT_EQ(screen.Present(PageWith('b'), 1, 1), "");
  screen.SetWindowSize(80, 25);
  EXPECT_NE(screen.Present(PageWith('b'), 1, 1).find("\x1b[2J"), std::string::npos);
}

// At 120 columns the 98 characters fit on one line, from column (120 - 98) / 2 + 1 = 12. At 30x2
// the text wraps into four lines and only the first two are drawn; the second is 30 wide and
// starts at column 1.
TEST(TerminalScreen, TheNoticeFitsAndCentresInAnyWindow) {
  const struct {
    int Columns, Rows;
    std::string Lines;  // each line's position and text
  } cases[] = {
      {79, 25,
       "\x1b[12;10HRankora needs a window of at least 80x25; this one is 79x25."
       "\x1b[13;22HEnlarge it, or press Ctrl-C to leave."},
      {120, 5,
       "\x1b[3;12HRankora needs a window of at least 80x25; this one is 120x5. Enlarge it, or "
       "press Ctrl-C to leave."},
      {30, 2,
       "\x1b[1;2HRankora needs a window of at\x1b[2;1Hleast 80x25; this one is 30x2."},
  };
  for (const auto& c : cases) {
    TerminalScreen screen;
    screen.ShowNoticeWhenSmall(true);
    screen.SetWindowSize(c.Columns, c.Rows);
    EXPECT_EQ(screen.Present(PageWith('a'), 1, 1), "\x1b[?25l\x1b[0m\x1b[H\x1b[2J" + c.Lines)
        << c.Columns << "x" << c.Rows;
  }
}

TEST(TerminalScreen, Cp437SendsTheBytesOfThePage) {
  TerminalScreen screen(TerminalCharset::Cp437);
  screen.SetWindowSize(80, 25);
  // In this charset byte 0xAF goes out as it is, with no UTF-8 encoding.
  EXPECT_NE(screen.Present(PageWith(0xAF), 1, 1).find("\x1b[0;93;44m\xAF\x1b[0;37;40m"),
            std::string::npos);
}

}  // namespace
