// TerminalView: a page for a UTF-8 terminal, and as plain text. Both show each code page 437
// character by its Unicode glyph (Cp437.h).
#pragma once

#include <string>

#include "screen/AnsiRenderer.h"
#include "screen/ScreenPage.h"

/// The 25 rows of 80 cells, each row ending with a reset and "\n", colours by the console's own
/// SGR sequences, one sequence where the attribute changes.
std::string RenderForTerminal(const ScreenPage& page, BitSeven bitSeven);
/// The characters alone, one line per row ending "\n", spaces at the end of each line cut.
std::string RenderPlainText(const ScreenPage& page);
