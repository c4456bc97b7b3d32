#include "view/PageTitle.h"

#include "screen/Cp437.h"

namespace {

/// Letters (the accented ones of code page 437 too) and digits.
bool IsWordCharacter(std::uint8_t ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
         (ch >= 0x80 && ch <= 0xA5);
}

/// What frames a title rather than being part of it: blanks, the box lines, blocks and shades
/// (0xB0-0xDF), the small square, the bullets and the wavy line of the header styles.
bool IsFrame(std::uint8_t ch) {
  return ch == ' ' || ch == 0x00 || ch == 0xFF || (ch >= 0xB0 && ch <= 0xDF) || ch == 0xFE ||
         ch == 0xF9 || ch == 0xFA || ch == 0xF7;
}

}  // namespace

std::string PageTitle(const ScreenPage& page) {
  for (int row = 1; row <= ScreenRows; ++row) {
    int first = 0, last = 0;
    bool hasWord = false;
    for (int column = 1; column <= ScreenColumns; ++column) {
      const std::uint8_t ch = page.Char(row, column);
      hasWord = hasWord || IsWordCharacter(ch);
      if (IsFrame(ch)) continue;
      if (first == 0) first = column;
      last = column;
    }
    if (!hasWord) continue;
    std::string title;
    for (int column = first; column <= last; ++column) title += Cp437ToUtf8(page.Char(row, column));
    return title;
  }
  return {};
}
