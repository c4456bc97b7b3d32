#include "gen/PageFit.h"

#include "screen/ScreenPage.h"
#include "gen/Composition.h"
#include "gen/TopLists.h"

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
  auto add = [&](char letter, std::string reason) {
    misfits[static_cast<std::size_t>(count++)] = {letter, std::move(reason)};
  };
  const auto bulletin = static_cast<std::size_t>(b - 1);
  const bool stacked = config.Background[bulletin] == Header;
  int top = 1;  // where the next block of a stack begins
  for (int s = 1; s <= SubBulletinCount; ++s) {
    const char letter = static_cast<char>('A' + s - 1);
    if (!HasLetter(config, b, letter)) continue;
    const int lines = ListBound(config, s);
    if (stacked) {
      // The box, the empty row and the lines; one empty row before the next block.
      const int last = top + HeaderRows + lines - 1;
      if (top > ScreenRows) {
        add(letter, BelowLastRow());
      } else if (last > ScreenRows) {
        add(letter, PastLastRow(last));
      }
      top = last + 2;
      continue;
    }
    if (lines == 0) continue;
    const XYPair at = config.Coordinates[bulletin][static_cast<std::size_t>(s - 1)];
    const int lastColumn = at.X + PlacedColumns - 1;
    if (lastColumn > ScreenColumns) {
      add(letter, "runs past column " + std::to_string(ScreenColumns) + " (to column " +
                      std::to_string(lastColumn) + ") and wraps");
    }
    const int lastRow = at.Y + lines - 1;
    if (at.Y > ScreenRows) {
      add(letter, BelowLastRow());
    } else if (lastRow > ScreenRows) {
      add(letter, PastLastRow(lastRow));
    }
  }
  return count;
}
