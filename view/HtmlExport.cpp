/*
 * Builds whole HTML documents by appending to one string, either a screen page or an index table
 * of links. The page form first writes a colour class for each number its cells can need, then
 * walks the grid row by row and opens a span wherever the attribute changes. Both forms share the
 * same document head, and text from callers or cells passes through one escaping helper before it
 * joins the markup.
 */
#include "view/HtmlExport.h"

#include <array>

#include "screen/Cp437.h"

namespace {

constexpr std::array<std::string_view, 16> Palette = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};

constexpr std::string_view PageStart =
    "<!DOCTYPE html>\n"
    "<html lang=\"en\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width\">\n";

// Cells 1.2em high and 0.6em wide in most monospace fonts: the 2:1 shape of the VGA cell.
// Every span is an inline block of the full cell height, so backgrounds meet between rows.
constexpr std::string_view StyleStart =
    "<style>\n"
    "body{margin:0;padding:16px;background:#000}\n"
    ".screen{display:inline-block;width:80ch;overflow:hidden;background:#000;color:#aaaaaa;"
    "font:20px/1.2 \"DejaVu Sans Mono\",\"Liberation Mono\",Consolas,Menlo,monospace}\n"
    ".screen div{height:1.2em;white-space:pre}\n"
    ".screen span{display:inline-block;height:1.2em;vertical-align:top}\n"
    "@keyframes blink{50%{color:transparent}}\n"
    ".k{animation:blink 1s step-end infinite}\n"
    "@media (prefers-reduced-motion:reduce){.k{animation:none}}\n";

// The mask keeps the lookup inside the 16 digits. Style rules and spans both name their classes
// through this function, so colour 14 is "fe" in both places.
char Hex(int digit) { return "0123456789abcdef"[digit & 15]; }

/// Appends text with &, <, > and " escaped.
void AppendEscaped(std::string& out, std::string_view text) {
  // Works byte by byte on UTF-8: bytes of a multi-byte character are all 0x80 or above, so they
  // never match the four ASCII cases and are copied whole.
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
}

}  // namespace

// Only the low four bits count, so any int is a valid index: 17 gives colour 1.
std::string_view VgaColour(int colour) { return Palette[static_cast<std::size_t>(colour & 15)]; }

std::string EscapeHtml(std::string_view text) {
  std::string out;
  AppendEscaped(out, text);
  return out;
}

std::string RenderHtml(const ScreenPage& page, std::string_view title, BitSeven bitSeven) {
  const bool brightBackground = bitSeven == BitSeven::BrightBackground;
  std::string out(PageStart);
  out += "<title>" + EscapeHtml(title) + "</title>\n";
  out += StyleStart;
  for (int colour = 0; colour < 16; ++colour) {
    out += std::string(".f") + Hex(colour) + "{color:" + std::string(VgaColour(colour)) + "}\n";
  }
  // The class count must match the background numbers computed for the cells below: 0 to 7 when
  // bit 7 means blinking, 0 to 15 when it belongs to the background. Otherwise a span would name a
  // class with no rule.
  for (int colour = 0; colour < (brightBackground ? 16 : 8); ++colour) {
    out +=
        std::string(".b") + Hex(colour) + "{background:" + std::string(VgaColour(colour)) + "}\n";
  }
  out += "</style>\n</head>\n<body>\n<div class=\"screen\">\n";
  for (int row = 1; row <= ScreenRows; ++row) {
    out += "<div>";
    int column = 1;
    while (column <= ScreenColumns) {
      const std::uint8_t attribute = page.Attr(row, column);
      // Bit 7 is read in one of two ways, never both. Attribute 0x8E gives classes "fe b0 k" when
      // it blinks, and "fe b8" without "k" when it selects a bright background.
      const int background = brightBackground ? attribute >> 4 : (attribute >> 4) & 7;
      const bool blink = !brightBackground && (attribute & 0x80) != 0;
      out += "<span class=\"f";
      out += Hex(attribute & 15);
      out += " b";
      out += Hex(background);
      out += blink ? " k\">" : "\">";
      // Starts at the cell whose attribute was just read, so it takes at least one cell and the
      // outer loop moves on. It also stops at the last column, so a span never crosses into the
      // next row.
      for (; column <= ScreenColumns && page.Attr(row, column) == attribute; ++column) {
        AppendEscaped(out, Cp437ToUtf8(page.Char(row, column)));
      }
      out += "</span>";
    }
    out += "</div>\n";
  }
  out += "</div>\n</body>\n</html>\n";
  return out;
}

std::string RenderHtmlIndex(std::string_view title, const std::vector<IndexEntry>& entries) {
  std::string out(PageStart);
  out += "<title>" + EscapeHtml(title) + "</title>\n";
  // A title keeps its blanks: "T O P   U S E R S" spaces its letters out and its words more.
  out += "<style>\nbody{font-family:sans-serif;margin:2em}\n"
         "th,td{text-align:left;padding:0.2em 1em 0.2em 0}\ntd.title{white-space:pre}\n"
         "</style>\n</head>\n<body>\n";
  out += "<h1>" + EscapeHtml(title) + "</h1>\n<table>\n";
  out += "<tr><th>Bulletin</th><th>Title</th><th>Written</th></tr>\n";
  for (const IndexEntry& entry : entries) {
    out += "<tr><td><a href=\"" + EscapeHtml(entry.Link) + "\">" + EscapeHtml(entry.Label) +
           "</a></td><td class=\"title\">" + EscapeHtml(entry.Title) + "</td><td>";
    // An entry without a written time keeps an empty table cell, and its WrittenIso is then
    // ignored.
    if (!entry.Written.empty()) {
      out += "<time datetime=\"" + EscapeHtml(entry.WrittenIso) + "\">" +
             EscapeHtml(entry.Written) + "</time>";
    }
    out += "</td></tr>\n";
  }
  out += "</table>\n</body>\n</html>\n";
  return out;
}
