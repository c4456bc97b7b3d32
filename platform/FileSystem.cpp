/*
 * Holds the default batch replace, which goes on past a file that fails, and a bounded read from
 * the start of a file. ReadFileStart opens the file and hands it to ReadStart, which reads in
 * pieces until the limit, the end or an error.
 */
#include "platform/FileSystem.h"

#include <algorithm>
#include <array>

void FileSystem::ReplaceFiles(std::span<Replacement> files) {
  for (Replacement& file : files) file.Replaced = ReplaceFile(file.HostPath, file.Bytes, file.Message);
}

bool ReadStart(InputFile& file, const std::string& hostPath, std::size_t maxBytes,
               std::string& bytes, std::string& message) {
  bytes.clear();
  std::array<std::uint8_t, 8192> buffer;
  // A read may deliver less than asked without being at the end; only 0 is the end.
  while (bytes.size() < maxBytes) {
    // With maxBytes 10000, a full first read of 8192 leaves 1808 to ask for.
    const std::size_t want = std::min(buffer.size(), maxBytes - bytes.size());
    const long long got = file.Read(std::span(buffer.data(), want));
    if (got < 0) {
      message = "Cannot read " + hostPath + ": a read failed.";
      return false;
    }
    if (got == 0) break;
    bytes.append(buffer.begin(), buffer.begin() + got);
  }
  return true;
}

bool ReadFileStart(FileSystem& files, const std::string& hostPath, std::size_t maxBytes,
                   std::string& bytes, std::string& message) {
  // Cleared here as well, since a failed open never reaches ReadStart.
  bytes.clear();
  std::unique_ptr<InputFile> file = files.OpenRead(hostPath, message);
  return file && ReadStart(*file, hostPath, maxBytes, bytes, message);
}
