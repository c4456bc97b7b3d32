#include "data/RenegadeDat.h"

#include <cstdint>
#include <memory>
#include <span>

LoadResult ReadBbsConfig(FileSystem& files, std::string_view renegadePath, BbsConfigRecord& bbs) {
  using namespace RenegadeDatLayout;
  std::string hostPath;
  std::string message;
  if (!files.ResolveExisting(renegadePath, hostPath, message)) {
    return LoadResult::Failed(LoadStatus::NotFound, message);
  }
  const std::unique_ptr<InputFile> file = files.OpenRead(hostPath, message);
  if (!file) return LoadResult::Failed(LoadStatus::Unreadable, message);
  std::string bytes;
  if (!ReadStart(*file, hostPath, BbsConfigRecordSize, bytes, message)) {
    return LoadResult::Failed(LoadStatus::Damaged, message);
  }
  if (bytes.size() < BbsConfigUsedBytes) {
    return LoadResult::Failed(
        LoadStatus::Damaged,
        std::string(renegadePath) + " (host path " + hostPath + ") is too short: it holds " +
            std::to_string(bytes.size()) + " bytes, and the two folder names take " +
            std::to_string(BbsConfigUsedBytes) + ".");
  }
  const std::span<const std::uint8_t> stored(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             BbsConfigUsedBytes);
  bbs.UserFileDir.Decode(stored.subspan<UserFileDirAt, decltype(bbs.UserFileDir)::StoredSize>());
  bbs.BulletinDir.Decode(stored.subspan<BulletinDirAt, decltype(bbs.BulletinDir)::StoredSize>());
  return {};
}
