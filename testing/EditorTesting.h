// EditorTesting: what the editor's tests share: a console driven by a key script, screen rows
// written with the glyphs they show ("»", "▄") and compared as code page 437, and a check that
// a run of cells holds a text in one attribute.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/Console.h"
#include "console/ScreenPage.h"
#include "testing/ScreenText.h"
#include "testing/ScriptedBackend.h"

struct ScriptedConsole {
  explicit ScriptedConsole(std::string_view keys) : Backend(keys), Con(Backend) {}
  explicit ScriptedConsole(std::vector<int> keys) : Backend(std::move(keys)), Con(Backend) {}
  ScriptedBackend Backend;
  Console Con;
};

/// UTF-8 text with the box and block glyphs the screens use, as code page 437 bytes.
inline std::string Cp437(std::string_view utf8) {
  static constexpr std::pair<std::string_view, char> Glyphs[] = {
      {"»", '\xAF'}, {"■", '\xFE'}, {"▄", '\xDC'}, {"▀", '\xDF'}, {"█", '\xDB'}, {"░", '\xB0'},
      {"▒", '\xB1'}, {"▓", '\xB2'}, {"─", '\xC4'}, {"│", '\xB3'}, {"┌", '\xDA'}, {"┐", '\xBF'},
      {"└", '\xC0'}, {"┘", '\xD9'}, {"═", '\xCD'}, {"├", '\xC3'}, {"┤", '\xB4'}, {"≈", '\xF7'},
  };
  std::string bytes;
  for (std::size_t i = 0; i < utf8.size();) {
    bool matched = false;
    for (const auto& [glyph, byte] : Glyphs) {
      if (utf8.substr(i, glyph.size()) == glyph) {
        bytes.push_back(byte);
        i += glyph.size();
        matched = true;
        break;
      }
    }
    if (!matched) bytes.push_back(utf8[i++]);
  }
  return bytes;
}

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
