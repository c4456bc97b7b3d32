/*
 * Translates between code page 437 bytes and Unicode, with CodePoints as the one table behind both
 * directions. The UTF-8 forms are worked out from it at compile time into Glyphs, so showing a
 * byte is a plain lookup, while the way back searches the table and then Aliases. Utf8TextToCp437
 * repeatedly takes the first character off a text with DecodeUtf8Character, which validates the
 * bytes and hands the code point to Cp437FromCodePoint.
 */
#include "screen/Cp437.h"

#include <array>

namespace {

// The Unicode character each code page 437 byte shows on a PC screen. The control range shows
// its glyphs, since the screen draws every byte; 0x00 is shown as a blank.
constexpr std::array<char32_t, 256> CodePoints = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 0_:  ☺☻♥♦♣♠•◘○◙♂♀♪♫☼
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 1_: ►◄↕‼¶§▬↨↑↓→←∟↔▲▼
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 2_:  !"#$%&'()*+,-./
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 3_: 0123456789:;<=>?
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 4_: @ABCDEFGHIJKLMNO
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 5_: PQRSTUVWXYZ[\]^_
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 6_: `abcdefghijklmno
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 7_: pqrstuvwxyz{|}~⌂
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 8_: ÇüéâäàåçêëèïîìÄÅ
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 9_: ÉæÆôöòûùÿÖÜ¢£¥₧ƒ
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A_: áíóúñÑªº¿⌐¬½¼¡«»
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B_: ░▒▓│┤╡╢╖╕╣║╗╝╜╛┐
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C_: └┴┬├─┼╞╟╚╔╩╦╠═╬╧
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D_: ╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E_: αßΓπΣσµτΦΘΩδ∞φε∩
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F_: ≡±≥≤⌠⌡÷≈°∙·√ⁿ²■(nbsp)
};

// Size tells how many of the Bytes are in use; there is no terminator, so the two must be read
// together.
struct Utf8Glyph {
  std::array<char, 4> Bytes{};
  std::size_t Size = 0;
};

// Stops at three bytes because the entries of CodePoints lie below 0x10000; a larger value would
// need a fourth branch. For the full block 0x2588 it gives E2 96 88.
constexpr Utf8Glyph EncodeUtf8(char32_t cp) {
  Utf8Glyph g;
  if (cp < 0x80) {
    g.Bytes[0] = static_cast<char>(cp);
    g.Size = 1;
  } else if (cp < 0x800) {
    g.Bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
    g.Bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
    g.Size = 2;
  } else {
    g.Bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
    g.Bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    g.Bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
    g.Size = 3;
  }
  return g;
}

constexpr std::array<Utf8Glyph, 256> MakeGlyphs() {
  std::array<Utf8Glyph, 256> glyphs{};
  for (std::size_t i = 0; i < glyphs.size(); ++i) glyphs[i] = EncodeUtf8(CodePoints[i]);
  return glyphs;
}

// Has static storage, which is why Cp437ToUtf8 can return a view into it that stays valid for the
// whole run.
constexpr std::array<Utf8Glyph, 256> Glyphs = MakeGlyphs();

// Characters typed that look the same as a code page 437 glyph under another code point.
struct Alias {
  char32_t CodePoint;
  std::uint8_t Byte;
};
// Used for input only: a beta typed as 0x03B2 becomes byte 0xE1, but that byte is still shown as
// the sharp s.
constexpr std::array<Alias, 4> Aliases = {{
    {0x03B2, 0xE1},  // Greek beta for the sharp s
    {0x03BC, 0xE6},  // Greek mu for the micro sign
    {0x2126, 0xEA},  // ohm sign for Greek omega
    {0x2205, 0xED},  // empty set for Greek phi
}};

}  // namespace

char32_t Cp437ToCodePoint(std::uint8_t byte) { return CodePoints[byte]; }

std::string_view Cp437ToUtf8(std::uint8_t byte) {
  const Utf8Glyph& g = Glyphs[byte];
  return std::string_view(g.Bytes.data(), g.Size);
}

int Cp437FromCodePoint(char32_t codePoint) {
  // Must come before the search: U+0020 stands in the table at index 0 as well, so a search would
  // turn a blank into byte 0. It also lets control characters such as U+000A keep their value,
  // though the table has glyphs in those places. Byte 0x7F can thus be reached from both U+007F
  // and U+2302.
  if (codePoint < 0x80) return static_cast<int>(codePoint);
  for (std::size_t i = 0; i < CodePoints.size(); ++i) {
    if (CodePoints[i] == codePoint) return static_cast<int>(i);
  }
  // Tried last, so a character with its own place in the table never goes through an alias.
  for (const Alias& a : Aliases) {
    if (a.CodePoint == codePoint) return a.Byte;
  }
  return -1;
}

Utf8Character DecodeUtf8Character(std::string_view utf8) {
  if (utf8.empty()) return {.Cut = true};
  const auto lead = static_cast<std::uint8_t>(utf8[0]);
  if (lead < 0x80) return {.Length = 1, .Byte = lead};
  // The lead byte alone sets the length. 0xC0 and 0xF5 pass here and fail the range test below, so
  // they are taken as one character without a byte; a continuation byte or 0xF8 and up gives 0.
  const std::size_t length = lead >= 0xF8 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0) return {};
  // The shift drops the length marker and keeps the payload: for D3 87 the mask is 0x1F, leaving
  // 0x13, and the loop makes that 0x4C7.
  char32_t codePoint = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    // Tested byte by byte, not once up front, so that a wrong byte is noticed before the end of
    // the text: E2 alone is Cut, but E2 followed by "x" is broken, and waiting for more input
    // would not mend it.
    if (k >= utf8.size()) return {.Cut = true};
    const auto next = static_cast<std::uint8_t>(utf8[k]);
    if ((next & 0xC0) != 0x80) return {};
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  // The least value that needs this many bytes. C0 80 decodes to 0, below 0x80, so it keeps Length
  // 2 but gets Byte -1.
  const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  const bool character = codePoint >= smallest && codePoint <= 0x10FFFF;
  return {.Length = length, .Byte = character ? Cp437FromCodePoint(codePoint) : -1};
}

std::string Utf8TextToCp437(std::string_view utf8) {
  std::string bytes;
  while (!utf8.empty()) {
    const Utf8Character c = DecodeUtf8Character(utf8);
    bytes.push_back(c.Byte < 0 ? '?' : static_cast<char>(c.Byte));
    utf8.remove_prefix(c.Length == 0 ? 1 : c.Length);
  }
  return bytes;
}
