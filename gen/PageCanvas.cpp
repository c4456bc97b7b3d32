/*
 * Draws text at a cursor the caller owns and copies rectangles between pages. Drawing off the page
 * loses the cells, but the cursor moves on as if they had been written.
 */
#include "gen/PageCanvas.h"

namespace {

/// Source cells are only read; one outside the page has nothing to give and is skipped.
bool InsidePage(int index) { return index >= 0 && index < ScreenCells; }

}  // namespace

void ClearPage(ScreenPage& page, PageCursor& cursor) {
  page.Fill(' ', 0x00);
  cursor.Column = 1;
  cursor.Row = 1;
}

void PutChar(ScreenPage& page, PageCursor& cursor, std::uint8_t ch) {
  page.SetCell(ScreenPage::CellIndex(cursor.Row, cursor.Column), ch, cursor.Attribute);
  ++cursor.Column;
  if (cursor.Column > ScreenColumns) {
    cursor.Column = static_cast<std::uint8_t>(cursor.Column - ScreenColumns);
    ++cursor.Row;
  }
}

void PutText(ScreenPage& page, PageCursor& cursor, std::string_view text) {
  for (char ch : text) PutChar(page, cursor, static_cast<std::uint8_t>(ch));
}

// Text that ends in column 80 has already wrapped the cursor, so this step down leaves an empty
// row.
void PutTextLine(ScreenPage& page, PageCursor& cursor, std::string_view text) {
  PutText(page, cursor, text);
  ++cursor.Row;
  cursor.Column = 1;
}

void CopyBlock(int firstColumn, int firstRow, int lastColumn, int lastRow, int destColumn,
               int destRow, const ScreenPage& source, ScreenPage& dest, PageCursor& cursor) {
  int d = destRow;
  for (int r = firstRow; r <= lastRow; ++r, ++d) {
    int e = destColumn;
    for (int c = firstColumn; c <= lastColumn; ++c, ++e) {
      // The index is linear, so a source column past 80 reads from the next row; only cells off
      // the whole page are skipped.
      const int from = ScreenPage::CellIndex(r, c);
      if (!InsidePage(from)) continue;
      const auto byte = static_cast<std::size_t>(from) * 2;
      dest.SetCell(ScreenPage::CellIndex(d, e), source.Bytes[byte], source.Bytes[byte + 1]);
    }
  }
  cursor.Column = 1;
  // After the loop d is the first row below the block, so + 1 leaves one row free: 4 rows laid at
  // row 1 give row 6.
  cursor.Row = static_cast<std::uint8_t>(d + 1);
}
