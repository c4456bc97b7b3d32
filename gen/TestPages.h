// Test helpers that show a ScreenPage the way a screen shows it: the glyphs of its code page 437
// characters as UTF-8, and the attributes as runs of hex values, so that
// expected rows read like the screen.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "console/Cp437.h"
#include "console/ScreenPage.h"

namespace test_pages {

/// The glyph of a character; control bytes as "\x0D", so that a cell holding one is seen.
inline std::string Glyph(std::uint8_t ch) {
  if (ch >= 0x20) return std::string(Cp437ToUtf8(ch));
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\x%02X", ch);
  return hex;
}

/// The glyphs of columns first..last of row.
inline std::string RowText(const ScreenPage& page, int row, int first = 1, int last = 80) {
  std::string text;
  for (int column = first; column <= last; ++column) text += Glyph(page.Char(row, column));
  return text;
}

/// RowText without the trailing spaces, for rows compared whole.
inline std::string TrimmedRow(const ScreenPage& page, int row) {
  std::string text = RowText(page, row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

/// Attributes of columns first..last of row as runs: "0F*3 07*2".
inline std::string AttrRuns(const ScreenPage& page, int row, int first = 1, int last = 80) {
  std::string runs;
  for (int column = first; column <= last;) {
    const std::uint8_t attr = page.Attr(row, column);
    int length = 0;
    while (column <= last && page.Attr(row, column) == attr) ++column, ++length;
    char run[16];
    std::snprintf(run, sizeof run, "%s%02X*%d", runs.empty() ? "" : " ", attr, length);
    runs += run;
  }
  return runs;
}

/// A page of spaces in attribute 0, as ClearPage leaves it.
inline ScreenPage ClearedPage() {
  ScreenPage page;
  page.Fill(' ', 0x00);
  return page;
}

/// Writes text at (row, column) in attr, cell by cell within the row.
inline void Put(ScreenPage& page, int row, int column, std::string_view text, std::uint8_t attr) {
  for (char ch : text) {
    page.SetCell(ScreenPage::CellIndex(row, column++), static_cast<std::uint8_t>(ch), attr);
  }
}

}  // namespace test_pages
