// RANKORA.HIS: the counters of every live user on the days Rankora ran, kept so that a bulletin
// can rank what happened in its last N days. Users are known by their stored name bytes.
//
// The first snapshot is stored whole, every later one as the changes from the one before, so a
// board where a fifth of 10,000 users change a day keeps 31 days in well under a megabyte.
//
// Layout (little-endian):
//    0  8  magic "RANKHIS" and 0x1A
//    8  4  version, 1
//   12  4  length of the body in bytes: the file is exactly 24 + this long
//   16  8  checksum of the body (Checksum64, XXH64 with seed 0)
//   24     body
// The body, all numbers as unsigned LEB128 varints, "signed" ones zigzag-coded first:
//   name count; per name: its length (1 byte, at most 36) and its bytes, each name once
//   snapshot count, at least 1
//   snapshot 1: its day (signed; days since 1970-01-01), entry count, and per entry in rising
//     order of name number: the gap to the previous entry's number (the first: the number
//     itself, later ones: number - previous - 1), then the six counters (signed)
//   each later snapshot: days since the one before (at least 1), change count, and per change in
//     rising order of name number: the gap as above, a flags byte, and per flag bit 0-5 that is
//     set the new value of that counter minus its old one (signed; old is 0 for a name that was
//     not in the snapshot before). Flag 0x40: the name is gone; no counter follows.
// The counters, in this order: kilobytes up, kilobytes down, files up, files down, posts, calls.
// A file that does not hold to all this (its checksum, version, lengths, order, a change of a
// name that is not there, a byte left over) is damaged as a whole.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/ShortString.h"
#include "platform/FileSystem.h"
#include "platform/LoadResult.h"

inline constexpr const char* HistoryFileName = "RANKORA.HIS";
inline constexpr const char* DamagedHistoryFileName = "RANKORA.HIS.bad";
inline constexpr std::uint32_t HistoryVersion = 1;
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

struct HistoryChange {
  std::uint32_t Name = 0;
  bool Gone = false;
  Counters Values{};  ///< the new values when not gone
  friend bool operator==(const HistoryChange&, const HistoryChange&) = default;
};

struct LaterSnapshot {
  std::int32_t Day = 0;
  std::vector<HistoryChange> Changes;  ///< in rising order of name number
  friend bool operator==(const LaterSnapshot&, const LaterSnapshot&) = default;
};

/// The file's contents. Empty (no snapshot) when Names and Later are empty and HasFirst false.
struct HistoryData {
  std::vector<ShortString<36>> Names;
  bool HasFirst = false;
  std::int32_t FirstDay = 0;
  std::vector<HistoryEntry> First;  ///< in rising order of name number
  std::vector<LaterSnapshot> Later;  ///< in rising order of day
  friend bool operator==(const HistoryData&, const HistoryData&) = default;
};

/// The whole file. REQUIRES: data is well formed (as DecodeHistory accepts).
std::vector<std::uint8_t> EncodeHistory(const HistoryData& data);
/// false, with why ("its checksum does not match"), when bytes are no whole history.
bool DecodeHistory(std::span<const std::uint8_t> bytes, HistoryData& data, std::string& why);

/// How reading RANKORA.HIS went.
struct HistoryLoad {
  enum class Outcome { Missing, Read, Damaged, Unreadable };
  Outcome Result = Outcome::Missing;
  std::string HostPath;
  std::string Why;          ///< when damaged or unreadable
  std::string Bytes;        ///< the file as read, to keep a damaged one aside
};

/// Reads and decodes RANKORA.HIS of the current folder into data (empty unless Read).
HistoryLoad LoadHistory(FileSystem& files, HistoryData& data);
