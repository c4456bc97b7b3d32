// ConfigRecord: every setting of the program, stored as the only content of RANKORA.CFG.
//
// RANKORA.CFG layout (487 bytes, no header; all fields one byte wide but the strings):
//   0  RenegadePath        short string of 40
//  41  RankColor, 42 NameColor, 43 DotsColor, 44 ValueColor   attributes of a ranked line
//  45  HeaderNumber        header style 1-10
//  46  Active[7]           bulletin b at 45 + b; 0 = not generated
//  53  BulletinFilename[7] short strings of 8, bulletin b at 44 + 9b
// 116  Contents[7]         bit k (k = 1..7) set when letter 64 + k is in bulletin b
// 123  Background[7]       0 = Header, 1 = BinFile
// 130  Coordinates         7 groups of 10 bytes: X, Y of sub-bulletins A-E of bulletin b
// 200  BinFilename[7]      short strings of 8, bulletin b at 191 + 9b
// 263  Title[7]            short strings of 30, sub-bulletin s at 232 + 31s
// 480  UsersToList[7]      sub-bulletin s at 479 + s
//
// The stored record has no room for the X/Y pairs of F and G; they live in the companion file
// RANKORA.XY (ConfigFile.h). Arrays here are indexed from 0: bulletin b is [b - 1].
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "data/ShortString.h"

/// The file the record is stored in, in the settings folder (ConfigFile.h reads and writes it).
inline constexpr const char* ConfigFileName = "RANKORA.CFG";
inline constexpr std::size_t ConfigRecordSize = 487;
inline constexpr int BulletinCount = 7;
inline constexpr int SubBulletinCount = 7;

/// Offsets of the stored record; bulletin b and sub-bulletin s count from 1.
namespace ConfigLayout {
inline constexpr std::size_t RenegadePathAt = 0;
inline constexpr std::size_t RankColorAt = 41;
inline constexpr std::size_t NameColorAt = 42;
inline constexpr std::size_t DotsColorAt = 43;
inline constexpr std::size_t ValueColorAt = 44;
inline constexpr std::size_t HeaderNumberAt = 45;
constexpr std::size_t ActiveAt(std::size_t b) { return 45 + b; }
constexpr std::size_t BulletinFilenameAt(std::size_t b) { return 44 + 9 * b; }
constexpr std::size_t ContentsAt(std::size_t b) { return 115 + b; }
constexpr std::size_t BackgroundAt(std::size_t b) { return 122 + b; }
/// X of sub-bulletin s (A-E only) of bulletin b; Y is the next byte.
constexpr std::size_t CoordinateAt(std::size_t b, std::size_t s) {
  return 130 + 10 * (b - 1) + 2 * (s - 1);
}
inline constexpr std::size_t StoredPairs = 5;  // A-E
constexpr std::size_t BinFilenameAt(std::size_t b) { return 191 + 9 * b; }
constexpr std::size_t TitleAt(std::size_t s) { return 232 + 31 * s; }
constexpr std::size_t UsersToListAt(std::size_t s) { return 479 + s; }
}  // namespace ConfigLayout

enum BackgroundKind : std::uint8_t { Header = 0, BinFile = 1 };

struct XYPair {
  std::uint8_t X = 0;
  std::uint8_t Y = 0;
  friend bool operator==(const XYPair&, const XYPair&) = default;
};

struct ConfigRecord {
  ShortString<40> RenegadePath;
  std::uint8_t RankColor = 0;
  std::uint8_t NameColor = 0;
  std::uint8_t DotsColor = 0;
  std::uint8_t ValueColor = 0;
  std::uint8_t HeaderNumber = 0;
  std::array<std::uint8_t, BulletinCount> Active{};
  std::array<ShortString<8>, BulletinCount> BulletinFilename{};
  std::array<std::uint8_t, BulletinCount> Contents{};
  std::array<std::uint8_t, BulletinCount> Background{};
  /// [b - 1][s - 1]; A-E are stored in RANKORA.CFG, F and G in the companion file.
  std::array<std::array<XYPair, SubBulletinCount>, BulletinCount> Coordinates{};
  std::array<ShortString<8>, BulletinCount> BinFilename{};
  std::array<ShortString<30>, SubBulletinCount> Title{};
  std::array<std::uint8_t, SubBulletinCount> UsersToList{};

  friend bool operator==(const ConfigRecord&, const ConfigRecord&) = default;
};

/// True when letter ('A'..'G') is in the Contents set of bulletin b (1..7).
bool HasLetter(const ConfigRecord& config, int b, char letter);
/// The letters of bulletin b's Contents in A-G order, nothing between them ("ACG").
std::string ContentsLetters(const ConfigRecord& config, int b);

/// The 487 stored bytes; the F and G pairs are not part of them.
std::array<std::uint8_t, ConfigRecordSize> EncodeConfig(const ConfigRecord& config);
/// Reads the 487 stored bytes into config; the F and G pairs are left as they are.
void DecodeConfig(std::span<const std::uint8_t, ConfigRecordSize> bytes, ConfigRecord& config);

/// The defaults of a new RANKORA.CFG: nothing active, "N/A" names, default titles, 10 users per
/// list, colours 2/10/8/15, header style 1, empty RenegadePath, all X/Y pairs 0.
ConfigRecord DefaultConfig();
