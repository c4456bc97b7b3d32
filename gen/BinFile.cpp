/*
 * Loads the screen that lies under a bulletin: the configured name is resolved to a host path, the
 * bytes go into a local string, and the page is written only after the checks have passed.
 */
#include "gen/BinFile.h"

#include <algorithm>
#include <string>

#include "platform/HostText.h"

// Bulletins count from 1 and the array from 0, so bulletin 3 reads Background[2].
bool UsesBinFile(const ConfigRecord& config, int b) {
  return config.Background[static_cast<std::size_t>(b - 1)] == BinFile;
}

LoadResult LoadBackground(FileSystem& files, const ConfigRecord& config, int b, ScreenPage& page) {
  // The ".BIN" name has no directory: it is looked for in the current folder.
  const std::string dosName =
      std::string(config.BinFilename[static_cast<std::size_t>(b - 1)].View()) + ".BIN";
  std::string hostPath;
  std::string message;
  if (!files.ResolveExisting(dosName, hostPath, message)) {
    return LoadResult::Failed(LoadStatus::NotFound, message);
  }
  std::string bytes;
  if (!ReadFileStart(files, hostPath, ScreenBytes, bytes, message)) {
    return LoadResult::Failed(LoadStatus::Unreadable, message);
  }
  // Has to come before the copy, which takes ScreenBytes bytes without looking at the length of
  // the string.
  if (bytes.size() < ScreenBytes) {
    return LoadResult::Failed(LoadStatus::Damaged,
                              "Background screen " + DosNameOnHost(dosName, hostPath) +
                                  " holds " + std::to_string(bytes.size()) +
                                  " bytes; a screen needs " + std::to_string(ScreenBytes) + ".");
  }
  std::copy_n(bytes.begin(), ScreenBytes, page.Bytes.begin());
  return {};
}
