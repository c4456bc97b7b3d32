/*
 * Hashes a byte span in one pass. Inputs of 32 bytes or more go through four parallel lanes, which
 * are then folded into one value; shorter ones start from a constant. The length is added, the
 * tail is taken in steps of 8, 4 and 1 bytes, and a last mix spreads the bits. Arithmetic is
 * unsigned and wraps modulo 2^64, which the result depends on.
 */
#include "data/Checksum.h"

#include <bit>
#include <cstring>

namespace {

constexpr std::uint64_t Prime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t Prime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t Prime3 = 0x165667B19E3779F9ULL;
constexpr std::uint64_t Prime4 = 0x85EBCA77C2B2AE63ULL;
constexpr std::uint64_t Prime5 = 0x27D4EB2F165667C5ULL;

std::uint64_t Read64(const std::uint8_t* p) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t value;  // one load, where the host's order is the file's
    std::memcpy(&value, p, sizeof value);
    return value;
  }
  std::uint64_t value = 0;
  // Starts at the highest byte, so p[0] ends in the low eight bits, as the direct load gives.
  for (int i = 7; i >= 0; --i) value = value << 8 | p[i];
  return value;
}

std::uint64_t Read32(const std::uint8_t* p) {
  return std::uint64_t{p[0]} | std::uint64_t{p[1]} << 8 | std::uint64_t{p[2]} << 16 |
         std::uint64_t{p[3]} << 24;
}

std::uint64_t Round(std::uint64_t lane, std::uint64_t input) {
  lane += input * Prime2;
  return std::rotl(lane, 31) * Prime1;
}

std::uint64_t MergeRound(std::uint64_t hash, std::uint64_t lane) {
  hash ^= Round(0, lane);
  return hash * Prime1 + Prime4;
}

}  // namespace

std::uint64_t Checksum64(std::span<const std::uint8_t> bytes) {
  const std::uint8_t* p = bytes.data();
  const std::uint8_t* const end = p + bytes.size();
  std::uint64_t hash = 0;
  if (bytes.size() >= 32) {
    std::uint64_t lanes[4] = {Prime1 + Prime2, Prime2, 0, 0 - Prime1};
    for (; end - p >= 32; p += 32) {
      for (int i = 0; i < 4; ++i) lanes[i] = Round(lanes[i], Read64(p + 8 * i));
    }
    hash = std::rotl(lanes[0], 1) + std::rotl(lanes[1], 7) + std::rotl(lanes[2], 12) +
           std::rotl(lanes[3], 18);
    // Lane order matters here: each merge multiplies what the earlier ones left.
    for (std::uint64_t lane : lanes) hash = MergeRound(hash, lane);
  } else {
    hash = Prime5;
  }
  hash += bytes.size();
  // The tail goes on from the last whole stripe: 47 bytes are one stripe of 32, one word of 8, one
  // of 4 and 3 single bytes.
  for (; end - p >= 8; p += 8) hash = std::rotl(hash ^ Round(0, Read64(p)), 27) * Prime1 + Prime4;
  if (end - p >= 4) {
    hash = std::rotl(hash ^ Read32(p) * Prime1, 23) * Prime2 + Prime3;
    p += 4;
  }
  for (; p < end; ++p) hash = std::rotl(hash ^ *p * Prime5, 11) * Prime1;
  hash ^= hash >> 33;
  hash *= Prime2;
  hash ^= hash >> 29;
  hash *= Prime3;
  hash ^= hash >> 32;
  return hash;
}
