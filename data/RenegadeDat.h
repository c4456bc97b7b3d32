// RENEGADE.DAT, the board's own settings, which the program reads and never writes.
//
// Records of 7031 bytes; only the first is read, and of it only its first 82 bytes:
//    0  UserFileDir   short string of 40: the folder of USERS.DAT, a plain file-name prefix
//   41  BulletinDir   short string of 40: the folder the bulletins go to, a plain prefix
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "data/ShortString.h"
#include "platform/FileSystem.h"
#include "platform/LoadResult.h"

inline constexpr std::size_t BbsConfigRecordSize = 7031;
inline constexpr std::size_t BbsConfigUsedBytes = 82;  ///< the two directory strings

/// Offsets within the first record.
namespace RenegadeDatLayout {
inline constexpr std::size_t UserFileDirAt = 0;
inline constexpr std::size_t BulletinDirAt = 41;
}  // namespace RenegadeDatLayout

struct BbsConfigRecord {
  ShortString<40> UserFileDir;
  ShortString<40> BulletinDir;
};

/// Reads the two directories from the first record of the file named (a DOS name) by
/// renegadePath; bbs is unchanged unless the result is Ok. NotFound when the name cannot be
/// resolved, Unreadable when the file cannot be opened, Damaged when the 82 bytes of the two
/// strings cannot be had (the file is shorter, or a read fails part way). Bytes after 7031 are
/// never read.
LoadResult ReadBbsConfig(FileSystem& files, std::string_view renegadePath, BbsConfigRecord& bbs);
