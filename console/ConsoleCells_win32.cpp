/*
 * Turns Windows key events into keys, and screen pages and plain text into the forms that the
 * Windows console or a redirected output takes. ChangedCells finds the rectangle to draw and
 * CellsOf fills it with CHAR_INFO cells; both count from 0, while ScreenPage counts rows and
 * columns from 1. No state is kept between calls.
 */
#include "console/ConsoleCells_win32.h"

#include <algorithm>

#include "console/ConsoleBackend.h"
#include "console/ControlBytes.h"
#include "platform/Utf16.h"
#include "screen/Cp437.h"

namespace {

bool IsActedOn(std::uint8_t byte) {
  using namespace ControlByte;
  return byte == Cr || byte == Lf || byte == Bel || byte == Bs;
}

}  // namespace

int KeyOfEvent(const KEY_EVENT_RECORD& key) {
  const wchar_t unit = key.uChar.UnicodeChar;
  if (!key.bKeyDown) {
    // A release counts only for Alt when it carries a character; with unit 0, Alt was let go
    // without a typed code.
    if (key.wVirtualKeyCode != VK_MENU || unit == 0) return NoKey;
    const int byte = Cp437FromCodePoint(unit);
    return byte < 0 ? KeyNoCharacter : byte;
  }
  if (unit != 0) {
    // UnicodeChar holds one UTF-16 unit, so a character above U+FFFF arrives as two halves,
    // neither of which can be looked up alone.
    if (unit >= 0xD800 && unit <= 0xDFFF) return KeyNoCharacter;  // outside code page 437
    const int byte = Cp437FromCodePoint(unit);
    return byte < 0 ? KeyNoCharacter : byte;
  }
  // Only presses without a character get here. A modifier is on its way to another key and must
  // not count as one itself.
  switch (key.wVirtualKeyCode) {
    case VK_SHIFT: case VK_CONTROL: case VK_MENU: case VK_CAPITAL: case VK_NUMLOCK:
    case VK_SCROLL: case VK_LSHIFT: case VK_RSHIFT: case VK_LCONTROL: case VK_RCONTROL:
    case VK_LMENU: case VK_RMENU: case VK_LWIN: case VK_RWIN: case VK_APPS:
      return NoKey;
    default:
      return KeyNoCharacter;
  }
}

std::optional<CellRect> ChangedCells(const ScreenPage* shown, const ScreenPage& screen) {
  if (!shown) return CellRect{0, 0, ScreenColumns - 1, ScreenRows - 1};
  std::optional<CellRect> rect;
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      if (shown->Char(row, column) == screen.Char(row, column) &&
          shown->Attr(row, column) == screen.Attr(row, column)) {
        continue;
      }
      const int x = column - 1, y = row - 1;
      if (!rect) {
        rect = CellRect{x, y, x, y};
        continue;
      }
      rect->Left = std::min(rect->Left, x);
      rect->Right = std::max(rect->Right, x);
      // Top needs no update: the first differing cell had the smallest row.
      rect->Bottom = y;  // rows are visited in order
    }
  }
  return rect;
}

std::vector<CHAR_INFO> CellsOf(const ScreenPage& screen, const CellRect& rect) {
  std::vector<CHAR_INFO> cells;
  // Both corners are inside, hence the + 1: the full screen gives 80 * 25 = 2000 cells.
  cells.reserve(static_cast<std::size_t>((rect.Right - rect.Left + 1) * (rect.Bottom - rect.Top + 1)));
  for (int y = rect.Top; y <= rect.Bottom; ++y) {
    for (int x = rect.Left; x <= rect.Right; ++x) {
      CHAR_INFO cell{};
      cell.Char.UnicodeChar = static_cast<wchar_t>(Cp437ToCodePoint(screen.Char(y + 1, x + 1)));
      cell.Attributes = screen.Attr(y + 1, x + 1);
      cells.push_back(cell);
    }
  }
  return cells;
}

std::wstring ConsoleText(std::string_view text) {
  std::string shown;
  for (char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    const bool control = byte < 0x20 || byte == 0x7F;
    // Bytes of multi-byte UTF-8 characters are 0x80 or higher, so they are never taken for control
    // bytes.
    if (control && !IsActedOn(byte)) {
      shown += Cp437ToUtf8(byte);
    } else {
      shown += c;
    }
  }
  const std::u16string wide = Utf8ToUtf16(shown);
  return std::wstring(wide.begin(), wide.end());
}

std::string RedirectedText(std::string_view text) {
  std::string out;
  for (char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    // The CR of a CR LF is dropped below and written again here, so "\n" and "\r\n" both come out
    // as one CR LF.
    if (byte == ControlByte::Lf) {
      out += "\r\n";
    } else if (byte < 0x20 || byte == 0x7F) {
      if (!IsActedOn(byte)) out += Cp437ToUtf8(byte);
    } else {
      out += c;
    }
  }
  return out;
}
