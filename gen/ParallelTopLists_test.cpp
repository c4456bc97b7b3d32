/*
 * Holds the parallel ranking to the results of the sequential one, with BuildTopLists as the
 * reference. Test users become file bytes in a MemoryFileSystem, Rank runs either scan over them,
 * and Shown turns the resulting lists into text that can be compared line by line. Merging and the
 * choice of the worker count are also tested on their own, without a file. The tests share no
 * state: each ranking opens a fresh file system.
 */
#include "gen/ParallelTopLists.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "testing/BoardBytes.h"
#include "testing/MemoryFileSystem.h"

namespace {

// Tells the formats apart by record size alone; a size that matches neither Y2K nor Release 120
// falls through to the classic layout, so a new format needs its own line here.
const UserLayout& LayoutOf(const BoardFormat& format) {
  if (format.RecordSize == Y2KFormat.RecordSize) return Y2KUserLayout;
  if (format.RecordSize == Release120Format.RecordSize) return Release120UserLayout;
  return ClassicUserLayout;
}

/// Bounds from 0 to above 21 across the lists, and small ones that cut through long ties.
ConfigRecord MixedBounds() {
  ConfigRecord config;
  config.UsersToList = {21, 1, 0, 24, 3, 20, 21};
  return config;
}

/// Everything of entries 1 to N of every list, as text, so that a failure shows what differs.
std::vector<std::string> Shown(const TopLists& lists, const ConfigRecord& config) {
  // Entries after N are left out because only 1 to N are promised to agree. The record number is
  // part of the text so that two tied users with the same name and counters still show up as
  // different when their order is wrong.
  std::vector<std::string> shown;
  for (int s = 1; s <= SubBulletinCount; ++s) {
    for (int j = 1; j <= ListBound(config, s); ++j) {
      const TopEntry& e = lists[static_cast<std::size_t>(s - 1)].Entries[static_cast<std::size_t>(j - 1)];
      shown.push_back(std::to_string(s) + "." + std::to_string(j) + " " + std::string(e.Name.View()) +
                      " " + std::to_string(e.Value) + " " + std::to_string(e.Posts) + "/" +
                      std::to_string(e.Calls) + " #" + std::to_string(e.Record));
    }
  }
  return shown;
}

// Shown is filled even when Status is not Ok. After a failed read the lists are incomplete, so
// only Status means anything then.
struct Ranked {
  LoadStatus Status;
  std::vector<std::string> Shown;
};

/// One ranking of bytes as USERS.DAT: sequential (workers empty) or on that many workers.
Ranked Rank(const std::string& bytes, const UserLayout& layout, const ConfigRecord& config,
            std::optional<int> workers, std::size_t blockRecords = 0, std::size_t readChunk = 0,
            std::optional<std::size_t> failAt = {}) {
  MemoryFileSystem files;
  files.AddFile("USERS.DAT", bytes);
  files.SetReadChunk(readChunk);
  // failAt is optional rather than 0 for none, because a fault at byte 0 is itself a case.
  if (failAt) files.InjectFault(FileFault::Read, "USERS.DAT", *failAt);
  std::string message;
  const std::unique_ptr<InputFile> file = files.OpenRead("USERS.DAT", message);
  EXPECT_NE(file, nullptr) << message;
  TopLists lists;
  const LoadResult result =
      workers ? BuildTopListsInParallel(*file, config, lists, layout, *workers, blockRecords)
              : BuildTopLists(*file, config, lists, layout);
  return {result.Status, Shown(lists, config)};
}

struct SplitCase {
  const BoardFormat* Format;
  std::size_t Users;
  int Workers;
  std::size_t BlockRecords;  ///< 0: the program's own block size
  std::size_t ReadChunk;     ///< 0: reads are never cut short
};

TEST(ParallelTopListsTest, EveryWayOfSplittingTheFileShowsTheEntriesOfOneSequentialPass) {
  // Small blocks make neighbouring users land on different workers: with 3 workers and blocks of
  // 7, records 0 to 6 go to worker 0, 7 to 13 to worker 1, and 21 to 27 to worker 0 again. Read
  // chunks of 1000 and 777 bytes exercise the loop that refills a block after a short read. With 5
  // users on 8 workers at least three workers rank nobody, and their initial lists must add
  // nothing to the merge.
  const SplitCase cases[] = {
      {&ClassicFormat, 600, 1, 4, 0},      {&ClassicFormat, 600, 2, 1, 0},
      {&ClassicFormat, 600, 3, 7, 0},      {&ClassicFormat, 900, 4, 3, 1000},
      {&ClassicFormat, 2000, 8, 0, 0},     {&Y2KFormat, 3000, 8, 0, 0},
      {&Y2KFormat, 700, 5, 13, 777},       {&Release120Format, 3000, 5, 0, 0},
      {&Release120Format, 700, 6, 2, 0},   {&ClassicFormat, 5, 8, 1, 0},
      {&ClassicFormat, 0, 4, 1, 0},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(std::string(c.Format->Label) + ", " + std::to_string(c.Users) + " users, " +
                 std::to_string(c.Workers) + " workers, blocks of " +
                 std::to_string(c.BlockRecords) + ", reads of " + std::to_string(c.ReadChunk));
    // A partial record at the end is ranked by neither.
    const std::string bytes = UsersDatBytes(*c.Format, TiedUsers(c.Users, 17)) + std::string(100, '\x7F');
    const UserLayout& layout = LayoutOf(*c.Format);
    const ConfigRecord config = MixedBounds();
    const Ranked sequential = Rank(bytes, layout, config, std::nullopt);
    const Ranked parallel = Rank(bytes, layout, config, c.Workers, c.BlockRecords, c.ReadChunk);
    // An assertion, as comparing against a failed reference would mean nothing; it ends the test,
    // while the expectations below let the remaining cases run.
    ASSERT_EQ(sequential.Status, LoadStatus::Ok);
    EXPECT_EQ(parallel.Status, LoadStatus::Ok);
    EXPECT_EQ(parallel.Shown, sequential.Shown);
  }
}

TEST(ParallelTopListsTest, TiesAcrossTheWholeListKeepFileOrderAtEveryBound) {
  // Every user has the same counters: the lists are the first N users of the file.
  std::vector<BoardUser> same(500, BoardUser{"", 0, 7, 7, 7, 7, 2, 1});
  for (std::size_t i = 0; i < same.size(); ++i) same[i].Name = "SAME " + std::to_string(i);
  const std::string bytes = UsersDatBytes(ClassicFormat, same);
  for (int n : {1, 2, 10, 21}) {
    SCOPED_TRACE("N = " + std::to_string(n));
    ConfigRecord config;
    config.UsersToList.fill(static_cast<std::uint8_t>(n));
    // Blocks of one record on 8 workers put consecutive users into different parts, so the merge
    // has to restore file order from record numbers alone.
    const Ranked parallel = Rank(bytes, ClassicUserLayout, config, 8, 1);
    EXPECT_EQ(parallel.Shown, Rank(bytes, ClassicUserLayout, config, std::nullopt).Shown);
    // The last line is entry N of list 7. The user at index i has record number i + 2, so for N =
    // 21 it reads "7.21 SAME 20 0 1/2 #22".
    EXPECT_EQ(parallel.Shown.back(), "7." + std::to_string(n) + " SAME " + std::to_string(n - 1) +
                                         " 0 1/2 #" + std::to_string(n + 1));
  }
}

TEST(ParallelTopListsTest, AReadThatFailsAnywhereFailsTheScanAsItDoesSequentially) {
  const std::string bytes = UsersDatBytes(ClassicFormat, TiedUsers(300, 5));
  const ConfigRecord config = MixedBounds();
  const std::size_t record = ClassicFormat.RecordSize;
  // The offsets cover the first byte, the middle of a record, a record boundary and the last byte.
  // The final one, bytes.size(), fails the read that would otherwise report the end. With blocks
  // of 9, byte 40 * record lies in block 4, which belongs to worker 0 of 2 or 4 but to worker 4 of
  // 8.
  for (std::size_t failAt : {std::size_t{0}, 2 * record + 10, 40 * record, 150 * record + 1,
                             bytes.size() - 1, bytes.size()}) {
    SCOPED_TRACE("fails at byte " + std::to_string(failAt));
    const Ranked sequential = Rank(bytes, ClassicUserLayout, config, std::nullopt, 0, 0, failAt);
    EXPECT_EQ(sequential.Status, LoadStatus::Unreadable);
    for (int workers : {2, 4, 8}) {
      EXPECT_EQ(Rank(bytes, ClassicUserLayout, config, workers, 9, 0, failAt).Status,
                LoadStatus::Unreadable)
          << workers << " workers";
    }
  }
}

TEST(MergeTopListsTest, EqualValuesGoInRecordOrderWhicheverPartHoldsThem) {
  ConfigRecord config;
  config.UsersToList.fill(3);
  std::vector<TopLists> parts(3);
  const auto put = [&](std::size_t part, int j, const char* name, std::int32_t posts,
                       std::int32_t calls, std::uint64_t record) {
    // Index 6 is list 7. Within a part, entries must be put in merge order, since the merge only
    // looks at the next one of each part.
    TopEntry& e = parts[part][6].Entries[static_cast<std::size_t>(j - 1)];
    e.Name.Assign(name);
    e.Posts = posts;
    e.Calls = calls;
    e.Record = record;
  };
  // Has to come before the puts, and fills the unused places with initial entries, at which the
  // merge stops reading a part.
  for (TopLists& part : parts) InitTopLists(part);
  put(0, 1, "LATE HALF", 1, 2, 40);
  put(1, 1, "ONE", 3, 3, 50);
  put(1, 2, "EARLY HALF", 2, 4, 9);
  put(2, 1, "THIRD", 1, 3, 2);
  TopLists merged;
  MergeTopLists(parts, config, merged);
  const auto name = [&](int j) { return std::string(merged[6].Entries[static_cast<std::size_t>(j - 1)].Name.View()); };
  // ONE (3/3) comes first. 2/4 and 1/2 are equal, so record 9 goes before record 40 although its
  // part comes later. THIRD has the lowest record number but a lower value, and the bound of 3
  // cuts it off, leaving entry 4 initial.
  EXPECT_EQ((std::vector<std::string>{name(1), name(2), name(3), name(4)}),
            (std::vector<std::string>{"ONE", "EARLY HALF", "LATE HALF", "<Nobody>"}));
}

// A worker needs a full 8 MiB, so 47 MiB gives 47 / 8 = 5 and one byte under 16 MiB gives 1. 1500
// MiB would give 187, which is cut to 8 or to the hardware threads. An unknown thread count of 0
// is raised to 1, and size -1 returns 1 before any division.
TEST(ScanWorkersForTest, OneWorkerForASmallBoardOrAPipeAndAtMostEightOrTheMachinesThreads) {
  constexpr std::int64_t MiB = 1024 * 1024;
  const struct {
    std::int64_t Bytes;
    unsigned Hardware;
    int Workers;
  } cases[] = {
      {0, 15, 1},          {16 * MiB - 1, 15, 1}, {16 * MiB, 15, 2},  {47 * MiB, 15, 5},
      {1500 * MiB, 15, 8}, {1500 * MiB, 4, 4},    {1500 * MiB, 2, 2}, {1500 * MiB, 1, 1},
      {1500 * MiB, 0, 1},  {-1, 15, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScanWorkersFor(c.Bytes, c.Hardware), c.Workers) << c.Bytes << " bytes, " << c.Hardware;
  }
}

}  // namespace
