// PageTitle: what a page calls itself, for an index of pages: its first row of text, without
// the frame around it. A header box or the banner of a background is the first thing a bulletin
// shows, so its words are the bulletin's title.
#pragma once

#include <string>

#include "screen/ScreenPage.h"

/// The first row that holds a letter or a digit, as UTF-8, with the blanks, lines, blocks and
/// shades at both of its ends left out ("│ Top Callers │" gives "Top Callers"); empty when no
/// row holds one.
std::string PageTitle(const ScreenPage& page);
