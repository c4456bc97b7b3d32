// ScreenText: test helpers that show screen rows the way a screen shows them, as values a test
// compares with literals: the glyphs of the code page 437 characters as UTF-8 (a control byte
// as "\x0D", so that a cell holding one is seen), and the attributes as numbers or as runs of
// hex values ("0F*3 07*2"), so that a failing check prints the screen rather than raw bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/ScreenPage.h"

/// The glyph of a character byte; a control byte (below 0x20) as "\x0D".
std::string Glyph(std::uint8_t ch);
/// The glyphs of a text of code page 437 bytes.
std::string Glyphs(std::string_view bytes);

/// The glyphs of columns first..last of a row (all from 1).
std::string RowText(const ScreenPage& page, int row, int first = 1, int last = ScreenColumns);
/// RowText of the whole row without the blanks at its end, for rows compared whole.
std::string RowTrimmed(const ScreenPage& page, int row);
/// The attributes of columns first..last of a row.
std::vector<int> RowAttributes(const ScreenPage& page, int row, int first = 1,
                               int last = ScreenColumns);
/// The attributes of columns first..last of a row as runs: "0F*3 07*2".
std::string AttrRuns(const ScreenPage& page, int row, int first = 1, int last = ScreenColumns);

/// A page of spaces in attribute 0, as ClearPage leaves it.
ScreenPage ClearedPage();
/// A page of spaces in grey on black, as a cleared terminal screen shows them.
ScreenPage ClearedScreen();
/// Writes text (bytes) at (row, column) in attr, cell by cell within the row.
void Put(ScreenPage& page, int row, int column, std::string_view text, std::uint8_t attr);
