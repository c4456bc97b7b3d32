/*
 * Turns page characters into printable ones, finds where a row's visible part ends, and appends
 * text in units that are never split. ClearTrailingBlanks rewrites a row's trailing blanks as
 * cleared cells, which LastShownColumn then passes over.
 */
#include "gen/DisplayText.h"

#include <array>

#include "gen/BulletinFormat.h"

namespace {

/// The glyph that code page 437 draws for each control byte, as near as the printable set comes:
/// 0x00-0x1F, then 0x7F.
constexpr std::array<std::uint8_t, 33> LookAlikes = {
    0x20,  // NUL, drawn blank: a space
    0x94,  // ☺ ö
    0x99,  // ☻ Ö
    0x76,  // ♥ v
    0x2B,  // ♦ +
    0x2A,  // ♣ *
    0x2A,  // ♠ *
    0xF9,  // • ∙
    0xFE,  // ◘ ■
    0xF8,  // ○ °
    0xFE,  // ◙ ■
    0xE5,  // ♂ σ
    0xE8,  // ♀ Φ
    0x9F,  // ♪ ƒ
    0x9F,  // ♫ ƒ
    0x2A,  // ☼ *
    0x3E,  // ► >
    0x3C,  // ◄ <
    0xB3,  // ↕ │
    0x21,  // ‼ !
    0x50,  // ¶ P
    0x53,  // § S
    0xDC,  // ▬ ▄
    0xB3,  // ↨ │
    0xF4,  // ↑ ⌠
    0xF5,  // ↓ ⌡
    0xAF,  // → »
    0xAE,  // ← «
    0xC0,  // ∟ └
    0xC4,  // ↔ ─
    0xDC,  // ▲ ▄
    0xDF,  // ▼ ▀
    0xEF,  // ⌂ ∩ (0x7F)
};

}  // namespace

// 0x7F has no place in the run 0x00 to 0x1F, so its glyph sits in the extra last slot, index 0x20.
std::uint8_t LookAlike(std::uint8_t character) {
  if (character < 0x20) return LookAlikes[character];
  if (character == 0x7F) return LookAlikes[0x20];
  return character;
}

ScreenPage WithLookAlikes(const ScreenPage& page) {
  ScreenPage shown = page;
  // A cell is a character byte and then its attribute; the step of 2 leaves the attributes as they
  // are.
  for (std::size_t i = 0; i < ScreenBytes; i += 2) shown.Bytes[i] = LookAlike(page.Bytes[i]);
  return shown;
}

int LastShownColumn(const ScreenPage& page, int row) {
  for (int column = ScreenColumns; column >= 1; --column) {
    // A space in another attribute counts as shown, so a coloured bar at the end of a row is kept.
    if (page.Char(row, column) != ' ' || page.Attr(row, column) != ClearedScreenAttribute) {
      return column;
    }
  }
  return 0;
}

void ClearTrailingBlanks(ScreenPage& page) {
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int column = ScreenColumns;
         column >= 1 && IsBlankCell(page.Char(row, column), page.Attr(row, column)); --column) {
      page.SetCell(ScreenPage::CellIndex(row, column), ' ', ClearedScreenAttribute);
    }
  }
}

void DisplayTextWriter::Unit(std::string_view bytes) {
  // A unit must be at most 255 bytes, so that InPiece_ never passes 255 and the padding count
  // cannot go below zero.
  if (Pieces_ && InPiece_ + bytes.size() > RenegadePieceBytes) {
    Out_.append(RenegadePieceBytes - InPiece_, '\0');
    InPiece_ = 0;
  }
  Out_ += bytes;
  InPiece_ += bytes.size();
}

void DisplayTextWriter::LineEnd() {
  // Going through Unit keeps CR and LF in one piece: after 254 bytes a NUL comes first.
  Unit("\r\n");
  InPiece_ = 0;
}
