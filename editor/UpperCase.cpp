/*
 * Converts case by ASCII arithmetic alone, so codes outside 'a' to 'z' pass through unchanged.
 */
#include "editor/UpperCase.h"

int UpperCaseKey(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

std::string UpperCase(std::string_view text) {
  std::string result(text);
  for (char& ch : result) ch = static_cast<char>(UpperCaseKey(static_cast<unsigned char>(ch)));
  return result;
}
