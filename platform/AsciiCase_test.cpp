#include "platform/AsciiCase.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(AsciiCase, TurnsOnlyAsciiSmallLettersIntoCapitals) {
  struct Case {
    std::string_view Text;
    std::string_view Expected;
  };
  // '`' and '{' sit right next to 'a' and 'z'; 0x81 and 0xE1 are code page 437 letters.
  const Case cases[] = {
      {"toppost12", "TOPPOST12"},
      {"c:\\bbs\\renegade.dat", "C:\\BBS\\RENEGADE.DAT"},
      {"`az{ AZ@[", "`AZ{ AZ@["},
      {"\x81\xE1\x7F", "\x81\xE1\x7F"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(UpperCase(c.Text), c.Expected) << c.Text;
}

TEST(AsciiCase, OneCharacterFollowsTheSameRule) {
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    EXPECT_EQ(std::string(1, UpperCaseAscii(ch)), UpperCase(std::string_view(&ch, 1))) << c;
  }
}

}  // namespace
