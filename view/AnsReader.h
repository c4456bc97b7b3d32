// AnsReader: an ANSI file (AnsFile.h writes them) and Renegade's colour-code text (AscFile.h)
// laid out on the page as a caller of a Renegade board with colour sees them.
//   - Both: "|" and two digits is Renegade's colour code: 00-15 the foreground, 16-23 the
//     background (blink off), 24-99 nothing; NUL draws nothing; the file ends at its first 0x1A.
//   - ANSI: the SGR sequences of the DOS set, ESC[2J, ESC[H and ESC[r;cf, CR and LF; a row holds
//     80 cells, an 81st character goes on at the start of the next row, while a line end right
//     after the 80th ends that row, as a terminal's pending wrap does.
//   - Colour-code text: "%PO" at its start shows nothing; ^L clears the screen and homes the
//     cursor; the character in column 80 moves the cursor to the next row at once, as on
//     Renegade's screen; at a line feed a colour with a background goes back to grey on black.
// Other characters are shown by their code page 437 glyphs, "^" and "%" included: the codes of
// a caller's colour scheme and MCI codes depend on the caller.
#pragma once

#include <string>
#include <string_view>

#include "screen/ScreenPage.h"

/// false with a one-line reason on an escape sequence not listed above, a position off the
/// page, or text past row 25.
bool DecodeAns(std::string_view file, ScreenPage& page, std::string& reason);
/// false with a one-line reason on text past row 25.
bool DecodeAsc(std::string_view file, ScreenPage& page, std::string& reason);
