// HeaderStyles: the ten styles of the three-row box drawn around a sub-bulletin's title. A style
// gives each of the ten characters of the box its own attribute, and the title one more.
#pragma once

#include <array>
#include <cstdint>

struct HeaderStyle {
  /// Top-left, top, top-right, left edge, left of title, right of title, right edge,
  /// bottom-left, bottom, bottom-right; Attrs in the same order.
  std::array<std::uint8_t, 10> Chars;
  std::array<std::uint8_t, 10> Attrs;
  std::uint8_t TitleAttr;
};

inline constexpr int HeaderStyleCount = 10;

/// Style 1..10; any other number gives style 1.
const HeaderStyle& HeaderStyleFor(int number);
