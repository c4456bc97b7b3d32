// PathResolver: the one walk that turns a DOS name into a host path, shared by the host file
// system and the in-memory one so that both follow the same rules:
//  - "\" and "/" separate components;
//  - a leading drive "X:" is the folder the board knows as that drive: either mapped directly
//    by the file system, or reached through an entry named "X:" (either case) in the current
//    folder, normally a symbolic link made by the sysop;
//  - each component, its trailing blanks dropped as DOS drops them, is looked up as host text:
//    its code page 437 letters as UTF-8 ("M\x9ASC" is the folder "MÜSC"), else as its bytes
//    unchanged; by the exact name first, else by a name that differs only in the case of ASCII
//    letters (the smallest such name when there are several);
//  - a name without a drive is relative to the current folder, or absolute when it starts with
//    "\" or "/".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"

enum class EntryKind {
  None,
  File,
  Folder,
  BrokenLink,  ///< a symbolic link that leads nowhere (or into a loop): found, but not readable
};

/// What the walk needs of a file system.
class DirectoryView {
 public:
  virtual ~DirectoryView() = default;
  /// The kind of the entry at a host path, following links.
  virtual EntryKind KindOf(const std::string& hostPath) = 0;
  /// The names in a host folder ("" is the current folder), without "." and "..".
  virtual std::vector<std::string> NamesIn(const std::string& hostFolder) = 0;
  /// The host path of the current folder; "" when it is the process's own.
  virtual std::string CurrentFolder() { return {}; }
  /// The host folder of a drive ("C:") that the file system maps itself; empty when the drive
  /// is reached through its entry in the current folder.
  virtual std::string MappedDrive(std::string_view /*drive*/) { return {}; }
  /// Why an entry of kind BrokenLink leads nowhere ("it is a symbolic link to X, which does not
  /// exist").
  virtual std::string BrokenLinkReason(const std::string& /*hostPath*/) {
    return "it is a link that leads nowhere";
  }
};

enum class ResolveGoal {
  Existing,  ///< the file or folder must exist
  ForWrite,  ///< the folders must exist; the last component names a file to create or replace
};

/// false with a message "<DOS name>" (host path "<path tried>"): <reason> when the name cannot
/// be resolved; for a drive without its entry the reason says which link to make, and for a
/// drive whose link leads nowhere, where it leads. With folder, a name whose folders are those
/// folder holds starts from its host folder, and folder keeps the folders of a name resolved.
bool ResolveDosName(DirectoryView& view, std::string_view dosName, ResolveGoal goal,
                    std::string& hostPath, std::string& message, ResolvedFolder* folder);

/// A FileSystem whose DOS names resolve by this walk over its own folders: the host one and the
/// in-memory one. They give the DirectoryView; the two Resolve calls are the walk.
class WalkingFileSystem : public FileSystem, private DirectoryView {
 public:
  bool ResolveExisting(std::string_view dosName, std::string& hostPath,
                       std::string& message) override {
    return ResolveDosName(*this, dosName, ResolveGoal::Existing, hostPath, message, nullptr);
  }
  bool ResolveForWrite(std::string_view dosName, std::string& hostPath,
                       std::string& message) override {
    return ResolveDosName(*this, dosName, ResolveGoal::ForWrite, hostPath, message, nullptr);
  }
  bool ResolveForWriteIn(ResolvedFolder& folder, std::string_view dosName, std::string& hostPath,
                         std::string& message) override {
    return ResolveDosName(*this, dosName, ResolveGoal::ForWrite, hostPath, message, &folder);
  }
};
