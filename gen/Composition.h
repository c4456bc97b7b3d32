// One bulletin's screen in the output page: sub-bulletins stacked on a blank page (Header), or
// their ranked lines laid at the X/Y pairs over a 4000-byte ".BIN" screen (any other Background).
#pragma once

#include "screen/ScreenPage.h"
#include "data/ConfigRecord.h"
#include "gen/BinFile.h"
#include "gen/PageCanvas.h"
#include "gen/SubBulletinPages.h"

/// Composition takes only these columns of a sub-bulletin page: longer values are cut here.
inline constexpr int PlacedColumns = 51;
/// Rows 1-3 hold the header box and row 4 is empty; ranked line j is on row HeaderRows + j.
inline constexpr int HeaderRows = 4;

/// Copies the rows of sub-bulletin page s (1..7) that bulletin b shows into output: rows 1 to
/// N + 4 at column 1 of the cursor's row (Header), or rows 5 to N + 4 with the top-left at the
/// X/Y pair of s in b (any other Background); N is ListBound. Only columns 1-51 are taken.
void PlaceSubBulletin(int b, int s, const ConfigRecord& config, const SubBulletinPages& pages,
                      ScreenPage& output, PageCursor& cursor);
/// Builds bulletin b in output. background is the loaded ".BIN" screen when UsesBinFile(b),
/// otherwise ignored.
void ComposeBulletin(int b, const ConfigRecord& config, const SubBulletinPages& pages,
                     const ScreenPage& background, ScreenPage& output);
