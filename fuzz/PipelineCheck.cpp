#include "fuzz/PipelineCheck.h"

#include <map>
#include <memory>
#include <set>
#include <span>
#include <string_view>
#include <vector>

#include "app/Entry.h"
#include "data/ConfigFile.h"
#include "fuzz/BulletinCheck.h"
#include "fuzz/FuzzInput.h"
#include "platform/MemoryFileSystem.h"

namespace {

enum Flag : std::uint8_t {
  NoConfig = 1 << 0,
  NoRenegade = 1 << 1,
  NoUsers = 1 << 2,
  NoBin = 1 << 3,
  PiecewiseReads = 1 << 4,
  UsersReadFails = 1 << 5,
  DiskFull = 1 << 6,
  NoTerminal = 1 << 7,
};

constexpr std::size_t ReadFaultUnit = 64;
const std::string OldBulletin = "OLD.MSG";
constexpr std::string_view OldBulletinBytes = "@7|015old bulletin\r\n";

bool EndsWithMsg(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return tail == ".MSG";
}

/// Passes everything to the memory file system, checking each bulletin against the page it is
/// written from on its way through and noting what was replaced.
class CheckingFiles : public FileSystem {
 public:
  explicit CheckingFiles(MemoryFileSystem& inner) : Inner_(inner) {}

  const ScreenPage* Page = nullptr;
  bool ConfigMayBeWritten = false;
  std::string Problem;
  std::map<std::string, std::string> Replaced;  ///< host path -> the bytes it now holds
  int BulletinsWritten = 0;

  bool ResolveExisting(std::string_view dosName, std::string& hostPath,
                       std::string& message) override {
    return Inner_.ResolveExisting(dosName, hostPath, message);
  }
  bool ResolveForWrite(std::string_view dosName, std::string& hostPath,
                       std::string& message) override {
    return Inner_.ResolveForWrite(dosName, hostPath, message);
  }
  FileInfo Stat(const std::string& hostPath) override { return Inner_.Stat(hostPath); }
  std::unique_ptr<InputFile> OpenRead(const std::string& hostPath,
                                      std::string& message) override {
    return Inner_.OpenRead(hostPath, message);
  }
  bool ReplaceFile(const std::string& hostPath, std::span<const std::uint8_t> bytes,
                   std::string& message) override {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const bool bulletin = EndsWithMsg(hostPath);
    if (bulletin) {
      const std::string problem = CheckBulletinBytes(text, *Page);
      if (!problem.empty()) Note(hostPath + " does not match its page: " + problem);
    } else if (!ConfigMayBeWritten) {
      Note("a generation run replaced " + hostPath);
    }
    if (!Inner_.ReplaceFile(hostPath, bytes, message)) return false;
    if (bulletin) ++BulletinsWritten;
    Replaced[hostPath] = std::string(text);
    return true;
  }

 private:
  void Note(const std::string& problem) {
    if (Problem.empty()) Problem = problem;
  }
  MemoryFileSystem& Inner_;
};

/// The number of active bulletins of the RANKORA.CFG in files; -1 when it does not load.
int ActiveBulletins(MemoryFileSystem& files) {
  ConfigRecord config{};
  if (LoadConfig(files, config).Status != ConfigLoadStatus::Loaded) return -1;
  int active = 0;
  for (std::uint8_t a : config.Active) active += a != 0 ? 1 : 0;
  return active;
}

}  // namespace

std::string CheckPipelineInput(const std::uint8_t* data, std::size_t size) {
  ByteReader input(data, size);
  const std::uint8_t flags = input.Byte();
  const std::size_t piece = input.Byte();
  const std::size_t configLength = input.Word();
  const std::size_t renegadeLength = input.Word();
  const std::size_t usersLength = input.Word();
  const std::string_view configBytes = input.Take(configLength);
  const std::string_view renegadeBytes = input.Take(renegadeLength);
  const std::string_view usersBytes = input.Take(usersLength);
  const std::string_view binBytes = input.Rest();

  MemoryFileSystem memory;
  if (!(flags & NoConfig)) memory.AddFile(ConfigFileName, configBytes);
  if (!(flags & NoRenegade)) memory.AddFile("RENEGADE.DAT", renegadeBytes);
  if (!(flags & NoUsers)) memory.AddFile("USERS.DAT", usersBytes);
  if (!(flags & NoBin)) memory.AddFile("BACK1.BIN", binBytes);
  memory.AddFile(OldBulletin, OldBulletinBytes);
  if (flags & PiecewiseReads) memory.SetReadChunk(piece == 0 ? 1 : piece);
  if (flags & UsersReadFails) {
    memory.InjectFault(FileFault::Read, "USERS.DAT", piece * ReadFaultUnit);
  }
  if (flags & DiskFull) memory.InjectFault(FileFault::Write);
  const std::map<std::string, MemoryFileSystem::File> before = memory.Files();
  const int active = ActiveBulletins(memory);

  CheckingFiles files(memory);
  files.ConfigMayBeWritten = (flags & NoConfig) != 0;
  CursorCheckingBackend backend(std::string_view{});
  backend.DrawsScreen = !(flags & NoTerminal);
  Console con(backend);
  Program program(con, files);
  files.Page = &program.OutputPage;

  int exitCode = -1;
  bool inputEnded = false;
  try {
    exitCode = RunProgram(program, {});
  } catch (const InputEnded&) {
    inputEnded = true;
  }

  if (!files.Problem.empty()) return files.Problem;
  if (!backend.Problem.empty()) return backend.Problem;
  if (inputEnded && !(flags & NoConfig)) {
    return "a generation run with a RANKORA.CFG waited for a key";
  }
  for (const auto& [path, file] : before) {
    if (memory.Files().count(path) == 0) return path + " was removed";
    const auto replaced = files.Replaced.find(path);
    if (replaced == files.Replaced.end() && memory.Bytes(path) != file.Bytes) {
      return path + " changed without being replaced";
    }
  }
  for (const auto& [path, file] : memory.Files()) {
    const auto replaced = files.Replaced.find(path);
    if (replaced == files.Replaced.end()) {
      if (before.count(path) == 0) return path + " appeared without being written";
    } else if (replaced->second != file.Bytes) {
      return path + " does not hold the bytes written to it";
    }
  }
  if (inputEnded) return {};

  if (exitCode < 0 || exitCode > 2) return "exit code " + std::to_string(exitCode);
  if (exitCode == 1 && !files.Replaced.empty()) return "a refused run wrote a file";
  if (exitCode == 0 && active >= 0 && files.BulletinsWritten != active) {
    return "exit code 0, but " + std::to_string(files.BulletinsWritten) + " of " +
           std::to_string(active) + " active bulletins written";
  }
  return {};
}
