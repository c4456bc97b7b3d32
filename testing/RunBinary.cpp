/*
 * Finds the binaries under test, and gives tests a temporary folder and whole-file reading and
 * writing.
 */
#include "testing/RunBinary.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "testing/TempFolder.h"

namespace {

// The build's own binaries, unless the environment names others.
std::string FromEnvironment(const char* name, const char* built) {
  // A variable that is set but empty still counts as given; only an unset one falls back to the
  // built path.
  const char* value = std::getenv(name);
  return value != nullptr ? value : built;
}

}  // namespace

std::string RankoraBinary() { return FromEnvironment("RANKORA_BIN", RANKORA_BIN_PATH); }
std::string SampleBoardBinary() {
  return FromEnvironment("RANKORA_SAMPLEBOARD", RANKORA_SAMPLEBOARD_PATH);
}
std::string ViewBinary() { return RANKORA_VIEW_PATH; }

TempFolder::TempFolder() : Path_(NewTempFolder("rankora-test")) {}

TempFolder::~TempFolder() {
  // Errors go into this code instead of being thrown, as a destructor must not throw during
  // cleanup.
  std::error_code ignored;
  // Give back write permission first, so folders a test made read-only can be removed.
  for (auto it = std::filesystem::recursive_directory_iterator(Path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // Done before the increment, which is what steps into a folder, so a folder made unreadable is
    // opened up before it is listed.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(Path_, ignored);
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
