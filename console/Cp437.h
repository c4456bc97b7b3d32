// Cp437: the characters of code page 437, the PC screen's character set, as Unicode. Every one
// of the 256 bytes has a glyph (the control range too, as the screen draws it; 0x00 as a
// blank), so a screen cell can always be shown on a UTF-8 terminal; and a typed Unicode
// character can be taken back to its byte where code page 437 has it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// The UTF-8 form of the glyph of a byte: 0xAF gives "»", 0x01 gives "☺".
std::string_view Cp437ToUtf8(std::uint8_t byte);
/// Appends the UTF-8 form of each byte of a code page 437 text.
void AppendCp437AsUtf8(std::string& out, std::string_view bytes);
std::string Cp437TextToUtf8(std::string_view bytes);
/// The byte whose glyph is this character, or -1 when code page 437 has none. Characters below
/// 0x80 are their own byte.
int Cp437FromCodePoint(char32_t codePoint);
/// A UTF-8 text as code page 437 bytes, '?' for a character it lacks or a broken sequence.
/// Lets tests write screen text as it looks: Utf8TextToCp437("Enter your choice » ").
std::string Utf8TextToCp437(std::string_view text);
