/*
 * Turns a page into text, one line for each row, either with colour sequences for a terminal or
 * bare.
 */
#include "view/TerminalView.h"

#include "screen/Cp437.h"

std::string RenderForTerminal(const ScreenPage& page, BitSeven bitSeven) {
  std::string out;
  for (int row = 1; row <= ScreenRows; ++row) {
    // No attribute equals -1, so the first cell always writes its colour.
    int current = -1;  // each row starts its own colour, so a row can be cut out of the output
    for (int column = 1; column <= ScreenColumns; ++column) {
      const std::uint8_t attribute = page.Attr(row, column);
      if (attribute != current) out += AnsiSgr(attribute, bitSeven);
      current = attribute;
      out += Cp437ToUtf8(page.Char(row, column));
    }
    // The reset comes before the line break, so a row's background does not run on past it.
    out += "\x1b[0m\n";
  }
  return out;
}

std::string RenderPlainText(const ScreenPage& page) {
  std::string out;
  for (int row = 1; row <= ScreenRows; ++row) {
    std::string line;
    for (int column = 1; column <= ScreenColumns; ++column) {
      line += Cp437ToUtf8(page.Char(row, column));
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // A blank row still gives an empty line, which keeps row numbers intact.
    out += line;
    out += '\n';
  }
  return out;
}
