/*
 * Pins the stored layout of the settings record and the way its bytes are read back. The layout
 * tests compare whole encoded records with offsets written out as plain numbers, not taken from
 * ConfigLayout, so a wrong offset there cannot hide itself. The other tests decode patterned or
 * oversized input and ask for letters of the Contents sets, including arguments out of range.
 */
#include "data/ConfigRecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Stored = std::array<std::uint8_t, ConfigRecordSize>;

// Writes a short string the way the file holds it, length byte first and then the characters. The
// bytes behind the text stay as they are, so the caller decides what the unused part of the field
// holds.
void PutText(Stored& bytes, std::size_t at, std::string_view text) {
  bytes[at] = static_cast<std::uint8_t>(text.size());
  std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at) + 1);
}

TEST(ConfigRecordTest, DefaultsGiveTheFileByteForByte) {
  // Starts from zeros, so the comparison also demands zeros in everything not set below: the empty
  // path, Active, Contents, Background, the X/Y pairs and the unused tail of each string.
  Stored expected{};
  expected[41] = 2;   // RankColor
  expected[42] = 10;  // NameColor
  expected[43] = 8;   // DotsColor
  expected[44] = 15;  // ValueColor
  expected[45] = 1;   // HeaderNumber
  for (std::size_t i = 0; i < 7; ++i) {
    PutText(expected, 53 + 9 * i, "N/A");   // BulletinFilename
    PutText(expected, 200 + 9 * i, "N/A");  // BinFilename
    expected[480 + i] = 10;                 // UsersToList
  }
  PutText(expected, 263, "Top Uploaders in K");
  PutText(expected, 294, "Top Downloaders in K");
  PutText(expected, 325, "Top Uploaders in Files");
  PutText(expected, 356, "Top Dowloaders in Files");
  PutText(expected, 387, "Top Posters");
  PutText(expected, 418, "Top Callers");
  PutText(expected, 449, "Top Post/Call Ratios");
  EXPECT_EQ(EncodeConfig(DefaultConfig()), expected);
}

// Each field alone set to 0xA5 changes exactly its byte at the offset the file format gives.
TEST(ConfigRecordTest, EveryFieldLiesAtItsOffset) {
  struct Case {
    const char* Field;
    std::size_t Offset;
    std::function<void(ConfigRecord&)> Set;
  };
  const std::uint8_t v = 0xA5;
  // The entries take the first and last element of most arrays, which catches both a wrong start
  // and a wrong stride. X of 2C, for example, lies at 130 + 10 * 1 + 2 * 2 = 144. For strings the
  // length byte stands for the field; 0xA5 is longer than any of them, so it must be written out
  // unchanged.
  const Case cases[] = {
      {"RankColor", 41, [&](ConfigRecord& c) { c.RankColor = v; }},
      {"NameColor", 42, [&](ConfigRecord& c) { c.NameColor = v; }},
      {"DotsColor", 43, [&](ConfigRecord& c) { c.DotsColor = v; }},
      {"ValueColor", 44, [&](ConfigRecord& c) { c.ValueColor = v; }},
      {"HeaderNumber", 45, [&](ConfigRecord& c) { c.HeaderNumber = v; }},
      {"Active 1", 46, [&](ConfigRecord& c) { c.Active[0] = v; }},
      {"Active 7", 52, [&](ConfigRecord& c) { c.Active[6] = v; }},
      {"Contents 1", 116, [&](ConfigRecord& c) { c.Contents[0] = v; }},
      {"Contents 7", 122, [&](ConfigRecord& c) { c.Contents[6] = v; }},
      {"Background 1", 123, [&](ConfigRecord& c) { c.Background[0] = v; }},
      {"Background 7", 129, [&](ConfigRecord& c) { c.Background[6] = v; }},
      {"X of 1A", 130, [&](ConfigRecord& c) { c.Coordinates[0][0].X = v; }},
      {"Y of 1A", 131, [&](ConfigRecord& c) { c.Coordinates[0][0].Y = v; }},
      {"X of 2C", 144, [&](ConfigRecord& c) { c.Coordinates[1][2].X = v; }},
      {"Y of 7E", 199, [&](ConfigRecord& c) { c.Coordinates[6][4].Y = v; }},
      {"UsersToList A", 480, [&](ConfigRecord& c) { c.UsersToList[0] = v; }},
      {"UsersToList G", 486, [&](ConfigRecord& c) { c.UsersToList[6] = v; }},
      {"RenegadePath", 0, [&](ConfigRecord& c) { c.RenegadePath.Length = v; }},
      {"BulletinFilename 1", 53, [&](ConfigRecord& c) { c.BulletinFilename[0].Length = v; }},
      {"BulletinFilename 7", 107, [&](ConfigRecord& c) { c.BulletinFilename[6].Length = v; }},
      {"BinFilename 1", 200, [&](ConfigRecord& c) { c.BinFilename[0].Length = v; }},
      {"BinFilename 7", 254, [&](ConfigRecord& c) { c.BinFilename[6].Length = v; }},
      {"Title A", 263, [&](ConfigRecord& c) { c.Title[0].Length = v; }},
      {"Title G", 449, [&](ConfigRecord& c) { c.Title[6].Length = v; }},
  };
  const Stored plain = EncodeConfig(DefaultConfig());
  for (const Case& c : cases) {
    // A fresh record for each case keeps the change of one case out of the next.
    ConfigRecord config = DefaultConfig();
    c.Set(config);
    Stored expected = plain;
    expected[c.Offset] = v;
    EXPECT_EQ(EncodeConfig(config), expected) << c.Field;
  }
}

TEST(ConfigRecordTest, RoundTripKeepsEveryStoredFieldAndLeavesFAndGPairsAlone) {
  Stored bytes;
  // Steps of 7 repeat only after 256 bytes, so neighbouring bytes differ and a swapped or shifted
  // field shows up.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  // Length bytes within their fields, so that every stored byte means something.
  bytes[0] = 40;
  for (std::size_t i = 0; i < 7; ++i) {
    bytes[53 + 9 * i] = 8;
    bytes[200 + 9 * i] = static_cast<std::uint8_t>(i);
    // Lengths 30 down to 24, so each title has its own and Title G ends up with 24.
    bytes[263 + 31 * i] = static_cast<std::uint8_t>(30 - i);
  }
  ConfigRecord config;
  // Set before decoding, to show that DecodeConfig does not clear the pairs it has no bytes for.
  config.Coordinates[2][5] = {11, 12};  // F of bulletin 3
  config.Coordinates[6][6] = {13, 14};  // G of bulletin 7
  DecodeConfig(bytes, config);
  EXPECT_EQ(EncodeConfig(config), bytes);
  EXPECT_EQ(config.Coordinates[2][5], (XYPair{11, 12}));
  EXPECT_EQ(config.Coordinates[6][6], (XYPair{13, 14}));
  EXPECT_EQ(config.Title[6].View().size(), 24u);
  // The F and G pairs are no part of the stored record.
  config.Coordinates[0][5] = {99, 98};
  EXPECT_EQ(EncodeConfig(config), bytes);
}

TEST(ConfigRecordTest, LengthByteAboveTheWidthReadsTheFullFieldAndNothingPastIt) {
  Stored bytes = EncodeConfig(DefaultConfig());
  // Each length byte below is larger than its field. One character too many would take in
  // RankColor, the length byte of BulletinFilename 2 or the first UsersToList byte, so those
  // neighbours matter as much as the text.
  bytes[0] = 255;
  std::fill(bytes.begin() + 1, bytes.begin() + 41, 'P');
  bytes[53] = 9;  // BulletinFilename 1, followed by the length byte of BulletinFilename 2 (3)
  std::fill(bytes.begin() + 54, bytes.begin() + 62, 'B');
  bytes[449] = 31;  // Title G, the last string before UsersToList
  std::fill(bytes.begin() + 450, bytes.begin() + 480, 'T');
  ConfigRecord config;
  DecodeConfig(bytes, config);
  EXPECT_EQ(config.RenegadePath.View(), std::string(40, 'P'));
  EXPECT_EQ(config.BulletinFilename[0].View(), "BBBBBBBB");
  EXPECT_EQ(config.BulletinFilename[1].View(), "N/A");
  EXPECT_EQ(config.Title[6].View(), std::string(30, 'T'));
  EXPECT_EQ(config.UsersToList[0], 10);
}

TEST(ConfigRecordTest, HasLetterReadsOneBitPerLetter) {
  ConfigRecord config = DefaultConfig();
  // Bit 1 is A and bit 2 is B, so 2 + 4 gives 0x06.
  config.Contents[0] = 0x06;  // A and B
  config.Contents[6] = 0xFE;  // all seven
  config.Contents[3] = 0x01;  // bit 0 is no letter
  std::string inFirst;
  std::string inLast;
  for (char letter = 'A'; letter <= 'G'; ++letter) {
    if (HasLetter(config, 1, letter)) inFirst += letter;
    if (HasLetter(config, 7, letter)) inLast += letter;
    EXPECT_FALSE(HasLetter(config, 4, letter));
  }
  EXPECT_EQ(inFirst, "AB");
  EXPECT_EQ(inLast, "ABCDEFG");
  // '@' is the character before 'A' and would map to bit 0; bulletin 8 lies past the end of the
  // array. Both must give false.
  EXPECT_FALSE(HasLetter(config, 7, '@'));
  EXPECT_FALSE(HasLetter(config, 8, 'A'));
}

}  // namespace
