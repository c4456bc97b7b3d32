#include "screen/Cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

struct GlyphCase {
  int Byte;
  std::string Utf8;
};

TEST(Cp437, GlyphsOfTheBytesTheScreensUse) {
  const std::vector<GlyphCase> cases = {
      {0xAF, "»"}, {0xFE, "■"}, {0xDC, "▄"}, {0xDF, "▀"}, {0xDB, "█"}, {0xB0, "░"},
      {0xB1, "▒"}, {0xB2, "▓"}, {0xC4, "─"}, {0xB3, "│"}, {0xDA, "┌"}, {0xBF, "┐"},
      {0xC0, "└"}, {0xD9, "┘"}, {0xCD, "═"}, {0xC3, "├"}, {0xB4, "┤"}, {0xF7, "≈"},
      {0x00, " "}, {0x01, "☺"}, {0x07, "•"}, {0x0A, "◙"}, {0x0D, "♪"}, {0x1B, "←"},
      {0x1F, "▼"}, {0x20, " "}, {0x41, "A"}, {0x7E, "~"}, {0x7F, "⌂"}, {0x80, "Ç"},
      {0x9E, "₧"}, {0xE1, "ß"}, {0xE6, "µ"}, {0xFB, "√"}, {0xFD, "²"}, {0xFF, "\u00A0"},
  };
  for (const GlyphCase& c : cases) {
    EXPECT_EQ(Cp437ToUtf8(static_cast<std::uint8_t>(c.Byte)), c.Utf8) << std::hex << c.Byte;
  }
}

TEST(Cp437, CodePointsAreTheGlyphsAndLeadBackToTheirByte) {
  EXPECT_EQ(Cp437ToCodePoint(0xDB), U'\u2588');
  EXPECT_EQ(Cp437ToCodePoint(0x00), U' ');
  for (int b = 1; b < 256; ++b) {
    const char32_t cp = Cp437ToCodePoint(static_cast<std::uint8_t>(b));
    EXPECT_LT(cp, 0x10000u) << b;  // one UTF-16 unit: a console cell holds one
    EXPECT_EQ(Cp437FromCodePoint(cp), b) << b;
  }
}

// Each row: the text, then the length, byte and cut of its first character.
TEST(Cp437, TheFirstCharacterOfAUtf8Text) {
  const struct {
    std::string_view Text;
    std::size_t Length;
    int Byte;
    bool Cut;
  } cases[] = {
      {"A", 1, 'A', false},
      {"\x7F", 1, 0x7F, false},
      {"»x", 2, 0xAF, false},
      {"■", 3, 0xFE, false},
      {"β", 2, 0xE1, false},  // typed for the sharp s
      {"€", 3, -1, false},
      {"\xF0\x9F\x98\x80", 4, -1, false},
      {"\xD3\x87", 2, -1, false},  // U+04C7: every bit of the lead counts, it is no Ç
      {"\xEA\x95\x90", 3, -1, false},  // U+A550, no double rule
      {"\xC0\x80", 2, -1, false},  // overlong forms are no character
      {"\xE0\x80\xAF", 3, -1, false},
      {"\xF4\x90\x80\x80", 4, -1, false},  // past U+10FFFF
      {"\xED\xA0\x80", 3, -1, false},  // a UTF-16 surrogate
      {"", 0, -1, true},
      {"\xC3", 0, -1, true},
      {"\xE2\x96", 0, -1, true},
      {"\xF0\x9F\x98", 0, -1, true},
      {"\xC3x", 0, -1, false},
      {"\xE2\x96x", 0, -1, false},
      {"\xBB", 0, -1, false},  // a continuation byte leads nothing
      {"\xF8\x80\x80\x80\x80", 0, -1, false},
      {"\xFF", 0, -1, false},
  };
  for (const auto& c : cases) {
    const Utf8Character found = DecodeUtf8Character(c.Text);
    SCOPED_TRACE(std::string(c.Text));
    EXPECT_EQ(found.Length, c.Length);
    EXPECT_EQ(found.Byte, c.Byte);
    EXPECT_EQ(found.Cut, c.Cut);
  }
}

TEST(Cp437, EveryByteButZeroComesBackFromItsGlyph) {
  std::string all;
  std::string glyphs;
  std::set<std::string_view> distinct;
  for (int b = 1; b < 256; ++b) {
    all.push_back(static_cast<char>(b));
    glyphs += Cp437ToUtf8(static_cast<std::uint8_t>(b));
    distinct.insert(Cp437ToUtf8(static_cast<std::uint8_t>(b)));
  }
  EXPECT_EQ(Utf8TextToCp437(glyphs), all);
  EXPECT_EQ(distinct.size(), 255u);
  // Zero shares the blank's glyph, so it comes back as a blank.
  EXPECT_EQ(Utf8TextToCp437(Cp437ToUtf8(0)), " ");
}

TEST(Cp437, AUtf8TextInCodePage437) {
  EXPECT_EQ(Utf8TextToCp437("Enter your choice » "), "Enter your choice \xAF ");
  EXPECT_EQ(Utf8TextToCp437("a€b\xC3"), "a?b?");
  // A character it lacks is one '?'; each byte of a broken sequence is one.
  EXPECT_EQ(Utf8TextToCp437("\xF0\x9F\x98\x80|\xE2\x96x|\xC0\x80"), "?|??x|?");
  EXPECT_EQ(Utf8TextToCp437(""), "");
}

TEST(Cp437, TypedCharactersWithoutAByte) {
  EXPECT_EQ(Cp437FromCodePoint(0x20AC), -1);  // euro sign
  EXPECT_EQ(Cp437FromCodePoint(0x1F600), -1);
  EXPECT_EQ(Cp437FromCodePoint(0x03B2), 0xE1);  // beta typed for the sharp s
}

}  // namespace
