// AnsiRenderer: the bytes that bring a VT/ANSI terminal from one shown screen to the next. Only
// cells that changed are drawn, each glyph as UTF-8, colours as SGR sequences in PC colour
// order; the cursor ends at the console's cursor, shown. Pure: the back end keeps the screen
// last shown and writes the result in one piece.
#pragma once

#include <cstdint>
#include <string>

#include "console/ScreenPage.h"

/// The bytes that draw `after` over `before` (nullptr when the terminal's content is unknown:
/// it is cleared and every cell drawn), then move the cursor to (cursorColumn, cursorRow).
std::string RenderScreenUpdate(const ScreenPage* before, const ScreenPage& after, int cursorColumn,
                               int cursorRow);
/// The complete SGR sequence of an attribute, e.g. 0x1E gives ESC "[0;93;44m".
std::string AnsiSgr(std::uint8_t attribute);
