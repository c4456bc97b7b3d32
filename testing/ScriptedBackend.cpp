/*
 * Plays scripted keys to the console and keeps the latest presented page and cursor for the test
 * to inspect.
 */
#include "testing/ScriptedBackend.h"

#include <utility>

ScriptedBackend::ScriptedBackend(std::string_view keys, std::uint8_t startAttribute)
    : StartAttribute_(startAttribute) {
  Keys_.reserve(keys.size());
  // The cast keeps bytes from 0x80 up positive where char is signed.
  for (char c : keys) Keys_.push_back(static_cast<std::uint8_t>(c));
}

ScriptedBackend::ScriptedBackend(std::vector<int> keys, std::uint8_t startAttribute)
    : Keys_(std::move(keys)), StartAttribute_(startAttribute) {}

void ScriptedBackend::Present(const ScreenPage& screen, int cursorColumn, int cursorRow) {
  ++PresentCount;
  PresentedScreen = screen;
  PresentedColumn = cursorColumn;
  PresentedRow = cursorRow;
}

int ScriptedBackend::ReadKey() {
  // NextKey_ stops at the end, so further reads keep giving KeyEndOfInput.
  if (NextKey_ >= Keys_.size()) return KeyEndOfInput;
  return Keys_[NextKey_++];
}
