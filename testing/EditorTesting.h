// EditorTesting: what the editor's tests share: a console driven by a key script, screen rows
// written with the glyphs they show ("»", "▄") and compared as code page 437, a check that
// a run of cells holds a text in one attribute, and rows written once as their runs, which
// checks both.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/Console.h"
#include "screen/Cp437.h"
#include "screen/ScreenPage.h"
#include "testing/ScreenText.h"
#include "testing/ScriptedBackend.h"

struct ScriptedConsole {
  explicit ScriptedConsole(std::string_view keys) : Backend(keys), Con(Backend) {}
  explicit ScriptedConsole(std::vector<int> keys) : Backend(std::move(keys)), Con(Backend) {}
  ScriptedBackend Backend;
  Console Con;
};

/// UTF-8 text with the glyphs the screens show, as code page 437 bytes.
inline std::string Cp437(std::string_view utf8) { return Utf8TextToCp437(utf8); }

/// Rows 1..rows.size() of page, trimmed at the end, against rows written with glyphs.
inline void ExpectRows(const ScreenPage& page, const std::vector<std::string_view>& rows,
                       int firstRow = 1) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = firstRow + static_cast<int>(i);
    EXPECT_EQ(RowTrimmed(page, row), Glyphs(Cp437(rows[i]))) << "row " << row;
  }
}

/// The cells from (row, column) on hold text (written with glyphs), all in attribute attr.
inline ::testing::AssertionResult HasRun(const ScreenPage& page, int row, int column,
                                         std::string_view text, int attr) {
  const std::string bytes = Cp437(text);
  const int last = column + static_cast<int>(bytes.size()) - 1;
  const std::string shown = RowText(page, row, column, last);
  const std::string expected = Glyphs(bytes);
  const std::vector<int> attrs = RowAttributes(page, row, column, last);
  if (shown != expected) {
    return ::testing::AssertionFailure() << "row " << row << " column " << column << ": \""
                                         << shown << "\", not \"" << expected << "\"";
  }
  for (std::size_t i = 0; i < attrs.size(); ++i) {
    if (attrs[i] != attr) {
      return ::testing::AssertionFailure() << "row " << row << " column "
                                           << column + static_cast<int>(i) << ": attribute "
                                           << attrs[i] << ", not " << attr;
    }
  }
  return ::testing::AssertionSuccess();
}

/// Any attribute: a run whose colour the check leaves alone.
inline constexpr int AnyAttribute = -1;

/// Part of a row: its text, written with glyphs, and the attribute of all its cells.
struct Run {
  std::string Text;
  int Attr = AnyAttribute;
};

/// The same glyph count times, for runs of one glyph.
inline std::string Times(std::string_view glyph, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += glyph;
  return text;
}

/// Rows firstRow.. of page, each written as its runs laid from column 1: together they make the
/// row (blanks at its end aside), and the cells of each run are in its attribute. An empty list
/// is a blank row.
inline void ExpectRowRuns(const ScreenPage& page, const std::vector<std::vector<Run>>& rows,
                          int firstRow = 1) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = firstRow + static_cast<int>(i);
    std::string whole;
    for (const Run& run : rows[i]) whole += run.Text;
    std::string expected = Glyphs(Cp437(whole));
    expected.erase(expected.find_last_not_of(' ') + 1);
    EXPECT_EQ(RowTrimmed(page, row), expected) << "row " << row;
    int column = 1;
    for (const Run& run : rows[i]) {
      if (run.Attr != AnyAttribute) {
        EXPECT_TRUE(HasRun(page, row, column, run.Text, run.Attr));
      }
      column += static_cast<int>(Cp437(run.Text).size());
    }
  }
}
