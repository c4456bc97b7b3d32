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
/// renegadePath. false, with a message naming the file, when it cannot be resolved or opened,
/// or holds fewer than the 82 bytes of the two strings. Bytes after 7031 are never read.
bool ReadBbsConfig(FileSystem& files, std::string_view renegadePath, BbsConfigRecord& bbs,
                   std::string& message);
