#include "platform/Utf16.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf16, NamesComeBackAsTheyWere) {
  const std::u16string cases[] = {
      u"C:\\BBS\\MISC",
      u"C:\\Users\\\u0141\u00f3d\u017a",      // Łódź
      u"C:\\Users\\\u041f\u0451\u0442\u0440",  // Пётр
      u"\U0001F600.MSG",                       // outside the Basic Multilingual Plane
      u"lone \xD800 high, lone \xDC00 low",    // Windows allows them in a name
  };
  for (const std::u16string& name : cases) {
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(name)), name);
  }
  EXPECT_EQ(Utf16ToUtf8(u"\u0141\u00f3d\u017a"), "Łódź");
  EXPECT_EQ(Utf16ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
}

TEST(Utf16, BrokenUtf8StandsForTheReplacementCharacter) {
  const struct {
    std::string Bytes;
    std::u16string Text;
  } cases[] = {
      {"a\xFF" "b", u"a\uFFFDb"},
      {"\xC3", u"\uFFFD"},             // cut short
      {"\xC0\xAF", u"\uFFFD\uFFFD"},   // too long a form
      {"\xE2\x82", u"\uFFFD\uFFFD"},   // cut short after two bytes
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.Bytes), c.Text) << c.Bytes;
}

}  // namespace
