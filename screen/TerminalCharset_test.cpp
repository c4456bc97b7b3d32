/*
 * Checks, from tables of cases, which names select code page 437 and what one glyph appends in
 * both charsets.
 */
#include "screen/TerminalCharset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "cp43" and "cp4370" pin the length check: one is a prefix of the name and the other extends it,
// and both must stay UTF-8.
TEST(TerminalCharset, OnlyCp437InAnyCaseLeavesUtf8) {
  const struct {
    const char* Value;
    TerminalCharset Charset;
  } cases[] = {
      {nullptr, TerminalCharset::Utf8}, {"", TerminalCharset::Utf8},
      {"utf-8", TerminalCharset::Utf8}, {"cp4370", TerminalCharset::Utf8},
      {"cp43", TerminalCharset::Utf8},  {"437", TerminalCharset::Utf8},
      {"cp437", TerminalCharset::Cp437}, {"CP437", TerminalCharset::Cp437},
      {"Cp437", TerminalCharset::Cp437},
  };
  for (const auto& c : cases) {
    // Streaming a null char pointer is undefined, so the null case prints a label.
    EXPECT_EQ(CharsetNamed(c.Value), c.Charset) << (c.Value ? c.Value : "(none)");
  }
}

// One byte out for a glyph in code page 437, its UTF-8 form otherwise; a control byte, which a
// terminal would act on, goes out as a blank.
TEST(TerminalCharset, GlyphBytes) {
  const struct {
    // An int, because a uint8_t would be streamed as a character, not as a hex number.
    int Byte;
    std::string Cp437;
    std::string Utf8;
  } cases[] = {
      {0xAF, "\xAF", "»"}, {0xFE, "\xFE", "■"}, {0xDB, "\xDB", "█"}, {0xC4, "\xC4", "─"},
      {0x80, "\x80", "Ç"}, {0x9B, "\x9B", "¢"}, {0xFF, "\xFF", "\u00A0"}, {'A', "A", "A"},
      {0x01, " ", "☺"},    {0x1B, " ", "←"},    {0x7F, " ", "⌂"},
  };
  for (const auto& c : cases) {
    const auto byte = static_cast<std::uint8_t>(c.Byte);
    // Starts non-empty, so that overwriting the target instead of appending would fail.
    std::string cp437 = "x";
    AppendGlyph(cp437, byte, TerminalCharset::Cp437);
    EXPECT_EQ(cp437, "x" + c.Cp437) << std::hex << c.Byte;
    std::string utf8;
    AppendGlyph(utf8, byte, TerminalCharset::Utf8);
    EXPECT_EQ(utf8, c.Utf8) << std::hex << c.Byte;
  }
}

}  // namespace
