// RenegadeCaller: a display file shown to a caller the way Renegade's display path shows it, so
// that tests can check that a caller sees the page and nothing else. The file is read in pieces
// that end after a line feed or at 255 bytes, each piece alone. For a caller without ANSI every
// "|" and two digits, "^" and a digit, and ^S with the byte after it are first taken out of a
// piece, and the codes are then read again in what is left. Then:
//   "|" 00-15 / 16-23 / 24-99   foreground / background (blink off) / nothing
//   "^" digit, ^S byte          the caller's colour scheme: noted as a problem
//   "%" two letters or digits   an MCI code: "%PO" turns pausing off, any other is a problem
//   CR, LF, ^L, NUL             line start, next row, clear and home, nothing
//   ESC "[" ... m / J / H / f   colours, clear, cursor (callers with ANSI; others: a problem)
//   other control bytes         act on the terminal: a problem
//   ^Z                          the end of the file
// The character in column 80 moves the cursor to the next row at once; a move below row 25
// scrolls the screen (a problem). A line feed turns a colour with a background or blink into
// the scheme's colour 1. The screen starts with the menu's text on it, as the bulletin menu
// leaves it.
#pragma once

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "screen/ScreenPage.h"

enum class Caller { Ansi, NoAnsi };
/// How the file is shown: by the bulletin menu or a display command, or by the display command
/// that leaves MCI codes ("%" and two characters) as text.
enum class MciCodes { Read, Off };

struct CallerScreen {
  ScreenPage Page;
  std::vector<std::string> Problems;  ///< what the file made Renegade or the terminal do
};

CallerScreen ShowToCaller(std::string_view file, Caller caller, MciCodes mci = MciCodes::Read);

/// A page of random bytes; with codeCharacters its characters are mostly "|", "^", "%", digits,
/// spaces and control bytes, so that the characters that start codes meet what completes them.
ScreenPage RandomCodePage(std::mt19937& random, bool codeCharacters);

/// Empty when the caller sees want and the file made nothing happen but the drawing: the same
/// characters and, for a caller with ANSI, the same colours as they look (the foreground and
/// blink of a space show nothing). Otherwise the problems and the first cell that differs.
std::string WhatTheCallerMisses(const CallerScreen& seen, const ScreenPage& want, Caller caller);
