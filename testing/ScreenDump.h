// ScreenDump: a whole screen as a readable text file, for golden images checked in beside a
// test. The file holds the 25 rows of glyphs between bars, then 25 rows of attribute keys (one
// character a cell) and the legend of the keys, so that a look at the file shows both the picture
// and where each colour lies:
//   |▄▄▄ Rankora ...|          one line a row, 80 glyphs (code page 437 as UTF-8)
//   |aaabbbbbbb ...|           one line a row, 80 keys
//   a 0F                       a key and its attribute in hex, one line each
// A page compares with a dump cell by cell; a difference names the row, the column and both
// cells. Byte 0 shows as a blank, so a dump holds no zero bytes.
#pragma once

#include <string>
#include <string_view>

#include "screen/ScreenPage.h"

/// The dump of page, headed by a line of title.
std::string DumpScreen(const ScreenPage& page, std::string_view title);
/// Reads a dump back into page; false, with message naming the line, when it is malformed.
bool ParseScreenDump(std::string_view dump, ScreenPage& page, std::string& message);
/// Empty when the pages are equal; otherwise a line for each differing cell (at most 20 lines,
/// then how many more), "row 3 column 7: 'x' 0F, expected 'y' 07".
std::string CompareScreens(const ScreenPage& actual, const ScreenPage& expected);
/// Empty when page equals the dump in the file at path; otherwise why not. With the environment
/// variable RANKORA_UPDATE_GOLDEN set, writes the file from page instead (and says so).
std::string CheckGoldenScreen(const ScreenPage& page, const std::string& path,
                              std::string_view title);
