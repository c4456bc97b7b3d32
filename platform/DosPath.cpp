/*
 * Cuts DOS names and host paths into parts and compares names, working on the text alone.
 * SplitDosPath first runs WithoutTrailingBlanks, then takes off a drive, notes a leading separator
 * and collects the components. DOS names separate at both slashes, host paths at "/" only.
 */
#include "platform/DosPath.h"

#include "platform/AsciiCase.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::string WithoutTrailingBlanks(std::string_view dosName) {
  std::string name;
  name.reserve(dosName.size());
  for (const char c : dosName) {
    if (IsSeparator(c)) {
      while (!name.empty() && name.back() == ' ') name.pop_back();
    }
    name += c;
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

DosPath SplitDosPath(std::string_view dosName) {
  const std::string trimmed = WithoutTrailingBlanks(dosName);
  // The view now points into trimmed, so whatever path keeps must be a copy.
  dosName = trimmed;
  DosPath path;
  if (dosName.size() >= 2 && IsLetter(dosName[0]) && dosName[1] == ':') {
    path.Drive = std::string(dosName.substr(0, 2));
    dosName.remove_prefix(2);
  }
  path.Rooted = !dosName.empty() && IsSeparator(dosName.front());
  std::size_t start = 0;
  while (start <= dosName.size()) {
    std::size_t end = start;
    while (end < dosName.size() && !IsSeparator(dosName[end])) ++end;
    if (end > start) path.Components.emplace_back(dosName.substr(start, end - start));
    // When end is the size, start becomes size + 1 and the loop ends.
    start = end + 1;
  }
  return path;
}

std::string JoinHostPath(std::string_view folder, std::string_view name) {
  std::string joined(folder);
  if (!joined.empty() && joined.back() != '/') joined += '/';
  joined += name;
  return joined;
}

HostPathParts SplitHostPath(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {{}, std::string(path)};
  // A slash at 0 is itself the folder, so "/srv" keeps that one character.
  return {std::string(path.substr(0, slash == 0 ? 1 : slash)), std::string(path.substr(slash + 1))};
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperCaseAscii(a[i]) != UpperCaseAscii(b[i])) return false;
  }
  return true;
}
