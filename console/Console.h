// Console: the 80x25 text console the program draws on: cells, cursor, TextAttribute, and the
// edited line input built on a key source. It knows no operating system; a ConsoleBackend shows
// it. Until the first full-screen operation (ClearScreen, GotoCell, ShowScreenImage) text is
// passed to the back end as plain output; from then on the model is presented as a whole.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "console/ConsoleBackend.h"
#include "screen/ScreenPage.h"

/// Thrown by ReadKey when input has ended; main() ends the program without saving, exit code 1.
struct InputEnded {};

class Console {
 public:
  explicit Console(ConsoleBackend& backend);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  std::uint8_t TextAttribute = 7;

  void ClearScreen();
  /// Moves the cursor; a position off the 80x25 screen leaves it where it is.
  void GotoCell(int column, int row);
  /// Draws each byte (code page 437) at the cursor; CR, LF, BEL and BS act; scrolls below row
  /// 25. Before the console goes full-screen the text also goes out as plain text.
  void WriteText(std::string_view text);
  /// WriteText of a message in the host's own text (one that may name host paths): as plain
  /// text it goes out as it is; the cells get its code page 437 form ('?' for what it lacks).
  void WriteHostText(std::string_view text);
  /// WriteText, then CR LF.
  void WriteLine(std::string_view text = {});
  /// One key, no echo: a byte 0..255 or KeyNoCharacter. Throws InputEnded at end of input.
  int ReadKey();
  /// ReadKey, waiting at most milliseconds: KeyTimedOut when no key came by then, and
  /// KeyEndOfInput (not thrown) when input has ended, for a caller that waits for something else
  /// and takes a key only to stop waiting.
  int ReadKeyWithin(int milliseconds);
  static constexpr std::size_t NoLengthLimit = std::numeric_limits<std::size_t>::max();

  /// Edited line input with echo; Enter is echoed as CR LF and not returned. The line takes at
  /// most maxLength characters: a further key beeps and is not echoed. Enter on an empty line
  /// gives whenEmpty, echoed where the answer would have stood.
  std::string ReadLine(std::size_t maxLength = NoLengthLimit, std::string_view whenEmpty = {});
  /// Like ReadLine, but an empty line does not end it (reading goes on on the next row), and
  /// the answer is the number of its first word (optional sign, decimal or "$" hexadecimal).
  /// A first word that is not a number, or whose number lies outside low..high, is refused:
  /// a beep, the typed text erased, and reading goes on where the answer started.
  std::int32_t ReadNumber(std::int32_t low = std::numeric_limits<std::int32_t>::min(),
                          std::int32_t high = std::numeric_limits<std::int32_t>::max());
  /// ReadNumber with no check, for the questions that never had one (a place on the page):
  /// a first word that is not a number gives 0, and isNumber (when given) says which it was.
  std::int32_t ReadUncheckedNumber(bool* isNumber = nullptr);
  /// Replaces every cell; cursor and TextAttribute unchanged.
  void ShowScreenImage(const ScreenPage& page);
  void Beep();
  /// Presents the model (if full-screen) so the display is current; used at exit.
  void Flush();

  const ScreenPage& Screen() const { return Screen_; }
  int CursorColumn() const { return Column_; }
  int CursorRow() const { return Row_; }
  bool IsFullScreen() const { return FullScreen_; }
  ConsoleBackend& Backend() { return Backend_; }

 private:
  void EnterFullScreen();
  void PutByte(std::uint8_t ch);
  void LineFeed();
  void ScrollUp();
  /// Takes back the echo of the last typed character, also across a wrap to the next row.
  void EraseLastEcho();
  /// ReadLine and ReadNumber: the text typed up to Enter, whose echo is left to the caller.
  /// With skipEmptyLines an Enter on an empty line moves to the next row and reading goes on.
  std::string ReadEditedLine(bool skipEmptyLines, std::size_t maxLength);
  void EraseEchoes(std::size_t count);

  ConsoleBackend& Backend_;
  ScreenPage Screen_{};
  int Column_ = 1;
  int Row_ = 1;
  bool FullScreen_ = false;
};

/// Parses the first word of a number answer: optional sign, then decimal digits, or "$" and
/// hexadecimal digits. Returns 0 for anything else or a value outside the signed 32-bit range.
std::int32_t ParseNumber(std::string_view line, bool* isNumber = nullptr);
