// ControlBytes: the control characters the console acts on, in text written and keys read.
#pragma once

#include <cstdint>

namespace ControlByte {
inline constexpr std::uint8_t Bel = 7;
inline constexpr std::uint8_t Bs = 8;  ///< also the Backspace key
inline constexpr std::uint8_t Lf = 10;
inline constexpr std::uint8_t Cr = 13;  ///< also the Enter key
inline constexpr std::uint8_t Esc = 27;
inline constexpr std::uint8_t Del = 127;  ///< what many terminals send for Backspace
}  // namespace ControlByte
