// HtmlExport: a page as one self-contained web page: the 80x25 grid in a monospace font, each
// run of cells of one attribute a <span> with a foreground and a background class of the 16
// VGA colours, blinking text as a CSS animation that a reduced-motion preference stops, and
// code page 437 shown as Unicode. No script, no font file, no other resource.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screen/AnsiRenderer.h"
#include "screen/ScreenPage.h"

/// The 16 VGA text colours as CSS hex ("#0000aa"), in PC order.
std::string_view VgaColour(int colour);

/// The page; title is UTF-8 and is escaped.
std::string RenderHtml(const ScreenPage& page, std::string_view title, BitSeven bitSeven);

struct IndexEntry {
  std::string Link;         ///< file name of the page, relative to the index
  std::string Label;        ///< what the link says
  std::string Title;        ///< UTF-8: the words the page shows as its title
  std::string Written;      ///< when its file was written, as a reader reads it; may be empty
  std::string WrittenIso;   ///< the same as an ISO 8601 time with its offset from UTC
};
/// An index page that links each page, with its title and when its file was written, in a
/// table of one row a page.
std::string RenderHtmlIndex(std::string_view title, const std::vector<IndexEntry>& entries);

/// Text with &, < , > and " escaped.
std::string EscapeHtml(std::string_view text);
