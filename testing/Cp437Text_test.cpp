/*
 * Checks that the two text conversions undo each other and what input without a byte becomes.
 */
#include "testing/Cp437Text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "screen/Cp437.h"

namespace {

TEST(Cp437Text, EveryByteButZeroComesBackFromItsGlyph) {
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string utf8 = Cp437TextToUtf8(all);
  EXPECT_EQ(Utf8TextToCp437(utf8), all);
  // Zero shares the blank's glyph, so it comes back as a blank.
  EXPECT_EQ(Utf8TextToCp437(Cp437ToUtf8(0)), " ");

  // The way back needs a different glyph for each byte; a shared one would be ambiguous.
  std::set<std::string_view> distinct;
  for (int b = 1; b < 256; ++b) distinct.insert(Cp437ToUtf8(static_cast<std::uint8_t>(b)));
  EXPECT_EQ(distinct.size(), 255u);
}

TEST(Cp437Text, TypedCharactersWithoutAByte) {
  // The euro sign is well formed but has no byte; the final C3 is a cut-off sequence.
  EXPECT_EQ(Utf8TextToCp437("a€b\xC3"), "a?b?");
  EXPECT_EQ(Utf8TextToCp437("Enter your choice » "), "Enter your choice \xAF ");
}

}  // namespace
