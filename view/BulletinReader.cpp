/*
 * Lays out a bulletin in one pass: at each position a CR LF is tried first, then a colour code,
 * and what remains is one character for the page. The cursor and the colour carry over from step
 * to step. The first error ends the pass with a reason and leaves the page partly filled.
 */
#include "view/BulletinReader.h"

#include <cstdio>

#include "gen/BulletinFormat.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string ShowBytes(std::string_view bytes) {
  std::string shown;
  for (char c : bytes) {
    // A negative char would be widened and print as eight hex digits.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      shown += hex;
    }
  }
  return shown;
}

bool DecodeBulletin(std::string_view file, ScreenPage& page, std::string& reason) {
  page.Fill(' ', ClearedScreenAttribute);
  if (!file.starts_with(BulletinSignature)) {
    reason = "a bulletin starts with \"" + std::string(BulletinSignature) + "\"";
    return false;
  }
  std::uint8_t attribute = ClearedScreenAttribute;
  int row = 1;
  int column = 1;  // 81: the row is full, the next character wraps
  // Counts CR LF for the messages; it falls behind row once text has wrapped.
  int line = 1;
  for (std::size_t at = BulletinSignature.size(); at < file.size();) {
    const char c = file[at];
    if (file.substr(at).starts_with(BulletinLineEnd)) {
      ++row;
      column = 1;
      ++line;
      at += BulletinLineEnd.size();
      continue;
    }
    if (c == ColourCodeMark && at + 1 < file.size() && IsDigit(file[at + 1])) {
      const std::string_view code = file.substr(at, ColourCodeBytes);
      // At the end of the file substr gives fewer bytes, so the size is tested before code[2] and
      // code[3] are read.
      if (code.size() < ColourCodeBytes || !IsDigit(code[2]) || !IsDigit(code[3])) {
        reason = "line " + std::to_string(line) + ": colour code \"" + ShowBytes(code) +
                 "\" is not \"|\" and three digits";
        return false;
      }
      const int value = (code[1] - '0') * 100 + (code[2] - '0') * 10 + (code[3] - '0');
      // Tested before the cast, which would turn 256 into 0.
      if (value > 255) {
        reason = "line " + std::to_string(line) + ": colour code \"" + std::string(code) +
                 "\" is above 255";
        return false;
      }
      attribute = static_cast<std::uint8_t>(value);
      at += ColourCodeBytes;
      continue;
    }
    if (column > ScreenColumns) {
      ++row;
      column = 1;
    }
    // Tested after the wrap and for characters alone, so line ends may run past row 25.
    if (row > ScreenRows) {
      reason = "line " + std::to_string(line) + ": the text runs past row 25";
      return false;
    }
    page.SetCell(ScreenPage::CellIndex(row, column), static_cast<std::uint8_t>(c), attribute);
    ++column;
    ++at;
  }
  return true;
}
