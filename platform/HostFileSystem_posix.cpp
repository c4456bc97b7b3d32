#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/DosPath.h"
#include "platform/HostFileSystem.h"
#include "platform/PathResolver.h"

namespace {

std::string ErrorText(int error) { return std::strerror(error); }

/// The folder of a host path, as a name that open(2) takes ("." for the current folder).
std::string FolderOf(const std::string& path) {
  std::string folder = SplitHostPath(path).Folder;
  return folder.empty() ? "." : folder;
}

std::string NameOf(const std::string& path) { return SplitHostPath(path).Name; }

/// Where a file named by path really lies: a symbolic link is followed, link by link, to the
/// path it finally names (which may not exist yet). false when the links form a loop.
bool FollowLinks(std::string path, std::string& target) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      target = path;
      return true;
    }
    std::string next(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t length = ::readlink(path.c_str(), next.data(), next.size());
    if (length < 0) return false;
    next.resize(static_cast<std::size_t>(length));
    if (!next.empty() && next.front() != '/' && path.find('/') != std::string::npos) {
      next = FolderOf(path) + "/" + next;
    }
    path = next;
  }
  return false;
}

/// Why a name that is a symbolic link cannot be opened; empty when it is no such link.
std::string WhyLinkLeadsNowhere(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return {};
  std::string target;
  if (!FollowLinks(path, target)) return "it is a symbolic link in a loop of links";
  return "it is a symbolic link to " + target + ", which does not exist";
}

class PosixInput : public InputFile {
 public:
  explicit PosixInput(int fd) : Fd_(fd) {}
  ~PosixInput() override {
    if (!Mapped_.empty()) ::munmap(const_cast<std::uint8_t*>(Mapped_.data()), Mapped_.size());
    ::close(Fd_);
  }
  PosixInput(const PosixInput&) = delete;
  PosixInput& operator=(const PosixInput&) = delete;

  long long Read(std::span<std::uint8_t> buffer) override {
    for (;;) {
      const ssize_t got = ::read(Fd_, buffer.data(), buffer.size());
      if (got >= 0 || errno != EINTR) return got;
    }
  }

  long long ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) override {
    for (;;) {
      const ssize_t got = ::pread(Fd_, buffer.data(), buffer.size(), static_cast<off_t>(offset));
      if (got >= 0 || errno != EINTR) return got;
    }
  }

  std::span<const std::uint8_t> MapWhole() override {
    if (!Mapped_.empty()) return Mapped_;
    struct stat st {};
    if (::fstat(Fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return {};
    const auto size = static_cast<std::size_t>(st.st_size);
    void* at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, Fd_, 0);
    if (at == MAP_FAILED) return {};
    Mapped_ = {static_cast<const std::uint8_t*>(at), size};
    return Mapped_;
  }

 private:
  int Fd_;
  std::span<const std::uint8_t> Mapped_;
};

EntryKind KindOfPath(const std::string& hostPath) {
  struct stat st {};
  if (::stat(hostPath.empty() ? "." : hostPath.c_str(), &st) != 0) {
    return ::lstat(hostPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode) ? EntryKind::BrokenLink
                                                                       : EntryKind::None;
  }
  return S_ISDIR(st.st_mode) ? EntryKind::Folder : EntryKind::File;
}

std::vector<std::string> NamesInFolder(const std::string& hostFolder) {
  std::vector<std::string> names;
  DIR* folder = ::opendir(hostFolder.empty() ? "." : hostFolder.c_str());
  if (!folder) return names;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(folder);
  return names;
}

/// The real folders as the walk of DOS names sees them.
class HostFolders final : public DirectoryView {
 public:
  explicit HostFolders(const std::string& currentFolder) : CurrentFolder_(currentFolder) {}
  EntryKind KindOf(const std::string& hostPath) override { return KindOfPath(hostPath); }
  std::vector<std::string> NamesIn(const std::string& hostFolder) override {
    return NamesInFolder(hostFolder);
  }
  std::string CurrentFolder() override { return CurrentFolder_; }
  std::string BrokenLinkReason(const std::string& hostPath) override {
    return WhyLinkLeadsNowhere(hostPath);
  }

 private:
  const std::string& CurrentFolder_;
};

}  // namespace

const char HostPathSeparator = '/';

bool FileOps::CreateTemp(const std::string& target, int keepMode, Handle& handle,
                         std::string& tempPath, std::string& reason) {
  const std::size_t slash = target.rfind('/');
  const std::string prefix =
      target.substr(0, slash == std::string::npos ? 0 : slash + 1) + "." + NameOf(target) + ".tmp";
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The process number and a counter make a name that no other run picks; O_EXCL settles it.
    const unsigned tag = (static_cast<unsigned>(::getpid()) << 8) + (++TempCounter_ & 0xFF);
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%06X", tag & 0xFFFFFF);
    tempPath = prefix + suffix;
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      reason = ErrorText(errno);
      return false;
    }
    // The new file has the mode the umask leaves; it changes only when the old one's differs.
    struct stat made {};
    const bool sameMode = keepMode < 0 || (::fstat(fd, &made) == 0 &&
                                           static_cast<int>(made.st_mode & 07777) == keepMode);
    if (!sameMode && ::fchmod(fd, static_cast<mode_t>(keepMode)) != 0) {
      reason = ErrorText(errno);
      ::close(fd);
      ::unlink(tempPath.c_str());
      return false;
    }
    handle = fd;
    return true;
  }
  reason = "no free temporary name";
  return false;
}

bool FileOps::Write(Handle handle, std::span<const std::uint8_t> bytes, std::string& reason) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(static_cast<int>(handle), bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      reason = ErrorText(errno);
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(put));
  }
  return true;
}

void FileOps::StartSync(Handle handle) {
#ifdef SYNC_FILE_RANGE_WRITE
  // Linux: the writes of all files of a batch start at once, and the first fsync then commits
  // what the others need too.
  ::sync_file_range(static_cast<int>(handle), 0, 0, SYNC_FILE_RANGE_WRITE);
#else
  (void)handle;
#endif
}

bool FileOps::Sync(Handle handle, std::string& reason) {
  if (::fsync(static_cast<int>(handle)) == 0) return true;
  reason = ErrorText(errno);
  return false;
}

bool FileOps::Close(Handle handle, std::string& reason) {
  if (::close(static_cast<int>(handle)) == 0) return true;
  reason = ErrorText(errno);
  return false;
}

bool FileOps::Rename(const std::string& from, const std::string& to, std::string& reason) {
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  reason = ErrorText(errno);
  return false;
}

void FileOps::SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void FileOps::Remove(const std::string& path) { ::unlink(path.c_str()); }

void FileOps::KeepOwner(Handle handle, long long owner, long long group) {
  // Only root may give a file away; anyone may keep a group of their own. What cannot be kept
  // is left as the run made it.
  const int fd = static_cast<int>(handle);
  struct stat made {};
  if (::fstat(fd, &made) == 0 && made.st_uid == static_cast<uid_t>(owner) &&
      made.st_gid == static_cast<gid_t>(group)) {
    return;  // the run's own file already: nothing to change
  }
  if (::fchown(fd, static_cast<uid_t>(owner), static_cast<gid_t>(group)) == 0) return;
  if (::fchown(fd, static_cast<uid_t>(-1), static_cast<gid_t>(group)) != 0) return;
}

HostFileSystem::HostFileSystem(std::string currentFolder, FileOps* ops)
    : CurrentFolder_(std::move(currentFolder)), Ops_(ops ? *ops : OwnOps_) {}

bool HostFileSystem::ResolveExisting(std::string_view dosName, std::string& hostPath,
                                     std::string& message) {
  HostFolders folders(CurrentFolder_);
  return ResolveDosName(folders, dosName, ResolveGoal::Existing, hostPath, message, nullptr);
}

bool HostFileSystem::ResolveForWrite(std::string_view dosName, std::string& hostPath,
                                     std::string& message) {
  HostFolders folders(CurrentFolder_);
  return ResolveDosName(folders, dosName, ResolveGoal::ForWrite, hostPath, message, nullptr);
}

bool HostFileSystem::ResolveForWriteIn(ResolvedFolder& folder, std::string_view dosName,
                                       std::string& hostPath, std::string& message) {
  HostFolders folders(CurrentFolder_);
  return ResolveDosName(folders, dosName, ResolveGoal::ForWrite, hostPath, message, &folder);
}

FileInfo HostFileSystem::Stat(const std::string& hostPath) {
  FileInfo info;
  struct stat st {};
  if (::stat(hostPath.c_str(), &st) != 0) return info;
  info.Exists = true;
  info.IsFolder = S_ISDIR(st.st_mode);
  info.OwnerWritable = (st.st_mode & S_IWUSR) != 0;
  if (S_ISREG(st.st_mode)) info.Size = static_cast<std::int64_t>(st.st_size);
  info.ModifiedTime = static_cast<std::int64_t>(st.st_mtime);
  return info;
}

bool HostFileSystem::MakeFolders(const std::string& hostPath, std::string& message) {
  std::error_code error;
  std::filesystem::create_directories(hostPath, error);
  if (!error && Stat(hostPath).IsFolder) return true;
  message = "Cannot make the folder " + hostPath + ": " +
            (error ? ErrorText(error.value()) : std::string("a file has that name")) + ".";
  return false;
}

std::string HostFileSystem::CurrentFolderPath() {
  if (!CurrentFolder_.empty() && CurrentFolder_.front() == '/') return CurrentFolder_;
  std::string path(4096, '\0');
  if (::getcwd(path.data(), path.size()) == nullptr) {
    return CurrentFolder_.empty() ? "." : CurrentFolder_;
  }
  path.resize(std::strlen(path.c_str()));
  return CurrentFolder_.empty() ? path : JoinHostPath(path, CurrentFolder_);
}

std::unique_ptr<InputFile> HostFileSystem::OpenRead(const std::string& hostPath,
                                                    std::string& message) {
  auto fail = [&](const std::string& reason) {
    message = "Cannot read " + hostPath + ": " + reason + ".";
    return nullptr;
  };
  struct stat st {};
  if (::stat(hostPath.c_str(), &st) != 0) {
    const int error = errno;
    const std::string broken = WhyLinkLeadsNowhere(hostPath);
    if (!broken.empty()) return fail(broken);
    return fail(error == ENOENT ? "no such file" : ErrorText(error));
  }
  if (S_ISDIR(st.st_mode)) return fail("it is a folder");
  // Root reads anything; the sysop's "no read access" is the owner bit.
  if ((st.st_mode & S_IRUSR) == 0) return fail("no permission to read it");
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(errno == EACCES ? "no permission to read it" : ErrorText(errno));
  return std::make_unique<PosixInput>(fd);
}

namespace {

/// One file of a batch on its way through the steps of a replace.
struct PendingReplace {
  explicit PendingReplace(Replacement& file) : File(file) {}
  Replacement& File;
  std::string Target;  ///< the file really replaced: a link's target
  std::string Folder;
  std::string TempPath;
  FileOps::Handle Handle = -1;
  bool Pending = false;  ///< the temporary file is there and no step has failed

  void Fail(const std::string& reason) {
    File.Message = "Cannot write " + File.HostPath + ": " + reason + ".";
    Pending = false;
  }
  /// The temporary file's write or flush failed: it goes, the old file stays.
  void Abandon(FileOps& ops, const std::string& reason) {
    ops.Remove(TempPath);
    Fail("the write failed (" + reason + "); the old file is unchanged");
  }
};

/// The checks, then the temporary file with its owner and its bytes, without waiting for the
/// disk.
void WriteTemp(FileOps& ops, PendingReplace& p) {
  // A link the sysop made stays a link: the file it leads to is the one replaced.
  if (!FollowLinks(p.File.HostPath, p.Target)) {
    return p.Fail("it is a symbolic link in a loop of links");
  }
  int keepMode = -1;
  bool keepOwner = false;
  struct stat st {};
  if (::stat(p.Target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return p.Fail("it is a folder");
    // The rename would go through for root; the sysop's read-only setting must not.
    if ((st.st_mode & S_IWUSR) == 0) return p.Fail("it is read-only");
    keepMode = static_cast<int>(st.st_mode & 07777);
    keepOwner = true;
  }
  const uid_t owner = st.st_uid;
  const gid_t group = st.st_gid;
  p.Folder = FolderOf(p.Target);
  if (::stat(p.Folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    return p.Fail("its folder " + p.Folder + " does not exist");
  }
  if ((st.st_mode & S_IWUSR) == 0) return p.Fail("its folder " + p.Folder + " cannot be written");

  std::string reason;
  if (!ops.CreateTemp(p.Target, keepMode, p.Handle, p.TempPath, reason)) {
    return p.Fail("no temporary file could be made in " + p.Folder + " (" + reason + ")");
  }
  // The BBS may run as another user than the run: the new file keeps the old one's owner.
  if (keepOwner) ops.KeepOwner(p.Handle, owner, group);
  if (!ops.Write(p.Handle, p.File.Bytes, reason)) {
    std::string closeReason;
    ops.Close(p.Handle, closeReason);
    return p.Abandon(ops, reason);
  }
  ops.StartSync(p.Handle);
  p.Pending = true;
}

/// Waits until the temporary file's bytes are on the disk, and closes it.
void SyncTemp(FileOps& ops, PendingReplace& p) {
  if (!p.Pending) return;
  std::string reason;
  bool written = ops.Sync(p.Handle, reason);
  std::string closeReason;
  const bool closed = ops.Close(p.Handle, closeReason);
  if (written && !closed) {
    written = false;
    reason = closeReason;
  }
  if (!written) p.Abandon(ops, reason);
}

void RenameTemp(FileOps& ops, PendingReplace& p) {
  if (!p.Pending) return;
  std::string reason;
  if (!ops.Rename(p.TempPath, p.Target, reason)) {
    ops.Remove(p.TempPath);
    return p.Fail("the rename failed (" + reason + "); the old file is unchanged");
  }
  p.File.Replaced = true;
}

}  // namespace

bool HostFileSystem::ReplaceFile(const std::string& hostPath, std::span<const std::uint8_t> bytes,
                                 std::string& message) {
  Replacement file;
  file.HostPath = hostPath;
  file.Bytes = bytes;
  ReplaceFiles(std::span(&file, 1));
  if (!file.Replaced) message = file.Message;
  return file.Replaced;
}

void HostFileSystem::ReplaceFiles(std::span<Replacement> files) {
  std::vector<PendingReplace> pending;
  pending.reserve(files.size());
  for (Replacement& file : files) {
    file.Replaced = false;
    file.Message.clear();
    pending.emplace_back(file);
  }
  // Each step for every file before the next step: the disk is waited for while all files are
  // flushed, and a crash at any point leaves every file either old or new.
  for (PendingReplace& p : pending) WriteTemp(Ops_, p);
  for (PendingReplace& p : pending) SyncTemp(Ops_, p);
  for (PendingReplace& p : pending) RenameTemp(Ops_, p);
  // A new name is on the disk only once its folder is.
  std::vector<std::string> synced;
  for (const PendingReplace& p : pending) {
    if (!p.File.Replaced || std::find(synced.begin(), synced.end(), p.Folder) != synced.end()) {
      continue;
    }
    Ops_.SyncFolder(p.Folder);
    synced.push_back(p.Folder);
  }
}

void HostFileSystem::RemoveLeftoverTemps(std::span<const std::string> hostPaths) {
  // The temporary names of the files really replaced (a link's target), by folder, so that each
  // folder is listed once.
  std::map<std::string, std::vector<std::string>> prefixes;
  for (const std::string& hostPath : hostPaths) {
    std::string target;
    if (!FollowLinks(hostPath, target)) continue;
    const HostPathParts parts = SplitHostPath(target);
    prefixes[parts.Folder].push_back("." + parts.Name + ".tmp");
  }
  for (const auto& [folder, ofFolder] : prefixes) {
    for (const std::string& name : NamesInFolder(folder)) {
      if (std::none_of(ofFolder.begin(), ofFolder.end(),
                       [&](const std::string& prefix) { return name.starts_with(prefix); })) {
        continue;
      }
      const std::string path = JoinHostPath(folder, name);
      struct stat st {};
      // Only plain files: a folder or a link of that name is not one of ours.
      if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) Ops_.Remove(path);
    }
  }
}
