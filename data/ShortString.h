// ShortString<N>: the stored string of at most N characters in N + 1 bytes: a length byte, then
// the characters. Bytes after the characters have no meaning; Assign zeroes them so that files
// written by the program are reproducible.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

template <std::size_t N>
struct ShortString {
  static_assert(N <= 255);
  static constexpr std::size_t Capacity = N;
  static constexpr std::size_t StoredSize = N + 1;

  std::uint8_t Length = 0;
  std::array<char, N> Chars{};

  ShortString() = default;
  ShortString(std::string_view text) { Assign(text); }  // NOLINT: short strings read like text

  std::string_view View() const { return {Chars.data(), Length}; }
  /// Keeps the first N characters of text.
  void Assign(std::string_view text) {
    Length = static_cast<std::uint8_t>(std::min(text.size(), N));
    Chars.fill('\0');
    std::copy_n(text.data(), Length, Chars.data());
  }
  /// Reads N + 1 stored bytes; a length byte above N is taken as N. Reads nothing past them.
  void Decode(std::span<const std::uint8_t, N + 1> stored) {
    Length = static_cast<std::uint8_t>(std::min<std::size_t>(stored[0], N));
    std::memcpy(Chars.data(), stored.data() + 1, N);
  }
  void Encode(std::span<std::uint8_t, N + 1> stored) const {
    stored[0] = Length;
    for (std::size_t i = 0; i < N; ++i) stored[i + 1] = static_cast<std::uint8_t>(Chars[i]);
  }
  friend bool operator==(const ShortString& a, const ShortString& b) {
    return a.View() == b.View();
  }
};
