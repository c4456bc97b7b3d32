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

TEST(Cp437, TypedCharactersWithoutAByte) {
  EXPECT_EQ(Cp437FromCodePoint(0x20AC), -1);  // euro sign
  EXPECT_EQ(Cp437FromCodePoint(0x1F600), -1);
  EXPECT_EQ(Cp437FromCodePoint(0x03B2), 0xE1);  // beta typed for the sharp s
}

}  // namespace
