#include "data/RenegadeDat.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/HostText.h"

namespace {

/// The version text that a record of that generation keeps; empty when the generation keeps
/// none or start is too short to hold it.
ShortString<20> VersionIn(const GenerationFacts& facts, std::span<const std::uint8_t> start) {
  ShortString<20> version;
  constexpr std::size_t Stored = decltype(version)::StoredSize;
  if (!facts.VersionPrefix.empty() && start.size() >= facts.VersionAt + Stored) {
    version.Decode(start.subspan(facts.VersionAt).first<Stored>());
  }
  return version;
}

bool IsOf(const GenerationFacts& facts, std::uint64_t fileSize,
          std::span<const std::uint8_t> start) {
  const bool sized = facts.AnyLonger ? fileSize >= facts.RenegadeDatSize
                                     : fileSize == facts.RenegadeDatSize;
  return sized && VersionIn(facts, start).View().starts_with(facts.VersionPrefix);
}

}  // namespace

BoardGeneration DetectGeneration(std::uint64_t fileSize, std::span<const std::uint8_t> start) {
  for (const GenerationFacts* facts : Generations) {
    if (IsOf(*facts, fileSize, start)) return facts->Generation;
  }
  return BoardGeneration::Classic;  // a file shorter than the classic record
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
        DosNameOnHost(renegadePath, hostPath) + " is too short: it holds " +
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
  const GenerationFacts& facts = FactsOf(DetectGeneration(size, start));
  constexpr std::size_t Stored = decltype(bbs.UserFileDir)::StoredSize;
  bbs.UserFileDir.Decode(start.subspan(facts.UserFileDirAt).first<Stored>());
  bbs.BulletinDir.Decode(start.subspan(facts.BulletinDirAt).first<Stored>());
  bbs.Generation = facts.Generation;
  bbs.FileSize = size;
  bbs.Version = VersionIn(facts, start);
  return {};
}
