/*
 * Converts code page 437 text byte by byte, ASCII directly and the rest through the glyph table,
 * and builds the quoted names for messages.
 */
#include "platform/HostText.h"

#include <cstdint>

#include "screen/Cp437.h"

std::string DosText(std::string_view cp437) {
  std::string text;
  text.reserve(cp437.size());
  for (const char c : cp437) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 0x80) {
      text += c;
    } else {
      text += Cp437ToUtf8(byte);
    }
  }
  return text;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Only dosName is converted; hostPath is host text already.
std::string DosNameOnHost(std::string_view dosName, std::string_view hostPath) {
  return Quoted(DosText(dosName)) + " (host path " + Quoted(hostPath) + ")";
}
