/*
 * Checks the encoding of RANKORA.HIS against three small snapshots. SampleTables gives the tables,
 * Sample packs them into a HistoryData, and Encoded turns that into file bytes, which the tests
 * read back, cut, alter or load through a file system in memory. A test that alters the body and
 * wants its structure judged rather than its checksum has to call Reseal after the last change.
 * Refusals are mostly compared by their exact words, so rewording one in the reader means changing
 * it here too.
 */
#include "data/HistoryFile.h"

#include <gtest/gtest.h>

#include "data/Checksum.h"
#include "testing/MemoryFileSystem.h"

namespace {

/// The three snapshots of Sample: Bob gone on the second day, Carol new on the third.
std::vector<SnapshotTable> SampleTables() {
  std::vector<SnapshotTable> tables(3);
  tables[0] = SnapshotTable::Of(
      std::vector<HistoryEntry>{{0, {100, -5, 3, 4, 5, 6}}, {1, {0, 0, 0, 0, 0, 1}}}, 3);
  tables[1] = SnapshotTable::Of(std::vector<HistoryEntry>{{0, {2147483647, -5, 3, 4, 9, 6}}}, 3);
  // Carol joins with all six counters at 0, so only Present tells her from an absent name.
  tables[2] = SnapshotTable::Of(
      std::vector<HistoryEntry>{{0, {2147483647, -5, 3, 4, 9, 6}}, {2, {0, 0, 0, 0, 0, 0}}}, 3);
  return tables;
}

HistoryData Sample() {
  const std::vector<SnapshotTable> tables = SampleTables();
  HistoryData data;
  data.Names = {ShortString<36>("Alice"), ShortString<36>("Bob"), ShortString<36>("Carol")};
  data.Days = {20788, 20789, 20795};
  data.First = tables[0];
  // Each span in Changes points into the heap buffer of an inner vector of OwnedChanges. Moving
  // that vector, when the outer one grows or data is returned, leaves the buffer in place, so the
  // spans stay valid.
  data.AddChanges(EncodeChanges(tables[0], tables[1]));
  data.AddChanges(EncodeChanges(tables[1], tables[2]));
  data.Newest = tables[2];
  return data;
}

// The expected bytes read: 2 changes; gap 0 is name 0, with flags 0x11 for counters 0 and 4; gap 0
// again is name 0 + 0 + 1 = 1, with 0x40. The rise of 2147483547 is zigzag-coded as 4294967094,
// which takes the five bytes B6 FE FF FF 0F.
TEST(HistoryFileTest, ChangesTurnEachSnapshotIntoTheNext) {
  const std::vector<SnapshotTable> tables = SampleTables();
  const HistoryData data = Sample();
  // Alice: 2 counters changed (kilobytes up by 2^31 - 101, posts by 4); Bob gone.
  EXPECT_EQ(std::vector<std::uint8_t>(data.Changes[0].begin(), data.Changes[0].end()),
            (std::vector<std::uint8_t>{2, 0, 0x11, 0xB6, 0xFE, 0xFF, 0xFF, 0x0F, 0x08, 0, 0x40}));
  // One table is carried through the loop, since each set of changes fits only the state the one
  // before it left.
  SnapshotTable table = tables[0];
  std::string why;
  for (std::size_t k = 0; k < data.Changes.size(); ++k) {
    ASSERT_TRUE(ApplyChanges(data.Changes[k], 3, table, why)) << why;
    EXPECT_EQ(table.Present, tables[k + 1].Present);
    EXPECT_EQ(table.Entries(), tables[k + 1].Entries());
  }
}

TEST(HistoryFileTest, ChangesThatDoNotFitTheirSnapshotAreDamaged) {
  struct Case {
    const char* Name;
    std::vector<std::uint8_t> Changes;
    std::size_t Names;
    const char* Why;
  };
  // Names 0 and 1 are present in the snapshot used, name 2 is not. Where Names is 1 the table
  // still has room for 3, so only that count can refuse name 1. In the later gap, name 1 is
  // followed by 1 + 5 + 1 = 7. The counter out of range adds 2147483647 to Alice's 100.
  const std::vector<Case> cases = {
      {"a name gone that was not there",
       {1, 2, 0x40},
       3,
       "a change does not fit the snapshot before it"},
      {"gone with counters", {1, 0, 0x41, 2}, 3, "a change does not fit the snapshot before it"},
      {"an unknown flag", {1, 0, 0x80}, 3, "a change does not fit the snapshot before it"},
      {"a name past the file's names",
       {1, 1, 0x01, 2},
       1,
       "a snapshot names a user that is not listed"},
      {"a later gap past the names",
       {2, 1, 0x01, 2, 5, 0x01, 2},
       3,
       "a snapshot names a user that is not listed"},
      {"a counter past 32 bits",
       {1, 0, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0x0F},
       3,
       "a counter is out of range"},
      {"cut short", {1, 0, 0x03, 2}, 3, "it ends in the middle of a number"},
      {"bytes after them", {0, 7}, 3, "bytes follow the changes of a snapshot"},
  };
  for (const Case& c : cases) {
    SnapshotTable table = SampleTables()[0];
    std::string why;
    EXPECT_FALSE(ApplyChanges(c.Changes, c.Names, table, why)) << c.Name;
    EXPECT_EQ(why, c.Why) << c.Name;
  }
}

std::vector<std::uint8_t> Encoded() { return EncodeHistory(Sample()); }

// Stores the checksum of the body again, lowest byte first. The header lies outside the sum.
void Reseal(std::vector<std::uint8_t>& bytes) {
  const std::uint64_t sum = Checksum64(std::span(bytes).subspan(HistoryHeaderSize));
  for (int i = 0; i < 8; ++i)
    bytes[HistoryLayout::ChecksumAt + i] = static_cast<std::uint8_t>(sum >> 8 * i);
}

TEST(HistoryFileTest, RoundTripsAndStartsWithItsHeader) {
  const std::vector<std::uint8_t> bytes = Encoded();
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "RANKHIS\x1A");
  EXPECT_EQ(bytes[HistoryLayout::VersionAt], 2);
  // Comparing one byte of the four is enough while the sample's body is shorter than 256 bytes.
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
    EXPECT_TRUE(data.Days.empty());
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
  // The unlisted name has gap 1, so it is name 1 where only name 0 exists. The changes that are
  // too long claim 5 bytes with 1 left. The counter 80 80 80 80 10 is 2^32, which zigzag decodes
  // to 2^31, one above the largest 32-bit value.
  const std::vector<Case> cases = {
      {"a name count past the end", {0x05, 0x01, 'A'}, "a count is larger than the file"},
      {"a name longer than 36", {0x01, 37}, "a name is longer than 36 characters"},
      {"no snapshot but bytes", {0x00, 0x00, 0x07}, "bytes follow its last snapshot"},
      {"an entry for a name not listed",
       {0x01, 0x01, 'A', 0x01, 0x00, 0x01, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       "a snapshot names a user that is not listed"},
      {"a later snapshot on the same day",
       {0x01, 0x01, 'A', 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00},
       "its snapshots are not in the order of their days"},
      {"changes longer than the file",
       {0x01, 0x01, 'A', 0x02, 0x00, 0x00, 0x01, 0x05, 0x00},
       "a count is larger than the file"},
      {"no newest snapshot after the changes",
       {0x01, 0x01, 'A', 0x02, 0x00, 0x00, 0x01, 0x01, 0x00},
       "it ends in the middle of a number"},
      {"an entry cut short", {0x01, 0x01, 'A', 0x01, 0x00, 0x01, 0x00, 0, 0, 0},
       "it ends in the middle of a number"},
      {"a counter past 32 bits",
       {0x01, 0x01, 'A', 0x01, 0x00, 0x01, 0x00, 0x80, 0x80, 0x80, 0x80, 0x10, 0, 0, 0, 0, 0},
       "a counter is out of range"},
      {"a number that never ends", {0x80, 0x80}, "it ends in the middle of a number"},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = Encoded();
    bytes.resize(HistoryHeaderSize);
    bytes.insert(bytes.end(), c.Body.begin(), c.Body.end());
    // Sets only the lowest length byte; the upper three are already 0 from the sample's header, so
    // a body in this table must stay under 256 bytes.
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
  for (const std::uint8_t version : {1, 3}) {
    // No Reseal is needed, as the checksum does not cover the version.
    bytes[HistoryLayout::VersionAt] = version;
    HistoryData data;
    std::string why;
    EXPECT_FALSE(DecodeHistory(bytes, data, why));
    EXPECT_EQ(why, "its version is " + std::to_string(version) + ", not 2");
  }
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
  // The file still holds the seven bytes that were just found damaged; being unreadable must be
  // told apart from that.
  files.SetUnreadable("RANKORA.HIS", true);
  EXPECT_EQ(LoadHistory(files, data).Result, HistoryLoad::Outcome::Unreadable);
}

}  // namespace
