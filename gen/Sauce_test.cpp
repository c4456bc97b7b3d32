/*
 * Checks the trailer byte by byte, then how it reads back and which files count as Rankora's own.
 * The records come from EncodeSauce, but offsets and widths are written here as plain numbers, so
 * a changed constant in the header makes a test fail instead of moving both sides together.
 */
#include "gen/Sauce.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Reads little-endian numbers without DecodeSauce, so that the encoder is checked on its own.
std::uint32_t Number(const std::string& record, std::size_t offset, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i)
    value = value * 256 + static_cast<std::uint8_t>(record[offset + i]);
  return value;
}

TEST(Sauce, FieldsAtTheirOffsets) {
  const std::string record = EncodeSauce(
      {.Title = "Top Users", .Date = "20261222", .FileSize = 0x012345, .IceColours = true});
  ASSERT_EQ(record.size(), 128u);
  EXPECT_EQ(record.substr(0, 7), "SAUCE00");
  EXPECT_EQ(record.substr(7, 35), "Top Users" + std::string(26, ' '));
  EXPECT_EQ(record.substr(42, 20), "Rankora" + std::string(13, ' ')) << "Rankora's mark";
  EXPECT_EQ(record.substr(62, 20), std::string(20, ' ')) << "no group";
  EXPECT_EQ(record.substr(82, 8), "20261222");
  // The bytes 45 23 01 00 all differ, so a wrong byte order cannot pass.
  EXPECT_EQ(Number(record, 90, 4), 0x012345u);
  EXPECT_EQ(record[94], 1) << "character data";
  EXPECT_EQ(record[95], 1) << "ANSI";
  EXPECT_EQ(Number(record, 96, 2), 80u);
  EXPECT_EQ(Number(record, 98, 2), 25u);
  EXPECT_EQ(Number(record, 100, 4), 0u);
  EXPECT_EQ(record[104], 0) << "no comments";
  EXPECT_EQ(record[105], 0x0D) << "iCE colours, 9-pixel letters, legacy aspect";
  EXPECT_EQ(record.substr(106, 22), std::string("IBM VGA") + std::string(15, '\0'));
}

TEST(Sauce, TitleCutAndFlagsWithoutIce) {
  const std::string record = EncodeSauce({.Title = std::string(50, 'T'), .Date = "20260101"});
  EXPECT_EQ(record.substr(7, 35), std::string(35, 'T'));
  EXPECT_EQ(record.substr(42, 1), "R") << "the title stops at its field";
  // 0x04 for the letter spacing plus 0x08 for the aspect, without the 0x01 of bright backgrounds.
  EXPECT_EQ(record[105], 0x0C);
  SauceInfo back;
  ASSERT_TRUE(DecodeSauce(record, back));
  EXPECT_EQ(back.Title, std::string(35, 'T'));
  EXPECT_FALSE(back.IceColours);
  // One byte short, 127 in all.
  EXPECT_FALSE(DecodeSauce(record.substr(1), back));
  // The right length but another version: all seven leading bytes have to match.
  EXPECT_FALSE(DecodeSauce("SAUCE01" + record.substr(7), back));
}

TEST(Sauce, OnlyAFileThatEndsInRankorasRecordIsRankoras) {
  // The two records differ only in their author, so neither title nor date can decide the result.
  const std::string ours = EncodeSauce({.Title = "TOPUL", .Date = "20260101"});
  const std::string theirs =
      EncodeSauce({.Title = "TOPUL", .Date = "20260101", .Author = "The Sysop"});
  const struct {
    const char* What;
    std::string File;
    bool Rankoras;
  } cases[] = {
      {"ours", "text\x1a" + ours, true},
      {"by another author", "text\x1a" + theirs, false},
      {"by another author in Rankora's group",
       "text\x1a" +
           EncodeSauce(
               {.Title = "TOPUL", .Date = "20260101", .Author = "Sysop", .Group = "Rankora"}),
       true},
      {"no end-of-file byte before it", "text " + ours, false},
      {"only the record", ours, false},
      {"text after the record", "text\x1a" + ours + "\r\n", false},
      {"no record", "@7|015a bulletin\r\n", false},
      {"empty", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(EndsInRankoraSauce(c.File), c.Rankoras) << c.What;
}

}  // namespace
