/*
 * Checks which words are picked as a page's title, from a table of small pages. Each case is laid
 * out cell by cell on a blank page, and the UTF-8 result is compared with the expected title.
 */
#include "view/PageTitle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// A page of blanks with rows of code page 437 text from row 1 on.
ScreenPage PageOf(const std::vector<std::string>& rows) {
  ScreenPage page;
  page.Fill(' ', 7);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // Cells are counted from 1, and nothing here checks the bounds: a case may hold at most 25
    // rows of 80 bytes.
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      page.SetCell(ScreenPage::CellIndex(static_cast<int>(r) + 1, static_cast<int>(c) + 1),
                   static_cast<std::uint8_t>(rows[r][c]), 7);
    }
  }
  return page;
}

TEST(PageTitle, TheFirstRowOfWordsWithoutItsFrame) {
  const struct {
    const char* What;
    std::vector<std::string> Rows;
    std::string Title;
  } cases[] = {
      {"a header box", {"\xDA\xC4\xC4\xBF", "\xB3 Top Callers \xB3", " 1. Dan"}, "Top Callers"},
      {"a banner over shades",
       {"\xC9\xCD\xBB", "\xBA\xB2\xB1\xB0  \xFE  T O P  \xFE  \xB0\xB1\xB2\xBA"},
       "T O P"},
      {"dashes and a wavy line are no words",
       {"------", "\xF7\xF7\xF7", "   Top (KB) 100%   "},
       "Top (KB) 100%"},
      {"punctuation inside stays", {"  \"Sysop's\" pick: #1!  "}, "\"Sysop's\" pick: #1!"},
      {"accented letters, as Unicode", {"\xB3 Caf\x82 \xB3"}, "Caf\xC3\xA9"},
      {"digits alone are words", {"", "", "   2026   "}, "2026"},
      {"no words at all", {"\xC4\xC4\xC4", "-=-=-", "\xDB\xDB"}, ""},
  };
  // Caf\x82 tests the conversion: one code page 437 byte becomes the two UTF-8 bytes C3 A9.
  for (const auto& c : cases) {
    EXPECT_EQ(PageTitle(PageOf(c.Rows)), c.Title) << c.What;
  }
}

}  // namespace
