// Micro-benchmarks of the hot paths of a generation run: ranking one user record into the seven
// lists, scanning a user file, and encoding one bulletin page as a ".MSG" file.
// A counting operator new reports allocations per record; the run allocates nothing per record.
//   build/default/bench/rankora-microbench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <span>
#include <vector>

#include "data/UsersDat.h"
#include "gen/BulletinFile.h"
#include "gen/Composition.h"
#include "gen/ParallelTopLists.h"
#include "gen/SubBulletinPages.h"
#include "gen/TopLists.h"
#include "tools/SampleBackground.h"
#include "tools/SampleBoard.h"
#include "tools/SampleUsers.h"

namespace {
std::atomic<long long> Allocations{0};
}  // namespace

// The replacements pair malloc with free; GCC cannot see that they belong together.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
  Allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr std::size_t PoolSize = 1 << 16;

std::vector<UserRecord> RandomPool(std::uint64_t seed, std::size_t count) {
  std::vector<UserRecord> users(count);
  RandomUsers random(seed);
  for (UserRecord& user : users) random.Next(user);
  return users;
}

// A user file in memory, read in whatever blocks the scanner asks for.
class MemoryInput : public InputFile {
 public:
  explicit MemoryInput(std::span<const std::uint8_t> bytes) : Bytes_(bytes) {}
  long long Read(std::span<std::uint8_t> buffer) override {
    const std::size_t count = std::min(buffer.size(), Bytes_.size() - Offset_);
    std::copy_n(Bytes_.data() + Offset_, count, buffer.data());
    Offset_ += count;
    return static_cast<long long>(count);
  }
  long long ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) override {
    const std::size_t from = std::min<std::size_t>(offset, Bytes_.size());
    const std::size_t count = std::min(buffer.size(), Bytes_.size() - from);
    std::copy_n(Bytes_.data() + from, count, buffer.data());
    return static_cast<long long>(count);
  }

 private:
  std::span<const std::uint8_t> Bytes_;
  std::size_t Offset_ = 0;
};

std::vector<std::uint8_t> EncodedUserFile(std::size_t users, const UserLayout& layout) {
  std::vector<std::uint8_t> bytes((users + FirstRankedUser) * layout.RecordSize);
  const std::vector<UserRecord> pool = RandomPool(3, users);
  for (std::size_t i = 0; i < users; ++i) {
    EncodeUser(layout, pool[i], std::span(bytes).subspan((i + FirstRankedUser) * layout.RecordSize));
  }
  return bytes;
}

void ReportAllocations(benchmark::State& state, long long before, std::int64_t records) {
  state.counters["allocs/record"] =
      static_cast<double>(Allocations.load() - before) / static_cast<double>(records);
}

// A big board after its first hundred thousand users: most records beat no shown entry.
void BM_RankUserSteady(benchmark::State& state) {
  const ConfigRecord config = BigBoardConfig();
  const std::vector<UserRecord> pool = RandomPool(1, PoolSize);
  TopLists lists;
  InitTopLists(lists);
  for (int round = 0; round < 2; ++round)
    for (const UserRecord& user : pool) RankUser(lists, config, user);
  const std::vector<UserRecord> fresh = RandomPool(2, PoolSize);
  std::size_t i = 0;
  const long long before = Allocations.load();
  for (auto _ : state) {
    RankUser(lists, config, fresh[i++ & (PoolSize - 1)]);
    benchmark::DoNotOptimize(lists);
  }
  ReportAllocations(state, before, state.iterations());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RankUserSteady);

// The worst case: every record beats every entry of all seven lists and goes to the top.
void BM_RankUserNewLeader(benchmark::State& state) {
  const ConfigRecord config = BigBoardConfig();
  TopLists lists;
  InitTopLists(lists);
  UserRecord user;
  user.Name.Assign("Rising Star");
  std::uint32_t value = 0;
  for (auto _ : state) {
    ++value;
    user.UploadKb = user.DownloadKb = static_cast<std::int32_t>(value);
    user.UploadFiles = user.DownloadFiles = user.Calls = static_cast<std::uint16_t>(value % 30000 + 30000);
    user.Posts = static_cast<std::uint16_t>(user.Calls * 2 + 1 > 65535 ? 65535 : user.Calls * 2 + 1);
    if (value % 30000 == 0) InitTopLists(lists);  // the 16-bit counters start over
    RankUser(lists, config, user);
    benchmark::DoNotOptimize(lists);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RankUserNewLeader);

// Decoding and ranking a whole user file held in memory: the work of a run without the disk.
// The second argument is the board generation: 0 classic, 1 Y2K, 2 1.20+.
void BM_ScanAndRank(benchmark::State& state) {
  const auto users = static_cast<std::size_t>(state.range(0));
  const UserLayout& layout = UserLayoutFor(static_cast<BoardGeneration>(state.range(1)));
  const ConfigRecord config = BigBoardConfig();
  const std::vector<std::uint8_t> file = EncodedUserFile(users, layout);
  TopLists lists;
  const long long before = Allocations.load();
  for (auto _ : state) {
    MemoryInput input(file);
    benchmark::DoNotOptimize(BuildTopLists(input, config, lists, layout).Ok());
  }
  ReportAllocations(state, before, state.iterations() * static_cast<std::int64_t>(users));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(users));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(BM_ScanAndRank)->Args({10000, 0})->Args({10000, 1})->Args({10000, 2});

// The same on T workers (the second argument), each reading its blocks from memory: what the
// threads add to a run besides the copies out of the page cache. Allocations are per run (the
// block buffers and the workers' lists), none per record.
void BM_ScanAndRankInParallel(benchmark::State& state) {
  const auto users = static_cast<std::size_t>(state.range(0));
  const int workers = static_cast<int>(state.range(1));
  const ConfigRecord config = BigBoardConfig();
  const std::vector<std::uint8_t> file = EncodedUserFile(users, ClassicUserLayout);
  TopLists lists;
  const long long before = Allocations.load();
  for (auto _ : state) {
    MemoryInput input(file);
    benchmark::DoNotOptimize(
        BuildTopListsInParallel(input, config, lists, ClassicUserLayout, workers).Ok());
  }
  ReportAllocations(state, before, state.iterations() * static_cast<std::int64_t>(users));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(users));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(BM_ScanAndRankInParallel)
    ->Args({100000, 1})
    ->Args({100000, 2})
    ->Args({100000, 4})
    ->Args({100000, 8})
    ->UseRealTime();

// One bulletin page of 21 ranked lines, stacked (Header) or over BACK1.BIN (BinFile).
void BM_EncodeBulletin(benchmark::State& state) {
  const int b = static_cast<int>(state.range(0));
  const ConfigRecord config = BigBoardConfig();
  TopLists lists;
  InitTopLists(lists);
  for (const UserRecord& user : RandomPool(1, PoolSize)) RankUser(lists, config, user);
  SubBulletinPages pages;
  RenderSubBulletinPages(config, lists, pages);
  ScreenPage output;
  ComposeBulletin(b, config, pages, SampleBackground(), output);
  std::vector<char> text(MaxBulletinBytes);
  std::size_t length = 0;
  for (auto _ : state) {
    length = EncodeBulletin(output, text.data());
    benchmark::DoNotOptimize(text.data());
  }
  state.SetLabel(UsesBinFile(config, b) ? "BinFile" : "Header");
  state.counters["bytes/page"] = static_cast<double>(length);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(length));
}
BENCHMARK(BM_EncodeBulletin)->Arg(1)->Arg(2);

}  // namespace
