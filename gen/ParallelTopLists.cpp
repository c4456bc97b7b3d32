#include "gen/ParallelTopLists.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace {

/// A worker's block buffer, page-aligned like the reads of the sequential scan.
struct alignas(4096) BlockBuffer {
  std::array<std::uint8_t, ScanBlockBytes> Bytes;
};

/// What all workers share; only Failed is written, by any of them.
struct ScanShare {
  InputFile& File;
  const ConfigRecord& Config;
  const UserLayout& Layout;
  std::size_t BlockRecords;
  int Workers;
  const ScanExtras* Extras;
  std::atomic<bool> Failed{false};
};

/// The scan of worker number worker: blocks worker, worker + T, worker + 2T, ... until the end of
/// the file or a failed read (its own or another worker's).
void RankBlocks(ScanShare& share, int worker, BlockBuffer& room, TopLists& lists,
                std::uint64_t& leftOut) {
  InitTopLists(lists);
  const std::size_t blockBytes = share.BlockRecords * share.Layout.RecordSize;
  const std::span<std::uint8_t> buffer(room.Bytes.data(), blockBytes);
  for (auto block = static_cast<std::uint64_t>(worker);
       !share.Failed.load(std::memory_order_relaxed); block += static_cast<unsigned>(share.Workers)) {
    const std::uint64_t offset = block * blockBytes;
    std::size_t filled = 0;
    bool atEnd = false;
    // A read may come back short without being at the end; only 0 is the end.
    while (filled < blockBytes) {
      const long long got = share.File.ReadAt(offset + filled, buffer.subspan(filled));
      if (got < 0) {
        share.Failed.store(true, std::memory_order_relaxed);
        return;
      }
      if (got == 0) {
        atEnd = true;
        break;
      }
      filled += static_cast<std::size_t>(got);
    }
    if (share.Extras == nullptr) {
      ScanUserBlock(share.Layout, buffer.first(filled), block * share.BlockRecords,
                    [&](const UserRecord& user, std::uint64_t record) {
                      RankUser(lists, share.Config, user, record);
                    });
    } else {
      ScanUserBlock(share.Layout, buffer.first(filled), block * share.BlockRecords,
                    [&](const UserRecord& user, std::uint64_t record) {
                      leftOut += static_cast<std::uint64_t>(
                          TakeUser(lists, share.Config, user, record, *share.Extras));
                    });
    }
    if (atEnd) return;
  }
}

/// a comes before b in a merged list s: a higher value, or an equal one from an earlier record.
bool MergesBefore(int s, const TopEntry& a, const TopEntry& b) {
  if (RanksAbove(s, a, b)) return true;
  return !RanksAbove(s, b, a) && a.Record < b.Record;
}

}  // namespace

int ScanWorkersFor(std::int64_t fileBytes, unsigned hardwareThreads) {
  if (fileBytes < 0) return 1;
  const std::uint64_t bySize = static_cast<std::uint64_t>(fileBytes) / BytesPerScanWorker;
  const std::uint64_t limit = std::min<std::uint64_t>(MaxScanWorkers, hardwareThreads);
  return static_cast<int>(std::max<std::uint64_t>(1, std::min(bySize, limit)));
}

void MergeTopLists(std::span<const TopLists> parts, const ConfigRecord& config, TopLists& lists) {
  InitTopLists(lists);
  const TopEntry initial{};
  const std::size_t partCount = std::min<std::size_t>(parts.size(), MaxScanWorkers);
  for (int s = 1; s <= SubBulletinCount; ++s) {
    const auto list = static_cast<std::size_t>(s - 1);
    const int n = ListBound(config, s);
    // The next unmerged entry of each part; every part is in merge order already.
    std::array<int, MaxScanWorkers> next{};
    for (int j = 0; j < n; ++j) {
      const TopEntry* best = nullptr;
      std::size_t from = 0;
      for (std::size_t p = 0; p < partCount; ++p) {
        if (next[p] >= n) continue;
        const TopEntry& entry = parts[p][list].Entries[static_cast<std::size_t>(next[p])];
        // An initial entry ends a part: no ranked user comes after one.
        if (!RanksAbove(s, entry, initial)) continue;
        if (best == nullptr || MergesBefore(s, entry, *best)) {
          best = &entry;
          from = p;
        }
      }
      if (best == nullptr) break;
      lists[list].Entries[static_cast<std::size_t>(j)] = *best;
      ++next[from];
    }
  }
}

LoadResult BuildTopListsInParallel(InputFile& userFile, const ConfigRecord& config,
                                   TopLists& lists, const UserLayout& layout, int workers,
                                   std::size_t blockRecords, const ScanExtras* extras,
                                   std::uint64_t* leftOut) {
  workers = std::clamp(workers, 1, MaxScanWorkers);
  const std::size_t fit = ScanBlockBytes / layout.RecordSize;
  blockRecords = blockRecords == 0 ? fit : std::min(blockRecords, fit);
  ScanShare share{userFile, config, layout, blockRecords, workers, extras};
  std::array<std::uint64_t, MaxScanWorkers> left{};
  const auto count = static_cast<std::size_t>(workers);
  const auto buffers = std::make_unique_for_overwrite<BlockBuffer[]>(count);
  const auto parts = std::make_unique<TopLists[]>(count);

  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(workers - 1));
  int started = 1;
  try {
    for (; started < workers; ++started) {
      threads.emplace_back(RankBlocks, std::ref(share), started, std::ref(buffers[started]),
                           std::ref(parts[started]),
                           std::ref(left[static_cast<std::size_t>(started)]));
    }
  } catch (const std::system_error&) {
    // No more threads to be had: this thread does the shares of those that did not start.
  }
  RankBlocks(share, 0, buffers[0], parts[0], left[0]);
  for (int w = started; w < workers; ++w) {
    RankBlocks(share, w, buffers[w], parts[w], left[static_cast<std::size_t>(w)]);
  }
  for (std::thread& thread : threads) thread.join();
  if (leftOut != nullptr) {
    for (const std::uint64_t count : left) *leftOut += count;
  }

  MergeTopLists(std::span(parts.get(), count), config, lists);
  return share.Failed.load() ? UserFileCutShort() : LoadResult{};
}
