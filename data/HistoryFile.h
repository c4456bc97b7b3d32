// RANKORA.HIS: the counters of every live user on the days Rankora ran, kept so that a bulletin
// can rank what happened in its last N days. Users are known by their stored name bytes.
//
// The oldest and the newest snapshot are stored whole, every snapshot after the oldest also as
// its changes from the one before. A nightly run then reads the two whole ones and the changes
// of one day, and copies the other changes as they are: a board where a fifth of 10,000 users
// change a day keeps 31 days in about 770 KB.
//
// Layout (little-endian):
//    0  8  magic "RANKHIS" and 0x1A
//    8  4  version, 2
//   12  4  length of the body in bytes: the file is exactly 24 + this long
//   16  8  checksum of the body (Checksum64, XXH64 with seed 0)
//   24     body
// The body; numbers are unsigned LEB128 varints, "signed" ones zigzag-coded first:
//   name count; per name its length (1 byte, at most 36) and its bytes; each name once
//   snapshot count S (0: nothing follows)
//   the oldest snapshot: its day (signed; days since 1970-01-01) and its entries
//   per later snapshot, oldest first: days since the one before (at least 1), the byte length of
//     its changes, and the changes: their count, then per change in rising order of name number
//     the gap to the one before (the first: the number itself; later ones: number - previous -
//     1), a flags byte, and per flag bit 0-5 that is set the new value of that counter minus
//     the one before (signed; 0 before for a name that was not there). Flag 0x40 alone: the name
//     is gone.
//   when S >= 2, the newest snapshot's entries again, whole
// Entries: their count, then per entry in rising order of name number its gap (as above) and
// its six counters, signed. The counters, in this order: kilobytes up, kilobytes down, files
// up, files down, posts, calls.
// A file whose checksum, version, lengths or order do not hold is damaged as a whole; so are
// changes that do not fit the snapshot before them, found when they are read.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "data/ShortString.h"
#include "platform/FileSystem.h"

inline constexpr const char* HistoryFileName = "RANKORA.HIS";
inline constexpr const char* DamagedHistoryFileName = "RANKORA.HIS.bad";
inline constexpr std::uint32_t HistoryVersion = 2;
inline constexpr std::size_t HistoryHeaderSize = 24;
inline constexpr int CounterCount = 6;

namespace HistoryLayout {
inline constexpr std::size_t VersionAt = 8;
inline constexpr std::size_t BodyLengthAt = 12;
inline constexpr std::size_t ChecksumAt = 16;
inline constexpr std::uint8_t GoneFlag = 0x40;
}  // namespace HistoryLayout

/// A user's counters in list order A to F.
using Counters = std::array<std::int32_t, CounterCount>;

struct HistoryEntry {
  std::uint32_t Name = 0;  ///< its number in HistoryData::Names
  Counters Values{};
  friend bool operator==(const HistoryEntry&, const HistoryEntry&) = default;
};

/// One snapshot laid out by name number: Present[n] is 1 when name n is in it.
struct SnapshotTable {
  std::vector<std::uint8_t> Present;
  std::vector<Counters> Values;

  /// Room for exactly names: a table is laid out once for a run, and the memory it takes is
  /// most of what a run with a period costs.
  void Resize(std::size_t names) {
    Present.reserve(names);
    Values.reserve(names);
    Present.resize(names, 0);
    Values.resize(names);
  }
  /// The table of entries, sized for names.
  static SnapshotTable Of(std::span<const HistoryEntry> entries, std::size_t names);
  /// Its entries in rising order of name number.
  std::vector<HistoryEntry> Entries() const;
  /// The same names with the same counters (whatever is left in the values of absent ones).
  friend bool operator==(const SnapshotTable& a, const SnapshotTable& b) {
    return a.Present.size() == b.Present.size() && a.Entries() == b.Entries();
  }
};

/// The file's contents. Move-only: its changes may lie in bytes it owns.
struct HistoryData {
  HistoryData() = default;
  HistoryData(HistoryData&&) = default;
  HistoryData& operator=(HistoryData&&) = default;
  HistoryData(const HistoryData&) = delete;
  HistoryData& operator=(const HistoryData&) = delete;

  std::vector<ShortString<36>> Names;
  std::vector<std::int32_t> Days;  ///< of every snapshot, rising; empty when there is none
  SnapshotTable First;             ///< the oldest snapshot, sized for Names
  /// Changes[k - 1]: snapshot k against snapshot k - 1, encoded as in the file: within the
  /// bytes decoded (which must outlive this) or within OwnedChanges. Copied as they are.
  std::vector<std::span<const std::uint8_t>> Changes;
  std::vector<std::vector<std::uint8_t>> OwnedChanges;
  /// The file as LoadHistory read it, when it did: the changes read lie here, in the file's
  /// mapping that Source holds or, where it could not be mapped, in Stored.
  std::span<const std::uint8_t> File;
  std::unique_ptr<InputFile> Source;
  std::vector<std::uint8_t> Stored;
  SnapshotTable Newest;  ///< the newest snapshot (First again when there is one)

  /// Adds changes made here as the changes of the next snapshot.
  void AddChanges(std::vector<std::uint8_t> changes) {
    OwnedChanges.push_back(std::move(changes));
    Changes.emplace_back(OwnedChanges.back());
  }
  /// The same names, days, snapshots and change bytes, wherever the bytes lie.
  friend bool operator==(const HistoryData& a, const HistoryData& b);
};

/// The encoded changes that turn before into after (both sized for the same names).
std::vector<std::uint8_t> EncodeChanges(const SnapshotTable& before, const SnapshotTable& after);
/// Applies encoded changes to table (sized for at least names); false, with why, when they do
/// not fit it or name a number of names or more (names: the count in the file).
bool ApplyChanges(std::span<const std::uint8_t> changes, std::size_t names, SnapshotTable& table,
                  std::string& why);

/// The whole file. REQUIRES: data is well formed (as DecodeHistory accepts).
std::vector<std::uint8_t> EncodeHistory(const HistoryData& data);
/// false, with why ("its checksum does not match its contents"), when bytes are no history.
/// The changes are checked when applied; they stay in bytes, which must outlive data.
bool DecodeHistory(std::span<const std::uint8_t> bytes, HistoryData& data, std::string& why);

/// How reading RANKORA.HIS went.
struct HistoryLoad {
  enum class Outcome { Missing, Read, Damaged, Unreadable };
  Outcome Result = Outcome::Missing;
  std::string HostPath;
  std::string Why;    ///< when damaged or unreadable
  std::string Bytes;  ///< a damaged file as read, to keep it aside
};

/// Reads and decodes RANKORA.HIS of the current folder into data (empty unless Read), which
/// then holds the bytes its changes lie in.
HistoryLoad LoadHistory(FileSystem& files, HistoryData& data);
