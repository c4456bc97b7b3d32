#include "platform/PathResolver.h"

#include "platform/AsciiCase.h"
#include "platform/DosPath.h"
#include "platform/HostText.h"

namespace {

/// Whether an entry of kind counts as there when looking for wanted. A link that leads nowhere is
/// there only as the last name of a file that must exist, so that it is reported as unreadable
/// rather than as missing; a folder on the way or a file to write is not found through it.
bool Counts(EntryKind kind, EntryKind wanted) {
  if (kind == EntryKind::None) return false;
  return kind != EntryKind::BrokenLink || wanted == EntryKind::None;
}

/// The entry of folder called name (host text): the exact name when it exists at all, else the
/// smallest name of the wanted kind that differs only in case. Empty when there is none.
std::string FindHostEntry(DirectoryView& view, const std::string& folder, const std::string& name,
                          EntryKind wanted) {
  std::string exact = JoinHostPath(folder, name);
  if (Counts(view.KindOf(exact), wanted)) return exact;
  std::string best;
  for (const std::string& candidate : view.NamesIn(folder)) {
    if (!SameNameIgnoringCase(candidate, name)) continue;
    if (!best.empty() && candidate >= best) continue;
    const EntryKind kind = view.KindOf(JoinHostPath(folder, candidate));
    if (!Counts(kind, wanted) || (wanted != EntryKind::None && kind != wanted)) continue;
    best = candidate;
  }
  return best.empty() ? std::string() : JoinHostPath(folder, best);
}

/// The entry of folder that a DOS name component names: its letters as UTF-8, as a host of
/// today names them; else its bytes unchanged, as a tree copied from DOS may still hold them.
std::string FindEntry(DirectoryView& view, const std::string& folder, const std::string& dosName,
                      EntryKind wanted) {
  const std::string hostName = DosText(dosName);
  std::string found = FindHostEntry(view, folder, hostName, wanted);
  if (found.empty() && hostName != dosName) found = FindHostEntry(view, folder, dosName, wanted);
  return found;
}

bool Fail(std::string& message, std::string_view dosName, const std::string& triedPath,
          const std::string& reason) {
  message = DosNameOnHost(dosName, triedPath) + ": " + reason;
  return false;
}

/// The last component of path, in the host folder current that its folders led to.
bool ResolveLast(DirectoryView& view, std::string_view dosName, const DosPath& path,
                 ResolveGoal goal, const std::string& current, std::string& hostPath,
                 std::string& message) {
  const std::string& last = path.Components.back();
  if (goal == ResolveGoal::Existing) {
    const std::string found = FindEntry(view, current, last, EntryKind::None);
    if (found.empty()) {
      return Fail(message, dosName, JoinHostPath(current, DosText(last)), "not found");
    }
    hostPath = found;
    return true;
  }
  // A file made new is named in the host's text.
  std::string target = FindEntry(view, current, last, EntryKind::File);
  if (target.empty()) target = JoinHostPath(current, DosText(last));
  if (view.KindOf(target) == EntryKind::Folder) {
    return Fail(message, dosName, target, "it is a folder");
  }
  hostPath = target;
  return true;
}

/// The folders of path (all but its last component), its drive and root included, as one key.
std::string FolderKey(const DosPath& path) {
  std::string key = path.Drive;
  key += path.Rooted ? '\\' : ':';
  for (std::size_t i = 0; i + 1 < path.Components.size(); ++i) {
    key += path.Components[i];
    key += '\0';
  }
  return key;
}

}  // namespace

bool ResolveDosName(DirectoryView& view, std::string_view dosName, ResolveGoal goal,
                    std::string& hostPath, std::string& message, ResolvedFolder* folder) {
  // The host's calls end a name at its first NUL byte: a damaged folder string could turn
  // "RENEGADE.DAT<NUL>X.MSG" into RENEGADE.DAT itself. Such a name names no file.
  if (const std::size_t nul = dosName.find('\0'); nul != std::string_view::npos) {
    message = DosText(dosName.substr(0, nul)) + "<NUL>...: the name holds a NUL byte";
    return false;
  }
  const DosPath path = SplitDosPath(dosName);
  // The path tried, for messages: what was resolved so far, then the rest as written.
  auto tried = [&](std::string resolved, std::size_t from) {
    for (std::size_t i = from; i < path.Components.size(); ++i) {
      resolved = JoinHostPath(resolved, DosText(path.Components[i]));
    }
    return resolved;
  };
  auto fail = [&](const std::string& triedPath, const std::string& reason) {
    return Fail(message, dosName, triedPath, reason);
  };

  const std::size_t count = path.Components.size();
  std::string key;
  if (folder != nullptr && count > 0) {
    key = FolderKey(path);
    if (folder->Valid && folder->Key == key) {
      return ResolveLast(view, dosName, path, goal, folder->HostFolder, hostPath, message);
    }
    folder->Valid = false;
  }
  std::string current;
  if (!path.Drive.empty()) {
    current = view.MappedDrive(path.Drive);
    if (current.empty()) {
      const std::string drive = UpperCase(path.Drive);
      const std::string entry = JoinHostPath(view.CurrentFolder(), path.Drive);
      current = FindEntry(view, view.CurrentFolder(), path.Drive, EntryKind::Folder);
      if (current.empty()) {
        // A link made once and now leading nowhere (an unmounted share): making another is not
        // the fix; where it leads is.
        const std::string broken =
            FindEntry(view, view.CurrentFolder(), path.Drive, EntryKind::None);
        if (!broken.empty() && view.KindOf(broken) == EntryKind::BrokenLink) {
          return fail(tried(broken, 0),
                      "drive " + drive + " leads nowhere: " + view.BrokenLinkReason(broken));
        }
      }
      if (current.empty() || view.KindOf(current) != EntryKind::Folder) {
        return fail(tried(entry, 0),
                    "drive " + drive +
                        " has no link in the current folder; make a link: ln -s /path/to/drive " +
                        drive);
      }
    }
  } else if (path.Rooted) {
    current = "/";
  } else {
    current = view.CurrentFolder();
  }

  if (count == 0 && (goal == ResolveGoal::ForWrite || (path.Drive.empty() && !path.Rooted))) {
    return fail(tried(current, 0), "no file name");
  }
  for (std::size_t i = 0; i + 1 < count; ++i) {
    const std::string next = FindEntry(view, current, path.Components[i], EntryKind::Folder);
    if (next.empty()) {
      const std::string formed = JoinHostPath(current, DosText(path.Components[i]));
      return fail(tried(formed, i + 1), "folder " + Quoted(formed) + " not found");
    }
    if (view.KindOf(next) != EntryKind::Folder) {
      return fail(tried(next, i + 1), Quoted(next) + " is not a folder");
    }
    current = next;
  }
  if (count == 0) {
    hostPath = current;
    return true;
  }
  if (folder != nullptr) *folder = {true, key, current};
  return ResolveLast(view, dosName, path, goal, current, hostPath, message);
}
