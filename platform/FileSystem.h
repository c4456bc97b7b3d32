// FileSystem: every file the program opens or writes goes through this interface.
// It turns the DOS names the board stores ("C:\BBS\RENEGADE.DAT") into host paths, reads files
// sequentially or at any offset, and replaces files atomically, one or several at a time (a
// temporary file in the same folder, renamed over the old one). HostFileSystem (HostFileSystem.h) is the real one; tests use in-memory or
// failure-injecting ones.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

/// A file open for sequential reading. Closed when destroyed.
class InputFile {
 public:
  virtual ~InputFile() = default;
  /// Reads up to buffer.size() bytes; returns the count read (0 at the end), or -1 on an error.
  virtual long long Read(std::span<std::uint8_t> buffer) = 0;
  /// Reads up to buffer.size() bytes from byte offset on, like Read, without moving the
  /// position Read goes on from. Several threads may call it at once, for any offsets. Only for
  /// a file whose size is known (FileInfo::Size): a pipe has no offsets.
  virtual long long ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) = 0;
  /// The whole file mapped into memory, valid while this stays open, for a caller that reads a
  /// file whole and keeps it: the pages come from the file's cache, without a copy. Empty when
  /// it cannot be mapped (an empty file, a pipe, a file system that does not map): read it then.
  virtual std::span<const std::uint8_t> MapWhole() { return {}; }
};

/// An exclusive lock on a file, held until destroyed.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

struct FileInfo {
  bool Exists = false;
  bool IsFolder = false;
  /// The owner's write permission bit (the DOS read-only attribute, cleared) - not whether the
  /// current user could write anyway, as root can.
  bool OwnerWritable = false;
  /// In bytes; -1 when it cannot be told before reading (a pipe, a device, a folder).
  std::int64_t Size = -1;
  /// When it was last written, in seconds since 1970 UTC; 0 when it cannot be told.
  std::int64_t ModifiedTime = 0;
};

/// One file of a batch of replaces (FileSystem::ReplaceFiles).
struct Replacement {
  std::string HostPath;                 ///< the file to replace
  std::span<const std::uint8_t> Bytes;  ///< its new bytes, which must outlive the call
  bool Replaced = false;                ///< set by the call
  std::string Message;                  ///< why not, naming the file, as ReplaceFile says it
};

/// The folder of the last name resolved for writing, kept by a caller that resolves many names
/// of one folder (a run's bulletins), so that the folder is walked once.
struct ResolvedFolder {
  bool Valid = false;
  std::string Key;         ///< the folder part of the DOS name, as the walk splits it
  std::string HostFolder;  ///< where it led
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  /// Host path of an existing file or folder named by a DOS name. On failure returns false and
  /// message says both the DOS name and the host path tried (and, for a drive without its
  /// link, which link to make).
  virtual bool ResolveExisting(std::string_view dosName, std::string& hostPath,
                               std::string& message) = 0;
  /// Host path under which a file named by a DOS name is to be created or replaced: the folders
  /// must exist; an existing file whose name differs only in case is replaced under its own name.
  virtual bool ResolveForWrite(std::string_view dosName, std::string& hostPath,
                               std::string& message) = 0;
  /// ResolveForWrite, where a name in the folder that folder holds does not walk that folder
  /// again; folder then holds the folder of dosName. The default walks every time.
  virtual bool ResolveForWriteIn(ResolvedFolder& folder, std::string_view dosName,
                                 std::string& hostPath, std::string& message) {
    (void)folder;
    return ResolveForWrite(dosName, hostPath, message);
  }

  virtual FileInfo Stat(const std::string& hostPath) = 0;
  /// The folder that names without a folder are relative to, as a full host path when it can be
  /// told: the settings folder, for messages.
  virtual std::string CurrentFolderPath() = 0;
  /// nullptr on failure, with message naming the file and the reason.
  virtual std::unique_ptr<InputFile> OpenRead(const std::string& hostPath,
                                              std::string& message) = 0;
  /// Writes bytes to a temporary file in the same folder and renames it over hostPath. On any
  /// failure the old file is left whole, the temporary file removed, and false returned with a
  /// message naming the file.
  virtual bool ReplaceFile(const std::string& hostPath, std::span<const std::uint8_t> bytes,
                           std::string& message) = 0;
  /// ReplaceFile for each of files, with the disk waited for once instead of once a file where
  /// the file system can: every temporary file is written and flushed before the first rename,
  /// the renames go in the order given, and each folder is flushed once at the end. Each file
  /// is still replaced atomically, and one that fails leaves its old file whole and stops no
  /// other. The default replaces them one after another.
  virtual void ReplaceFiles(std::span<Replacement> files);
  /// Makes a folder and the folders above it that are missing; true when it is there already.
  /// On failure false, with a message naming the folder and the reason.
  virtual bool MakeFolders(const std::string& hostPath, std::string& message) = 0;
  /// Takes an exclusive lock on an existing file, waiting up to timeoutSeconds while another
  /// process holds one. nullptr on failure, with a message naming the file and, when it can be
  /// told, the process that holds the lock.
  virtual std::unique_ptr<FileLock> LockFile(const std::string& hostPath, int timeoutSeconds,
                                             std::string& message) = 0;
  /// LockFile waiting at most milliseconds (0: one try), for a caller that has more to do while
  /// it waits. nullptr when the lock is not had by then: busy says whether another process holds
  /// it (message then names the file and, when it can be told, the process), or the lock failed
  /// (message says why).
  virtual std::unique_ptr<FileLock> TryLockFile(const std::string& hostPath, int milliseconds,
                                                bool& busy, std::string& message) = 0;
  /// Removes the temporary files that a replace of each of hostPaths leaves behind when the
  /// process dies between its write and its rename, looking through each folder once. Only safe
  /// while no other process replaces those files.
  virtual void RemoveLeftoverTemps(std::span<const std::string> hostPaths) = 0;
};

/// Reads up to maxBytes from the start of an open file; false, with a message naming hostPath,
/// when a read fails. A file shorter than maxBytes gives fewer bytes, which is not an error here.
bool ReadStart(InputFile& file, const std::string& hostPath, std::size_t maxBytes,
               std::string& bytes, std::string& message);
/// Reads up to maxBytes from the start of a file; false (with message) when it cannot be opened
/// or read. A file shorter than maxBytes gives fewer bytes, which is not an error here.
bool ReadFileStart(FileSystem& files, const std::string& hostPath, std::size_t maxBytes,
                   std::string& bytes, std::string& message);
