// AsciiCase: the program's one case rule, free of any locale. Only 'a'..'z' become 'A'..'Z';
// every other byte, code page 437 letters above 127 included, stays as it is, so names and paths
// keep their length and compare the same on every host.
#pragma once

#include <string>
#include <string_view>

/// c with 'a'..'z' turned into 'A'..'Z'; any other value (a byte, a key code) unchanged.
constexpr int UpperCaseAscii(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
constexpr char UpperCaseAscii(char c) {
  return static_cast<char>(UpperCaseAscii(static_cast<int>(c)));
}
/// text with 'a'..'z' turned into 'A'..'Z'.
std::string UpperCase(std::string_view text);
