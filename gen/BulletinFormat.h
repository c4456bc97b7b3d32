// The ".MSG" bulletin format, shared by its writer (BulletinFile.h) and its readers.
//
//   file := "@7" row*               the signature, then the first row on the same line
//   row  := (code? character)* CR LF  one line per row, up to its last non-blank cell
//   code := "|" d d d               the attribute 000-255 of the characters after it
//
// A "|" of the page followed by a digit is written "|", a code restating the colour in force,
// then the digit: a reader sees "|" and then a code, never "|" and digits of the text. A CR of
// the page followed by a LF (a user name may hold both) gets a code between them the same way,
// so that only a row's end is CR LF.
//
// Only columns 1-79 reach the file: a line of 80 characters would wrap on a caller's screen. A
// cell is blank when it holds a space on a black background (its foreground and blink bits show
// nothing on a space). Rows end at their last non-blank cell, the file after its last row with
// one; blank cells before that are written as spaces. A code is written only where the colour
// changes, and the first character of a file always gets one. There is no end-of-file mark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

inline constexpr std::string_view BulletinSignature = "@7";
inline constexpr char ColourCodeMark = '|';
inline constexpr int ColourCodeDigits = 3;
inline constexpr std::size_t ColourCodeBytes = 1 + ColourCodeDigits;
inline constexpr int BulletinColumns = 79;
inline constexpr std::string_view BulletinLineEnd = "\r\n";

/// The background bits of an attribute: a space is blank when they are 0.
inline constexpr std::uint8_t BackgroundBits = 0x70;

/// A "|" of the page followed by a digit is written with a colour code between them, restating
/// the colour in force, so that a reader sees "|" and then a code.
inline constexpr bool IsDigitCharacter(std::uint8_t character) {
  return character >= '0' && character <= '9';
}

/// Two characters of the page that would read as a code or a line end when written side by side,
/// so the writer puts a code between them.
inline constexpr bool NeedsCodeBetween(std::uint8_t previous, std::uint8_t character) {
  return (previous == ColourCodeMark && IsDigitCharacter(character)) ||
         (previous == BulletinLineEnd[0] && character == BulletinLineEnd[1]);
}

inline constexpr bool IsBlankCell(std::uint8_t character, std::uint8_t attribute) {
  return character == ' ' && (attribute & BackgroundBits) == 0;
}

/// Longest possible file: the signature, then 25 rows of 79 cells each with a colour code, and
/// their line ends.
inline constexpr std::size_t MaxBulletinBytes =
    BulletinSignature.size() +
    25 * (BulletinColumns * (ColourCodeBytes + 1) + BulletinLineEnd.size());
