// The geometry of a sub-bulletin page and of its place in a bulletin, shared by the drawing of
// the pages, the composition of a bulletin and the check of what fits: the header box on rows
// 1-3, row 4 empty, ranked line j on row HeaderRows + j; a bulletin shows columns 1 to
// PlacedColumns of the page, and stacked blocks leave one empty row between them.
#pragma once

#include "screen/ScreenPage.h"

/// The box around the title and the empty row below it.
inline constexpr int HeaderRows = 4;
/// The columns of a sub-bulletin page that a bulletin shows; a ranked line's value ends in the
/// last of them at the latest, so no digit is lost.
inline constexpr int PlacedColumns = 51;
/// The lines a sub-bulletin page holds below its header (rows 5 to 25); larger bounds are cut.
inline constexpr int MaxRankedLines = ScreenRows - HeaderRows;
/// The empty rows between two blocks of a stack (a Header bulletin).
inline constexpr int StackGap = 1;
