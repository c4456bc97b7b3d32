/*
 * Looks up the glyph of each byte in one direction and decodes UTF-8 by hand in the other.
 */
#include "testing/Cp437Text.h"

#include <cstdint>

#include "screen/Cp437.h"

std::string Cp437TextToUtf8(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) out.append(Cp437ToUtf8(static_cast<std::uint8_t>(c)));
  return out;
}

std::string Utf8TextToCp437(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > text.size()) {
      out.push_back('?');
      ++i;
      continue;
    }
    // The mask keeps the lead's payload bits: E2 82 AC starts as 2 and becomes 0x20AC.
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (next & 0x3F);
    }
    // Skips the lead byte alone, so decoding resumes right after it: C3 41 gives "?A".
    if (!valid) {
      out.push_back('?');
      ++i;
      continue;
    }
    const int byte = Cp437FromCodePoint(cp);
    out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
    i += length;
  }
  return out;
}
