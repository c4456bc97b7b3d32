#include "data/RenegadeDat.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>

namespace {

struct FolderOffsets {
  std::size_t UserFileDirAt;
  std::size_t BulletinDirAt;
};

FolderOffsets FoldersOf(BoardGeneration generation) {
  switch (generation) {
    case BoardGeneration::Y2K:
      return {RenegadeDatY2KLayout::UserFileDirAt, RenegadeDatY2KLayout::BulletinDirAt};
    case BoardGeneration::Release120:
      return {RenegadeDat120Layout::UserFileDirAt, RenegadeDat120Layout::BulletinDirAt};
    case BoardGeneration::Classic:
      break;
  }
  return {RenegadeDatLayout::UserFileDirAt, RenegadeDatLayout::BulletinDirAt};
}

/// The version text of a 1.20+ record; empty when start is too short to hold it.
ShortString<20> VersionIn(std::span<const std::uint8_t> start) {
  using namespace RenegadeDat120Layout;
  ShortString<20> version;
  if (start.size() >= VersionAt + decltype(version)::StoredSize) {
    version.Decode(start.subspan<VersionAt, decltype(version)::StoredSize>());
  }
  return version;
}

}  // namespace

std::string_view GenerationName(BoardGeneration generation) {
  switch (generation) {
    case BoardGeneration::Y2K:
      return "Renegade Y2K (2000)";
    case BoardGeneration::Release120:
      return "Renegade 1.20 or later";
    case BoardGeneration::Classic:
      break;
  }
  return "Renegade classic (1997)";
}

BoardGeneration DetectGeneration(std::uint64_t fileSize, std::span<const std::uint8_t> start) {
  if (fileSize == RenegadeDatY2KLayout::RecordSize) return BoardGeneration::Y2K;
  if (fileSize >= RenegadeDat120Layout::MinRecordSize &&
      VersionIn(start).View().starts_with(RenegadeDat120Layout::VersionPrefix)) {
    return BoardGeneration::Release120;
  }
  return BoardGeneration::Classic;
}

LoadResult ReadRenegadeDat(FileSystem& files, std::string_view renegadePath, RenegadeDatRecord& bbs) {
  std::string hostPath;
  std::string message;
  if (!files.ResolveExisting(renegadePath, hostPath, message)) {
    return LoadResult::Failed(LoadStatus::NotFound, message);
  }
  const std::unique_ptr<InputFile> file = files.OpenRead(hostPath, message);
  if (!file) return LoadResult::Failed(LoadStatus::Unreadable, message);
  std::string bytes;
  if (!ReadStart(*file, hostPath, RenegadeDatRecordSize, bytes, message)) {
    return LoadResult::Failed(LoadStatus::Damaged, message);
  }
  if (bytes.size() < RenegadeDatUsedBytes) {
    return LoadResult::Failed(
        LoadStatus::Damaged,
        std::string(renegadePath) + " (host path " + hostPath + ") is too short: it holds " +
            std::to_string(bytes.size()) + " bytes, and the two folder names take " +
            std::to_string(RenegadeDatUsedBytes) + ".");
  }
  const std::span<const std::uint8_t> start(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                            bytes.size());
  // The bytes read are the whole file unless they fill the classic record; a file whose size
  // cannot be told before reading (a pipe) counts as that long.
  std::uint64_t size = bytes.size();
  if (size == RenegadeDatRecordSize) {
    size = std::max<std::uint64_t>(size, static_cast<std::uint64_t>(
                                             std::max<std::int64_t>(files.Stat(hostPath).Size, 0)));
  }
  const BoardGeneration generation = DetectGeneration(size, start);
  const FolderOffsets at = FoldersOf(generation);
  constexpr std::size_t Stored = decltype(bbs.UserFileDir)::StoredSize;
  bbs.UserFileDir.Decode(start.subspan(at.UserFileDirAt).first<Stored>());
  bbs.BulletinDir.Decode(start.subspan(at.BulletinDirAt).first<Stored>());
  bbs.Generation = generation;
  bbs.FileSize = size;
  bbs.Version = generation == BoardGeneration::Release120 ? VersionIn(start) : ShortString<20>{};
  return {};
}
