/*
 * Asks PlaceBlocks where each block of a bulletin lands and works out from its corner and size
 * whether it leaves the page. No page is drawn for this.
 */
#include "gen/PageFit.h"

#include "screen/ScreenPage.h"
#include "gen/Composition.h"

namespace {

std::string PastLastRow(int lastRow) {
  return "runs past row " + std::to_string(ScreenRows) + " (to row " + std::to_string(lastRow) +
         ") and is cut";
}

std::string BelowLastRow() {
  return "starts below row " + std::to_string(ScreenRows) + " and is left out";
}

}  // namespace

int FindMisfits(const ConfigRecord& config, int b, Misfits& misfits) {
  int count = 0;
  // There is no bound check: a block adds at most one column reason and one row reason, which is
  // what Misfits has room for.
  auto add = [&](char letter, std::string reason) {
    misfits[static_cast<std::size_t>(count++)] = {letter, std::move(reason)};
  };
  PlacedBlocks blocks;
  const int placed = PlaceBlocks(config, b, blocks);
  for (int i = 0; i < placed; ++i) {
    const PlacedBlock& block = blocks[static_cast<std::size_t>(i)];
    if (block.Rows() <= 0) continue;  // places nothing
    // With 51 columns, a block at column 30 ends in column 80 and fits; at 31 it ends in 81.
    const int lastColumn = block.Column + PlacedColumns - 1;
    if (lastColumn > ScreenColumns) {
      add(block.Letter(), "runs past column " + std::to_string(ScreenColumns) + " (to column " +
                              std::to_string(lastColumn) + ") and wraps");
    }
    const int lastRow = block.Row + block.Rows() - 1;
    // Tested first, because a block that starts below the page also ends below it and would
    // otherwise be called cut.
    if (block.Row > ScreenRows) {
      add(block.Letter(), BelowLastRow());
    } else if (lastRow > ScreenRows) {
      add(block.Letter(), PastLastRow(lastRow));
    }
  }
  return count;
}
