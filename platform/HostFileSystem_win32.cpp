// The Windows file system. DOS names are Windows paths as they stand; a name is a byte string
// in the board's code page 437, made host text (UTF-8) where it is joined to the current folder
// and UTF-16 at each call, so "MISC\RÉSUMÉ.MSG" opens the file whose name holds those letters.
// Host paths (the current folder, where a link leads) are kept as Windows gives them, whatever
// their letters (HostText.h). Names Windows would take as a device or refuse are reported before
// anything is opened (WindowsNames.h).
#include <windows.h>
// windows.h makes ReplaceFile a macro for its own ReplaceFileW; here it is the member's name.
#undef ReplaceFile

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/DosPath.h"
#include "platform/HostFileSystem.h"
#include "platform/HostText.h"
#include "platform/WideNames_win32.h"
#include "platform/WindowsNames.h"

namespace {

// Kept from a file that is replaced; a read-only one is never replaced.
constexpr DWORD KeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

/// The system's own words for an error, without the final full stop and line end.
std::string ErrorText(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string reason = NarrowName(text, static_cast<int>(length));
  LocalFree(text);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                             reason.back() == ' ' || reason.back() == '.')) {
    reason.pop_back();
  }
  return reason.empty() ? "error " + std::to_string(error) : reason;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

/// The folder part of a path, with its drive ("C:\BBS\X.MSG" gives "C:\BBS"); "" for a bare name.
std::string FolderOf(const std::string& path) {
  std::size_t end = path.size();
  while (end > 0 && !IsSeparator(path[end - 1])) --end;
  if (end == 0) return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : std::string();
  // "C:\X" and "\X" keep their root.
  if (end == 1 || (end == 3 && path[1] == ':')) return path.substr(0, end);
  return path.substr(0, end - 1);
}

std::string NameOf(const std::string& path) {
  std::size_t start = path.size();
  while (start > 0 && !IsSeparator(path[start - 1]) && path[start - 1] != ':') --start;
  return path.substr(start);
}

/// Whether two paths name the same place once made full, whatever their case.
bool SamePath(const std::string& a, const std::string& b) {
  auto full = [](const std::string& path) {
    const std::wstring wide = WideName(path);
    const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    std::wstring result(length, L'\0');
    const DWORD got = GetFullPathNameW(wide.c_str(), length, result.data(), nullptr);
    result.resize(got < length ? got : 0);
    return result;
  };
  const std::wstring fullA = full(a), fullB = full(b);
  return CompareStringOrdinal(fullA.data(), static_cast<int>(fullA.size()), fullB.data(),
                              static_cast<int>(fullB.size()), TRUE) == CSTR_EQUAL;
}

/// Where the temporary files of a replace of path begin: ".NAME.tmp" in its folder.
std::string TempPrefixOf(const std::string& path) {
  std::string prefix = FolderOf(path);
  if (!prefix.empty() && !IsSeparator(prefix.back()) && prefix.back() != ':') prefix += '\\';
  return prefix + "." + NameOf(path) + ".tmp";
}

DWORD AttributesOf(const std::string& path) {
  return GetFileAttributesW(WideName(path.empty() ? std::string(".") : path).c_str());
}

bool Exists(DWORD attributes) { return attributes != INVALID_FILE_ATTRIBUTES; }
bool IsFolder(DWORD attributes) {
  return Exists(attributes) && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

class WindowsInput : public InputFile {
 public:
  explicit WindowsInput(HANDLE handle) : Handle_(handle) {}
  ~WindowsInput() override { CloseHandle(Handle_); }
  WindowsInput(const WindowsInput&) = delete;
  WindowsInput& operator=(const WindowsInput&) = delete;

  long long Read(std::span<std::uint8_t> buffer) override {
    const long long got = ReadAt(Position_, buffer);
    if (got > 0) Position_ += static_cast<std::uint64_t>(got);
    return got;
  }

  // Every read names its offset, so the handle's own position plays no part and reads of
  // several threads do not disturb each other (nor the sequential position kept here).
  long long ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) override {
    const DWORD want = buffer.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(buffer.size());
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (!ReadFile(Handle_, buffer.data(), want, &got, &at)) {
      return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    }
    return got;
  }

 private:
  HANDLE Handle_;
  std::uint64_t Position_ = 0;
};

HANDLE AsHandle(FileOps::Handle handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

const char HostPathSeparator = '\\';

bool FileOps::CreateTemp(const std::string& target, int keepMode, Handle& handle,
                         std::string& tempPath, std::string& reason) {
  const std::string prefix = TempPrefixOf(target);
  const DWORD kept = keepMode >= 0 ? static_cast<DWORD>(keepMode) & KeptAttributes : 0;
  const DWORD attributes = kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL;  // NORMAL only alone
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The process number and a counter make a name that no other run picks; CREATE_NEW settles it.
    const unsigned tag = (static_cast<unsigned>(GetCurrentProcessId()) << 8) + (++TempCounter_ & 0xFF);
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%06X", tag & 0xFFFFFF);
    tempPath = prefix + suffix;
    const HANDLE file = CreateFileW(WideName(tempPath).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    attributes, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
      reason = ErrorText(error);
      return false;
    }
    handle = reinterpret_cast<Handle>(file);
    return true;
  }
  reason = "no free temporary name";
  return false;
}

bool FileOps::Write(Handle handle, std::span<const std::uint8_t> bytes, std::string& reason) {
  while (!bytes.empty()) {
    const DWORD want = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
    DWORD put = 0;
    if (!WriteFile(AsHandle(handle), bytes.data(), want, &put, nullptr) || put == 0) {
      reason = ErrorText(GetLastError());
      return false;
    }
    bytes = bytes.subspan(put);
  }
  return true;
}

// FlushFileBuffers is the one way to the disk: a batch waits for it once per file.
void FileOps::StartSync(Handle) {}

bool FileOps::Sync(Handle handle, std::string& reason) {
  if (FlushFileBuffers(AsHandle(handle))) return true;
  reason = ErrorText(GetLastError());
  return false;
}

bool FileOps::Close(Handle handle, std::string& reason) {
  if (CloseHandle(AsHandle(handle))) return true;
  reason = ErrorText(GetLastError());
  return false;
}

namespace {

// A BBS holds a display file open while a caller reads it, which takes seconds.
constexpr ULONGLONG InUseWaitMs = 10000;
constexpr DWORD InUsePollMs = 100;

/// Whether a rename over target failed because another program has target open without sharing
/// its deletion, rather than for want of permission: Windows says "Access is denied" for both.
bool InUse(DWORD error, const std::wstring& target) {
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return true;
  if (error != ERROR_ACCESS_DENIED) return false;
  const HANDLE probe =
      CreateFileW(target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
  // It may be deleted: what stood in the way is a program that has it open, sharing that.
  CloseHandle(probe);
  return true;
}

}  // namespace

bool FileOps::Rename(const std::string& from, const std::string& to, std::string& reason) {
  const std::wstring source = WideName(from);
  const std::wstring target = WideName(to);
  const ULONGLONG deadline = GetTickCount64() + InUseWaitMs;
  for (;;) {
    // Write-through: the call returns once the new name is on the disk.
    if (MoveFileExW(source.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return true;
    }
    const DWORD error = GetLastError();
    if (!InUse(error, target)) {
      reason = ErrorText(error);
      return false;
    }
    if (GetTickCount64() >= deadline) {
      reason = "the file is in use by another program: waited " +
               std::to_string(InUseWaitMs / 1000) + " seconds";
      return false;
    }
    Sleep(InUsePollMs);
  }
}

// A folder cannot be flushed on Windows; MOVEFILE_WRITE_THROUGH has put each name on the disk.
void FileOps::SyncFolder(const std::string&) {}

void FileOps::Remove(const std::string& path) { DeleteFileW(WideName(path).c_str()); }

// A new file takes the folder's inherited permissions; giving it the old file's owner would take
// the restore privilege, which a board's event does not have.
void FileOps::KeepOwner(Handle, long long, long long) {}

namespace {

/// The replace itself, one step of ops after the other: a temporary file beside target (with
/// the attributes kept of the old file), the bytes written and flushed, the file closed and
/// moved over target. The temporary file is removed after any failure, and false returned with
/// the reason for "Cannot write <file>: <reason>." (folder names where the temporary file was to
/// be).
bool ReplaceThroughTemporary(FileOps& ops, const std::string& target, int keepAttributes,
                             const std::string& folder, std::span<const std::uint8_t> bytes,
                             std::string& reason) {
  FileOps::Handle handle = -1;
  std::string tempPath;
  std::string why;
  if (!ops.CreateTemp(target, keepAttributes, handle, tempPath, why)) {
    reason = "no temporary file could be made in " + folder + " (" + why + ")";
    return false;
  }
  bool written = ops.Write(handle, bytes, why) && ops.Sync(handle, why);
  std::string closeReason;
  const bool closed = ops.Close(handle, closeReason);
  if (written && !closed) {
    written = false;
    why = closeReason;
  }
  if (!written) {
    ops.Remove(tempPath);
    reason = "the write failed (" + why + "); the old file is unchanged";
    return false;
  }
  if (!ops.Rename(tempPath, target, why)) {
    ops.Remove(tempPath);
    reason = "the rename failed (" + why + "); the old file is unchanged";
    return false;
  }
  return true;
}

}  // namespace

HostFileSystem::HostFileSystem(std::string currentFolder, FileOps* ops)
    : CurrentFolder_(std::move(currentFolder)), Ops_(ops ? *ops : OwnOps_) {}

namespace {

/// A host path without a drive or a root is relative to the current folder.
std::string InFolder(const std::string& currentFolder, const std::string& path) {
  const bool absolute = (path.size() >= 2 && path[1] == ':') ||
                        (!path.empty() && IsSeparator(path.front()));
  if (absolute || currentFolder.empty()) return path;
  std::string joined = currentFolder;
  if (!IsSeparator(joined.back())) joined += HostPathSeparator;
  return joined + path;
}

/// The host path of a DOS name: host text from here on, its trailing blanks dropped as DOS drops
/// them.
std::string HostPathOf(const std::string& currentFolder, std::string_view dosName) {
  return InFolder(currentFolder, DosText(WithoutTrailingBlanks(dosName)));
}

/// True, with the reason in message, for a name Windows would not take as a file's.
bool RefusedByWindows(std::string_view dosName, std::string& message) {
  std::string why = WhyWindowsRefusesName(dosName);
  if (why.empty()) return false;
  message = std::move(why);
  return true;
}

/// The name of an existing entry as the folder spells it ("rankora.cfg" for RANKORA.CFG).
std::string AsStored(const std::string& path) {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(WideName(path).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return path;
  FindClose(search);
  const std::string stored = NarrowName(found.cFileName, static_cast<int>(wcslen(found.cFileName)));
  const std::string name = NameOf(path);
  if (stored.size() != name.size()) return path;
  return path.substr(0, path.size() - name.size()) + stored;
}

}  // namespace

bool HostFileSystem::ResolveExisting(std::string_view dosName, std::string& hostPath,
                                     std::string& message) {
  if (RefusedByWindows(dosName, message)) return false;
  const std::string path = HostPathOf(CurrentFolder_, dosName);
  auto fail = [&](const std::string& reason) {
    message = DosNameOnHost(dosName, path) + ": " + reason;
    return false;
  };
  if (dosName.empty()) return fail("no file name");
  if (!Exists(AttributesOf(path))) {
    const std::string folder = FolderOf(path);
    if (!folder.empty() && !IsFolder(AttributesOf(folder))) {
      return fail("folder " + Quoted(folder) + " not found");
    }
    return fail("not found");
  }
  hostPath = path;
  return true;
}

bool HostFileSystem::ResolveForWriteIn(ResolvedFolder& /*folder*/, std::string_view dosName,
                                       std::string& hostPath, std::string& message) {
  // The name is the path: there is no walk to keep.
  return ResolveForWrite(dosName, hostPath, message);
}

bool HostFileSystem::ResolveForWrite(std::string_view dosName, std::string& hostPath,
                                     std::string& message) {
  if (RefusedByWindows(dosName, message)) return false;
  const std::string path = HostPathOf(CurrentFolder_, dosName);
  auto fail = [&](const std::string& reason) {
    message = DosNameOnHost(dosName, path) + ": " + reason;
    return false;
  };
  if (NameOf(path).empty()) return fail("no file name");
  const std::string folder = FolderOf(path);
  if (!folder.empty() && !IsFolder(AttributesOf(folder))) {
    return fail("folder " + Quoted(folder) + " not found");
  }
  const DWORD attributes = AttributesOf(path);
  if (IsFolder(attributes)) return fail("it is a folder");
  hostPath = Exists(attributes) ? AsStored(path) : path;
  return true;
}

FileInfo HostFileSystem::Stat(const std::string& hostPath) {
  FileInfo info;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(WideName(hostPath.empty() ? std::string(".") : hostPath).c_str(),
                            GetFileExInfoStandard, &data)) {
    return info;
  }
  info.Exists = true;
  info.IsFolder = IsFolder(data.dwFileAttributes);
  info.OwnerWritable = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) == 0;
  if (!info.IsFolder) {
    info.Size = static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                                          data.nFileSizeLow);
  }
  // A FILETIME counts 100 ns from 1601; 11644473600 seconds lie between 1601 and 1970.
  const std::uint64_t written =
      (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
      data.ftLastWriteTime.dwLowDateTime;
  info.ModifiedTime = static_cast<std::int64_t>(written / 10000000) - 11644473600;
  return info;
}

bool HostFileSystem::MakeFolders(const std::string& hostPath, std::string& message) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(WideName(hostPath)), error);
  if (!error && Stat(hostPath).IsFolder) return true;
  message = "Cannot make the folder " + hostPath + ": " +
            (error ? ErrorText(static_cast<DWORD>(error.value())) : std::string("a file has that name")) +
            ".";
  return false;
}

std::string HostFileSystem::CurrentFolderPath() {
  const bool absolute = CurrentFolder_.size() >= 2 &&
                        (CurrentFolder_[1] == ':' || (IsSeparator(CurrentFolder_[0]) &&
                                                      IsSeparator(CurrentFolder_[1])));
  if (absolute) return CurrentFolder_;
  const DWORD length = GetCurrentDirectoryW(0, nullptr);
  std::wstring path(length, L'\0');
  const DWORD got = GetCurrentDirectoryW(length, path.data());
  if (got == 0 || got >= length) return CurrentFolder_.empty() ? "." : CurrentFolder_;
  const std::string process = NarrowName(path.data(), static_cast<int>(got));
  return CurrentFolder_.empty() ? process : InFolder(process, CurrentFolder_);
}

void HostFileSystem::RemoveLeftoverTemps(std::span<const std::string> hostPaths) {
  // FindFirstFileW looks for each file's temporaries by their pattern.
  for (const std::string& hostPath : hostPaths) {
    std::string folder = FolderOf(hostPath);
    if (!folder.empty() && !IsSeparator(folder.back()) && folder.back() != ':') folder += '\\';
    const std::string pattern = TempPrefixOf(hostPath) + "*";
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(WideName(pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) continue;
    do {
      // Only plain files: a folder of that name is not one of ours.
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
      Ops_.Remove(folder + NarrowName(found.cFileName, static_cast<int>(wcslen(found.cFileName))));
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
}

std::unique_ptr<InputFile> HostFileSystem::OpenRead(const std::string& hostPath,
                                                    std::string& message) {
  auto fail = [&](const std::string& reason) {
    message = "Cannot read " + hostPath + ": " + reason + ".";
    return nullptr;
  };
  const DWORD attributes = AttributesOf(hostPath);
  if (!Exists(attributes)) return fail("no such file");
  if (IsFolder(attributes)) return fail("it is a folder");
  // The board may have the file open while it runs: share every access.
  const HANDLE file =
      CreateFileW(WideName(hostPath).c_str(), GENERIC_READ,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return fail(error == ERROR_ACCESS_DENIED ? "no permission to read it" : ErrorText(error));
  }
  return std::make_unique<WindowsInput>(file);
}

bool HostFileSystem::ReplaceFile(const std::string& hostPath, std::span<const std::uint8_t> bytes,
                                 std::string& message) {
  auto fail = [&](const std::string& reason) {
    message = "Cannot write " + hostPath + ": " + reason + ".";
    return false;
  };
  // A link the sysop made stays a link: the file it leads to is the one replaced.
  std::string target = hostPath;
  std::string final;
  unsigned long notFound = 0;
  if (FinalPath(hostPath, final, notFound) && !SamePath(final, hostPath)) target = final;
  int keep = -1;
  const DWORD attributes = AttributesOf(target);
  if (Exists(attributes)) {
    if (IsFolder(attributes)) return fail("it is a folder");
    // MoveFileExW would refuse it anyway; the sysop's read-only setting is the reason to give.
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return fail("it is read-only");
    keep = static_cast<int>(attributes & KeptAttributes);
  }
  const std::string folder = FolderOf(target);
  if (!folder.empty() && !IsFolder(AttributesOf(folder))) {
    return fail("its folder " + folder + " does not exist");
  }

  std::string reason;
  const std::string where = folder.empty() ? std::string(".") : folder;
  if (!ReplaceThroughTemporary(Ops_, target, keep, where, bytes, reason)) return fail(reason);
  return true;
}

void HostFileSystem::ReplaceFiles(std::span<Replacement> files) {
  for (Replacement& file : files) file.Replaced = ReplaceFile(file.HostPath, file.Bytes, file.Message);
}
