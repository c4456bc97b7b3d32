/*
 * Converts text between UTF-16 and UTF-8 by way of single code points. Utf16ToUtf8 joins a
 * surrogate pair into one code point before AppendUtf8 writes it, and passes an unpaired surrogate
 * on as it is. Utf8ToUtf16 moves on by the length DecodeAt reports, which stays 1 for a rejected
 * sequence, so decoding tries again at the very next byte and the loop cannot stall.
 */
#include "platform/Utf16.h"

namespace {

constexpr char32_t Replacement = 0xFFFD;

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
    return;
  }
  // Leaves a 20-bit value, ten bits for each surrogate: U+1F600 becomes 0xF600, which gives 0xD800
  // + 0x3D and 0xDC00 + 0x200, the pair D83D DE00.
  cp -= 0x10000;
  out += static_cast<char16_t>(0xD800 + (cp >> 10));
  out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
}

/// The code point of the sequence at text[i], and its length; U+FFFD and 1 for a broken one.
/// Surrogates encoded alone are taken, so that what Utf16ToUtf8 made comes back.
char32_t DecodeAt(std::string_view text, std::size_t i, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(text[i]);
  length = 1;
  if (lead < 0x80) return lead;
  std::size_t size = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (lead >= 0xF8) size = 0;
  // The bounds test must come before the loop, which reads text[i + k] without checking. With
  // length still 1, a sequence cut short after two bytes gives two replacement characters.
  if (size == 0 || i + size > text.size()) return Replacement;
  char32_t cp = lead & (0x7F >> size);
  for (std::size_t k = 1; k < size; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return Replacement;
    cp = (cp << 6) | (next & 0x3F);
  }
  // The shortest form only, and nothing past the last code point.
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < smallest[size] || cp > 0x10FFFF) return Replacement;
  length = size;
  return cp;
}

}  // namespace

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t unit = text[i];
    // The bound is tested before text[i + 1] is read, so a high surrogate at the end counts as
    // unpaired.
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // Enough for the whole result: one to three bytes give one unit, four bytes give two.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 1;
    AppendUtf16(out, DecodeAt(text, i, length));
    i += length;
  }
  return out;
}
