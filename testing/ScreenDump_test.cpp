/*
 * Checks the dump format from three sides: a full page survives the trip to text and back,
 * differences are reported by cell and capped, and damaged dumps are refused with a useful
 * message. The damaged dumps are made by editing a good one, so each case has a single defect.
 */
#include "testing/ScreenDump.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// Every byte but 0 somewhere, in 62 attributes: as much as a dump can hold.
ScreenPage Busy() {
  ScreenPage page;
  // Byte 0 is left out because it is dumped as a blank and would not come back as itself. As 7 and
  // 62 share no factor, the attributes run through all 62 multiples of 4 from 0 to 244.
  for (int cell = 0; cell < ScreenCells; ++cell) {
    page.SetCell(cell, static_cast<std::uint8_t>(cell % 255 + 1),
                 static_cast<std::uint8_t>((cell * 7) % 62 * 4));
  }
  return page;
}

TEST(ScreenDump, AParsedDumpIsThePageAgain) {
  const ScreenPage page = Busy();
  const std::string dump = DumpScreen(page, "busy");
  ScreenPage parsed;
  // Filled with other content first, so that a cell the parser failed to set would show up.
  parsed.Fill('?', 0x4F);
  std::string message;
  ASSERT_TRUE(ParseScreenDump(dump, parsed, message)) << message;
  EXPECT_EQ(CompareScreens(parsed, page), "");
  EXPECT_EQ(parsed, page);
  EXPECT_EQ(dump.substr(0, 12), "busy\nglyphs\n");
}

TEST(ScreenDump, DifferencesNameTheCell) {
  ScreenPage expected;
  expected.Fill(' ', 0x07);
  ScreenPage actual = expected;
  actual.SetCell(ScreenPage::CellIndex(3, 7), 0xDB, 0x0F);
  EXPECT_EQ(CompareScreens(actual, expected), "row 3 column 7: '█' 0F, expected ' ' 07\n");
  actual.Fill('x', 0x07);
  const std::string many = CompareScreens(actual, expected);
  // All 2000 cells differ and 20 are listed, which leaves 1980.
  EXPECT_EQ(many.substr(many.rfind("and ")), "and 1980 cells more\n");
}

TEST(ScreenDump, MalformedDumpsAreRefusedWithTheLine) {
  ScreenPage page;
  page.Fill(' ', 0x07);
  const std::string good = DumpScreen(page, "blank");
  struct Case {
    const char* Name;
    std::string Dump;
    std::string Message;
  };
  std::string shortRow = good;
  shortRow.replace(shortRow.find("|  "), 2, "|");
  std::string unknownKey = good;
  unknownKey.replace(unknownKey.find("\n|aaa") + 2, 1, "z");
  const Case cases[] = {
      {"no headings", "title\n", "not a screen dump"},
      {"short glyph row", shortRow, "line 3: not 80 glyphs between bars"},
      {"unknown key", unknownKey, "line 29: key 'z' is not in the legend"},
      {"bad legend", good + "bb\n", "a legend line is a key, a blank and two hex digits"},
  };
  for (const Case& c : cases) {
    ScreenPage parsed;
    std::string message;
    EXPECT_FALSE(ParseScreenDump(c.Dump, parsed, message)) << c.Name;
    EXPECT_NE(message.find(c.Message), std::string::npos) << c.Name << ": " << message;
  }
}

}  // namespace
