/*
 * Checks the key, rectangle, cell and text conversions with hand-made events and pages, so no real
 * console is needed. The cell tests build pages with ScreenPage's rows and columns from 1 and
 * expect rectangles counted from 0, which also pins down the shift between the two.
 */
#include "console/ConsoleCells_win32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/ConsoleBackend.h"

namespace {

// Builds a key event with only the fields KeyOfEvent reads, plus a repeat count of 1; the rest
// stays zero.
KEY_EVENT_RECORD Event(bool down, WORD virtualKey, wchar_t unit) {
  KEY_EVENT_RECORD key{};
  key.bKeyDown = down ? TRUE : FALSE;
  key.wRepeatCount = 1;
  key.wVirtualKeyCode = virtualKey;
  key.uChar.UnicodeChar = unit;
  return key;
}

struct KeyCase {
  const char* What;
  KEY_EVENT_RECORD Key;
  int Expected;
};

TEST(ConsoleCells, KeyEventsGiveCodePage437KeysAsOnATerminal) {
  // Expected values are code page 437 bytes, not Unicode: U+00E9 becomes 0x82. The last three
  // cases are releases, of which only Alt with a character gives a key.
  const std::vector<KeyCase> cases = {
      {"letter", Event(true, 'Q', L'q'), 'q'},
      {"digit", Event(true, '2', L'2'), '2'},
      {"Enter", Event(true, VK_RETURN, L'\r'), 13},
      {"Backspace", Event(true, VK_BACK, L'\b'), 8},
      {"Esc", Event(true, VK_ESCAPE, 0x1B), 27},
      {"Ctrl-C", Event(true, 'C', 3), 3},
      {"e acute", Event(true, 0, L'\u00e9'), 0x82},
      {"block typed as Unicode", Event(true, 0, L'\u2588'), 0xDB},
      {"euro, not in code page 437", Event(true, 0, L'\u20ac'), KeyNoCharacter},
      {"half of a surrogate pair", Event(true, 0, 0xD83D), KeyNoCharacter},
      {"arrow", Event(true, VK_UP, 0), KeyNoCharacter},
      {"function key", Event(true, VK_F1, 0), KeyNoCharacter},
      {"Delete", Event(true, VK_DELETE, 0), KeyNoCharacter},
      {"Shift alone", Event(true, VK_SHIFT, 0), NoKey},
      {"Ctrl alone", Event(true, VK_CONTROL, 0), NoKey},
      {"Alt alone", Event(true, VK_MENU, 0), NoKey},
      {"Caps Lock", Event(true, VK_CAPITAL, 0), NoKey},
      {"Windows key", Event(true, VK_LWIN, 0), NoKey},
      {"letter let go", Event(false, 'Q', L'q'), NoKey},
      {"Alt let go after number-pad digits", Event(false, VK_MENU, L'\u00bb'), 0xAF},
      {"Alt let go alone", Event(false, VK_MENU, 0), NoKey},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(KeyOfEvent(c.Key), c.Expected) << c.What;
  }
}

TEST(ConsoleCells, OnlyTheRectangleOfChangedCellsIsDrawnAgain) {
  ScreenPage shown;
  shown.Fill(' ', 7);
  EXPECT_EQ(ChangedCells(nullptr, shown), (CellRect{0, 0, 79, 24}));
  EXPECT_EQ(ChangedCells(&shown, shown), std::nullopt);

  // The three changes span columns 4 to 70 and rows 3 to 5, which counted from 0 is {3, 2, 69, 4}.
  // The second widens the left side after the rectangle has begun, the third the right side.
  ScreenPage screen = shown;
  screen.SetCell(ScreenPage::CellIndex(3, 10), 'A', 7);   // row 3, column 10
  screen.SetCell(ScreenPage::CellIndex(5, 4), ' ', 0x1F);  // only the attribute differs
  screen.SetCell(ScreenPage::CellIndex(4, 70), 'B', 7);
  EXPECT_EQ(ChangedCells(&shown, screen), (CellRect{3, 2, 69, 4}));

  // A single change in the last cell gives a rectangle of one cell, with equal corners.
  ScreenPage corner = shown;
  corner.SetCell(ScreenPage::CellIndex(25, 80), 'Z', 7);
  EXPECT_EQ(ChangedCells(&shown, corner), (CellRect{79, 24, 79, 24}));
}

TEST(ConsoleCells, CellsCarryTheGlyphAndThePcAttributeAsTheyStand) {
  ScreenPage screen;
  screen.Fill(' ', 7);
  screen.SetCell(ScreenPage::CellIndex(17, 26), 0xFE, 0x89);  // blinking light blue ■
  // Byte 0x00 is expected as a space, not as a NUL character.
  screen.SetCell(ScreenPage::CellIndex(17, 27), 0x00, 0x78);
  screen.SetCell(ScreenPage::CellIndex(18, 26), 0xB0, 0xFF);
  screen.SetCell(ScreenPage::CellIndex(18, 27), 'x', 0x0F);
  // Covers columns 26 and 27 of rows 17 and 18; the cells must come row by row, in the order of
  // the arrays below.
  const std::vector<CHAR_INFO> cells = CellsOf(screen, CellRect{25, 16, 26, 17});
  ASSERT_EQ(cells.size(), 4u);
  const wchar_t glyphs[] = {L'\u25a0', L' ', L'\u2591', L'x'};
  const WORD attributes[] = {0x89, 0x78, 0xFF, 0x0F};
  for (std::size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(cells[i].Char.UnicodeChar, glyphs[i]) << i;
    EXPECT_EQ(cells[i].Attributes, attributes[i]) << i;
  }
}

// The literals are split before "d" because a hexadecimal escape would otherwise take that letter
// as one more digit.
TEST(ConsoleCells, PlainTextForTheConsoleAndForARedirectedOutput) {
  // Host text: a folder outside code page 437 is shown with its own letters.
  const std::string account = "Bulletin 1 written: C:\\\xC5\x81\xC3\xB3" "d\xC5\xBA\\TOPUL.MSG\n"
                              "Oops \xC2\xBB\r\n\a\bdone";
  EXPECT_EQ(ConsoleText(account), L"Bulletin 1 written: C:\\\u0141\u00f3d\u017a\\TOPUL.MSG\n"
                                  L"Oops \u00bb\r\n\a\bdone");
  // The bare LF gains a CR, the existing CR LF is not doubled, and BEL and BS vanish, so "done"
  // directly follows the line end.
  EXPECT_EQ(RedirectedText(account),
            "Bulletin 1 written: C:\\\xC5\x81\xC3\xB3" "d\xC5\xBA\\TOPUL.MSG\r\n"
            "Oops \xC2\xBB\r\ndone");
  // The glyphs of the control range stand for bytes the console does not act on.
  EXPECT_EQ(ConsoleText("\x01\x1B"), L"\u263a\u2190");
}

}  // namespace
