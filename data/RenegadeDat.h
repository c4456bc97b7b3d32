// RENEGADE.DAT, the board's own settings, which the program reads and never writes.
//
// The file is one record, and its layout changed twice in the board's history. The program
// tells the generation from the file itself, once per run, and reads two folder names:
//
//   generation      record size                  UserFileDir  BulletinDir  (short strings of 40)
//   classic (1997)  7031                              0            41
//   Y2K (2000)      9473, exactly                     0            41
//   1.20 and later  11392 or more, version "1.*"    275           316
//
// A 1.20+ record keeps its version text at 880 (short string of 20, "1.25/DOS", "1.40/Win32").
// Any other file is classic, and of a longer one only the first 7031 bytes count. Only the
// first 7031 bytes are ever read; the size comes from the file system. The numbers of each
// generation are in BoardGeneration.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "data/BoardGeneration.h"
#include "data/ShortString.h"
#include "platform/FileSystem.h"
#include "platform/LoadResult.h"

/// Of a longer file only the bytes of the classic record are read.
inline constexpr std::size_t RenegadeDatRecordSize = ClassicGeneration.RenegadeDatSize;
inline constexpr std::size_t RenegadeDatUsedBytes = 82;  ///< the two directory strings

/// The generation of a RENEGADE.DAT of fileSize bytes whose first bytes are start (at most
/// 7031; fewer when the file is shorter).
BoardGeneration DetectGeneration(std::uint64_t fileSize, std::span<const std::uint8_t> start);

struct RenegadeDatRecord {
  ShortString<40> UserFileDir;
  ShortString<40> BulletinDir;
  BoardGeneration Generation = BoardGeneration::Classic;
  std::uint64_t FileSize = 0;  ///< bytes in RENEGADE.DAT
  ShortString<20> Version;     ///< 1.20+: the version text; empty for the older generations
};

/// Reads the generation and the two directories from the first record of the file named (a DOS
/// name) by renegadePath; bbs is unchanged unless the result is Ok. NotFound when the name cannot
/// be resolved, Unreadable when the file cannot be opened, Damaged when the 82 bytes of the two
/// strings cannot be had (the file is shorter, or a read fails part way). Bytes after 7031 are
/// never read; the generation needs the size of the file, which the file system tells.
LoadResult ReadRenegadeDat(FileSystem& files, std::string_view renegadePath, RenegadeDatRecord& bbs);
