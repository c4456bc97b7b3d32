/*
 * Turns the bytes of an ANSI or colour-code file into cells of a page, in one pass with a cursor
 * and a current colour. Both decoders first fill the page with cleared cells, then let
 * TakeShownAsNothing consume colour codes and NULs before a byte counts as text, so the two agree
 * on those. They differ in the wrap: DecodeAns holds it back until the next character, DecodeAsc
 * moves on at once. On failure the page keeps what was laid out up to that point.
 */
#include "view/AnsReader.h"

#include <cstdint>
#include <vector>

#include "gen/Sauce.h"
#include "gen/SgrPen.h"
#include "screen/AnsiRenderer.h"
#include "view/BulletinReader.h"

namespace {

constexpr std::size_t PipeCodeBytes = 3;

/// One SGR parameter of the DOS set; false for any other.
bool ApplySgr(SgrPen& pen, int parameter) {
  // Parameters build on each other: 1 and 5 add to the pen and a colour leaves them standing, so
  // "1;31" gives bright red, 0x0C.
  if (parameter == 0) {
    pen = SgrPen{};
  } else if (parameter == 1) {
    pen.Bright = true;
  } else if (parameter == 5) {
    pen.Blink = true;
  } else if (parameter >= 30 && parameter <= 37) {
    pen.Foreground = AnsiColourOf(parameter - 30);
  } else if (parameter >= 40 && parameter <= 47) {
    pen.Background = AnsiColourOf(parameter - 40);
  } else {
    return false;
  }
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// The number of the colour code "|" and two digits at file[at]; -1 when there is none.
int PipeCode(std::string_view file, std::size_t at) {
  // The length is tested before the digits are read: a "|" among the last two bytes is text.
  if (file[at] != '|' || at + 2 >= file.size() || !IsDigit(file[at + 1]) ||
      !IsDigit(file[at + 2])) {
    return -1;
  }
  return (file[at + 1] - '0') * 10 + (file[at + 2] - '0');
}

/// 00-15 set the foreground, 16-23 the background and end blink; the others change nothing.
std::uint8_t WithPipeCode(std::uint8_t attribute, int code) {
  // Foreground codes keep the high nibble, blink included: 12 on 0x07 gives 0x0C. Background codes
  // replace that nibble whole, so 17 then gives 0x1C and clears bit 7, the blink.
  if (code < 16) return static_cast<std::uint8_t>((attribute & 0xF0) | code);
  if (code < 24) return static_cast<std::uint8_t>((attribute & 0x0F) | (code - 16) << 4);
  return attribute;
}

/// A colour code or a NUL byte at file[at], which show nothing: taken (at moves past it, the
/// colour changes) and true; false for anything else.
bool TakeShownAsNothing(std::string_view file, std::size_t& at, std::uint8_t& attribute) {
  if (const int code = PipeCode(file, at); code >= 0) {
    attribute = WithPipeCode(attribute, code);
    at += PipeCodeBytes;
    return true;
  }
  if (file[at] != '\0') return false;
  ++at;
  return true;
}

bool Fail(std::string& reason, std::string text) {
  reason = std::move(text);
  return false;
}

}  // namespace

bool DecodeAns(std::string_view file, ScreenPage& page, std::string& reason) {
  page.Fill(' ', ClearedScreenAttribute);
  if (file.substr(0, 2) != "\x1b[") return Fail(reason, "an ANSI file starts with ESC [");
  SgrPen pen;
  int row = 1;
  int column = 1;  // 81: the row is full, the next character wraps
  std::vector<int> parameters;
  for (std::size_t at = 0; at < file.size();) {
    const auto c = static_cast<std::uint8_t>(file[at]);
    if (c == EndOfFileByte) break;
    if (c == 0x1B) {
      std::size_t end = at + 1;
      if (end >= file.size() || file[end] != '[') {
        return Fail(reason, "byte " + std::to_string(at) + ": ESC without \"[\"");
      }
      ++end;
      // One zero to start with gives a sequence without numbers its default: ESC[m resets and
      // ESC[H goes to row 1, column 1. Each ";" adds a zero, so ESC[;5H reads as 0 and 5.
      parameters.assign(1, 0);
      while (end < file.size() && ((file[end] >= '0' && file[end] <= '9') || file[end] == ';')) {
        if (file[end] == ';') {
          // Digits are dropped once the value has reached 1000, which keeps a long run from
          // overflowing: 99999 stops at 9999, still refused as a colour or a position.
          parameters.push_back(0);
        } else if (parameters.back() < 1000) {
          parameters.back() = parameters.back() * 10 + (file[end] - '0');
        }
        ++end;
      }
      if (end >= file.size()) return Fail(reason, "the file ends inside an escape sequence");
      const char final = file[end];
      const auto sequence = [&] { return "ESC" + ShowBytes(file.substr(at + 1, end - at)); };
      if (final == 'm') {
        for (int p : parameters) {
          if (!ApplySgr(pen, p)) {
            return Fail(reason, "byte " + std::to_string(at) + ": unknown colour " + sequence());
          }
        }
      } else if (final == 'J' && parameters.size() == 1 && parameters[0] == 2) {
        // The cells take the pen's colour, not a fixed grey on black; an ESC[0m before it makes
        // the two the same.
        page.Fill(' ', pen.Attribute());
        row = column = 1;
      } else if (final == 'H' || final == 'f') {
        const int toRow = parameters[0] == 0 ? 1 : parameters[0];
        const int toColumn = parameters.size() < 2 || parameters[1] == 0 ? 1 : parameters[1];
        if (parameters.size() > 2 || toRow > ScreenRows || toColumn > ScreenColumns) {
          return Fail(reason,
                      "byte " + std::to_string(at) + ": " + sequence() + " is off the page");
        }
        row = toRow;
        column = toColumn;
      } else {
        return Fail(reason,
                    "byte " + std::to_string(at) + ": unknown escape sequence " + sequence());
      }
      at = end + 1;
      continue;
    }
    if (std::uint8_t attribute = pen.Attribute(); TakeShownAsNothing(file, at, attribute)) {
      // The code changed the attribute byte, so the pen is rebuilt from it and a later SGR
      // sequence builds on the new colour.
      pen = SgrPen::Of(attribute);
      continue;
    }
    ++at;
    if (c == '\r') {
      column = 1;
    } else if (c == '\n') {
      // LF keeps the column. From the pending 81 it falls back to 80, so the wrap is not added to
      // the line feed.
      ++row;
      if (column > ScreenColumns) column = ScreenColumns;
    } else {
      if (column > ScreenColumns) {
        ++row;
        column = 1;
      }
      // Tested when a character is placed: line feeds may carry the row past 25, and ESC[H may
      // bring it back.
      if (row > ScreenRows) return Fail(reason, "the text runs past row 25");
      page.SetCell(ScreenPage::CellIndex(row, column), c, pen.Attribute());
      ++column;
    }
  }
  return true;
}

bool DecodeAsc(std::string_view file, ScreenPage& page, std::string& reason) {
  page.Fill(' ', ClearedScreenAttribute);
  std::uint8_t attribute = ClearedScreenAttribute;
  int row = 1;
  int column = 1;
  for (std::size_t at = file.starts_with("%PO") ? 3 : 0; at < file.size();) {
    const auto c = static_cast<std::uint8_t>(file[at]);
    if (c == EndOfFileByte) break;
    if (TakeShownAsNothing(file, at, attribute)) continue;
    ++at;
    if (c == '\r') {
      column = 1;
    } else if (c == '\n') {
      ++row;
      // The whole high nibble is tested, so blink alone also brings grey back: 0x1C becomes 0x07,
      // while 0x0C stays.
      if ((attribute & 0xF0) != 0) attribute = ClearedScreenAttribute;
    } else if (c == '\x0C') {
      // The cells turn grey on black, but the colour in force carries on for the text that
      // follows.
      page.Fill(' ', ClearedScreenAttribute);
      row = column = 1;
    } else {
      if (row > ScreenRows) return Fail(reason, "the text runs past row 25");
      page.SetCell(ScreenPage::CellIndex(row, column), c, attribute);
      // CR LF after 80 characters therefore leaves an empty row. Filling row 25 sets row to 26, an
      // error if another character follows.
      if (++column > ScreenColumns) {
        ++row;
        column = 1;
      }
    }
  }
  return true;
}
