// HeaderSampleScreen: the stored picture of the ten header styles that the global setup shows
// while the sysop picks one. It is fixed data (built once from its runs of cells), not drawn by
// the header-box code, and differs from what that code draws in a few cells on purpose.
#pragma once

#include "screen/ScreenPage.h"

/// The picture: styles 1-5 on the left, 6-10 on the right, each framing the sample title
/// "Top 10 Message Posters"; every other cell a space in attribute 3.
const ScreenPage& HeaderSampleScreen();
