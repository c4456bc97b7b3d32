#include "console/KeyDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/ConsoleBackend.h"

namespace {

constexpr int None = KeyNoCharacter;

struct DecodeCase {
  std::string Bytes;
  std::vector<int> Keys;
};

TEST(KeyDecoder, TurnsBytesIntoKeys) {
  const std::vector<DecodeCase> cases = {
      {"aZ1 ", {'a', 'Z', '1', ' '}},
      {std::string("\x03\x00\x09", 3), {3, 0, 9}},
      // cursor, function and editing keys
      {"\x1b[A", {None}},
      {"\x1b[1;5C", {None}},
      {"\x1b[3~", {None}},
      {"\x1b[15~x", {None, 'x'}},
      {"\x1bOP", {None}},
      {"\x1bOH", {None}},
      {"\x1b[[A", {None}},
      {"\x1b[A\x1b[B", {None, None}},
      // Esc on its own
      {"\x1b", {27}},
      {"\x1bx", {27, 'x'}},
      {"\x1b\x1b[B", {27, None}},
      {"a\x1b", {'a', 27}},
      // sequences cut short
      {"\x1b[", {None}},
      {"\x1b[1\r", {None, 13}},
      // backspace and Enter
      {"\x7f\b", {8, 8}},
      {"\r", {13}},
      {"\n", {13}},
      {"\r\n", {13}},
      {"a\r\nb", {'a', 13, 'b'}},
      {"\r\r\n", {13, 13}},
      {"\n\n", {13, 13}},
      {"\r\n\n", {13, 13}},
      {"\n\r", {13, 13}},
      // UTF-8 characters
      {"»", {0xAF}},
      {"■é", {0xFE, 0x82}},
      {"€", {None}},
      {"\xF0\x9F\x98\x80", {None}},
      {"\xE0\x80\xAF", {None}},  // an overlong form of '/'
      // bytes that are not UTF-8 pass as code page 437 bytes
      {"\xAF", {0xAF}},
      {"\xC3", {0xC3}},
      {"\xC3x", {0xC3, 'x'}},
      {"\xFE", {0xFE}},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(DecodeKeys(c.Bytes), c.Keys) << testing::PrintToString(c.Bytes);
  }
}

TEST(KeyDecoder, WaitsForTheRestOfAKeyUntilInputIsIdle) {
  KeyDecoder d;
  d.Push("\x1b");
  EXPECT_EQ(d.Next(false), std::nullopt);
  d.Push("[");
  EXPECT_EQ(d.Next(false), std::nullopt);
  d.Push("Bq");
  EXPECT_EQ(d.Next(false), None);
  EXPECT_EQ(d.Next(false), 'q');
  EXPECT_EQ(d.Next(false), std::nullopt);

  d.Push("\x1b");
  EXPECT_EQ(d.Next(false), std::nullopt);
  EXPECT_TRUE(d.HasPending());
  EXPECT_EQ(d.Next(true), 27);
  EXPECT_FALSE(d.HasPending());

  d.Push("\xE2\x96");
  EXPECT_EQ(d.Next(false), std::nullopt);
  d.Push("\xA0");
  EXPECT_EQ(d.Next(false), 0xFE);
}

TEST(KeyDecoder, LfAfterCrIsSwallowedAcrossReads) {
  KeyDecoder d;
  d.Push("\r");
  EXPECT_EQ(d.Next(false), 13);
  d.Push("\n");
  EXPECT_EQ(d.Next(false), std::nullopt);
  d.Push("\n");
  EXPECT_EQ(d.Next(false), 13);
}

// From a terminal that speaks code page 437 each byte is a character of its own, also one that
// would start a UTF-8 sequence: it is taken at once, with no wait for a rest.
TEST(KeyDecoder, Cp437InputTakesEveryByteAsItsCharacter) {
  const std::vector<DecodeCase> cases = {
      {"\xAF", {0xAF}},
      {"\xC2\xBB", {0xC2, 0xBB}},  // "»" in UTF-8: two characters here
      {"\xE2\x96\xA0", {0xE2, 0x96, 0xA0}},
      {"\xF0x", {0xF0, 'x'}},
      {"\x1b[A\r\n\x7f", {None, 13, 8}},
  };
  for (const DecodeCase& c : cases) {
    KeyDecoder d(false);
    d.Push(c.Bytes);
    std::vector<int> keys;
    while (std::optional<int> key = d.Next(false)) keys.push_back(*key);
    EXPECT_EQ(keys, c.Keys) << testing::PrintToString(c.Bytes);
  }
}

}  // namespace
