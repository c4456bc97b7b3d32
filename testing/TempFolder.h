// A fresh, empty folder under the system's temporary folder, for tests that need real files on
// any host (mkdtemp is POSIX only). The caller removes it.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

inline std::filesystem::path NewTempFolder(std::string_view prefix) {
  namespace fs = std::filesystem;
  const auto seed =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  for (unsigned long long attempt = 0;; ++attempt) {
    const fs::path folder =
        fs::temp_directory_path() / (std::string(prefix) + "-" + std::to_string(seed + attempt));
    // create_directory is false when the folder exists already: another test took the name.
    if (fs::create_directory(folder)) return folder;
  }
}
