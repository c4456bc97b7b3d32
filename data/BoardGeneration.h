// The generations of Renegade, one table each: the name a run gives it, how its RENEGADE.DAT is
// told apart, where that record keeps the two folders and the version, and the layout of the
// user records of its USERS.DAT. RenegadeDat.h and UsersDat.h describe the two formats; every
// number that differs between generations is here and nowhere else.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

enum class BoardGeneration : std::uint8_t {
  Classic,     ///< the 1997 layout, and any file that is not one of the two below
  Y2K,         ///< the releases of 2000
  Release120,  ///< 1.20 (2004) to 1.40 and on
};

/// Where one generation keeps what the program reads of a user record. A plain constant chosen
/// once per run and shared, read only, by whoever decodes records.
struct UserLayout {
  std::size_t RecordSize;
  std::size_t UserFlagsAt;
  std::size_t UploadKbAt;  ///< the two kilobyte counters are LongInt in every generation
  std::size_t DownloadKbAt;
  std::size_t UploadFilesAt;
  std::size_t DownloadFilesAt;
  std::size_t CallsAt;
  std::size_t PostsAt;
  std::size_t CounterWidth;  ///< of the file, call and post counters: 2 (Word) or 4 (LongInt)
};

struct GenerationFacts {
  BoardGeneration Generation;
  std::string_view Name;      ///< as the plain account of a run names it
  std::string_view ShortName; ///< as rankora-sampleboard --generation takes it
  /// A RENEGADE.DAT of this generation holds RenegadeDatSize bytes (at least that many when
  /// AnyLonger), and with a VersionPrefix its version text begins with it.
  std::uint64_t RenegadeDatSize;
  bool AnyLonger;
  std::size_t UserFileDirAt;  ///< short strings of 40
  std::size_t BulletinDirAt;
  std::size_t VersionAt;  ///< a short string of 20; only where VersionPrefix is not empty
  std::string_view VersionPrefix;
  UserLayout Users;
};

inline constexpr GenerationFacts ClassicGeneration{
    .Generation = BoardGeneration::Classic,
    .Name = "Renegade classic (1997)",
    .ShortName = "classic",
    .RenegadeDatSize = 7031,
    .AnyLonger = true,
    .UserFileDirAt = 0,
    .BulletinDirAt = 41,
    .VersionAt = 0,
    .VersionPrefix = "",
    .Users = {.RecordSize = 1567, .UserFlagsAt = 373, .UploadKbAt = 409, .DownloadKbAt = 413,
              .UploadFilesAt = 423, .DownloadFilesAt = 425, .CallsAt = 427, .PostsAt = 429,
              .CounterWidth = 2},
};

/// The Y2K releases keep the classic folders, in a longer record.
inline constexpr GenerationFacts Y2KGeneration{
    .Generation = BoardGeneration::Y2K,
    .Name = "Renegade Y2K (2000)",
    .ShortName = "y2k",
    .RenegadeDatSize = 9473,
    .AnyLonger = false,
    .UserFileDirAt = 0,
    .BulletinDirAt = 41,
    .VersionAt = 0,
    .VersionPrefix = "",
    .Users = {.RecordSize = 512, .UserFlagsAt = 362, .UploadKbAt = 399, .DownloadKbAt = 403,
              .UploadFilesAt = 431, .DownloadFilesAt = 433, .CallsAt = 435, .PostsAt = 437,
              .CounterWidth = 2},
};

/// 1.20 to 1.40: the record starts with a string[70] (a password question), so a classic reading
/// of it gives nonsense folders. Records of 11392, 11394, 11422, 11471 and 11473 bytes exist. In
/// the user record the file counters come before the kilobytes, and all six counters are LongInt.
inline constexpr GenerationFacts Release120Generation{
    .Generation = BoardGeneration::Release120,
    .Name = "Renegade 1.20 or later",
    .ShortName = "1.2x",
    .RenegadeDatSize = 11392,
    .AnyLonger = true,
    .UserFileDirAt = 275,
    .BulletinDirAt = 316,
    .VersionAt = 880,
    .VersionPrefix = "1.",
    .Users = {.RecordSize = 562, .UserFlagsAt = 560, .UploadKbAt = 490, .DownloadKbAt = 494,
              .UploadFilesAt = 482, .DownloadFilesAt = 486, .CallsAt = 498, .PostsAt = 502,
              .CounterWidth = 4},
};

/// In the order a RENEGADE.DAT is tried against them: the classic generation, last, takes any
/// file that is neither of the others.
inline constexpr std::array<const GenerationFacts*, 3> Generations = {
    &Y2KGeneration, &Release120Generation, &ClassicGeneration};

constexpr const GenerationFacts& FactsOf(BoardGeneration generation) {
  for (const GenerationFacts* facts : Generations) {
    if (facts->Generation == generation) return *facts;
  }
  return ClassicGeneration;
}

/// The largest user record of any generation.
inline constexpr std::size_t MaxUserRecordSize = [] {
  std::size_t largest = 0;
  for (const GenerationFacts* facts : Generations) {
    if (facts->Users.RecordSize > largest) largest = facts->Users.RecordSize;
  }
  return largest;
}();
