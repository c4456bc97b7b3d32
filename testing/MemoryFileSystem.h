// MemoryFileSystem: a FileSystem held in memory, for tests. Files are a map from host path to
// bytes, folders a set; DOS names resolve by the same walk as on the host (PathResolver.h), with
// the current folder as "" and a drive "C:" reached through a folder named "C:" (or "c:"), or
// mapped to any folder with MapDrive. Files can be made read-only or unreadable, and faults can
// be injected into opening, reading and each step of a replace, for one path or for all.
//
// Host paths look like the host's: "RANKORA.CFG", "C:/BBS/USERS.DAT", "/srv/bbs/USERS.DAT".
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/PathResolver.h"

enum class FileFault {
  Open,             ///< OpenRead fails
  Read,             ///< a read at or past byte FaultAfterBytes returns -1
  Create,           ///< ReplaceFile cannot create its temporary file
  Write,            ///< ReplaceFile's write fails (a full disk); the temporary file is removed
  Rename,           ///< the final rename fails; the temporary file is removed
  DieBeforeRename,  ///< the process "dies" after writing: the temporary file stays, no rename
  Lock,             ///< LockFile finds the file locked by another process until it gives up,
                    ///< and TryLockFile finds it busy
};

class MemoryFileSystem : public WalkingFileSystem {
 public:
  struct File {
    std::string Bytes;
    bool ReadOnly = false;    ///< owner write bit clear
    bool Unreadable = false;  ///< no permission to read
  };

  /// Adds or overwrites a file; missing parent folders are created.
  void AddFile(const std::string& hostPath, std::string_view bytes, bool readOnly = false);
  /// Adds a folder and its missing parents.
  void AddFolder(const std::string& hostPath);
  void Remove(const std::string& hostPath);
  void SetReadOnly(const std::string& hostPath, bool readOnly);
  void SetUnreadable(const std::string& hostPath, bool unreadable);
  /// A folder that cannot be written: ReplaceFile refuses to create files in it.
  void SetFolderReadOnly(const std::string& hostPath, bool readOnly);
  /// Resolves drive ("C:", either case) to hostFolder instead of a folder named like the drive.
  void MapDrive(std::string_view drive, const std::string& hostFolder);

  bool HasFile(const std::string& hostPath) const;
  bool HasFolder(const std::string& hostPath) const;
  /// The bytes of a file; empty when there is none.
  std::string Bytes(const std::string& hostPath) const;
  /// Every file, by host path.
  const std::map<std::string, File>& Files() const { return Files_; }

  /// Injects a fault for hostPath, or for every path when hostPath is empty.
  void InjectFault(FileFault fault, const std::string& hostPath = {},
                   std::size_t faultAfterBytes = 0);
  void ClearFaults() { Faults_.clear(); }
  /// At most this many bytes per Read call (0: no limit), to exercise short reads.
  void SetReadChunk(std::size_t bytes) { ReadChunk_ = bytes; }

  /// Host paths replaced successfully, in order.
  const std::vector<std::string>& Replaced() const { return Replaced_; }
  /// Read and ReadAt calls made on files opened from this file system.
  std::size_t ReadCalls() const { return ReadCalls_; }

  FileInfo Stat(const std::string& hostPath) override;
  /// "/" unless set with SetCurrentFolderPath: host paths here are relative to it.
  std::string CurrentFolderPath() override { return CurrentFolderPath_; }
  void SetCurrentFolderPath(std::string path) { CurrentFolderPath_ = std::move(path); }
  /// The file read is a copy taken at the open; it must not outlive this file system.
  std::unique_ptr<InputFile> OpenRead(const std::string& hostPath, std::string& message) override;
  bool ReplaceFile(const std::string& hostPath, std::span<const std::uint8_t> bytes,
                   std::string& message) override;
  /// Like AddFolder; fails, naming the folder, where a file has the name or a folder above it
  /// cannot be written.
  bool MakeFolders(const std::string& hostPath, std::string& message) override;
  std::unique_ptr<FileLock> LockFile(const std::string& hostPath, int timeoutSeconds,
                                     std::string& message) override;
  /// Never waits: another process holds the lock for good, or not at all.
  std::unique_ptr<FileLock> TryLockFile(const std::string& hostPath, int milliseconds,
                                        bool& busy, std::string& message) override;
  void RemoveLeftoverTemps(std::span<const std::string> hostPaths) override;

 private:
  struct Fault {
    FileFault Kind;
    std::string Path;
    std::size_t AfterBytes;
  };
  class Input;

  EntryKind KindOf(const std::string& hostPath) override;
  std::vector<std::string> NamesIn(const std::string& hostFolder) override;
  std::string MappedDrive(std::string_view drive) override;

  const Fault* FindFault(FileFault kind, const std::string& hostPath) const;

  std::map<std::string, File> Files_;
  std::set<std::string> Folders_;
  std::set<std::string> ReadOnlyFolders_;
  std::map<std::string, std::string> Drives_;  ///< upper-cased drive -> host folder
  std::vector<Fault> Faults_;
  std::vector<std::string> Replaced_;
  std::size_t ReadChunk_ = 0;
  std::size_t ReadCalls_ = 0;  ///< counted atomically: scanning workers read side by side
  unsigned TempCounter_ = 0;
  std::string CurrentFolderPath_ = "/";
};
