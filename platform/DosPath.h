// DosPath: the pure part of turning a stored DOS name ("C:\BBS\RENEGADE.DAT") into a host path.
// Splits a name into its drive, whether it starts at a root, and its components, and offers the
// case rule that every resolver shares. Knows nothing of any real file system.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct DosPath {
  /// "C:" as written (either case), empty when the name has no drive.
  std::string Drive;
  /// The name (after its drive, if any) starts with "\" or "/".
  bool Rooted = false;
  /// The non-empty parts between separators, in order; "\" and "/" both separate.
  std::vector<std::string> Components;

  friend bool operator==(const DosPath&, const DosPath&) = default;
};

/// DOS ignores the blanks at the end of a name: each component loses them, so "C:\BBS \X.DAT "
/// is "C:\BBS\X.DAT", and a path typed with a blank too many is found as DOS finds it.
std::string WithoutTrailingBlanks(std::string_view dosName);

/// A drive is a letter and a colon at the very start of the name. Components lose their
/// trailing blanks (WithoutTrailingBlanks).
DosPath SplitDosPath(std::string_view dosName);

/// Folder joined with one more component; "" is the current folder, "/" the root.
std::string JoinHostPath(std::string_view folder, std::string_view name);

/// A host path cut at its last "/": "C:/BBS/USERS.DAT" gives "C:/BBS" and "USERS.DAT", "/srv"
/// gives "/" and "srv", a bare name "" (the current folder) and itself.
struct HostPathParts {
  std::string Folder;
  std::string Name;
};
HostPathParts SplitHostPath(std::string_view path);

/// Equal when they differ at most in the case of ASCII letters (DOS names are case-blind; bytes
/// above 127 are compared as they are).
bool SameNameIgnoringCase(std::string_view a, std::string_view b);
