// BulletinReader: a ".MSG" bulletin (its format: gen/BulletinFormat.h) laid out on the 80x25
// page as a caller's screen shows it. The file starts with "@7"; "|" and three digits (000-255)
// set the colour of the text after it; CR LF ends a row. Every other byte is a character shown by its code page 437 glyph, a
// "|" that no digit follows included. A row holds 80 cells: an 81st character goes on at the
// start of the next row, while CR LF right after the 80th ends that row, as a terminal's
// pending wrap does. Cells the file does not reach stay as a cleared screen has them: a space
// in grey on black (attribute 7), which is also the colour before the first code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/ScreenPage.h"

/// Fills page from the bytes of a ".MSG" file. false, with a one-line reason (without the file
/// name), when the file does not start with "@7", when a "|" and a digit begin a code that is
/// not three digits or is above 255, or when the text runs past row 25.
bool DecodeBulletin(std::string_view file, ScreenPage& page, std::string& reason);

/// A short printable form of a few bytes for a message: printable ASCII as is, others as \xNN.
std::string ShowBytes(std::string_view bytes);
