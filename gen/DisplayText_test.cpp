/*
 * Checks the look-alike of every byte value and the padding the writer puts in at piece ends. The
 * writer cases differ only in what is written before one four-byte unit.
 */
#include "gen/DisplayText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LookAlike, EveryControlByteBecomesAPrintableGlyphThatStartsNoCode) {
  // The counter is an int because a byte would wrap to 0 and never reach 256.
  for (int c = 0; c < 256; ++c) {
    const std::uint8_t shown = LookAlike(static_cast<std::uint8_t>(c));
    if (c < 0x20 || c == 0x7F) {
      EXPECT_GE(shown, 0x20) << c;
      EXPECT_NE(shown, 0x7F) << c;
      EXPECT_FALSE(CouldStartCode(shown)) << c;
    } else {
      EXPECT_EQ(shown, c);
    }
  }
  EXPECT_EQ(LookAlike(0x00), ' ');
  EXPECT_EQ(LookAlike(0x1A), 0xAF) << "the right arrow as »";
  EXPECT_EQ(LookAlike(0x1B), 0xAE) << "the left arrow as «";
}

TEST(DisplayTextWriter, AUnitThatWouldCrossTheEndOfAPieceStartsTheNext) {
  // The unit is 4 bytes: after 251 it ends on byte 255 and fits, after 252 it would reach 256, so
  // 3 NULs fill the piece.
  const struct {
    const char* What;
    std::size_t Before;  ///< one-byte units written first
    bool LineEndFirst;
    std::size_t Padding;  ///< NULs expected before the four-byte unit
  } cases[] = {
      {"fits well before the end", 100, false, 0},
      {"ends the piece exactly", 251, false, 0},
      {"would cross it", 252, false, 3},
      {"after a full piece", 255, false, 0},
      {"a line end starts a new piece", 300, true, 0},
  };
  for (const auto& c : cases) {
    std::string out;
    DisplayTextWriter writer(out, true);
    for (std::size_t i = 0; i < c.Before; ++i) writer.Unit("x");
    if (c.LineEndFirst) writer.LineEnd();
    // Taken after the line end, so only the padding and the unit are compared.
    const std::size_t start = out.size();
    writer.Unit("|99|");
    EXPECT_EQ(out.substr(start), std::string(c.Padding, '\0') + "|99|") << c.What;
  }
  std::string plain;
  DisplayTextWriter writer(plain, false);
  for (int i = 0; i < 254; ++i) writer.Unit("x");
  // 254 + 3 passes 255, which would call for one NUL if pieces were on.
  writer.Unit("|99");
  EXPECT_EQ(plain, std::string(254, 'x') + "|99") << "without pieces nothing is padded";
}

}  // namespace
