/*
 * Copies a page row out cell by cell, last column included; a first column beyond the last gives
 * an empty result.
 */
#include "console/ScreenText.h"

std::string RowText(const ScreenPage& page, int row, int firstColumn, int lastColumn) {
  std::string text;
  for (int column = firstColumn; column <= lastColumn; ++column) {
    text.push_back(static_cast<char>(page.Char(row, column)));
  }
  return text;
}

std::string RowTrimmed(const ScreenPage& page, int row) {
  std::string text = RowText(page, row);
  // In an all-blank row the search gives npos, and npos + 1 wraps to 0, so everything is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::vector<int> RowAttributes(const ScreenPage& page, int row, int firstColumn, int lastColumn) {
  std::vector<int> attributes;
  for (int column = firstColumn; column <= lastColumn; ++column) {
    attributes.push_back(page.Attr(row, column));
  }
  return attributes;
}
