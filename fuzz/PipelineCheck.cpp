#include "fuzz/PipelineCheck.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string_view>
#include <vector>

#include "app/Entry.h"
#include "data/ConfigFile.h"
#include "fuzz/BulletinCheck.h"
#include "gen/AnsFile.h"
#include "gen/AscFile.h"
#include "platform/AsciiCase.h"
#include "fuzz/FuzzInput.h"
#include "testing/MemoryFileSystem.h"
#include "testing/RenegadeCaller.h"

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

/// A path as C would write it, so that one made of control bytes can be read in a report.
std::string Quoted(std::string_view path) {
  std::string quoted = "\"";
  for (char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\') {
      constexpr char Hex[] = "0123456789abcdef";
      quoted += "\\x";
      quoted += Hex[byte >> 4];
      quoted += Hex[byte & 15];
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

/// The extension of a path, upper-cased: ".MSG", ".ANS", ...
std::string ExtensionOf(const std::string& path) {
  if (path.size() < 4) return {};
  return UpperCase(std::string_view(path).substr(path.size() - 4));
}

bool EndsWithMsg(const std::string& path) { return ExtensionOf(path) == ".MSG"; }

/// A bulletin's .MSG or one of its display files.
bool IsBulletinFile(const std::string& path) {
  const std::string extension = ExtensionOf(path);
  return extension == ".MSG" || extension == ".ANS" || extension == ".ASC";
}

/// Empty when Renegade shows the display file at path as the page it was made from: the .ANS
/// to callers with ANSI, the .ASC to callers with and without.
std::string CheckDisplayFile(const std::string& path, std::string_view file,
                             const ScreenPage& page) {
  if (ExtensionOf(path) == ".ANS") {
    return WhatTheCallerMisses(ShowToCaller(file, Caller::Ansi),
                               AnsCarried(page, AnsForm::Renegade), Caller::Ansi);
  }
  const ScreenPage carried = AscCarried(page);
  std::string missed = WhatTheCallerMisses(ShowToCaller(file, Caller::Ansi), carried, Caller::Ansi);
  if (missed.empty()) {
    missed = WhatTheCallerMisses(ShowToCaller(file, Caller::NoAnsi), carried, Caller::NoAnsi);
  }
  return missed;
}

/// Passes everything to the memory file system, checking each bulletin against the page it is
/// written from on its way through and noting what was replaced.
class CheckingFiles : public FileSystem {
 public:
  explicit CheckingFiles(MemoryFileSystem& inner) : Inner_(inner) {}

  const ScreenPage* Page = nullptr;  ///< where the run composes each bulletin
  bool ConfigMayBeWritten = false;
  std::string Problem;
  std::set<std::string> Written;  ///< the bytes of every successful replace
  int BulletinsWritten = 0;

  bool ResolveExisting(std::string_view dosName, std::string& hostPath,
                       std::string& message) override {
    return Inner_.ResolveExisting(dosName, hostPath, message);
  }
  bool ResolveForWrite(std::string_view dosName, std::string& hostPath,
                       std::string& message) override {
    if (!Inner_.ResolveForWrite(dosName, hostPath, message)) return false;
    // A bulletin's name is resolved right after its page is composed; its file is written later,
    // in a batch with the others.
    if (IsBulletinFile(hostPath)) Pages_[hostPath].push_back(*Page);
    return true;
  }
  std::string CurrentFolderPath() override { return Inner_.CurrentFolderPath(); }
  FileInfo Stat(const std::string& hostPath) override {
    CheckHostPath(hostPath);
    return Inner_.Stat(hostPath);
  }
  std::unique_ptr<InputFile> OpenRead(const std::string& hostPath,
                                      std::string& message) override {
    CheckHostPath(hostPath);
    return Inner_.OpenRead(hostPath, message);
  }
  bool ReplaceFile(const std::string& hostPath, std::span<const std::uint8_t> bytes,
                   std::string& message) override {
    CheckHostPath(hostPath);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const bool bulletin = EndsWithMsg(hostPath);
    if (IsBulletinFile(hostPath)) {
      std::vector<ScreenPage>& pages = Pages_[hostPath];
      if (pages.empty()) {
        Note(Quoted(hostPath) + " was written without a page composed for it");
      } else {
        const std::string problem = bulletin ? CheckBulletinBytes(text, pages.front())
                                             : CheckDisplayFile(hostPath, text, pages.front());
        if (!problem.empty()) Note(Quoted(hostPath) + " does not match its page: " + problem);
        pages.erase(pages.begin());
      }
    } else if (!ConfigMayBeWritten) {
      Note("a generation run replaced " + Quoted(hostPath));
    }
    if (!Inner_.ReplaceFile(hostPath, bytes, message)) return false;
    if (bulletin) ++BulletinsWritten;
    Written.insert(std::string(text));
    return true;
  }
  bool MakeFolders(const std::string& hostPath, std::string& message) override {
    Note("a generation run made the folder " + Quoted(hostPath));
    return Inner_.MakeFolders(hostPath, message);
  }
  std::unique_ptr<FileLock> LockFile(const std::string& hostPath, int timeoutSeconds,
                                     std::string& message) override {
    CheckHostPath(hostPath);
    return Inner_.LockFile(hostPath, timeoutSeconds, message);
  }
  std::unique_ptr<FileLock> TryLockFile(const std::string& hostPath, int milliseconds,
                                        bool& busy, std::string& message) override {
    CheckHostPath(hostPath);
    return Inner_.TryLockFile(hostPath, milliseconds, busy, message);
  }
  void RemoveLeftoverTemps(std::span<const std::string> hostPaths) override {
    for (const std::string& hostPath : hostPaths) CheckHostPath(hostPath);
    Inner_.RemoveLeftoverTemps(hostPaths);
  }

 private:
  /// The host's calls end a path at its first NUL byte, so such a path names another file.
  void CheckHostPath(const std::string& hostPath) {
    if (hostPath.find('\0') != std::string::npos) {
      Note(Quoted(hostPath) + " reached the file system: the host would cut it at the NUL byte");
    }
  }
  void Note(const std::string& problem) {
    if (Problem.empty()) Problem = problem;
  }
  MemoryFileSystem& Inner_;
  /// The pages composed for each bulletin file and not yet written, in the order composed.
  std::map<std::string, std::vector<ScreenPage>> Pages_;
};

/// The record size of USERS.DAT on a board with this RENEGADE.DAT, worked out here on its own:
/// 9473 bytes are Y2K, 11392 or more with a version text at 880 that begins with "1." are 1.20+,
/// anything else is classic.
std::size_t UserRecordSizeFor(std::string_view renegade) {
  if (renegade.size() == 9473) return 512;
  const bool versioned = renegade.size() > 882 && static_cast<std::uint8_t>(renegade[880]) >= 2 &&
                         renegade.substr(881, 2) == "1.";
  if (renegade.size() >= 11392 && versioned) return 562;
  return 1567;
}

/// Empty when the plain account has a board line before its first bulletin line that names the
/// record size of the generation and the bytes left over after the last whole record.
std::string CheckBoardLine(std::string_view account, std::string_view renegade,
                           std::size_t usersSize) {
  std::string_view line;
  for (std::size_t at = 0; at < account.size();) {
    const std::size_t end = std::min(account.find('\n', at), account.size());
    const std::string_view next = account.substr(at, end - at);
    at = end + 1;
    if (next.starts_with("Bulletin ")) break;
    if (next.starts_with("Board: ")) {
      line = next;
      break;
    }
  }
  if (line.empty()) return "no board line before the bulletins in: " + Quoted(account);
  const std::size_t record = UserRecordSizeFor(renegade);
  if (line.find("; USERS.DAT " + std::to_string(record) + "-byte records, ") == std::string::npos) {
    return "the board line does not name " + std::to_string(record) + "-byte records: " +
           Quoted(line);
  }
  const std::size_t left = usersSize % record;
  const bool saysLeftOver = line.ends_with(" left over)");
  if (saysLeftOver != (left != 0) ||
      (left != 0 && !line.ends_with(", " + std::to_string(left) + (left == 1 ? " byte" : " bytes") +
                                    " left over)"))) {
    return "the board line does not say that " + std::to_string(left) + " bytes are left over: " +
           Quoted(line);
  }
  return {};
}

/// The number of active bulletins of the RANKORA.CFG in files; -1 when it does not load.
int ActiveBulletins(MemoryFileSystem& files) {
  ConfigRecord config{};
  if (LoadConfig(files, config).Status != LoadStatus::Ok) return -1;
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
  RunContext run(con, files);
  files.Page = &run.OutputPage;

  int exitCode = -1;
  bool inputEnded = false;
  try {
    exitCode = RunProgram(run, {});
  } catch (const InputEnded&) {
    inputEnded = true;
  }

  if (!files.Problem.empty()) return files.Problem;
  if (!backend.Problem.empty()) return backend.Problem;
  if (inputEnded && !(flags & NoConfig)) {
    return "a generation run with a RANKORA.CFG waited for a key";
  }
  // Host paths come in many spellings ("./X.MSG", "/./X.MSG"); the files are compared by what
  // they hold instead of by name.
  for (const auto& [path, file] : before) {
    if (memory.Files().count(path) == 0) return Quoted(path) + " was removed";
  }
  for (const auto& [path, file] : memory.Files()) {
    const auto old = before.find(path);
    if (old != before.end() && old->second.Bytes == file.Bytes) continue;
    const bool settings = path == ConfigFileName || path == CompanionFileName;
    if (!IsBulletinFile(path) && !(settings && files.ConfigMayBeWritten)) {
      return Quoted(path) + (old == before.end() ? " appeared" : " changed") +
             ", and it is no bulletin";
    }
    if (files.Written.count(file.Bytes) == 0) return Quoted(path) + " holds bytes never written";
  }
  if (inputEnded) return {};

  if (exitCode < 0 || exitCode > 2) return "exit code " + std::to_string(exitCode);
  if (exitCode == 1 && !files.Written.empty()) return "a refused run wrote a file";
  // The run got to the scan (it was not refused), and the read fault lies inside the file.
  const bool scanFailed = (flags & UsersReadFails) && !(flags & NoUsers) && exitCode != 1 &&
                          piece * ReadFaultUnit <= usersBytes.size();
  if (scanFailed && (exitCode != 2 || !files.Written.empty())) {
    return "a USERS.DAT that could not be read to its end gave exit code " +
           std::to_string(exitCode) + " and " + std::to_string(files.Written.size()) +
           " bulletins";
  }
  if ((flags & NoTerminal) && exitCode != 1) {
    const std::string problem = CheckBoardLine(backend.PlainOutput, renegadeBytes, usersBytes.size());
    if (!problem.empty()) return problem;
  }
  if (exitCode == 0 && active >= 0 && files.BulletinsWritten != active) {
    return "exit code 0, but " + std::to_string(files.BulletinsWritten) + " of " +
           std::to_string(active) + " active bulletins written";
  }
  return {};
}
