/*
 * Turns a page into dump text and back, so that a test can hold a rendered screen against a file.
 * CheckGoldenScreen drives the rest: in update mode it writes what DumpScreen returns, otherwise
 * it parses the file into a second page and hands both pages to CompareScreens. Writer and parser
 * share the headings and a fixed line layout, so a change to one has to be matched in the other.
 */
#include "testing/ScreenDump.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "screen/Cp437.h"

namespace {

// DumpScreen hands these out in order of first use. The parser takes its keys from the legend, so
// a new order here would change new dumps but still read old ones.
constexpr std::string_view Keys =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::string_view GlyphsHeading = "glyphs";
constexpr std::string_view AttributesHeading = "attributes";
constexpr std::string_view LegendHeading = "legend";
constexpr int MostDifferences = 20;

// The views point into text, which must outlive them. A final line end adds no empty line:
// "a\nb\n" gives "a" and "b".
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

/// The inside of "|...|", or false when line is not so framed.
bool Framed(std::string_view line, std::string_view& inside) {
  // The size check keeps a lone "|" from counting as both bars. Only the outer two characters are
  // tested, so a row may hold bars of its own.
  if (line.size() < 2 || line.front() != '|' || line.back() != '|') return false;
  inside = line.substr(1, line.size() - 2);
  return true;
}

std::string Hex(int value) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

std::string Cell(std::uint8_t ch, std::uint8_t attr) {
  return "'" + std::string(Cp437ToUtf8(ch)) + "' " + Hex(attr);
}

}  // namespace

std::string DumpScreen(const ScreenPage& page, std::string_view title) {
  // Indexed by attribute; '\0' marks one that has no key yet.
  std::string keyOf(256, '\0');
  std::vector<int> legend;
  std::string dump(title);
  dump += "\n";
  dump += GlyphsHeading;
  dump += "\n";
  for (int row = 1; row <= ScreenRows; ++row) {
    dump += '|';
    for (int column = 1; column <= ScreenColumns; ++column) {
      dump += Cp437ToUtf8(page.Char(row, column));
    }
    dump += "|\n";
  }
  dump += AttributesHeading;
  dump += "\n";
  for (int row = 1; row <= ScreenRows; ++row) {
    dump += '|';
    for (int column = 1; column <= ScreenColumns; ++column) {
      const std::uint8_t attr = page.Attr(row, column);
      if (keyOf[attr] == '\0') {
        // More attributes than keys would need a second character; no screen has so many.
        keyOf[attr] = legend.size() < Keys.size() ? Keys[legend.size()] : '?';
        // Pushed only after the key is taken, because the size before the push is the key's index:
        // the first attribute met gets 'a', the 27th 'A'.
        legend.push_back(attr);
      }
      dump += keyOf[attr];
    }
    dump += "|\n";
  }
  dump += LegendHeading;
  dump += "\n";
  for (const int attr : legend) dump += std::string(1, keyOf[attr]) + " " + Hex(attr) + "\n";
  return dump;
}

bool ParseScreenDump(std::string_view dump, ScreenPage& page, std::string& message) {
  const std::vector<std::string_view> lines = Lines(dump);
  // title, heading, 25 rows, heading, 25 rows, heading, the legend
  const std::size_t glyphsAt = 2;
  // Indices count from 0, so with 25 rows the attribute rows start at 28 and the legend at 54.
  const std::size_t attributesAt = glyphsAt + ScreenRows + 1;
  const std::size_t legendAt = attributesAt + ScreenRows + 1;
  // The size test comes first, as it makes the heading lookups here and the row lookups further
  // down stay within lines.
  if (lines.size() < legendAt || lines[glyphsAt - 1] != GlyphsHeading ||
      lines[attributesAt - 1] != AttributesHeading || lines[legendAt - 1] != LegendHeading) {
    message = "not a screen dump: the headings \"glyphs\", \"attributes\" and \"legend\" are "
              "missing";
    return false;
  }
  std::string attrOf(256, '\0');
  // Kept apart from attrOf because 00 is a valid attribute and cannot stand for a missing key.
  std::vector<bool> known(256, false);
  for (std::size_t i = legendAt; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.empty()) continue;
    if (line.size() != 4 || line[1] != ' ') {
      message = "line " + std::to_string(i + 1) +
                ": a legend line is a key, a blank and two hex digits";
      return false;
    }
    const auto key = static_cast<unsigned char>(line[0]);
    // "F0" is 240, which passes through a char here and is cast back to an unsigned byte when the
    // cell is set. If a key is listed twice, the later line wins.
    attrOf[key] = static_cast<char>(std::strtol(std::string(line.substr(2)).c_str(), nullptr, 16));
    known[key] = true;
  }
  for (int row = 1; row <= ScreenRows; ++row) {
    const std::size_t glyphLine = glyphsAt + static_cast<std::size_t>(row - 1);
    const std::size_t keyLine = attributesAt + static_cast<std::size_t>(row - 1);
    std::string_view glyphs;
    std::string_view keys;
    // The width is checked after conversion, since a glyph such as '█' takes three bytes in UTF-8
    // but one cell. A row without bars becomes an empty string and fails the same check.
    const std::string bytes = Framed(lines[glyphLine], glyphs) ? Utf8TextToCp437(glyphs) : "";
    if (bytes.size() != ScreenColumns) {
      message = "line " + std::to_string(glyphLine + 1) + ": not 80 glyphs between bars";
      return false;
    }
    if (!Framed(lines[keyLine], keys) || keys.size() != ScreenColumns) {
      message = "line " + std::to_string(keyLine + 1) + ": not 80 keys between bars";
      return false;
    }
    for (int column = 1; column <= ScreenColumns; ++column) {
      const auto key = static_cast<unsigned char>(keys[static_cast<std::size_t>(column - 1)]);
      if (!known[key]) {
        message = "line " + std::to_string(keyLine + 1) + ": key '" +
                  std::string(1, static_cast<char>(key)) + "' is not in the legend";
        return false;
      }
      // Cells are set as the rows are read, so after a failure in a later row page already holds
      // the earlier ones.
      page.SetCell(ScreenPage::CellIndex(row, column),
                   static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(column - 1)]),
                   static_cast<std::uint8_t>(attrOf[key]));
    }
  }
  return true;
}

std::string CompareScreens(const ScreenPage& actual, const ScreenPage& expected) {
  std::string report;
  int differences = 0;
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      const std::uint8_t ch = actual.Char(row, column), attr = actual.Attr(row, column);
      const std::uint8_t wantCh = expected.Char(row, column), wantAttr = expected.Attr(row, column);
      if (ch == wantCh && attr == wantAttr) continue;
      // Counting goes on past the limit so that the closing line can give the remainder.
      if (++differences <= MostDifferences) {
        report += "row " + std::to_string(row) + " column " + std::to_string(column) + ": " +
                  Cell(ch, attr) + ", expected " + Cell(wantCh, wantAttr) + "\n";
      }
    }
  }
  if (differences > MostDifferences) {
    report += "and " + std::to_string(differences - MostDifferences) + " cells more\n";
  }
  return report;
}

std::string CheckGoldenScreen(const ScreenPage& page, const std::string& path,
                              std::string_view title) {
  // Tested before the file is opened for reading, so a golden file that does not exist yet can be
  // created. The variable only has to exist; its value is not looked at.
  if (std::getenv("RANKORA_UPDATE_GOLDEN") != nullptr) {
    std::ofstream out(path, std::ios::binary);
    out << DumpScreen(page, title);
    if (!out) return "cannot write " + path;
    std::fprintf(stderr, "wrote %s\n", path.c_str());
    return {};
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot read " + path + " (RANKORA_UPDATE_GOLDEN=1 writes it)";
  std::stringstream text;
  text << in.rdbuf();
  ScreenPage expected;
  std::string message;
  // An empty file yields no lines and is reported here as missing its headings. On success every
  // cell of expected has been set from the file.
  if (!ParseScreenDump(text.str(), expected, message)) return path + ": " + message;
  const std::string differences = CompareScreens(page, expected);
  return differences.empty() ? std::string() : path + " differs:\n" + differences;
}
