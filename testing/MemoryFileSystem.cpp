/*
 * Keeps a file tree in memory, with files and folders stored under normalized paths, so that two
 * spellings of one path meet at the same entry. Tests fill the tree and inject faults; the code
 * under test then reads, replaces and locks files through the same object. Those operations ask
 * FindFault at the step where a real one would fail, and report the failure in a message. An open
 * reader works on its own copy of the bytes, so later changes to the tree do not reach it.
 */
#include "testing/MemoryFileSystem.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include "platform/AsciiCase.h"
#include "platform/DosPath.h"

namespace {

/// A host path with "." and ".." folded away and no trailing "/", as the host would see it.
std::string Normalized(std::string_view path) {
  const bool absolute = !path.empty() && path.front() == '/';
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    // A ".." cancels the part before it: "a/b/../c" leaves a and c. With nothing to cancel, a
    // relative path keeps it ("../x"), while an absolute one drops it, as the root is its own
    // parent.
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (!absolute) {
        parts.push_back(part);
      }
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string result = absolute ? "/" : "";
  for (std::string_view part : parts) result = JoinHostPath(result, part);
  return result;
}

std::string ParentOf(const std::string& path) { return SplitHostPath(path).Folder; }

std::string NameOf(const std::string& path) { return SplitHostPath(path).Name; }

// A relative path that folds away completely, such as "." or "a/..", is empty and means the
// current folder. Roots count as existing folders without an entry in Folders_, and they end the
// loops that climb from parent to parent.
bool IsRoot(const std::string& path) { return path.empty() || path == "/"; }

}  // namespace

// A reader over a private copy of the file. The read counter is the exception: it is held by
// reference, so it must outlive the reader.
class MemoryFileSystem::Input : public InputFile {
 public:
  // The fault is read here and not kept, so faults injected after the open do not affect this
  // reader. Without one, the limit is the largest size_t, which no real offset reaches.
  Input(std::string bytes, const Fault* fault, std::size_t chunk, std::size_t& readCalls)
      : Bytes_(std::move(bytes)),
        FailAt_(fault ? fault->AfterBytes : std::numeric_limits<std::size_t>::max()),
        Chunk_(chunk),
        ReadCalls_(readCalls) {}

  // Advances by the bytes delivered; a failed read leaves the position where it was.
  long long Read(std::span<std::uint8_t> buffer) override {
    const long long got = ReadAt(Position_, buffer);
    if (got > 0) Position_ += static_cast<std::size_t>(got);
    return got;
  }

  long long ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) override {
    // Readers share this counter and may run on different threads, so the increment is atomic.
    // Relaxed order is enough, since no other data depends on it.
    std::atomic_ref<std::size_t>(ReadCalls_).fetch_add(1, std::memory_order_relaxed);
    // Comes before the end-of-file case: with a fault after 4 bytes of a 4-byte file, the read at
    // offset 4 gives -1 instead of 0.
    if (offset >= FailAt_) return -1;
    // An offset past the end is clamped to the end, so the count becomes 0 and the subtraction
    // below cannot wrap.
    const std::size_t from = static_cast<std::size_t>(std::min<std::uint64_t>(offset, Bytes_.size()));
    std::size_t count = std::min(buffer.size(), Bytes_.size() - from);
    // A chunk limit forces short reads, which makes callers prove that they loop; 0 means no
    // limit.
    if (Chunk_ != 0) count = std::min(count, Chunk_);
    // A fault part way through still delivers the bytes before it, as a real device would.
    if (FailAt_ < Bytes_.size()) count = std::min(count, FailAt_ - from);
    std::copy_n(Bytes_.begin() + static_cast<std::ptrdiff_t>(from), count, buffer.begin());
    return static_cast<long long>(count);
  }

 private:
  const std::string Bytes_;
  std::size_t Position_ = 0;
  const std::size_t FailAt_;
  const std::size_t Chunk_;
  std::size_t& ReadCalls_;
};

void MemoryFileSystem::AddFile(const std::string& hostPath, std::string_view bytes, bool readOnly) {
  const std::string path = Normalized(hostPath);
  AddFolder(ParentOf(path));
  // An existing file is overwritten in place: its bytes and read-only flag change, but its
  // Unreadable mark stays.
  File& file = Files_[path];
  file.Bytes = std::string(bytes);
  file.ReadOnly = readOnly;
}

void MemoryFileSystem::AddFolder(const std::string& hostPath) {
  // Adds the ancestors too: "a/b/c" also enters "a/b" and "a".
  for (std::string path = Normalized(hostPath); !IsRoot(path); path = ParentOf(path)) {
    Folders_.insert(path);
  }
}

// Climbs from the wanted folder to the nearest one that exists and checks the way before adding
// anything, so a failure leaves the tree unchanged.
bool MemoryFileSystem::MakeFolders(const std::string& hostPath, std::string& message) {
  const std::string wanted = Normalized(hostPath);
  for (std::string path = wanted; !IsRoot(path); path = ParentOf(path)) {
    // The read-only test must precede the break below, so that the nearest existing ancestor is
    // tested as well. The wanted folder is exempt: if "a" exists and is read-only, making "a/b"
    // fails but making "a" succeeds.
    if (Files_.count(path) != 0 || (path != wanted && ReadOnlyFolders_.count(path) != 0)) {
      message = "Cannot make the folder " + hostPath + ": " +
                (Files_.count(path) != 0 ? "a file has the name " : "cannot write in ") + path + ".";
      return false;
    }
    if (Folders_.count(path) != 0) break;
  }
  AddFolder(wanted);
  return true;
}

// Takes out this one entry; files and folders below a removed folder keep theirs.
void MemoryFileSystem::Remove(const std::string& hostPath) {
  const std::string path = Normalized(hostPath);
  Files_.erase(path);
  Folders_.erase(path);
}

// A path without a file is ignored, so the file has to be added first.
void MemoryFileSystem::SetReadOnly(const std::string& hostPath, bool readOnly) {
  const auto it = Files_.find(Normalized(hostPath));
  if (it != Files_.end()) it->second.ReadOnly = readOnly;
}

void MemoryFileSystem::SetUnreadable(const std::string& hostPath, bool unreadable) {
  const auto it = Files_.find(Normalized(hostPath));
  if (it != Files_.end()) it->second.Unreadable = unreadable;
}

// The mark is kept apart from Folders_, so it can be set before the folder exists.
void MemoryFileSystem::SetFolderReadOnly(const std::string& hostPath, bool readOnly) {
  if (readOnly) {
    ReadOnlyFolders_.insert(Normalized(hostPath));
  } else {
    ReadOnlyFolders_.erase(Normalized(hostPath));
  }
}

void MemoryFileSystem::MapDrive(std::string_view drive, const std::string& hostFolder) {
  const std::string folder = Normalized(hostFolder);
  AddFolder(folder);
  // The current folder is stored as ".", because an empty result from MappedDrive means that the
  // drive is not mapped.
  Drives_[UpperCase(drive)] = folder.empty() ? "." : folder;
}

bool MemoryFileSystem::HasFile(const std::string& hostPath) const {
  return Files_.count(Normalized(hostPath)) != 0;
}

bool MemoryFileSystem::HasFolder(const std::string& hostPath) const {
  const std::string path = Normalized(hostPath);
  return IsRoot(path) || Folders_.count(path) != 0;
}

std::string MemoryFileSystem::Bytes(const std::string& hostPath) const {
  const auto it = Files_.find(Normalized(hostPath));
  return it == Files_.end() ? std::string() : it->second.Bytes;
}

void MemoryFileSystem::InjectFault(FileFault fault, const std::string& hostPath,
                                   std::size_t faultAfterBytes) {
  // An empty path stays empty and makes the fault apply to every path.
  Faults_.push_back(
      {fault, hostPath.empty() ? std::string() : Normalized(hostPath), faultAfterBytes});
}

// Expects a normalized path. The first match in order of injection wins and stays in place, so it
// strikes again on the next call.
const MemoryFileSystem::Fault* MemoryFileSystem::FindFault(FileFault kind,
                                                           const std::string& hostPath) const {
  for (const Fault& fault : Faults_) {
    if (fault.Kind == kind && (fault.Path.empty() || fault.Path == hostPath)) return &fault;
  }
  return nullptr;
}

EntryKind MemoryFileSystem::KindOf(const std::string& hostPath) {
  const std::string path = Normalized(hostPath);
  if (Files_.count(path) != 0) return EntryKind::File;
  if (IsRoot(path) || Folders_.count(path) != 0) return EntryKind::Folder;
  return EntryKind::None;
}

// Lists direct children by comparing parents: files first, then folders, so the whole is not one
// sorted list.
std::vector<std::string> MemoryFileSystem::NamesIn(const std::string& hostFolder) {
  const std::string folder = Normalized(hostFolder);
  std::vector<std::string> names;
  for (const auto& [path, file] : Files_) {
    if (ParentOf(path) == folder) names.push_back(NameOf(path));
  }
  for (const std::string& path : Folders_) {
    if (ParentOf(path) == folder) names.push_back(NameOf(path));
  }
  return names;
}

std::string MemoryFileSystem::MappedDrive(std::string_view drive) {
  const auto it = Drives_.find(UpperCase(drive));
  return it == Drives_.end() ? std::string() : it->second;
}

// Permission to read plays no part here: an unreadable file still reports its size, and OpenRead
// is what refuses it.
FileInfo MemoryFileSystem::Stat(const std::string& hostPath) {
  const std::string path = Normalized(hostPath);
  FileInfo info;
  const auto it = Files_.find(path);
  if (it != Files_.end()) {
    info.Exists = true;
    info.OwnerWritable = !it->second.ReadOnly;
    info.Size = static_cast<std::int64_t>(it->second.Bytes.size());
  } else if (KindOf(path) == EntryKind::Folder) {
    info.Exists = true;
    info.IsFolder = true;
    info.OwnerWritable = ReadOnlyFolders_.count(path) == 0;
  }
  return info;
}

std::unique_ptr<InputFile> MemoryFileSystem::OpenRead(const std::string& hostPath,
                                                      std::string& message) {
  const std::string path = Normalized(hostPath);
  // Returns a nullptr_t, which converts to the empty unique_ptr at each return.
  auto fail = [&](const char* reason) {
    message = "Cannot read " + hostPath + ": " + reason + ".";
    return nullptr;
  };
  // Checked before the lookup, so an injected failure is reported even for a file that does not
  // exist.
  if (FindFault(FileFault::Open, path)) return fail("the open failed (injected)");
  const auto it = Files_.find(path);
  if (it == Files_.end()) {
    return KindOf(path) == EntryKind::Folder ? fail("it is a folder") : fail("no such file");
  }
  if (it->second.Unreadable) return fail("no permission to read it");
  // A read fault does not stop the open; it travels into the reader and shows once its offset is
  // reached.
  return std::make_unique<Input>(it->second.Bytes, FindFault(FileFault::Read, path), ReadChunk_,
                                 ReadCalls_);
}

// Follows the steps of writing a temporary file and renaming it over the target. The target's
// bytes change after the last check, so a failure leaves the old contents whole.
bool MemoryFileSystem::ReplaceFile(const std::string& hostPath, std::span<const std::uint8_t> bytes,
                                   std::string& message) {
  const std::string path = Normalized(hostPath);
  const std::string folder = ParentOf(path);
  auto fail = [&](const std::string& reason) {
    message = "Cannot write " + hostPath + ": " + reason + ".";
    return false;
  };
  if (KindOf(path) == EntryKind::Folder) return fail("it is a folder");
  const auto existing = Files_.find(path);
  if (existing != Files_.end() && existing->second.ReadOnly) return fail("it is read-only");
  if (KindOf(folder) != EntryKind::Folder) return fail("its folder does not exist");
  if (ReadOnlyFolders_.count(folder) != 0) return fail("its folder cannot be written");
  // The faults are tested in the order of the real steps, so with several injected the earliest
  // step is the one reported.
  if (FindFault(FileFault::Create, path)) {
    return fail("the temporary file could not be created (injected)");
  }
  if (FindFault(FileFault::Write, path)) return fail("the write failed: disk full (injected)");
  if (FindFault(FileFault::DieBeforeRename, path)) {
    // What a crash between the write and the rename leaves behind.
    const std::string temp =
        JoinHostPath(folder, "." + NameOf(path) + ".tmp" + std::to_string(++TempCounter_));
    // The leftover is an ordinary entry, for "a/b.dat" a name like "a/.b.dat.tmp1", which
    // RemoveLeftoverTemps can find by its prefix.
    Files_[temp].Bytes.assign(bytes.begin(), bytes.end());
    return fail("the program stopped before the rename (injected)");
  }
  if (FindFault(FileFault::Rename, path)) return fail("the rename failed (injected)");
  File& file = Files_[path];
  file.Bytes.assign(bytes.begin(), bytes.end());
  // Reached on success alone, so the list holds completed replacements in their order.
  Replaced_.push_back(path);
  return true;
}

namespace {
// Carries no state: two locks on one file can exist together, and contention comes from
// FileFault::Lock.
class MemoryLock : public FileLock {};
}  // namespace

std::unique_ptr<FileLock> MemoryFileSystem::LockFile(const std::string& hostPath,
                                                     int timeoutSeconds, std::string& message) {
  const std::string path = Normalized(hostPath);
  if (Files_.count(path) == 0) {
    message = "Cannot lock " + hostPath + ": no such file.";
    return nullptr;
  }
  // Nothing is waited for; the timeout just appears in the message.
  if (FindFault(FileFault::Lock, path)) {
    message = hostPath + " is locked by another process (injected); gave up after " +
              std::to_string(timeoutSeconds) + " seconds.";
    return nullptr;
  }
  return std::make_unique<MemoryLock>();
}

std::unique_ptr<FileLock> MemoryFileSystem::TryLockFile(const std::string& hostPath, int,
                                                        bool& busy, std::string& message) {
  const std::string path = Normalized(hostPath);
  // busy separates contention from other failures: a missing file leaves it false, and LockFile
  // below writes that message.
  busy = Files_.count(path) != 0 && FindFault(FileFault::Lock, path) != nullptr;
  if (busy) {
    message = hostPath + " is locked by another process (injected)";
    return nullptr;
  }
  return LockFile(hostPath, 0, message);
}

void MemoryFileSystem::RemoveLeftoverTemps(std::span<const std::string> hostPaths) {
  for (const std::string& hostPath : hostPaths) {
    const std::string path = Normalized(hostPath);
    const std::string prefix = JoinHostPath(ParentOf(path), "." + NameOf(path) + ".tmp");
    for (auto it = Files_.begin(); it != Files_.end();) {
      // The prefix already holds the folder, but it would also match a file inside a folder named
      // like a temporary, such as "a/.b.dat.tmp1/x"; comparing the parents keeps that one.
      if (it->first.compare(0, prefix.size(), prefix) == 0 &&
          ParentOf(it->first) == ParentOf(path)) {
        it = Files_.erase(it);
      } else {
        ++it;
      }
    }
  }
}
