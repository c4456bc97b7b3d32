/*
 * Decides from the text alone whether Windows would take a DOS name, and words the refusal.
 * WhyWindowsRefusesName sets a drive prefix aside, scans the rest for bad characters, then splits
 * it at both kinds of slash and puts the components to IsDeviceName. The first problem found is
 * the one reported, so a bad character wins over a device name.
 */
#include "platform/WindowsNames.h"

#include <array>

#include "platform/HostText.h"

namespace {

constexpr std::string_view ForbiddenCharacters = "<>:\"|?*";

constexpr std::array<std::string_view, 4> ReservedNames{"CON", "PRN", "AUX", "NUL"};
constexpr std::array<std::string_view, 2> NumberedDevices{"COM", "LPT"};

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameUpper(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

/// Windows takes the device whatever follows the base name: "NUL.MSG" and "con  " are devices.
bool IsDeviceName(std::string_view component) {
  // Cuts at the first dot, so "AUX .MSG" leaves "AUX " and, once the blanks are gone, "AUX".
  // Without a dot, find gives npos and substr keeps the whole component.
  std::string_view base = component.substr(0, component.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  for (std::string_view name : ReservedNames) {
    if (SameUpper(base, name)) return true;
  }
  // The exact size keeps "COM10" an ordinary name, and the digit range does the same for "LPT0".
  if (base.size() == 4 && base[3] >= '1' && base[3] <= '9') {
    for (std::string_view prefix : NumberedDevices) {
      if (SameUpper(base.substr(0, 3), prefix)) return true;
    }
  }
  return false;
}

}  // namespace

std::string WhyWindowsRefusesName(std::string_view dosName) {
  const bool hasDrive = dosName.size() >= 2 && dosName[1] == ':' &&
                        ((dosName[0] >= 'A' && dosName[0] <= 'Z') ||
                         (dosName[0] >= 'a' && dosName[0] <= 'z'));
  // Only the colon at index 1 after a letter is excused; the one in "C:\BBS\X:Y" is still in rest
  // and is refused.
  const std::string_view rest = hasDrive ? dosName.substr(2) : dosName;
  for (char c : rest) {
    // Where char is signed, letters from 0x80 up would be negative and pass for control characters
    // without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0) {
      // The same words as on any host: the name would be cut at that byte.
      return DosText(dosName.substr(0, dosName.find('\0'))) +
             "<NUL>...: the name holds a NUL byte";
    }
    if (byte < 0x20) {
      return DosText(dosName.substr(0, dosName.find(c))) +
             "...: Windows allows no control character in a file name";
    }
    if (ForbiddenCharacters.find(c) != std::string_view::npos) {
      return Quoted(DosText(dosName)) + ": Windows allows no " + std::string(1, c) +
             " in a file name";
    }
  }
  std::size_t start = 0;
  // After a trailing separator start equals rest.size(); substr allows that and gives an empty
  // component, which is skipped, as are those between doubled separators.
  while (start <= rest.size()) {
    std::size_t end = start;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    const std::string_view component = rest.substr(start, end - start);
    if (!component.empty() && IsDeviceName(component)) {
      return Quoted(DosText(dosName)) + ": " + DosText(component) +
             " is a device name on Windows, not a file";
    }
    start = end + 1;
  }
  return {};
}
