// BinFile: the ".BIN" background of a bulletin, a whole screen of 4000 bytes (80 x 25 cells,
// character then attribute, row by row) drawn by the sysop; a longer file gives its first 4000.
// Its name, BinFilename of the bulletin + ".BIN", has no folder: it is in the current folder.
#pragma once

#include "screen/ScreenPage.h"
#include "data/ConfigRecord.h"
#include "platform/FileSystem.h"
#include "platform/LoadResult.h"

/// True when bulletin b (1..7) is laid over a ".BIN" screen (Background 1 exactly).
bool UsesBinFile(const ConfigRecord& config, int b);
/// Reads the ".BIN" screen of bulletin b into page. NotFound, Unreadable or Damaged (shorter than
/// 4000 bytes), with a message naming the file; page is unchanged unless the result is Ok.
LoadResult LoadBackground(FileSystem& files, const ConfigRecord& config, int b, ScreenPage& page);
