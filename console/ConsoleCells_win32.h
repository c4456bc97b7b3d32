// ConsoleCells: the pure half of the Windows console back end, kept apart so that it is tested
// without a console: what a console input event means as a key, which cells changed since the
// last present and their CHAR_INFO form, and the text forms of plain output (for the console and
// for a redirected output).
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/ScreenPage.h"

/// KeyOfEvent's value for an event that is no key press (a release, a modifier alone).
inline constexpr int NoKey = -2;

/// The key a console key event gives: a code page 437 byte, KeyNoCharacter (arrows, function
/// keys, a character code page 437 lacks) or NoKey. Alt and number-pad digits give their
/// character when Alt is let go.
int KeyOfEvent(const KEY_EVENT_RECORD& key);

/// Cells counted from 0, both corners inside.
struct CellRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  friend bool operator==(const CellRect&, const CellRect&) = default;
};

/// The smallest rectangle holding every cell in which screen differs from shown; all the screen
/// when shown is nullptr; nothing when no cell differs.
std::optional<CellRect> ChangedCells(const ScreenPage* shown, const ScreenPage& screen);

/// The cells of a rectangle of the screen, row by row: each byte as its Unicode glyph, the PC
/// attribute as the console's attribute.
std::vector<CHAR_INFO> CellsOf(const ScreenPage& screen, const CellRect& rect);

/// Plain output (host text, UTF-8) for the console as UTF-16: CR, LF, BEL and BS as themselves
/// (the console acts on them), every other control byte as its glyph.
std::wstring ConsoleText(std::string_view text);

/// Plain output for a file or a pipe: the UTF-8 as it is, as on POSIX, with CR LF line ends; CR,
/// BEL and BS, which only a terminal acts on, left out; other control bytes as their glyphs.
std::string RedirectedText(std::string_view text);
