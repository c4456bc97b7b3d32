// AscFile: a page as Renegade's colour-code text, the file that its bulletin menu shows callers
// without ANSI (and callers with ANSI when there is no .ANS beside it).
//   - "%PO" (Renegade's code for no pause prompt while the file is shown), then ^L (clear the
//     screen, cursor home), which also wipes the "%PO" that a display with codes off shows.
//   - Each row up to its last cell that is not a space on a black background, as in the .MSG.
//     A row states its colour in full before its first cell, since Renegade may change it at a
//     line feed: "|" and two digits, 00-15 the foreground, 16-23 the background; then a code
//     wherever one of the two changes. Blink has no code: it is dropped.
//   - CR LF ends a row, except row 25 and a row that fills all 80 columns, which takes the
//     cursor to the next row by itself; the last cell of row 25 is left out, since writing it
//     would scroll the screen.
//   - A NUL byte follows every "|", "^" and "%" of the page, so that no code begins there; no
//     code runs across the end of a 255-byte piece; control bytes are written as look-alikes
//     (DisplayText.h).
//   - The end-of-file byte 0x1A and a SAUCE record (Sauce.h) close the file.
#pragma once

#include <string>

#include "gen/Sauce.h"
#include "screen/ScreenPage.h"

/// The page that a caller with colour sees of the file: look-alikes in place of control bytes,
/// no blink, and the last cell of row 25 and the blanks at the end of each row cleared.
ScreenPage AscCarried(const ScreenPage& page);

/// The whole file, into out (emptied first); sauce gives the title and the date.
void EncodeAsc(const ScreenPage& page, SauceInfo sauce, std::string& out);
