/*
 * Turns a page and the window's size into the bytes to send to the terminal, and remembers what
 * those bytes leave on it. Model_ is the page wanted, Shown_ the page the terminal is taken to
 * hold: a present draws the difference, a redraw ignores Shown_. A window found too small empties
 * Shown_, so the first page after it grows is drawn whole. A returned string counts as shown at
 * once, so the caller has to write it, in order.
 */
#include "console/TerminalScreen.h"

#include <algorithm>
#include <utility>

#include "screen/AnsiRenderer.h"

namespace {

// Default colours and a hidden cursor: the notice is plain text on a cleared window.
constexpr std::string_view NoticeStart = "\x1b[?25l\x1b[0m\x1b[H\x1b[2J";
// A full redraw starts from the terminal's default colours, so that the part of a larger window
// outside the page is cleared to the terminal's own background.
constexpr std::string_view DefaultColours = "\x1b[0m";

// Fills lines greedily and drops extra spaces. The width must be at least 1, or cutting a long
// word would never end. With width 4, "abcdefghij k" gives "abcd" and "efgh", and the rest "ij"
// stays open so that "k" can join it as "ij k".
void WrapWords(std::string_view sentence, std::size_t width, std::vector<std::string>& lines) {
  std::string line;
  std::size_t i = 0;
  while (i < sentence.size()) {
    if (sentence[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t end = sentence.find(' ', i);
    if (end == std::string_view::npos) end = sentence.size();
    std::string_view word = sentence.substr(i, end - i);
    i = end;
    if (!line.empty() && line.size() + 1 + word.size() <= width) {
      line += ' ';
      line += word;
      continue;
    }
    if (!line.empty()) lines.push_back(std::exchange(line, {}));
    for (; word.size() > width; word.remove_prefix(width)) {
      lines.emplace_back(word.substr(0, width));
    }
    line = word;
  }
  if (!line.empty()) lines.push_back(line);
}

std::string SmallWindowNotice(int columns, int rows) {
  std::string out(NoticeStart);
  const std::vector<std::string> lines = WrapText(SmallWindowMessage(columns, rows), columns);
  const int count = static_cast<int>(lines.size());
  // Half the spare rows go above: 2 lines in 24 rows start at row 12. With more lines than rows
  // the text starts at row 1 and the loop drops what does not fit.
  const int top = rows > count ? (rows - count) / 2 + 1 : 1;
  for (int i = 0; i < count && top + i <= std::max(rows, 1); ++i) {
    const int width = static_cast<int>(lines[i].size());
    out += AnsiCursorPosition(top + i, columns > width ? (columns - width) / 2 + 1 : 1);
    out += lines[i];
  }
  return out;
}

}  // namespace

std::string SmallWindowMessage(int columns, int rows) {
  return "Rankora needs a window of at least " + std::to_string(ScreenColumns) + "x" +
         std::to_string(ScreenRows) + "; this one is " + std::to_string(columns) + "x" +
         std::to_string(rows) + ". Enlarge it, or press Ctrl-C to leave.";
}

std::vector<std::string> WrapText(std::string_view text, int width) {
  const std::size_t w = static_cast<std::size_t>(std::max(width, 1));
  std::vector<std::string> lines;
  if (text.size() <= w) {
    lines.emplace_back(text);
    return lines;
  }
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(". ", start);
    // The full stop stays with its sentence; the space after it opens the next part, where
    // WrapWords skips it.
    end = end == std::string_view::npos ? text.size() : end + 1;
    WrapWords(text.substr(start, end - start), w, lines);
    start = end;
  }
  return lines;
}

bool WindowFits(int columns, int rows) {
  return columns <= 0 || rows <= 0 || (columns >= ScreenColumns && rows >= ScreenRows);
}

void TerminalScreen::SetWindowSize(int columns, int rows) {
  Columns_ = columns;
  Rows_ = rows;
}

void TerminalScreen::Forget() {
  Shown_.reset();
  NoticeShown_ = false;
}

std::string TerminalScreen::Present(const ScreenPage& page, int cursorColumn, int cursorRow) {
  // Kept even when the window is too small, so that a later Redraw has the newest page.
  Model_ = Model{page, cursorColumn, cursorRow};
  if (!Fits()) return Small(false);
  // Lets the notice come again if the window shrinks later.
  NoticeShown_ = false;
  std::string out =
      RenderScreenUpdate(Shown_ ? &*Shown_ : nullptr, page, cursorColumn, cursorRow, Charset_);
  Shown_ = page;
  return out;
}

void TerminalScreen::Keep(const ScreenPage& page, int cursorColumn, int cursorRow) {
  Model_ = Model{page, cursorColumn, cursorRow};
  Forget();
}

std::string TerminalScreen::Redraw() {
  if (!Model_) return {};
  if (!Fits()) return Small(true);
  NoticeShown_ = false;
  Shown_ = Model_->Page;
  return std::string(DefaultColours) +
         RenderScreenUpdate(nullptr, Model_->Page, Model_->Column, Model_->Row, Charset_);
}

std::string TerminalScreen::Small(bool again) {
  Shown_.reset();  // once the window fits, the page is drawn whole
  if (!Notice_ || (NoticeShown_ && !again)) return {};
  NoticeShown_ = true;
  return SmallWindowNotice(Columns_, Rows_);
}
