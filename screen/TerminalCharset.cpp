/*
 * Two stateless functions: the caller gets the charset from CharsetNamed once and passes it to
 * AppendGlyph for each character.
 */
#include "screen/TerminalCharset.h"

#include <string_view>

#include "screen/Cp437.h"

TerminalCharset CharsetNamed(const char* value) {
  if (value == nullptr) return TerminalCharset::Utf8;
  constexpr std::string_view Cp437Name = "cp437";
  const std::string_view name(value);
  if (name.size() != Cp437Name.size()) return TerminalCharset::Utf8;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    // Folds ASCII letters by hand, so the match does not depend on the C locale.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != Cp437Name[i]) return TerminalCharset::Utf8;
  }
  return TerminalCharset::Cp437;
}

void AppendGlyph(std::string& out, std::uint8_t byte, TerminalCharset charset) {
  if (charset == TerminalCharset::Utf8) {
    out.append(Cp437ToUtf8(byte));
  } else if (byte < 0x20 || byte == 0x7F) {
    out.push_back(' ');
  } else {
    out.push_back(static_cast<char>(byte));
  }
}
