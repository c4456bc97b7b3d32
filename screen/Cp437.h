// Cp437: the characters of code page 437, the PC screen's character set, as Unicode. Every one
// of the 256 bytes has a glyph (the control range too, as the screen draws it; 0x00 as a
// blank), so a screen cell can always be shown on a UTF-8 terminal; and a typed Unicode
// character, or a UTF-8 text, can be taken back to its bytes where code page 437 has them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// The glyph of a byte as a Unicode character (all of them lie in the Basic Multilingual Plane).
char32_t Cp437ToCodePoint(std::uint8_t byte);
/// The UTF-8 form of the glyph of a byte: 0xAF gives "»", 0x01 gives "☺".
std::string_view Cp437ToUtf8(std::uint8_t byte);
/// The byte whose glyph is this character, or -1 when code page 437 has none. Characters below
/// 0x80 are their own byte.
int Cp437FromCodePoint(char32_t codePoint);

/// The character at the start of a UTF-8 text, taken back to code page 437.
struct Utf8Character {
  /// The bytes it takes; 0 when the text does not begin with a whole one: it begins with a byte
  /// that leads no character, or a continuation byte is missing, or (Cut) the text ends first.
  std::size_t Length = 0;
  /// Its byte, or -1 when code page 437 lacks it or the bytes are no character (an overlong form,
  /// a value past U+10FFFF).
  int Byte = -1;
  /// The text ends inside the character: more bytes may complete it.
  bool Cut = false;
};
Utf8Character DecodeUtf8Character(std::string_view utf8);
/// A UTF-8 text in code page 437: '?' for a character it lacks and for each byte that begins
/// no whole character.
std::string Utf8TextToCp437(std::string_view utf8);
