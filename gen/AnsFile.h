// AnsFile: a page as a code page 437 ANSI file that BBS programs and ANSI viewers show.
//   - The file resets the colours, clears the screen and homes the cursor (ESC[0m ESC[2J ESC[H),
//     then row 1 follows on the same line.
//   - Each row is written up to its last cell that differs from a cleared screen's (a space in
//     grey on black), with the fewest SGR parameters from the colour in force to the next: the
//     DOS set only (0 reset, 1 bright, 5 blink, 30-37, 40-47), so bright and blink go off by a
//     reset. Rows end with CR LF, except row 25, whose line end would scroll the screen. A row
//     that reaches column 80 puts the cursor back on its column 80 before the CR LF, so that
//     terminals that wrap at once and those that wrap at the next character agree.
//   - Rows after the last one with content are left out; the file ends with ESC[0m, the
//     end-of-file byte 0x1A and a SAUCE record (Sauce.h).
//   - Control bytes are written as their look-alikes (DisplayText.h).
// The Renegade form, which a run writes beside each bulletin, is also shown as drawn by
// Renegade's display path, which reads the file's text for codes of its own:
//   - it starts with the clear and home alone (ESC[2J ESC[H);
//   - "|99" follows every "|", "^" and "%" of the page: a two-digit code that sets no colour,
//     so that no code begins there;
//   - no code or sequence runs across the end of a 255-byte piece (NUL bytes pad before it);
//   - every row, the first one too, states its colour in full: Renegade may change the colour
//     at a line feed;
//   - the last cell of row 25 is left out: on Renegade's screen it would scroll the page;
//   - like the .MSG, a row ends at its last cell that is not a space on a black background.
#pragma once

#include <cstdint>
#include <string>

#include "gen/Sauce.h"
#include "screen/ScreenPage.h"

enum class AnsForm { Plain, Renegade };

/// The page that reading the file back gives: look-alikes in place of control bytes, and in
/// the Renegade form the last cell of row 25 and the blanks at the end of each row cleared.
ScreenPage AnsCarried(const ScreenPage& page, AnsForm form = AnsForm::Plain);

/// The whole file, into out (emptied first); sauce gives the title, date and colour mode (its
/// FileSize is filled in).
void EncodeAns(const ScreenPage& page, SauceInfo sauce, AnsForm form, std::string& out);
std::string EncodeAns(const ScreenPage& page, SauceInfo sauce, AnsForm form = AnsForm::Plain);
