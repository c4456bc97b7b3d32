// A complete sample board in a folder, ready for a generation run from inside it:
//   RENEGADE.DAT     one record: users in "DATA\", bulletins into "MISC\"
//   DATA/USERS.DAT   two placeholder records, then the users
//   RANKORA.CFG      all seven bulletins active, Header and BinFile layouts, header style 4
//   BACK1.BIN        the background of the BinFile bulletins (SampleBackground.h)
// The sample board has the fixed cast of SampleUsers.h. A big board (for benchmarks) has any
// number of random users and a configuration that lists 21 users in every sub-bulletin.
// The two board files are written in the layout of a chosen Renegade generation: classic (7031
// and 1567-byte records), Y2K (9473 and 512) or 1.20+ (11473 bytes of a 1.40 board, 562-byte
// user records). The users and settings are the same in every generation, so are the bulletins.
// Every byte written depends only on the options, so a board can be made again identically.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/ConfigRecord.h"
#include "data/RenegadeDat.h"

inline constexpr const char* SampleUserDir = "DATA\\";
inline constexpr const char* SampleBulletinDir = "MISC\\";

struct BoardOptions {
  std::optional<std::uint64_t> RandomUserCount;  ///< set: a big board of random users
  std::uint64_t Seed = 1;
  int Days = 0;  ///< days of activity added to the random users (AddDaysOfActivity)
  BoardGeneration Generation = BoardGeneration::Classic;
};

/// The generation named on the command line: "classic", "y2k" or "1.2x"; false for any other.
bool ParseGeneration(std::string_view name, BoardGeneration& generation);

/// The sample board's settings: bulletins TOPUL, TOPDL, TOPMSG and TOPCALL stack their
/// sub-bulletins (each stack fits in 25 rows), TOPKB, TOPFILES and TOPPOST lay them into the
/// slots of BACK1.BIN. No BinFile bulletin holds F or G, so no RANKORA.XY is needed.
ConfigRecord SampleConfig();
/// A big board's settings: bulletin b shows letter b alone with 21 users, over BACK1.BIN for
/// A, C and E and stacked for the others.
ConfigRecord BigBoardConfig();

/// RENEGADE.DAT of that generation with the two directory strings at its places (a 1.20+ file
/// also holds its version text, "1.40/Win32", and a password question where the classic
/// folders are). Every other byte is zero.
std::vector<std::uint8_t> EncodeRenegadeDat(std::string_view userFileDir,
                                            std::string_view bulletinDir,
                                            BoardGeneration generation);

/// Writes the board into folder (made when missing); existing files of those names are
/// replaced. false with a message naming the file on any failure. report receives one line per
/// file written.
bool WriteBoard(const std::filesystem::path& folder, const BoardOptions& options,
                std::string& report, std::string& message);
