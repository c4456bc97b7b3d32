// The start-up screen shown for the whole of a generation run: the name in shaded block letters
// on rows 1-11, a product line and a credit line between two rules, and the blinking
// "Processing Please Wait" line that the completion line later covers.
// The image is built once, on first use, from the letter drawings in StartupScreen.cpp.
#pragma once

#include "screen/ScreenPage.h"

/// The built-in 4000-byte start-up screen. Lives for the whole program.
const ScreenPage& StartupScreen();
