#include "data/RenegadeDat.h"

#include <cstdint>
#include <span>

bool ReadBbsConfig(FileSystem& files, std::string_view renegadePath, BbsConfigRecord& bbs,
                   std::string& message) {
  using namespace RenegadeDatLayout;
  std::string hostPath;
  if (!files.ResolveExisting(renegadePath, hostPath, message)) return false;
  std::string bytes;
  if (!ReadFileStart(files, hostPath, BbsConfigRecordSize, bytes, message)) return false;
  if (bytes.size() < BbsConfigUsedBytes) {
    message = std::string(renegadePath) + " (host path " + hostPath + ") is too short: it holds " +
              std::to_string(bytes.size()) + " bytes, and the two folder names take " +
              std::to_string(BbsConfigUsedBytes) + ".";
    return false;
  }
  const std::span<const std::uint8_t> stored(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             BbsConfigUsedBytes);
  bbs.UserFileDir.Decode(stored.subspan<UserFileDirAt, decltype(bbs.UserFileDir)::StoredSize>());
  bbs.BulletinDir.Decode(stored.subspan<BulletinDirAt, decltype(bbs.BulletinDir)::StoredSize>());
  return true;
}
