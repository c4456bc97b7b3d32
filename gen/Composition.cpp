/*
 * Builds the screen of a bulletin in two steps: PlaceBlocks turns the configuration into a list of
 * blocks with source rows and a target position, and ComposeBulletin copies them from the
 * sub-bulletin pages onto a cleared page or the background.
 */
#include "gen/Composition.h"

#include "gen/TopLists.h"

int PlaceBlocks(const ConfigRecord& config, int b, PlacedBlocks& blocks) {
  const auto bulletin = static_cast<std::size_t>(b - 1);
  const bool stacked = config.Background[bulletin] == Header;
  int count = 0;
  int top = 1;  // where the next block of a stack begins
  for (int s = 1; s <= SubBulletinCount; ++s) {
    if (!HasLetter(config, b, static_cast<char>('A' + s - 1))) continue;
    const int lastRow = ListBound(config, s) + HeaderRows;
    PlacedBlock& block = blocks[static_cast<std::size_t>(count++)];
    // A stacked block starts at source row 1 and so keeps its header rows: 12 rows at row 1 put
    // the next block at 13 + StackGap.
    if (stacked) {
      block = {s, 1, lastRow, 1, top};
      top += block.Rows() + StackGap;
    } else {
      const XYPair at = config.Coordinates[bulletin][static_cast<std::size_t>(s - 1)];
      block = {s, HeaderRows + 1, lastRow, at.X, at.Y};
    }
  }
  return count;
}

void ComposeBulletin(int b, const ConfigRecord& config, const SubBulletinPages& pages,
                     const ScreenPage& background, ScreenPage& output) {
  PageCursor cursor;
  ClearPage(output, cursor);
  // Has to precede the blocks, since it replaces the whole page.
  if (UsesBinFile(config, b)) output = background;
  PlacedBlocks blocks;
  const int count = PlaceBlocks(config, b, blocks);
  for (int i = 0; i < count; ++i) {
    const PlacedBlock& block = blocks[static_cast<std::size_t>(i)];
    CopyBlock(1, block.FirstRow, PlacedColumns, block.LastRow, block.Column, block.Row,
              pages[static_cast<std::size_t>(block.SubBulletin - 1)], output, cursor);
  }
}
