// Cp437: the characters of code page 437, the PC screen's character set, as Unicode. Every one
// of the 256 bytes has a glyph (the control range too, as the screen draws it; 0x00 as a
// blank), so a screen cell can always be shown on a UTF-8 terminal; and a typed Unicode
// character can be taken back to its byte where code page 437 has it.
#pragma once

#include <cstdint>
#include <string_view>

/// The glyph of a byte as a Unicode character (all of them lie in the Basic Multilingual Plane).
char32_t Cp437ToCodePoint(std::uint8_t byte);
/// The UTF-8 form of the glyph of a byte: 0xAF gives "»", 0x01 gives "☺".
std::string_view Cp437ToUtf8(std::uint8_t byte);
/// The byte whose glyph is this character, or -1 when code page 437 has none. Characters below
/// 0x80 are their own byte.
int Cp437FromCodePoint(char32_t codePoint);
