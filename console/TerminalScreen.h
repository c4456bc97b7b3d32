// TerminalScreen: what a VT terminal shows of the console, apart from how the bytes reach it. It
// keeps the page last presented, so that the whole screen can be drawn again from the cell model
// at any time (the window was resized, Ctrl-L, the program came back from a stop), and it knows
// the window's size: the page needs 80x25 cells, and a smaller window gets one centred notice
// instead until it grows. Pure: it returns the bytes, and the back end writes them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/ScreenPage.h"
#include "screen/TerminalCharset.h"

/// "Rankora needs a window of at least 80x25; this one is <columns>x<rows>. Enlarge it, or press
/// Ctrl-C to leave."
std::string SmallWindowMessage(int columns, int rows);

/// A text in lines of at most `width` characters: the whole text when it fits, else each
/// sentence from a line of its own, broken between words; a word longer than a line is cut.
std::vector<std::string> WrapText(std::string_view text, int width);

/// True when a window of this size holds the 80x25 page. A size of 0 is one the terminal does
/// not tell, and counts as large enough.
bool WindowFits(int columns, int rows);

class TerminalScreen {
 public:
  explicit TerminalScreen(TerminalCharset charset = TerminalCharset::Utf8) : Charset_(charset) {}

  /// The window's size in cells, as the terminal tells it (0 when it does not).
  void SetWindowSize(int columns, int rows);
  bool Fits() const { return WindowFits(Columns_, Rows_); }
  /// Whether a window too small gets the notice (a program waiting for keys) or nothing at all (a
  /// run that reads no keys, whose screen simply stops being drawn).
  void ShowNoticeWhenSmall(bool show) { Notice_ = show; }
  /// The terminal's content is unknown (a fresh alternate screen): the next present draws it all.
  void Forget();
  bool HasModel() const { return Model_.has_value(); }

  /// Takes the page and cursor as the model to show and returns the bytes that show it: the
  /// cells that changed, or all of them when the content shown is unknown; the notice (once) when
  /// the window is too small.
  std::string Present(const ScreenPage& page, int cursorColumn, int cursorRow);
  /// Takes the page and cursor as the model without drawing anything: the terminal's content is
  /// then unknown.
  void Keep(const ScreenPage& page, int cursorColumn, int cursorRow);
  /// The bytes that draw everything again from the model last presented: the page in the top-left
  /// corner with the rest of the window cleared, or the notice. Nothing before the first present.
  std::string Redraw();

 private:
  struct Model {
    ScreenPage Page;
    int Column;
    int Row;
  };
  std::string Small(bool again);

  const TerminalCharset Charset_;
  int Columns_ = 0;
  int Rows_ = 0;
  bool Notice_ = false;
  bool NoticeShown_ = false;
  std::optional<Model> Model_;
  std::optional<ScreenPage> Shown_;  // the page the terminal shows, when it shows one
};
