// The ".BIN" background of the sample board: a framed 80x25 screen with a title bar and two
// empty slots of 51 columns by 10 rows (rows 4-13 and 15-24, columns 15-65) where the ranked
// lines of two sub-bulletins are laid. Everything is drawn in columns 1-79, the columns a
// bulletin file keeps.
#pragma once

#include "screen/ScreenPage.h"

inline constexpr int SlotColumn = 15;
inline constexpr int UpperSlotRow = 4;
inline constexpr int LowerSlotRow = 15;
inline constexpr int SlotRows = 10;
inline constexpr int SlotColumns = 51;

ScreenPage SampleBackground();
