/*
 * Checks the console model against a scripted back end that supplies the keys and records plain
 * output, beeps and presented screens. Tests of the full screen start from FullScreenConsole,
 * whose page is already cleared; tests of plain output build a bare Console, because a full-screen
 * operation ends that mode for good. When the scripted keys run out, reading throws InputEnded,
 * which some tests use to stop right after the step they look at.
 */
#include "console/Console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/ScreenText.h"
#include "testing/ScriptedBackend.h"

namespace {

std::string Repeat(char c, int count) { return std::string(static_cast<std::size_t>(count), c); }

// A console already full-screen on a cleared page, as the editor has it.
struct FullScreenConsole {
  explicit FullScreenConsole(std::string_view keys = {}) : Backend(keys), Con(Backend) {
    Con.ClearScreen();
  }
  // Takes keys as numbers, for values such as KeyNoCharacter that do not fit in a byte.
  explicit FullScreenConsole(std::vector<int> keys) : Backend(std::move(keys)), Con(Backend) {
    Con.ClearScreen();
  }
  // Must stay declared before Con: members are built in this order, and Console's constructor
  // already asks the back end for its start attribute.
  ScriptedBackend Backend;
  Console Con;
};

struct CursorCase {
  const char* Name;
  int Column, Row;
  std::string Text;
  int ExpectColumn, ExpectRow;
};

TEST(ConsoleWriteText, MovesTheCursor) {
  // In the second case "a" goes into column 79 and "b" into column 80, which wraps at once to
  // column 1 of row 2. In the last, LF goes to (3, 2), CR to (1, 2) and LF to (1, 3).
  const std::vector<CursorCase> cases = {
      {"plain characters advance", 1, 1, "abc", 4, 1},
      {"column 80 wraps at once", 79, 1, "ab", 1, 2},
      {"a character in column 80 alone", 80, 3, "x", 1, 4},
      {"CR goes to column 1", 5, 2, "\r", 1, 2},
      {"LF keeps the column", 5, 2, "\n", 5, 3},
      {"BS goes one left", 5, 2, "\b", 4, 2},
      {"BS stops at column 1", 1, 2, "\b\b", 1, 2},
      {"BEL leaves the cursor", 5, 2, "\a", 5, 2},
      {"LF on row 25 stays on row 25", 5, 25, "\n", 5, 25},
      {"column 80 of row 25 wraps onto row 25", 80, 25, "x", 1, 25},
      {"LF before CR LF", 3, 1, "\n\r\n", 1, 3},
  };
  for (const CursorCase& c : cases) {
    // A new console for each case, so no cursor position or scrolling carries over.
    FullScreenConsole t;
    t.Con.GotoCell(c.Column, c.Row);
    t.Con.WriteText(c.Text);
    EXPECT_EQ(t.Con.CursorColumn(), c.ExpectColumn) << c.Name;
    EXPECT_EQ(t.Con.CursorRow(), c.ExpectRow) << c.Name;
  }
}

TEST(ConsoleWriteText, DrawsInTextAttributeAndWrapsAfterColumn80) {
  FullScreenConsole t;
  t.Con.TextAttribute = 0x1E;
  t.Con.WriteText(Repeat('a', 80) + "b");
  EXPECT_EQ(RowText(t.Con.Screen(), 1), Repeat('a', 80));
  EXPECT_EQ(RowTrimmed(t.Con.Screen(), 2), "b");
  // Column 2 still has the 7 from the clearing in the constructor, done before TextAttribute was
  // changed.
  EXPECT_EQ(RowAttributes(t.Con.Screen(), 2, 1, 2), (std::vector<int>{0x1E, 7}));
  EXPECT_EQ(t.Con.Screen().Attr(1, 80), 0x1E);
}

TEST(ConsoleWriteText, ControlCharactersActInsteadOfDrawing) {
  FullScreenConsole t;
  // BS only moves the cursor, so "c" overwrites "b" in column 2. After "X" the LF keeps column 4,
  // and the CR LF then leads to column 1 of row 3.
  t.Con.WriteText("ab\bc\aX\n\r\nY");
  EXPECT_EQ(RowTrimmed(t.Con.Screen(), 1), "acX");
  EXPECT_EQ(RowTrimmed(t.Con.Screen(), 2), "");  // LF before CR LF leaves an empty row
  EXPECT_EQ(RowTrimmed(t.Con.Screen(), 3), "Y");
  EXPECT_EQ(t.Backend.BeepCount, 1);
  EXPECT_EQ(RowTrimmed(t.Backend.ScreenAtLastBeep, 1), "ac");  // the beep follows its text
  // On the full screen WriteText fills cells only and sends nothing as plain output.
  EXPECT_EQ(t.Backend.PlainOutput, "");
}

TEST(ConsoleWriteText, OtherControlBytesAreDrawnAsGlyphs) {
  FullScreenConsole t;
  // The length is given because the text holds a NUL, at which a plain C string would end. Tab is
  // drawn too: only CR, LF, BEL and BS act.
  t.Con.WriteText(std::string("\x01\x1b\t\0", 4));
  EXPECT_EQ(RowText(t.Con.Screen(), 1, 1, 4), "\\x01\\x1B\\x09\\x00");
}

TEST(ConsoleWriteText, ScrollsUpBelowRow25WithTheNewRowInTextAttribute) {
  FullScreenConsole t;
  // Gives each row its own letter and attribute, row 1 "A" with 1 up to row 25 "Y" with 25, so
  // that the scroll is seen to move both.
  for (int row = 1; row <= 25; ++row) {
    t.Con.GotoCell(1, row);
    t.Con.TextAttribute = static_cast<std::uint8_t>(row);
    t.Con.WriteText(std::string(1, static_cast<char>('A' + row - 1)));
  }
  // Differs from every row's attribute, so the new row's colour can only come from the moment of
  // the scroll.
  t.Con.TextAttribute = 0x40;
  t.Con.WriteText("\n");
  const ScreenPage& s = t.Con.Screen();
  EXPECT_EQ(RowTrimmed(s, 1), "B");
  EXPECT_EQ(s.Attr(1, 1), 2);
  EXPECT_EQ(RowTrimmed(s, 24), "Y");
  EXPECT_EQ(s.Attr(24, 1), 25);
  EXPECT_EQ(RowText(s, 25), Repeat(' ', 80));
  EXPECT_EQ(RowAttributes(s, 25), std::vector<int>(80, 0x40));
  // Writing "Y" left the cursor in column 2; LF keeps the column, and the scroll keeps the row at
  // 25.
  EXPECT_EQ(t.Con.CursorColumn(), 2);
  EXPECT_EQ(t.Con.CursorRow(), 25);
}

TEST(ConsoleWriteText, WritingIntoColumn80OfRow25ScrollsAtOnce) {
  FullScreenConsole t;
  t.Con.GotoCell(80, 25);
  // Filling the last cell wraps the cursor, and the line feed on row 25 scrolls, so "z" ends up
  // one row higher.
  t.Con.WriteText("z");
  EXPECT_EQ(t.Con.Screen().Char(24, 80), 'z');
  EXPECT_EQ(RowTrimmed(t.Con.Screen(), 25), "");
}

TEST(ConsoleWriteText, TextAndLines) {
  FullScreenConsole t;
  t.Con.WriteText("-42");
  t.Con.WriteText("0");
  t.Con.WriteLine("x");
  t.Con.WriteText("1234567890123");
  // With no argument only the CR LF is written.
  t.Con.WriteLine();
  EXPECT_EQ(RowTrimmed(t.Con.Screen(), 1), "-420x");
  EXPECT_EQ(RowTrimmed(t.Con.Screen(), 2), "1234567890123");
  EXPECT_EQ(t.Con.CursorColumn(), 1);
  EXPECT_EQ(t.Con.CursorRow(), 3);
}

TEST(ConsoleScreen, GotoCellOffTheScreenLeavesTheCursor) {
  // The first four go one step past each edge, with the other coordinate valid, so each bound is
  // tested by itself.
  const std::vector<std::pair<int, int>> offScreen = {{0, 1}, {81, 1}, {1, 0}, {1, 26}, {-5, -5}};
  for (auto [column, row] : offScreen) {
    FullScreenConsole t;
    // A place away from the home position, so a cursor wrongly sent to (1, 1) would show.
    t.Con.GotoCell(10, 5);
    t.Con.GotoCell(column, row);
    EXPECT_EQ(t.Con.CursorColumn(), 10) << column << "," << row;
    EXPECT_EQ(t.Con.CursorRow(), 5) << column << "," << row;
  }
  // The last column and row are still on the screen and must be accepted.
  FullScreenConsole t;
  t.Con.GotoCell(80, 25);
  EXPECT_EQ(t.Con.CursorColumn(), 80);
  EXPECT_EQ(t.Con.CursorRow(), 25);
}

TEST(ConsoleScreen, ClearScreenFillsBlanksInTextAttributeAndHomesTheCursor) {
  FullScreenConsole t;
  t.Con.WriteText("junk");
  t.Con.GotoCell(7, 9);
  // Set before the call, because ClearScreen fills with the attribute in force at that moment.
  t.Con.TextAttribute = 0x17;
  t.Con.ClearScreen();
  ScreenPage expected;
  expected.Fill(' ', 0x17);
  EXPECT_EQ(t.Con.Screen(), expected);
  EXPECT_EQ(t.Con.CursorColumn(), 1);
  EXPECT_EQ(t.Con.CursorRow(), 1);
}

TEST(ConsoleScreen, ShowScreenImageKeepsCursorAndAttribute) {
  FullScreenConsole t;
  t.Con.GotoCell(3, 4);
  t.Con.TextAttribute = 9;
  ScreenPage page;
  for (int i = 0; i < ScreenCells; ++i) {
    // The characters run through all byte values, control bytes included, which an image must copy
    // and not act on. The attribute reaches at most 1999 / 8 = 249, so it fits in a byte.
    page.SetCell(i, static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(i / 8));
  }
  t.Con.ShowScreenImage(page);
  EXPECT_EQ(t.Con.Screen(), page);
  EXPECT_EQ(t.Con.CursorColumn(), 3);
  EXPECT_EQ(t.Con.CursorRow(), 4);
  EXPECT_EQ(t.Con.TextAttribute, 9);
}

TEST(ConsoleModes, StartsPlainWithTheBackendsAttribute) {
  ScriptedBackend backend("", 0x1E);
  Console con(backend);
  EXPECT_EQ(con.TextAttribute, 0x1E);
  EXPECT_FALSE(con.IsFullScreen());
  // A refusal: message, LF, CR LF.
  con.WriteText("Oops\a");
  con.WriteText("\n");
  con.WriteLine();
  // Before the first full-screen operation Flush presents nothing, as PresentCount confirms below.
  con.Flush();
  EXPECT_EQ(backend.PlainOutput, "Oops\a\n\r\n");
  EXPECT_EQ(backend.BeepCount, 0);  // the BEL travels in the plain output
  EXPECT_EQ(backend.PresentCount, 0);
  // Plain text is also put into the cells and moves the cursor, so the model is up to date when
  // the console later goes full-screen.
  EXPECT_EQ(RowTrimmed(con.Screen(), 1), "Oops");
  EXPECT_EQ(con.Screen().Attr(1, 1), 0x1E);
  EXPECT_EQ(con.CursorColumn(), 1);
  EXPECT_EQ(con.CursorRow(), 3);
}

TEST(ConsoleModes, EachFullScreenOperationEndsPlainOutput) {
  struct Case {
    const char* Name;
    void (*Operation)(Console&);
  };
  // The third case counts as well: GotoCell enters full-screen mode before it checks the position,
  // so even a refused move ends plain output.
  const std::vector<Case> cases = {
      {"ClearScreen", [](Console& c) { c.ClearScreen(); }},
      {"GotoCell", [](Console& c) { c.GotoCell(2, 2); }},
      {"GotoCell off the screen", [](Console& c) { c.GotoCell(0, 0); }},
      {"ShowScreenImage", [](Console& c) { c.ShowScreenImage(ScreenPage{}); }},
  };
  for (const Case& c : cases) {
    ScriptedBackend backend("k");
    Console con(backend);
    con.WriteText("before");
    c.Operation(con);
    EXPECT_TRUE(con.IsFullScreen()) << c.Name;
    con.WriteText("after\a");
    EXPECT_EQ(backend.PlainOutput, "before") << c.Name;
    EXPECT_EQ(backend.BeepCount, 1) << c.Name;
    // The BEL after "after" has already presented the screen once, so the count is compared with
    // its value here and not with a fixed number.
    const int presents = backend.PresentCount;
    con.Flush();
    EXPECT_EQ(backend.PresentCount, presents + 1) << c.Name;
    EXPECT_EQ(backend.PresentedScreen, con.Screen()) << c.Name;
  }
}

TEST(ConsoleReadKey, PresentsBeforeWaitingOnlyWhenFullScreen) {
  ScriptedBackend backend({'a', KeyNoCharacter});
  // Nothing has made this console full-screen yet, so the first ReadKey must not present.
  Console con(backend);
  EXPECT_EQ(con.ReadKey(), 'a');
  EXPECT_EQ(backend.PresentCount, 0);
  con.GotoCell(5, 6);
  con.WriteText("hi");
  EXPECT_EQ(con.ReadKey(), KeyNoCharacter);
  EXPECT_EQ(backend.PresentCount, 1);
  EXPECT_EQ(RowTrimmed(backend.PresentedScreen, 6), "    hi");
  // "hi" starts in column 5 and takes two cells, so the cursor is presented in column 7.
  EXPECT_EQ(backend.PresentedColumn, 7);
  EXPECT_EQ(backend.PresentedRow, 6);
  // Both scripted keys are used up; the console turns the back end's end of input into this
  // exception.
  EXPECT_THROW(con.ReadKey(), InputEnded);
}

struct LineCase {
  const char* Name;
  std::vector<int> Keys;
  std::string Expect;
  // Compared without trailing blanks, so the prompt "> " with no answer reads ">".
  std::string ExpectRow1;
};

// The cast keeps bytes from 0x80 up positive. As a signed char 0xAF would become a negative key,
// which the line input ignores.
std::vector<int> Keys(std::string_view bytes) {
  std::vector<int> keys;
  for (char c : bytes) keys.push_back(static_cast<std::uint8_t>(c));
  return keys;
}

TEST(ConsoleReadLine, EditsTheLine) {
  // Only CR ends a line; the LF in the control key case is skipped like Tab. Esc takes back "ab"
  // on the screen as well as in the text, so "cd" starts right after the prompt.
  const std::vector<LineCase> cases = {
      {"plain", Keys("abc\r"), "abc", "> abc"},
      {"empty", Keys("\r"), "", ">"},
      {"backspace", Keys("abc\b\r"), "ab", "> ab"},
      {"delete key is backspace too", Keys("abc\x7f\x7f" "d\r"), "ad", "> ad"},
      {"backspace on an empty line keeps the prompt", Keys("\b\b\x7fx\r"), "x", "> x"},
      {"escape erases the whole line", Keys("ab\x1b" "cd\r"), "cd", "> cd"},
      {"other control keys are ignored", Keys("a\tb\x01\n\r"), "ab", "> ab"},
      {"keys without a character are ignored", {'a', KeyNoCharacter, 'b', 13}, "ab", "> ab"},
      {"code page 437 characters are typed", Keys("\xAF\xFE\r"), "\xAF\xFE", "> »■"},
  };
  for (const LineCase& c : cases) {
    FullScreenConsole t(c.Keys);
    t.Con.WriteText("> ");
    // Changed after the prompt, so the attribute check below proves that the answer's cells were
    // written by the echo.
    t.Con.TextAttribute = 3;
    EXPECT_EQ(t.Con.ReadLine(), c.Expect) << c.Name;
    EXPECT_EQ(RowTrimmed(t.Con.Screen(), 1), c.ExpectRow1) << c.Name;
    EXPECT_EQ(t.Con.CursorColumn(), 1) << c.Name;  // Enter echoed as CR LF
    EXPECT_EQ(t.Con.CursorRow(), 2) << c.Name;
    // For an empty answer the range is columns 3 to 2, which holds no cells and matches the empty
    // vector.
    EXPECT_EQ(RowAttributes(t.Con.Screen(), 1, 3, 2 + static_cast<int>(c.Expect.size())),
              std::vector<int>(c.Expect.size(), 3))
        << c.Name;
  }
}

TEST(ConsoleReadLine, BackspaceTakesBackAnEchoThatWrapped) {
  FullScreenConsole t("ab\b\b\r");
  // Leaves the cursor in column 79, so "a" goes there, and "b" in column 80 wraps it to row 2. The
  // first backspace blanks column 80 directly; the second is an ordinary BS, blank, BS.
  t.Con.WriteText(Repeat('p', 78));
  t.Con.ReadLine();
  // After "ab" the cursor stood on row 2; both erasures must reach back to row 1.
  EXPECT_EQ(RowText(t.Con.Screen(), 1, 78, 80), "p  ");
  EXPECT_EQ(RowTrimmed(t.Con.Screen(), 2), "");
  // The erasures brought the cursor back to row 1, and Enter then moved it down by one.
  EXPECT_EQ(t.Con.CursorRow(), 2);
}

TEST(ConsoleReadLine, StopsAtItsWidth) {
  struct WidthCase {
    const char* Keys;
    std::size_t Width;
    std::string Expect;
    int Beeps;
  };
  // With width 3, "d" and "e" of "abcde" beep once each. In the third case "d" is refused, BS
  // removes "c", and the second "d" fits, giving "abd" with one beep.
  const std::vector<WidthCase> cases = {
      {"abc\r", 3, "abc", 0},
      {"abcde\r", 3, "abc", 2},
      {"abcd\bd\r", 3, "abd", 1},  // room again once a character is taken back
      {"abcd\x1b" "xy\r", 3, "xy", 1},
      {"abcdefghij\r", Console::NoLengthLimit, "abcdefghij", 0},
  };
  for (const WidthCase& c : cases) {
    FullScreenConsole t(c.Keys);
    t.Con.WriteText("> ");
    EXPECT_EQ(t.Con.ReadLine(c.Width), c.Expect) << c.Keys;
    // A refused key must leave no trace on the screen either.
    EXPECT_EQ(RowTrimmed(t.Con.Screen(), 1), "> " + c.Expect) << c.Keys;
    EXPECT_EQ(t.Backend.BeepCount, c.Beeps) << c.Keys;
  }
}

TEST(ConsoleReadLine, AnEmptyLineGivesWhatStandsForIt) {
  struct EmptyCase {
    const char* Keys;
    std::string Expect;
    std::string Row1;
  };
  // What counts is the text when Enter comes, not whether keys were pressed: "ab" taken back again
  // still gives "KEPT".
  const std::vector<EmptyCase> cases = {
      {"\r", "KEPT", "> KEPT"},
      {"ab\b\b\r", "KEPT", "> KEPT"},
      {"x\r", "x", "> x"},
  };
  for (const EmptyCase& c : cases) {
    FullScreenConsole t(c.Keys);
    t.Con.WriteText("> ");
    t.Con.TextAttribute = 3;
    EXPECT_EQ(t.Con.ReadLine(Console::NoLengthLimit, "KEPT"), c.Expect) << c.Keys;
    EXPECT_EQ(RowTrimmed(t.Con.Screen(), 1), c.Row1) << c.Keys;
    // The substitute is written like typed text, in the current TextAttribute.
    EXPECT_EQ(RowAttributes(t.Con.Screen(), 1, 3, 2 + static_cast<int>(c.Expect.size())),
              std::vector<int>(c.Expect.size(), 3))
        << c.Keys;
    EXPECT_EQ(t.Con.CursorColumn(), 1) << c.Keys;
    EXPECT_EQ(t.Con.CursorRow(), 2) << c.Keys;
  }
}

TEST(ConsoleReadLine, EndOfInputThrows) {
  // There is no Enter, so the half-typed "ab" is lost with the exception and not returned as a
  // line.
  FullScreenConsole t("ab");
  EXPECT_THROW(t.Con.ReadLine(), InputEnded);
}

TEST(ConsoleReadLine, EchoesAsPlainTextBeforeFullScreen) {
  ScriptedBackend backend("ab\bc\r");
  Console con(backend);
  EXPECT_EQ(con.ReadLine(), "ac");
  // The backspace goes out as BS, blank, BS, since a BS alone only moves the cursor and would
  // leave "b" standing.
  EXPECT_EQ(backend.PlainOutput, "ab\b \bc\r\n");
}

struct NumberCase {
  std::string Line;
  std::int32_t Expect;
  bool IsNumber;
};

TEST(ParseNumber, TakesTheFirstWord) {
  // "-$1F" fails because after a sign only decimal digits may follow. "$80000000" is 2147483648,
  // one above the maximum, and does not wrap to a negative number. The longest case overflows even
  // 64 bits, while "99999999999" fits there and fails the 32-bit limit.
  const std::vector<NumberCase> cases = {
      {"300", 300, true},
      {"-1", -1, true},
      {"+5", 5, true},
      {"$1F", 31, true},
      {"$1f", 31, true},
      {"12 abc", 12, true},
      {"12 99", 12, true},
      {"  42", 42, true},
      {"  ", 0, false},
      {"2147483647", 2147483647, true},
      {"-2147483648", -2147483647 - 1, true},
      {"$7FFFFFFF", 2147483647, true},
      {"abc", 0, false},
      {"12abc", 0, false},
      {"$", 0, false},
      {"-", 0, false},
      {"$G", 0, false},
      {"-$1F", 0, false},
      {"2147483648", 0, false},
      {"99999999999", 0, false},
      {"-99999999999999999999999", 0, false},
      {"$80000000", 0, false},
  };
  for (const NumberCase& c : cases) {
    // Starts as the opposite of what is expected, so ParseNumber must set it in both outcomes.
    bool isNumber = !c.IsNumber;
    EXPECT_EQ(ParseNumber(c.Line, &isNumber), c.Expect) << c.Line;
    EXPECT_EQ(isNumber, c.IsNumber) << c.Line;
  }
}

struct RangeCase {
  std::string Keys;
  std::int32_t Low, High;
  std::int32_t Expect;
  int Beeps;  ///< answers refused before the one taken
};

TEST(ConsoleReadNumber, RefusesWhatIsNoNumberOrOutsideTheRange) {
  // In the case with five beeps the two blanks are one of the refused answers: the line is not
  // empty, so it is parsed, and it holds no word. An empty line would be passed over without a
  // beep.
  const std::vector<RangeCase> cases = {
      {"5\r", 1, 10, 5, 0},
      {"1\r", 1, 10, 1, 0},
      {"10\r", 1, 10, 10, 0},
      {"0\r7\r", 1, 10, 7, 1},
      {"11\r7\r", 1, 10, 7, 1},
      {"-1\r255\r", 0, 255, 255, 1},
      {"256\r$FF\r", 0, 255, 255, 1},
      {"+12\r", 0, 255, 12, 0},
      {"12 99\r", 0, 21, 12, 0},
      {"abc\r12x\r$\r-\r  \r3\r", 0, 21, 3, 5},
      {"1x\b\r", 0, 21, 1, 0},
      {"300\r", -2147483647 - 1, 2147483647, 300, 0},
      {"abc\r-1\r", -2147483647 - 1, 2147483647, -1, 1},
  };
  for (const RangeCase& c : cases) {
    FullScreenConsole t(c.Keys);
    EXPECT_EQ(t.Con.ReadNumber(c.Low, c.High), c.Expect) << c.Keys;
    EXPECT_EQ(t.Backend.BeepCount, c.Beeps) << c.Keys;
    // No key is left over, so reading went on exactly to the Enter of the accepted answer.
    EXPECT_EQ(t.Backend.KeysLeft(), 0u) << c.Keys;
  }
}

TEST(ConsoleReadNumber, ARefusedAnswerIsErasedAndAskedAgainOnTheSameRow) {
  // The keys end after the refused answer, so the next wait for a key throws and the screen
  // presented for that wait can be looked at.
  FullScreenConsole t("300\r");
  t.Con.WriteText("? ");
  t.Con.TextAttribute = 3;
  EXPECT_THROW(t.Con.ReadNumber(0, 255), InputEnded);
  // Presented before the next key was waited for: the answer gone, the cursor at its start.
  EXPECT_EQ(t.Backend.BeepCount, 1);
  // ReadNumber beeps before it erases, so the refused answer is still on the display at the beep.
  EXPECT_EQ(RowText(t.Backend.ScreenAtLastBeep, 1, 1, 5), "? 300");
  EXPECT_EQ(RowTrimmed(t.Backend.PresentedScreen, 1), "?");
  EXPECT_EQ(RowTrimmed(t.Backend.PresentedScreen, 2), "");
  // The prompt "? " takes columns 1 and 2, so the answer starts in column 3.
  EXPECT_EQ(t.Backend.PresentedColumn, 3);
  EXPECT_EQ(t.Backend.PresentedRow, 1);
}

TEST(ConsoleReadNumber, LowEightBitsForAByteSetting) {
  // With the default bounds no number is refused; the cast to a byte keeps the low eight bits: 300
  // - 256 = 44, and -1 gives 255.
  const std::vector<std::pair<std::string, int>> cases = {
      {"300\r", 44}, {"-1\r", 255}, {"256\r", 0}};
  for (const auto& [keys, expect] : cases) {
    FullScreenConsole t(keys);
    EXPECT_EQ(static_cast<std::uint8_t>(t.Con.ReadNumber()), expect) << keys;
  }
}

TEST(ConsoleReadNumber, EmptyEnterMovesDownAndKeepsReading) {
  // Each of the two empty Enters moves down one row without repeating the prompt, so 7 is typed on
  // row 3 and its own Enter leads to row 4.
  FullScreenConsole t("\r\r7\r");
  t.Con.WriteText("? ");
  EXPECT_EQ(t.Con.ReadNumber(), 7);
  EXPECT_EQ(RowTrimmed(t.Con.Screen(), 1), "?");
  EXPECT_EQ(RowTrimmed(t.Con.Screen(), 2), "");
  EXPECT_EQ(RowTrimmed(t.Con.Screen(), 3), "7");
  EXPECT_EQ(t.Con.CursorColumn(), 1);
  EXPECT_EQ(t.Con.CursorRow(), 4);
}

TEST(ConsoleReadNumber, ErasedLineCountsAsEmpty) {
  // The backspace leaves the line empty, so the first Enter only moves to row 2; 8 is read there,
  // and its Enter leads to row 3.
  FullScreenConsole t("5\b\r8\r");
  EXPECT_EQ(t.Con.ReadNumber(), 8);
  EXPECT_EQ(t.Con.CursorRow(), 3);
}

}  // namespace
