#include "gen/DisplayFiles.h"

#include <cstdint>
#include <memory>
#include <span>

#include "gen/AnsFile.h"
#include "gen/AscFile.h"

namespace {

/// Whether the file at hostPath, which exists, ends in Rankora's SAUCE record. Only the end is
/// read. false with message when it cannot be read: then it is not known to be Rankora's.
bool MadeByRankora(FileSystem& files, const std::string& hostPath, const FileInfo& info,
                   std::string& message) {
  constexpr std::size_t Tail = SauceBytes + 1;  // the 0x1A before the record too
  if (info.IsFolder || info.Size < static_cast<std::int64_t>(Tail)) return false;
  const std::unique_ptr<InputFile> file = files.OpenRead(hostPath, message);
  if (!file) return false;
  std::array<std::uint8_t, Tail> tail{};
  const long long read =
      file->ReadAt(static_cast<std::uint64_t>(info.Size) - Tail, std::span(tail));
  return read == static_cast<long long>(Tail) &&
         EndsInRankoraSauce({reinterpret_cast<const char*>(tail.data()), tail.size()});
}

}  // namespace

std::string_view ExtensionOf(DisplayKind kind) {
  return kind == DisplayKind::Ans ? ".ANS" : ".ASC";
}

DisplayFileFate PrepareDisplayFile(FileSystem& files, ResolvedFolder& folder,
                                   const ScreenPage& page, DisplayKind kind,
                                   std::string_view dosName, const SauceInfo& sauce,
                                   std::string& hostPath, std::string& bytes,
                                   std::string& message) {
  if (!files.ResolveForWriteIn(folder, dosName, hostPath, message)) {
    return DisplayFileFate::Unusable;
  }
  const FileInfo info = files.Stat(hostPath);
  std::string unreadable;
  if (info.Exists && !MadeByRankora(files, hostPath, info, unreadable)) {
    message = hostPath + " was not made by Rankora; left as it is";
    if (!unreadable.empty()) message += " (" + unreadable + ")";
    return DisplayFileFate::LeftAlone;
  }
  if (kind == DisplayKind::Ans) {
    EncodeAns(page, sauce, AnsForm::Renegade, bytes);
  } else {
    EncodeAsc(page, sauce, bytes);
  }
  return DisplayFileFate::Replace;
}
