// Sauce: the 128-byte trailer that ANSI viewers and BBS programs read from the end of an art
// file, after an end-of-file byte (0x1A). All numbers are little-endian; texts are padded with
// spaces, the font name with NUL bytes.
//   0  "SAUCE"       5   version "00"      7  title (35)     42 author (20)   62 group (20)
//   82 date CCYYMMDD 90  size of the file before the 0x1A (4)  94 data type (1: character)
//   95 file type (1: ANSI)  96 width in columns (2)  98 number of lines (2)  100, 102 unused (2)
//   104 comment lines (1)   105 flags (1)   106 font name (22)
// Rankora writes "Rankora" as the author of every file it makes (RankoraSauceAuthor), so that a
// run can tell its own display files from ones the sysop made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::size_t SauceBytes = 128;
inline constexpr std::uint8_t EndOfFileByte = 0x1A;

inline constexpr std::size_t SauceTitleOffset = 7;
inline constexpr std::size_t SauceTitleWidth = 35;
inline constexpr std::size_t SauceAuthorOffset = 42;
inline constexpr std::size_t SauceAuthorWidth = 20;
inline constexpr std::size_t SauceGroupOffset = 62;
inline constexpr std::size_t SauceGroupWidth = 20;
inline constexpr std::size_t SauceDateOffset = 82;
inline constexpr std::size_t SauceFileSizeOffset = 90;
inline constexpr std::size_t SauceDataTypeOffset = 94;
inline constexpr std::size_t SauceFileTypeOffset = 95;
inline constexpr std::size_t SauceWidthOffset = 96;
inline constexpr std::size_t SauceLinesOffset = 98;
inline constexpr std::size_t SauceFlagsOffset = 105;
inline constexpr std::size_t SauceFontOffset = 106;

/// Flags: bit 0 says that bit 7 of an attribute is a bright background, not blink; bits 1-2
/// the letter spacing (2: 9 pixels, as the VGA text mode draws); bits 3-4 the aspect ratio (1:
/// stretched to the 4:3 screen of the time).
inline constexpr std::uint8_t SauceIceColours = 0x01;
inline constexpr std::uint8_t SauceNinePixelLetters = 0x04;
inline constexpr std::uint8_t SauceLegacyAspect = 0x08;

inline constexpr std::string_view RankoraSauceAuthor = "Rankora";

/// The file types of character data that Rankora writes.
inline constexpr std::uint8_t SauceAsciiFile = 0;
inline constexpr std::uint8_t SauceAnsiFile = 1;

struct SauceInfo {
  std::string Title;  ///< code page 437; cut to 35 bytes
  std::string Date;   ///< "CCYYMMDD"
  std::string Author = std::string(RankoraSauceAuthor);  ///< cut to 20 bytes
  std::string Group{};                                   ///< cut to 20 bytes
  std::uint8_t FileType = SauceAnsiFile;
  std::uint32_t FileSize = 0;
  std::uint16_t Columns = 80;
  std::uint16_t Lines = 25;
  bool IceColours = false;
};

/// The 128 bytes of the record (without the 0x1A before it).
std::string EncodeSauce(const SauceInfo& info);
/// Reads a record back; false when record is not 128 bytes starting "SAUCE00".
bool DecodeSauce(std::string_view record, SauceInfo& info);
/// Whether a file ends in a SAUCE record, after its 0x1A, that names Rankora as its author or
/// its group.
bool EndsInRankoraSauce(std::string_view file);
