// HostFileSystem: the FileSystem of the machine the program runs on.
// On POSIX (HostFileSystem_posix.cpp) DOS names resolve by the walk of PathResolver.h against the
// real folders: a drive "C:" is the entry named "C:" or "c:" in the current folder, normally a
// link the sysop makes with `ln -s /srv/bbs C:`. On Windows (HostFileSystem_win32.cpp) a DOS name
// is a Windows path as it stands, code page 437 bytes turned into UTF-16, and a name Windows would
// take as a device (NUL, CON) is refused. A file is replaced atomically: written to a new
// temporary file ".NAME.tmpXXXXXX" in its folder, flushed to the disk, then renamed over the old
// one, so a crash or a full disk never leaves a truncated file. Several files replaced together
// (ReplaceFiles) go through each step side by side on POSIX: all are written, then all flushed
// (the flushes started together, so that one wait of the disk serves them all), then renamed in
// order, then each folder is flushed once. The new file keeps the owner, group and mode of the
// old one on POSIX, and a symbolic link is replaced at the file it leads to, so the link stays.
// A file or folder whose owner write bit is clear (on Windows: a file with the read-only
// attribute) counts as read-only and is never replaced, even for root; a file whose owner read
// bit is clear counts as unreadable, likewise.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/FileSystem.h"

/// The low-level steps of a replace, one virtual call each, so that tests can make any step fail
/// or stop the process between two steps. The default implementations are the real system calls.
/// A "crash" between the write and the rename is a Rename that fails and a Remove that leaves the
/// temporary file where it is. Each step returns false with a reason (the system's error text).
class FileOps {
 public:
  using Handle = std::intptr_t;
  virtual ~FileOps() = default;
  /// Creates a new temporary file beside target under a name no other file has. keepMode >= 0
  /// gives the new file those permission bits (those of the file it replaces).
  virtual bool CreateTemp(const std::string& target, int keepMode, Handle& handle,
                          std::string& tempPath, std::string& reason);
  /// Writes every byte.
  virtual bool Write(Handle handle, std::span<const std::uint8_t> bytes, std::string& reason);
  /// Starts writing the file's bytes to the disk without waiting for them, so that the flushes
  /// of a batch overlap; where the system has no such call it does nothing. A failure shows in
  /// Sync.
  virtual void StartSync(Handle handle);
  virtual bool Sync(Handle handle, std::string& reason);
  /// The handle is gone afterwards even when this fails.
  virtual bool Close(Handle handle, std::string& reason);
  virtual bool Rename(const std::string& from, const std::string& to, std::string& reason);
  /// Flushes a folder, so that the names renamed into it are on the disk. A failure loses
  /// nothing and is not reported.
  virtual void SyncFolder(const std::string& folder);
  virtual void Remove(const std::string& path);
  /// Gives the new file the owner and group of the file it replaces, as far as the process may
  /// (root may; anyone may keep a group of their own); what it may not is left as it is.
  virtual void KeepOwner(Handle handle, long long owner, long long group);

 private:
  unsigned TempCounter_ = 0;
};

/// What the host puts between a folder and a name in the paths it forms: '/' on POSIX, '\\' on
/// Windows.
extern const char HostPathSeparator;

class HostFileSystem : public FileSystem {
 public:
  /// Names without a drive are relative to currentFolder ("" is the process's current folder);
  /// ops, when given, must outlive this object.
  explicit HostFileSystem(std::string currentFolder = {}, FileOps* ops = nullptr);

  /// POSIX: the walk. Windows: the DOS name is the path (relative ones in currentFolder), once
  /// WindowsNames.h has found nothing against it.
  bool ResolveExisting(std::string_view dosName, std::string& hostPath,
                       std::string& message) override;
  bool ResolveForWrite(std::string_view dosName, std::string& hostPath,
                       std::string& message) override;
  /// POSIX: the walk, from the folder kept. Windows: ResolveForWrite.
  bool ResolveForWriteIn(ResolvedFolder& folder, std::string_view dosName, std::string& hostPath,
                         std::string& message) override;
  FileInfo Stat(const std::string& hostPath) override;
  std::string CurrentFolderPath() override;
  std::unique_ptr<InputFile> OpenRead(const std::string& hostPath, std::string& message) override;
  bool ReplaceFile(const std::string& hostPath, std::span<const std::uint8_t> bytes,
                   std::string& message) override;
  /// POSIX: the batch step by step; Windows: one file after another (MoveFileExW writes each
  /// through).
  void ReplaceFiles(std::span<Replacement> files) override;
  bool MakeFolders(const std::string& hostPath, std::string& message) override;
  /// POSIX: flock(2), polled; the holder is looked up in /proc/locks. Windows: a named mutex for
  /// the file (HostLock_win32.cpp says why).
  std::unique_ptr<FileLock> LockFile(const std::string& hostPath, int timeoutSeconds,
                                     std::string& message) override;
  std::unique_ptr<FileLock> TryLockFile(const std::string& hostPath, int milliseconds,
                                        bool& busy, std::string& message) override;
  void RemoveLeftoverTemps(std::span<const std::string> hostPaths) override;

 private:
  std::string CurrentFolder_;
  FileOps OwnOps_;
  FileOps& Ops_;
};
