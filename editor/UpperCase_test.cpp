#include "editor/UpperCase.h"

#include <gtest/gtest.h>

#include "console/ConsoleBackend.h"

namespace {

TEST(UpperCase, TurnsOnlyAsciiSmallLettersIntoCapitals) {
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

TEST(UpperCase, KeysFollowTheSameRule) {
  EXPECT_EQ(UpperCaseKey('a'), 'A');
  EXPECT_EQ(UpperCaseKey('z'), 'Z');
  EXPECT_EQ(UpperCaseKey('q'), 'Q');
  for (int key : std::initializer_list<int>{'`', '{', 'Q', '1', '\r', 0x1B, 0xE1, KeyNoCharacter}) {
    EXPECT_EQ(UpperCaseKey(key), key) << key;
  }
}

}  // namespace
