#include "gen/Composition.h"

#include <algorithm>

#include "gen/TopLists.h"

void PlaceSubBulletin(int b, int s, const ConfigRecord& config, const SubBulletinPages& pages,
                      ScreenPage& output, PageCursor& cursor) {
  const int n = ListBound(config, s);
  const ScreenPage& source = pages[static_cast<std::size_t>(s - 1)];
  if (config.Background[static_cast<std::size_t>(b - 1)] == Header) {
    // Stacked at the cursor, which the previous block left one empty row below itself.
    CopyBlock(1, 1, PlacedColumns, n + HeaderRows, 1, cursor.Row, source, output, cursor);
    return;
  }
  const XYPair at =
      config.Coordinates[static_cast<std::size_t>(b - 1)][static_cast<std::size_t>(s - 1)];
  CopyBlock(1, HeaderRows + 1, PlacedColumns, n + HeaderRows, at.X, at.Y, source, output, cursor);
}

void ComposeBulletin(int b, const ConfigRecord& config, const SubBulletinPages& pages,
                     const ScreenPage& background, ScreenPage& output) {
  PageCursor cursor;  // the stacked blocks hand it on from one to the next
  ClearPage(output, cursor);
  if (UsesBinFile(config, b)) output = background;
  for (int s = 1; s <= SubBulletinCount; ++s) {
    if (HasLetter(config, b, static_cast<char>('A' + s - 1))) {
      PlaceSubBulletin(b, s, config, pages, output, cursor);
    }
  }
}
