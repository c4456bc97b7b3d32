// Runs the real binaries in a temporary folder: a fresh folder per test, the program's exit code,
// what it printed, and the files it left. RunIn is POSIX only (RunBinary_posix.cpp), like the tests
// that use it; the folders and files work on any host.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct RunResult {
  int ExitCode = -1;
  std::string Out;
  std::string Err;
};

/// Path of the rankora binary (RANKORA_BIN), the sample-board tool (RANKORA_SAMPLEBOARD) and the
/// viewer, as built; a test that runs one makes its target depend on the binary.
std::string RankoraBinary();
std::string SampleBoardBinary();
std::string ViewBinary();

/// Runs program with args in folder, feeding input to its standard input (a pipe), with standard
/// output and error captured (so neither is a terminal). Killed after timeoutSeconds.
RunResult RunIn(const std::filesystem::path& folder, const std::string& program,
                const std::vector<std::string>& args, const std::string& input = {},
                int timeoutSeconds = 30);
/// RunIn with nothing on standard input and standard output written into the file output
/// (/dev/full plays a full disk); RunResult::Out stays empty.
RunResult RunWithOutputTo(const std::filesystem::path& folder, const std::string& program,
                          const std::vector<std::string>& args,
                          const std::filesystem::path& output);

/// A new empty folder under the system's temporary folder, removed when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return Path_; }
  std::filesystem::path operator/(const std::string& name) const { return Path_ / name; }

 private:
  std::filesystem::path Path_;
};

std::string ReadAll(const std::filesystem::path& file);
void WriteAll(const std::filesystem::path& file, const std::string& bytes);
