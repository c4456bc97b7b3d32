// DisplayText: what the bytes of a display file (.ANS, .ASC) must be so that a BBS shows the page
// and nothing else: a printable look-alike for every control byte, and for Renegade a separator
// after each character that could start one of its codes, and no code cut at the end of one of
// the 255-byte pieces it reads a line in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "screen/ScreenPage.h"

/// Renegade reads a line of a display file in pieces of at most this many bytes, each alone.
inline constexpr std::size_t RenegadePieceBytes = 255;

/// The character written for a page's character: itself, or for a control byte (0x00-0x1F,
/// 0x7F), which a terminal or the BBS would act on, a printable code page 437 look-alike. A
/// look-alike is never a control byte nor one of "|^%".
std::uint8_t LookAlike(std::uint8_t character);
/// page with every character replaced by its LookAlike.
ScreenPage WithLookAlikes(const ScreenPage& page);

/// The last column of a row whose cell differs from a cleared screen's (a space in grey on
/// black); 0 when there is none. Cells after it need not be written.
int LastShownColumn(const ScreenPage& page, int row);
/// Makes the blank cells at the end of each row (spaces on a black background, as the .MSG counts
/// them: their foreground and blink show nothing) those of a cleared screen, so that Renegade's
/// display files leave them out.
void ClearTrailingBlanks(ScreenPage& page);

/// "|", "^" and "%" begin Renegade's colour, colour-scheme and MCI codes.
inline constexpr bool CouldStartCode(std::uint8_t character) {
  return character == '|' || character == '^' || character == '%';
}

/// Appends to a file in units that stay whole: a code, an escape sequence, a character with its
/// separator. With pieces on, a unit that would run past the end of a 255-byte piece is moved to
/// the next piece by NUL bytes, which draw nothing; a piece also ends after a line feed.
class DisplayTextWriter {
 public:
  /// out is appended to and must outlive the writer.
  DisplayTextWriter(std::string& out, bool pieces) : Out_(out), Pieces_(pieces) {}

  void Unit(std::string_view bytes);
  /// CR LF.
  void LineEnd();

 private:
  std::string& Out_;
  bool Pieces_;
  std::size_t InPiece_ = 0;  ///< bytes of the current piece so far
};
