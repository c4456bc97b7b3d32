// RENEGADE.DAT and USERS.DAT of each Renegade generation, written byte by byte for tests from a
// table of their layouts that is kept apart from the program's readers, so that a wrong offset or
// width on either side shows. Every byte a reader has no business with holds junk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// Where one generation keeps what the program reads, as the board's record definitions say.
struct BoardFormat {
  const char* Label;
  std::size_t RenegadeSize;
  std::size_t UserFileDirAt, BulletinDirAt;
  std::size_t VersionAt;  ///< 0: the generation has no version text
  std::size_t RecordSize;
  std::size_t Flags, UploadKb, DownloadKb, UploadFiles, DownloadFiles, Calls, Posts;
  int CounterWidth;  ///< files, calls and posts: 2 (Word) or 4 (LongInt)
};

inline constexpr BoardFormat ClassicFormat{"classic", 7031, 0,   41,  0, 1567, 373, 409,
                                           413,       423,  425, 427, 429, 2};
inline constexpr BoardFormat Y2KFormat{"Y2K", 9473, 0,   41,  0, 512, 362, 399,
                                       403,   431,  433, 435, 437, 2};
inline constexpr BoardFormat Release120Format{"1.20+", 11473, 275, 316, 880, 562, 560, 490,
                                              494,     482,   486, 498, 502, 4};
inline constexpr BoardFormat BoardFormats[] = {ClassicFormat, Y2KFormat, Release120Format};

struct BoardUser {
  std::string Name;
  std::uint16_t Flags = 0;  ///< 0x0002 deleted, 0x0001 locked out
  std::int32_t UploadKb = 0, DownloadKb = 0, UploadFiles = 0, DownloadFiles = 0, Calls = 0,
               Posts = 0;
};

/// RENEGADE.DAT of that format (its size, or size when given) with the two folders at their
/// places and the version text where 1.20+ keeps it (in every format). The folder places of the other generations hold
/// other folder names, so reading the wrong ones leads to a file that is not there.
std::string RenegadeDatBytes(const BoardFormat& format, std::string_view userFileDir,
                             std::string_view bulletinDir, std::string_view version = "1.40/Win32",
                             std::size_t size = 0);
/// One user record of that format. A Word counter takes the low 16 bits of its value.
std::string UserRecordBytes(const BoardFormat& format, const BoardUser& user);
/// USERS.DAT: two records the board keeps for itself (with counters above every user's, which
/// must never be ranked), then the users.
std::string UsersDatBytes(const BoardFormat& format, const std::vector<BoardUser>& users);
/// Users whose counters come from a few small values, so that nearly every shown entry ties with
/// many others far apart in the file, and posts per call meet one quotient in different forms
/// (1/2, 2/4). Every name is unique, so a tie in the wrong order shows. Some users are deleted
/// (in no list) or locked out (ranked); the upload counter goes negative. The same seed gives
/// the same users.
std::vector<BoardUser> TiedUsers(std::size_t count, std::uint32_t seed);
