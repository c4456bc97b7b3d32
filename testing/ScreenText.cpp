/*
 * Turns cells into strings and numbers that a test can compare with literals, and builds pages to
 * test with. The row helpers all read the page through its 1-based rows and columns, with both
 * ends of a range included.
 */
#include "testing/ScreenText.h"

#include <cstdio>

#include "screen/Cp437.h"

std::string Glyph(std::uint8_t ch) {
  if (ch >= 0x20) return std::string(Cp437ToUtf8(ch));
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\x%02X", ch);
  return hex;
}

std::string Glyphs(std::string_view bytes) {
  std::string text;
  for (const char ch : bytes) text += Glyph(static_cast<std::uint8_t>(ch));
  return text;
}

std::string RowText(const ScreenPage& page, int row, int first, int last) {
  std::string text;
  for (int column = first; column <= last; ++column) text += Glyph(page.Char(row, column));
  return text;
}

std::string RowTrimmed(const ScreenPage& page, int row) {
  std::string text = RowText(page, row);
  // In a wholly blank row nothing is found, and npos + 1 wraps to 0, so the entire text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::vector<int> RowAttributes(const ScreenPage& page, int row, int first, int last) {
  std::vector<int> attributes;
  for (int column = first; column <= last; ++column) attributes.push_back(page.Attr(row, column));
  return attributes;
}

std::string AttrRuns(const ScreenPage& page, int row, int first, int last) {
  std::string runs;
  // The inner loop moves column on, by at least one cell each time, so the outer loop has no step
  // of its own. Attributes 0F 0F 0F 07 07 give "0F*3 07*2".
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

ScreenPage ClearedPage() {
  ScreenPage page;
  page.Fill(' ', 0x00);
  return page;
}

ScreenPage ClearedScreen() {
  ScreenPage page;
  page.Fill(' ', ClearedScreenAttribute);
  return page;
}

void Put(ScreenPage& page, int row, int column, std::string_view text, std::uint8_t attr) {
  // Each byte fills one cell, so glyphs beyond ASCII must be given as code page 437 bytes: '█' is
  // 0xDB, while its UTF-8 form would fill three cells.
  for (const char ch : text) {
    page.SetCell(ScreenPage::CellIndex(row, column++), static_cast<std::uint8_t>(ch), attr);
  }
}
