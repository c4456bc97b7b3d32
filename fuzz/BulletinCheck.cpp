#include "fuzz/BulletinCheck.h"

#include <cstdint>

#include "gen/BulletinFormat.h"

namespace {

/// The blank rule is stated here again, on purpose: an oracle that asked the writer's own rule
/// would agree with any fault in it. The signature, code mark and line end are names of the
/// format, not rules, and come from its header.
bool IsBlank(const ScreenPage& page, int row, int column) {
  return page.Char(row, column) == ' ' && (page.Attr(row, column) & 0x70) == 0;
}

int LastColumn(const ScreenPage& page, int row) {
  for (int column = BulletinColumns; column >= 1; --column) {
    if (!IsBlank(page, row, column)) return column;
  }
  return 0;
}

struct ColourCode {
  explicit ColourCode(std::uint8_t attribute)
      : Bytes{ColourCodeMark, static_cast<char>('0' + attribute / 100),
              static_cast<char>('0' + attribute / 10 % 10), static_cast<char>('0' + attribute % 10)} {}
  std::string_view View() const { return {Bytes, sizeof Bytes}; }
  char Bytes[4];
};

}  // namespace

std::string CheckBulletinBytes(std::string_view file, const ScreenPage& page) {
  std::size_t at = 0;
  // Messages are made only on a mismatch: this runs for every bulletin of every fuzz input.
  auto mismatch = [&](std::string_view expected) {
    if (file.substr(at, expected.size()) == expected) {
      at += expected.size();
      return false;
    }
    return true;
  };
  auto where = [&](int row, int column) {
    return " of row " + std::to_string(row) + " column " + std::to_string(column) + " at byte " +
           std::to_string(at);
  };

  if (mismatch(BulletinSignature)) return "the file does not start with \"@7\"";
  int lastRow = 0;
  for (int row = 1; row <= ScreenRows; ++row) {
    if (LastColumn(page, row) != 0) lastRow = row;
  }
  int lastAttribute = -1;  // no code written yet
  for (int row = 1; row <= lastRow; ++row) {
    const int lastColumn = LastColumn(page, row);
    for (int column = 1; column <= lastColumn; ++column) {
      const std::uint8_t attribute = page.Attr(row, column);
      // "|" then a digit, and CR then LF, would read as a code and a row's end: a code goes
      // between them.
      const std::uint8_t previous = column > 1 ? page.Char(row, column - 1) : 0;
      const std::uint8_t current = page.Char(row, column);
      const bool splitPair = (previous == '|' && current >= '0' && current <= '9') ||
                             (previous == '\r' && current == '\n');
      if (attribute != lastAttribute || splitPair) {
        const ColourCode code(attribute);
        if (mismatch(code.View())) {
          return "expected colour code " + std::string(code.View()) + where(row, column);
        }
        lastAttribute = attribute;
      }
      const char ch = static_cast<char>(page.Char(row, column));
      if (mismatch({&ch, 1})) return "expected the character" + where(row, column);
    }
    if (mismatch(BulletinLineEnd)) return "expected CR LF after row " + std::to_string(row);
  }
  if (at != file.size()) {
    return std::to_string(file.size() - at) + " bytes after the last row " +
           std::to_string(lastRow);
  }
  return {};
}
