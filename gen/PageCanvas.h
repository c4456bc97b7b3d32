// Drawing into ScreenPages in memory at a PageCursor, which each drawing sequence owns: a local,
// or a parameter where it passes from one call to the next. Positions are linear: a column past
// 80 goes on in the next row. Cells outside the 2000 of a page are dropped (ScreenPage::SetCell).
#pragma once

#include <cstdint>
#include <string_view>

#include "screen/ScreenPage.h"

struct PageCursor {
  std::uint8_t Column = 1;
  std::uint8_t Row = 1;
  std::uint8_t Attribute = 0;
};

/// Every cell a space in attribute 0; cursor to column 1, row 1; attribute kept.
void ClearPage(ScreenPage& page, PageCursor& cursor);
/// ch in the cursor's attribute at the cursor; column + 1, past 80 wraps to the next row.
void PutChar(ScreenPage& page, PageCursor& cursor, std::uint8_t ch);
void PutText(ScreenPage& page, PageCursor& cursor, std::string_view text);
/// PutText, then row + 1 and column 1.
void PutTextLine(ScreenPage& page, PageCursor& cursor, std::string_view text);
/// Copies rows firstRow..lastRow, columns firstColumn..lastColumn of source into dest with the
/// top-left at (destRow, destColumn); then cursor to column 1 of the second row below the block.
void CopyBlock(int firstColumn, int firstRow, int lastColumn, int lastRow, int destColumn,
               int destRow, const ScreenPage& source, ScreenPage& dest, PageCursor& cursor);
