// Helpers shared by the fuzz checks: a reader that splits one fuzz input into its parts, and a
// scripted console back end that records the first time the cursor is off the screen.
// Nothing here depends on libFuzzer, so the checks also run as ordinary tests.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testing/ScriptedBackend.h"

/// Takes bytes from the front of an input; past the end every read gives zeros or nothing.
class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size)
      : Data_(reinterpret_cast<const char*>(data), size) {}

  std::uint8_t Byte() {
    if (Data_.empty()) return 0;
    const auto value = static_cast<std::uint8_t>(Data_.front());
    Data_.remove_prefix(1);
    return value;
  }
  /// Two bytes, little-endian.
  std::uint16_t Word() {
    const std::uint16_t low = Byte();
    return static_cast<std::uint16_t>(low | (Byte() << 8));
  }
  /// Up to count bytes.
  std::string_view Take(std::size_t count) {
    const std::string_view part = Data_.substr(0, std::min(count, Data_.size()));
    Data_.remove_prefix(part.size());
    return part;
  }
  std::string_view Rest() { return Take(Data_.size()); }

 private:
  std::string_view Data_;
};

/// Keys for a ScriptedBackend: each byte is a key, except 0, which stands for a key without a
/// character (an arrow or a function key).
inline std::vector<int> KeysFromBytes(std::string_view bytes) {
  std::vector<int> keys;
  keys.reserve(bytes.size() + 1);
  for (char c : bytes) {
    const int key = static_cast<std::uint8_t>(c);
    keys.push_back(key == 0 ? KeyNoCharacter : key);
  }
  return keys;
}

/// A scripted back end that notes the first screen presented with the cursor off the screen.
class CursorCheckingBackend : public ScriptedBackend {
 public:
  using ScriptedBackend::ScriptedBackend;

  void Present(const ScreenPage& screen, int cursorColumn, int cursorRow) override {
    if (Problem.empty() && !OnScreen(cursorColumn, cursorRow)) {
      Problem = "cursor presented off the screen at column " + std::to_string(cursorColumn) +
                ", row " + std::to_string(cursorRow);
    }
    ScriptedBackend::Present(screen, cursorColumn, cursorRow);
  }

  static bool OnScreen(int column, int row) {
    return column >= 1 && column <= ScreenColumns && row >= 1 && row <= ScreenRows;
  }

  std::string Problem;
};
