// Ranking a big USERS.DAT on several threads, with the shown entries of one sequential pass.
//
// The file is cut into blocks of whole records, taken in file order; block i goes to worker
// i mod T, so that the workers together still read the file as one sequential stream. Each worker
// reads its blocks with InputFile::ReadAt into a buffer of its own and ranks them into seven lists
// of its own, each entry noting its record number. The lists are then merged by value, then by
// record number. A sequential pass leaves in entries 1 to N the first N ranked users in that very
// order (equal values keep file order), and those are among the first N of some worker: the merge
// gives the same entries 1 to N. Entries after N, never shown, are left initial.
//
// Memory is T block buffers and T sets of lists, taken once per run; nothing per record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "data/ConfigRecord.h"
#include "data/UsersDat.h"
#include "gen/TopLists.h"
#include "platform/LoadResult.h"

inline constexpr int MaxScanWorkers = 8;
/// Each worker has at least this much of the file, so a board below twice it (about 10,000
/// classic users) is ranked by one thread, which starts none. Starting a thread costs from 0.1 to
/// 0.7 ms on a busy machine, the time it takes to read 0.5 to 3 MiB from the page cache.
inline constexpr std::uint64_t BytesPerScanWorker = 8 * 1024 * 1024;
/// A block is as many whole records as fit in this. Eight workers' buffers then take 0.75 MiB,
/// so memory grows by less than 1 MiB from a small board to a big one; 128 KiB blocks were
/// hardly faster (1,000,000 users on 8 threads: 57 ms against 61 ms) and took 0.8 MiB more.
inline constexpr std::size_t ScanBlockBytes = 96 * 1024;

/// The workers for a user file of fileBytes on a machine of hardwareThreads (0 when unknown):
/// one per BytesPerScanWorker, at most MaxScanWorkers and the hardware threads, at least one.
/// One for a file of unknown size (-1, a pipe), which can only be read in sequence.
int ScanWorkersFor(std::int64_t fileBytes, unsigned hardwareThreads);

/// Entries 1 to N of every list s (N = ListBound) of lists: the first N ranked entries of all the
/// parts, by value, then by record number. Entries after N are initial. Each part, at most
/// MaxScanWorkers of them, must hold the lists of one worker, ranked with RankUser in file order.
void MergeTopLists(std::span<const TopLists> parts, const ConfigRecord& config, TopLists& lists);

/// BuildTopLists on workers threads (the caller's among them), reading userFile with ReadAt only:
/// the same entries 1 to N. blockRecords sets records per block (0: as many as fit in
/// ScanBlockBytes), so that tests can cut small files into many blocks. Unreadable when a read
/// failed; the lists are then incomplete. If threads cannot be started it ranks on the caller's
/// thread alone.
/// With extras, each worker takes its users with TakeUser (ScanExtras.h); the users left out
/// by name are added to *leftOut when given.
LoadResult BuildTopListsInParallel(InputFile& userFile, const ConfigRecord& config,
                                   TopLists& lists, const UserLayout& layout, int workers,
                                   std::size_t blockRecords = 0,
                                   const ScanExtras* extras = nullptr,
                                   std::uint64_t* leftOut = nullptr);
