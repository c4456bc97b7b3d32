/*
 * Copies the text, then maps the copy in place with UpperCaseAscii.
 */
#include "platform/AsciiCase.h"

std::string UpperCase(std::string_view text) {
  std::string result(text);
  for (char& ch : result) ch = UpperCaseAscii(ch);
  return result;
}
