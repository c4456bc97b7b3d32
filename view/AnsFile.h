// AnsFile: a page as a code page 437 ANSI file that BBS programs and ANSI viewers show, and
// such a file read back.
//   - The first line resets the colours, clears the screen and homes the cursor
//     (ESC[0m ESC[2J ESC[H), then row 1 follows on it.
//   - Each row is written up to its last cell that differs from a cleared screen's (a space in
//     grey on black), with the fewest SGR parameters from the colour in force to the next: the
//     DOS set only (0 reset, 1 bright, 5 blink, 30-37, 40-47), so bright and blink go off by a
//     reset. Rows end with CR LF, except row 25, whose line end would scroll the screen. A row
//     that reaches column 80 puts the cursor back on its column 80 before the CR LF, so that
//     terminals that wrap at once and those that wrap at the next character agree.
//   - Rows after the last one with content are left out; the file ends with ESC[0m, the
//     end-of-file byte 0x1A and a SAUCE record (Sauce.h).
// A few bytes would be acted on by a terminal instead of shown (NUL, BEL, BS, TAB, LF, CR, SUB,
// ESC); they are written as the nearest glyph that is shown (AnsCarried gives the page so seen).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/ScreenPage.h"
#include "view/Sauce.h"

/// The glyph written for a character: itself, or for the bytes that terminals act on the look-
/// alike shown in their place.
std::uint8_t AnsCharacter(std::uint8_t character);
/// page with every character replaced by its AnsCharacter: what reading the file back gives.
ScreenPage AnsCarried(const ScreenPage& page);

/// The whole file; sauce gives the title, date and colour mode (its FileSize is filled in).
std::string EncodeAns(const ScreenPage& page, SauceInfo sauce);
/// Reads a file in the form above. Accepts any mix of the sequences EncodeAns writes (and
/// ESC[r;cf), CR, LF and characters, up to the first 0x1A. false with a one-line reason on any
/// other escape sequence, a position off the page, or text past row 25.
bool DecodeAns(std::string_view file, ScreenPage& page, std::string& reason);
