// ScreenText: test helpers that turn screen rows into values a test can compare with literals:
// the characters of a row as a string, its attributes as numbers (so a failing check prints
// "3, 3, 9" rather than control characters).
#pragma once

#include <string>
#include <vector>

#include "console/ScreenPage.h"

/// The characters of columns firstColumn..lastColumn of a row (all from 1), bytes as stored.
std::string RowText(const ScreenPage& page, int row, int firstColumn = 1,
                    int lastColumn = ScreenColumns);
/// RowText of the whole row without the blanks at its end.
std::string RowTrimmed(const ScreenPage& page, int row);
/// The attributes of columns firstColumn..lastColumn of a row.
std::vector<int> RowAttributes(const ScreenPage& page, int row, int firstColumn = 1,
                               int lastColumn = ScreenColumns);
