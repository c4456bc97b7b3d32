// SgrPen: the colour state that the DOS set of SGR parameters moves between (0 reset, 1 bright,
// 5 blink, 30-37 foreground, 40-47 background), shared by the ANSI file's writer and its reader.
#pragma once

#include <cstdint>

struct SgrPen {
  int Foreground = 7;  ///< PC colour 0-7
  bool Bright = false;
  int Background = 0;
  bool Blink = false;

  static SgrPen Of(std::uint8_t attribute) {
    return {attribute & 7, (attribute & 8) != 0, (attribute >> 4) & 7, (attribute & 0x80) != 0};
  }
  std::uint8_t Attribute() const {
    return static_cast<std::uint8_t>(Foreground | (Bright ? 8 : 0) | (Background << 4) |
                                     (Blink ? 0x80 : 0));
  }
};
