// AnsiRenderer: the bytes that bring a VT/ANSI terminal from one shown screen to the next. Only
// cells that changed are drawn, each glyph as UTF-8 (or as its code page 437 byte), colours as SGR
// sequences in PC colour order; the cursor ends at the console's cursor, shown. Pure: the back
// end keeps the screen last shown and writes the result in one piece.
#pragma once

#include <cstdint>
#include <string>

#include "screen/ScreenPage.h"
#include "screen/TerminalCharset.h"

/// The bytes that draw `after` over `before` (nullptr when the terminal's content is unknown:
/// it is cleared and every cell drawn), then move the cursor to (cursorColumn, cursorRow).
std::string RenderScreenUpdate(const ScreenPage* before, const ScreenPage& after, int cursorColumn,
                               int cursorRow, TerminalCharset charset = TerminalCharset::Utf8);
/// The sequence that moves the cursor to (row, column), both from 1.
std::string AnsiCursorPosition(int row, int column);
/// What bit 7 of an attribute shows: blinking text, as the PC screen does by default, or a
/// bright background (the mode that ANSI art calls iCE colours).
enum class BitSeven { Blink, BrightBackground };

/// The complete SGR sequence of an attribute, e.g. 0x1E gives ESC "[0;93;44m"; with
/// BitSeven::BrightBackground, 0x9E gives ESC "[0;93;104m".
std::string AnsiSgr(std::uint8_t attribute, BitSeven bitSeven = BitSeven::Blink);
/// The ANSI colour number (0-7: black, red, green, yellow, blue, magenta, cyan, white) of a PC
/// colour (0-7: black, blue, green, cyan, red, magenta, brown, grey), and back: the map is its
/// own inverse.
int AnsiColourOf(int pcColour);
