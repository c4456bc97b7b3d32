#include "console/KeyDecoder.h"

#include <cstdint>

#include "console/ConsoleBackend.h"
#include "console/ControlBytes.h"
#include "screen/Cp437.h"

namespace {

using namespace ControlByte;

std::uint8_t ByteAt(const std::string& s, std::size_t i) { return static_cast<std::uint8_t>(s[i]); }

}  // namespace

void KeyDecoder::Push(std::string_view bytes) { Pending_.append(bytes); }

int KeyDecoder::Take(std::size_t count, int key) {
  AfterCr_ = count == 1 && ByteAt(Pending_, 0) == Cr;
  Pending_.erase(0, count);
  return key;
}

std::optional<int> KeyDecoder::Next(bool inputIdle) {
  for (;;) {
    if (Pending_.empty()) return std::nullopt;
    const std::uint8_t b = ByteAt(Pending_, 0);
    switch (b) {
      case Esc:
        return NextEscape(inputIdle);
      case Del:
        return Take(1, Bs);
      case Cr:
        return Take(1, Cr);
      case Lf:
        if (AfterCr_) {
          // The LF of a CR LF pair: the CR was the Enter already.
          Take(1, 0);
          continue;
        }
        return Take(1, Cr);
      default:
        break;
    }
    if (Utf8_ && b >= 0xC2 && b <= 0xF4) return NextUtf8(inputIdle);
    // ASCII, and bytes that cannot start a UTF-8 character: taken as code page 437 bytes.
    return Take(1, b);
  }
}

std::optional<int> KeyDecoder::NextEscape(bool inputIdle) {
  if (Pending_.size() < 2) {
    if (!inputIdle) return std::nullopt;
    return Take(1, Esc);
  }
  const std::uint8_t introducer = ByteAt(Pending_, 1);
  if (introducer != '[' && introducer != 'O') return Take(1, Esc);  // Esc, then another key
  std::size_t i = 2;
  // The Linux console sends its first function keys as ESC [ [ letter.
  if (introducer == '[' && Pending_.size() > 2 && ByteAt(Pending_, 2) == '[') i = 3;
  for (; i < Pending_.size(); ++i) {
    const std::uint8_t x = ByteAt(Pending_, i);
    if (x >= 0x40 && x <= 0x7E) return Take(i + 1, KeyNoCharacter);
    if (x < 0x20 || x > 0x3F) return Take(i, KeyNoCharacter);  // cut short by another key
  }
  if (!inputIdle) return std::nullopt;
  return Take(Pending_.size(), KeyNoCharacter);
}

std::optional<int> KeyDecoder::NextUtf8(bool inputIdle) {
  const Utf8Character c = DecodeUtf8Character(Pending_);
  if (c.Length == 0) {
    if (c.Cut && !inputIdle) return std::nullopt;
    // A lead byte without its character is a code page 437 byte of its own.
    return Take(1, ByteAt(Pending_, 0));
  }
  return Take(c.Length, c.Byte < 0 ? KeyNoCharacter : c.Byte);
}

std::vector<int> DecodeKeys(std::string_view bytes) {
  KeyDecoder decoder;
  decoder.Push(bytes);
  std::vector<int> keys;
  while (std::optional<int> key = decoder.Next(true)) keys.push_back(*key);
  return keys;
}
