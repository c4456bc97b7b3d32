#include "screen/AnsiRenderer.h"

#include <array>
#include <string>

namespace {

// PC colours count blue, green, cyan, red; ANSI counts red, green, yellow, blue.
constexpr std::array<int, 8> AnsiColour = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

std::string AnsiCursorPosition(int row, int column) {
  return "\x1b[" + std::to_string(row) + ';' + std::to_string(column) + 'H';
}

int AnsiColourOf(int pcColour) { return AnsiColour[static_cast<std::size_t>(pcColour & 7)]; }

std::string AnsiSgr(std::uint8_t attribute, BitSeven bitSeven) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  const bool bit7 = (attribute & 0x80) != 0;
  const bool brightBackground = bit7 && bitSeven == BitSeven::BrightBackground;
  std::string sgr = "\x1b[0;";
  sgr += std::to_string((foreground < 8 ? 30 : 90) + AnsiColour[foreground & 7]);
  sgr += ';';
  sgr += std::to_string((brightBackground ? 100 : 40) + AnsiColour[background]);
  if (bit7 && !brightBackground) sgr += ";5";
  sgr += 'm';
  return sgr;
}

std::string RenderScreenUpdate(const ScreenPage* before, const ScreenPage& after, int cursorColumn,
                               int cursorRow, TerminalCharset charset) {
  std::string out = "\x1b[?25l";  // hidden while drawing, so it does not flicker across
  if (before == nullptr) out += "\x1b[H\x1b[2J";
  // Where the terminal's cursor is (0: not known) and the attribute it draws in (-1: not known).
  int atRow = 0;
  int atColumn = 0;
  int currentAttribute = -1;
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      const std::uint8_t ch = after.Char(row, column);
      const std::uint8_t attr = after.Attr(row, column);
      const bool unchanged =
          before != nullptr && before->Char(row, column) == ch && before->Attr(row, column) == attr;
      if (unchanged) continue;
      if (row != atRow || column != atColumn) out += AnsiCursorPosition(row, column);
      if (attr != currentAttribute) {
        out += AnsiSgr(attr);
        currentAttribute = attr;
      }
      AppendGlyph(out, ch, charset);
      // After column 80 the terminal holds a pending wrap; the next cell drawn is on another row,
      // so it gets a fresh position.
      atRow = row;
      atColumn = column + 1;
    }
  }
  out += AnsiCursorPosition(cursorRow, cursorColumn);
  out += "\x1b[?25h";
  return out;
}
