#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/DosPath.h"
#include "platform/HostFileSystem.h"

namespace {

std::string ErrorText(int error) { return std::strerror(error); }

/// The folder of a host path, as a name that open(2) takes ("." for the current folder).
std::string FolderOf(const std::string& path) {
  std::string folder = SplitHostPath(path).Folder;
  return folder.empty() ? "." : folder;
}

std::string NameOf(const std::string& path) { return SplitHostPath(path).Name; }

class PosixInput : public InputFile {
 public:
  explicit PosixInput(int fd) : Fd_(fd) {}
  ~PosixInput() override { ::close(Fd_); }
  PosixInput(const PosixInput&) = delete;
  PosixInput& operator=(const PosixInput&) = delete;

  long long Read(std::span<std::uint8_t> buffer) override {
    for (;;) {
      const ssize_t got = ::read(Fd_, buffer.data(), buffer.size());
      if (got >= 0 || errno != EINTR) return got;
    }
  }

 private:
  int Fd_;
};

}  // namespace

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
    if (keepMode >= 0 && ::fchmod(fd, static_cast<mode_t>(keepMode)) != 0) {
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
  if (::rename(from.c_str(), to.c_str()) != 0) {
    reason = ErrorText(errno);
    return false;
  }
  // The new name is on the disk only once its folder is; a failure here loses nothing.
  const int folder = ::open(FolderOf(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

void FileOps::Remove(const std::string& path) { ::unlink(path.c_str()); }

HostFileSystem::HostFileSystem(std::string currentFolder, FileOps* ops)
    : CurrentFolder_(std::move(currentFolder)), Ops_(ops ? *ops : OwnOps_) {}

EntryKind HostFileSystem::KindOf(const std::string& hostPath) {
  struct stat st {};
  if (::stat(hostPath.empty() ? "." : hostPath.c_str(), &st) != 0) return EntryKind::None;
  return S_ISDIR(st.st_mode) ? EntryKind::Folder : EntryKind::File;
}

std::vector<std::string> HostFileSystem::NamesIn(const std::string& hostFolder) {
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

FileInfo HostFileSystem::Stat(const std::string& hostPath) {
  FileInfo info;
  struct stat st {};
  if (::stat(hostPath.c_str(), &st) != 0) return info;
  info.Exists = true;
  info.IsFolder = S_ISDIR(st.st_mode);
  info.OwnerWritable = (st.st_mode & S_IWUSR) != 0;
  return info;
}

std::unique_ptr<InputFile> HostFileSystem::OpenRead(const std::string& hostPath,
                                                    std::string& message) {
  auto fail = [&](const std::string& reason) {
    message = "Cannot read " + hostPath + ": " + reason + ".";
    return nullptr;
  };
  struct stat st {};
  if (::stat(hostPath.c_str(), &st) != 0) {
    return fail(errno == ENOENT ? "no such file" : ErrorText(errno));
  }
  if (S_ISDIR(st.st_mode)) return fail("it is a folder");
  // Root reads anything; the sysop's "no read access" is the owner bit.
  if ((st.st_mode & S_IRUSR) == 0) return fail("no permission to read it");
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(errno == EACCES ? "no permission to read it" : ErrorText(errno));
  return std::make_unique<PosixInput>(fd);
}

bool HostFileSystem::ReplaceFile(const std::string& hostPath, std::span<const std::uint8_t> bytes,
                                 std::string& message) {
  auto fail = [&](const std::string& reason) {
    message = "Cannot write " + hostPath + ": " + reason + ".";
    return false;
  };
  int keepMode = -1;
  struct stat st {};
  if (::stat(hostPath.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return fail("it is a folder");
    // The rename would go through for root; the sysop's read-only setting must not.
    if ((st.st_mode & S_IWUSR) == 0) return fail("it is read-only");
    keepMode = static_cast<int>(st.st_mode & 07777);
  }
  const std::string folder = FolderOf(hostPath);
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    return fail("its folder " + folder + " does not exist");
  }
  if ((st.st_mode & S_IWUSR) == 0) return fail("its folder " + folder + " cannot be written");

  FileOps::Handle handle = -1;
  std::string tempPath;
  std::string reason;
  if (!Ops_.CreateTemp(hostPath, keepMode, handle, tempPath, reason)) {
    return fail("no temporary file could be made in " + folder + " (" + reason + ")");
  }
  bool written = Ops_.Write(handle, bytes, reason) && Ops_.Sync(handle, reason);
  std::string closeReason;
  const bool closed = Ops_.Close(handle, closeReason);
  if (written && !closed) {
    written = false;
    reason = closeReason;
  }
  if (!written) {
    Ops_.Remove(tempPath);
    return fail("the write failed (" + reason + "); the old file is unchanged");
  }
  if (!Ops_.Rename(tempPath, hostPath, reason)) {
    Ops_.Remove(tempPath);
    return fail("the rename failed (" + reason + "); the old file is unchanged");
  }
  return true;
}
