// One bulletin's screen in the output page: sub-bulletins stacked on a blank page (Header), or
// their ranked lines laid at the X/Y pairs over a 4000-byte ".BIN" screen (any other Background).
// Where each block lands is worked out in one place, for the page and for the check of what fits.
#pragma once

#include <array>

#include "screen/ScreenPage.h"
#include "data/ConfigRecord.h"
#include "gen/BinFile.h"
#include "gen/PageCanvas.h"
#include "gen/SubBulletinLayout.h"
#include "gen/SubBulletinPages.h"

/// Where sub-bulletin SubBulletin lands in a bulletin: rows FirstRow to LastRow, columns 1 to
/// PlacedColumns of its page, with the top-left at column Column, row Row of the bulletin's page.
/// A column past 80 goes on in the next row, and cells past the page are dropped.
struct PlacedBlock {
  int SubBulletin = 1;  ///< 1..7, letter 'A' + SubBulletin - 1
  int FirstRow = 1;
  int LastRow = 0;  ///< FirstRow - 1 for a block of no rows
  int Column = 1;
  int Row = 1;
  int Rows() const { return LastRow - FirstRow + 1; }
  char Letter() const { return static_cast<char>('A' + SubBulletin - 1); }
};

using PlacedBlocks = std::array<PlacedBlock, SubBulletinCount>;

/// The blocks of bulletin b (1..7), in letter order; returns how many were put into blocks.
/// Header: rows 1 to N + 4 of each page at column 1, the first on row 1, each next one
/// StackGap rows below the one before. Any other Background: rows 5 to N + 4 with the top-left at
/// the X/Y pair of s in b. N is ListBound.
int PlaceBlocks(const ConfigRecord& config, int b, PlacedBlocks& blocks);
/// Builds bulletin b in output. background is the loaded ".BIN" screen when UsesBinFile(b),
/// otherwise ignored.
void ComposeBulletin(int b, const ConfigRecord& config, const SubBulletinPages& pages,
                     const ScreenPage& background, ScreenPage& output);
