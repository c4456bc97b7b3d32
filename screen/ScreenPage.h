// ScreenPage: an 80x25 text screen image of 4000 bytes, the layout of the PC text screen.
// The cell of row r, column c (both from 1) is the two bytes at ((r-1)*80 + (c-1))*2:
// first the code page 437 character, then its attribute (bits 0-3 foreground, 4-6 background,
// 7 blink). Sub-bulletin pages, the output page, ".BIN" files and the stored screens all use it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr int ScreenColumns = 80;
inline constexpr int ScreenRows = 25;
inline constexpr int ScreenCells = ScreenColumns * ScreenRows;  // 2000
inline constexpr std::size_t ScreenBytes = ScreenCells * 2;     // 4000
/// A cleared screen holds spaces in grey on black.
inline constexpr std::uint8_t ClearedScreenAttribute = 7;

struct ScreenPage {
  std::array<std::uint8_t, ScreenBytes> Bytes{};

  /// Linear cell index of (row, column), both from 1; may lie outside 0..1999.
  static constexpr int CellIndex(int row, int column) {
    return (row - 1) * ScreenColumns + (column - 1);
  }
  /// REQUIRES: 1 <= row <= 25 and 1 <= column <= 80.
  std::uint8_t Char(int row, int column) const { return Bytes[CellIndex(row, column) * 2]; }
  std::uint8_t Attr(int row, int column) const { return Bytes[CellIndex(row, column) * 2 + 1]; }
  /// Sets the cell at a linear index; an index outside 0..1999 is dropped. This is the one place
  /// that keeps every drawing inside the page.
  void SetCell(int index, std::uint8_t ch, std::uint8_t attr) {
    if (index < 0 || index >= ScreenCells) return;
    Bytes[static_cast<std::size_t>(index) * 2] = ch;
    Bytes[static_cast<std::size_t>(index) * 2 + 1] = attr;
  }
  void Fill(std::uint8_t ch, std::uint8_t attr) {
    for (int i = 0; i < ScreenCells; ++i) SetCell(i, ch, attr);
  }
  friend bool operator==(const ScreenPage&, const ScreenPage&) = default;
};
