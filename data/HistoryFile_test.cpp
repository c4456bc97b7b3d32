#include "data/HistoryFile.h"

#include <gtest/gtest.h>

#include "data/Checksum.h"
#include "testing/MemoryFileSystem.h"

namespace {

/// Three names over three days: Bob gone on the second, Carol new on the third.
HistoryData Sample() {
  HistoryData data;
  data.Names = {ShortString<36>("Alice"), ShortString<36>("Bob"), ShortString<36>("Carol")};
  data.HasFirst = true;
  data.FirstDay = 20788;
  data.First = {{0, {100, -5, 3, 4, 5, 6}}, {1, {0, 0, 0, 0, 0, 1}}};
  data.Later = {{20789, {{0, false, {2147483647, -5, 3, 4, 9, 6}}, {1, true, {}}}},
                {20795, {{2, false, {0, 0, 0, 0, 0, 0}}}}};
  return data;
}

std::vector<std::uint8_t> Encoded() { return EncodeHistory(Sample()); }

void Reseal(std::vector<std::uint8_t>& bytes) {
  const std::uint64_t sum = Checksum64(std::span(bytes).subspan(HistoryHeaderSize));
  for (int i = 0; i < 8; ++i) bytes[HistoryLayout::ChecksumAt + i] = static_cast<std::uint8_t>(sum >> 8 * i);
}

TEST(HistoryFileTest, RoundTripsAndStartsWithItsHeader) {
  const std::vector<std::uint8_t> bytes = Encoded();
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "RANKHIS\x1A");
  EXPECT_EQ(bytes[HistoryLayout::VersionAt], 1);
  EXPECT_EQ(bytes[HistoryLayout::BodyLengthAt], bytes.size() - HistoryHeaderSize);
  HistoryData back;
  std::string why;
  ASSERT_TRUE(DecodeHistory(bytes, back, why)) << why;
  EXPECT_EQ(back, Sample());
}

TEST(HistoryFileTest, EveryShorterFileAndEveryFlippedByteIsDamaged) {
  const std::vector<std::uint8_t> bytes = Encoded();
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    HistoryData data;
    std::string why;
    EXPECT_FALSE(DecodeHistory(std::span(bytes).first(length), data, why)) << length;
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(data.HasFirst);
  }
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    std::vector<std::uint8_t> damaged = bytes;
    damaged[at] ^= 0x10;
    HistoryData data;
    std::string why;
    EXPECT_FALSE(DecodeHistory(damaged, data, why)) << at;
  }
}

// A body that keeps its checksum but not its structure: each is damaged, and says why.
TEST(HistoryFileTest, AResealedBodyMustStillHoldTogether) {
  struct Case {
    const char* Name;
    std::vector<std::uint8_t> Body;
    const char* Why;
  };
  const std::vector<Case> cases = {
      {"a name count past the end", {0x05, 0x01, 'A'}, "a count is larger than the file"},
      {"a name longer than 36", {0x01, 37}, "a name is longer than 36 characters"},
      {"no snapshot but bytes", {0x00, 0x00, 0x07}, "bytes follow its last snapshot"},
      {"an entry for a name not listed", {0x01, 0x01, 'A', 0x01, 0x00, 0x01, 0x01}, "a snapshot names a user that is not listed"},
      {"a later snapshot on the same day",
       {0x01, 0x01, 'A', 0x02, 0x00, 0x00, 0x00, 0x00},
       "its snapshots are not in the order of their days"},
      {"a name gone that was not there",
       {0x01, 0x01, 'A', 0x02, 0x00, 0x00, 0x01, 0x01, 0x00, 0x40},
       "a change does not fit the snapshot before it"},
      {"a counter out of range",
       {0x01, 0x01, 'A', 0x01, 0x00, 0x01, 0x00, 0x80, 0x80, 0x80, 0x80, 0x10, 0, 0, 0, 0, 0},
       "a counter is out of range"},
      {"a number that never ends", {0x80, 0x80}, "it ends in the middle of a number"},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = Encoded();
    bytes.resize(HistoryHeaderSize);
    bytes.insert(bytes.end(), c.Body.begin(), c.Body.end());
    bytes[HistoryLayout::BodyLengthAt] = static_cast<std::uint8_t>(c.Body.size());
    Reseal(bytes);
    HistoryData data;
    std::string why;
    EXPECT_FALSE(DecodeHistory(bytes, data, why)) << c.Name;
    EXPECT_EQ(why, c.Why) << c.Name;
  }
}

TEST(HistoryFileTest, AnotherVersionIsNotRead) {
  std::vector<std::uint8_t> bytes = Encoded();
  bytes[HistoryLayout::VersionAt] = 2;
  HistoryData data;
  std::string why;
  EXPECT_FALSE(DecodeHistory(bytes, data, why));
  EXPECT_EQ(why, "its version is 2, not 1");
}

TEST(HistoryFileTest, LoadTellsMissingReadDamagedAndUnreadableApart) {
  MemoryFileSystem files;
  HistoryData data;
  EXPECT_EQ(LoadHistory(files, data).Result, HistoryLoad::Outcome::Missing);
  const std::vector<std::uint8_t> bytes = Encoded();
  files.AddFile("RANKORA.HIS", std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(LoadHistory(files, data).Result, HistoryLoad::Outcome::Read);
  EXPECT_EQ(data, Sample());
  files.AddFile("RANKORA.HIS", "RANKHIS");
  const HistoryLoad damaged = LoadHistory(files, data);
  EXPECT_EQ(damaged.Result, HistoryLoad::Outcome::Damaged);
  EXPECT_EQ(damaged.Bytes, "RANKHIS");
  files.SetUnreadable("RANKORA.HIS", true);
  EXPECT_EQ(LoadHistory(files, data).Result, HistoryLoad::Outcome::Unreadable);
}

}  // namespace
