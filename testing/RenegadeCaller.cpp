/*
 * Plays a display file onto a simulated screen and compares the outcome with a wanted page.
 * ShowToCaller cuts the file into pieces, strips codes from each for a caller without ANSI, and
 * feeds them in order to one Screen. Colour and cursor carry over from piece to piece, but a code
 * split between two pieces is not joined. Anything beyond plain drawing is noted as a problem
 * while the showing goes on, and WhatTheCallerMisses reports problems before it looks at cells.
 */
#include "testing/RenegadeCaller.h"

#include <array>
#include <cstdint>

namespace {

constexpr std::size_t PieceBytes = 255;
// Attributes hold the foreground in the low four bits, the background in bits 4 to 6 and blink in
// bit 7.
constexpr std::uint8_t MenuColour = 0x0E;
constexpr std::uint8_t SchemeColourOne = 0x0B;
constexpr std::uint8_t CtrlS = 0x13;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlphanumeric(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

/// The length of the piece at the start of file that Renegade reads alone: up to and with a
/// line feed outside an ESC sequence, or 255 bytes, or up to the end of the file (its first
/// ^Z). shown is the part of it that is read: a 0x1D that ends a 255-byte piece is dropped.
std::size_t NextPiece(std::string_view file, std::string_view& shown) {
  bool inSequence = false;
  std::size_t length = 0;
  while (length < file.size() && file[length] != '\x1a') {
    const char c = file[length++];
    if (c == '\x1b') {
      inSequence = true;
    } else if (inSequence && c >= '@' && c <= '~' && c != '[') {
      // "[" lies in the range of final characters but opens the sequence after ESC, so it must not
      // end it. Until a final character comes, a line feed does not end the piece.
      inSequence = false;
    }
    if ((c == '\n' && !inSequence) || length == PieceBytes) break;
  }
  shown = file.substr(0, length);
  // Only shown loses the 0x1D; length still counts it, so the caller of NextPiece steps over it.
  if (length == PieceBytes && shown.back() == '\x1d') shown.remove_suffix(1);
  return length;
}

/// For callers without ANSI: every "|" and two digits, "^" and a digit, ^S and a byte, out.
void Strip(std::string_view piece, std::string& left) {
  // What is kept is not scanned again, so removing one code can form another: "||0101" loses the
  // inner "|01" and leaves "|01", which Screen then obeys as a colour.
  left.clear();
  for (std::size_t at = 0; at < piece.size();) {
    if (piece[at] == '|' && at + 2 < piece.size() && IsDigit(piece[at + 1]) &&
        IsDigit(piece[at + 2])) {
      at += 3;
    } else if (piece[at] == '^' && at + 1 < piece.size() && IsDigit(piece[at + 1])) {
      at += 2;
    } else if (static_cast<std::uint8_t>(piece[at]) == CtrlS && at + 1 < piece.size()) {
      at += 2;
    } else {
      left += piece[at++];
    }
  }
}

// The display code and the terminal in one. Step and Escape return the index after what they
// consumed, at least one byte further on, which is what lets Read finish.
class Screen {
 public:
  Screen(Caller caller, MciCodes mci) : Caller_(caller), Mci_(mci) {
    // The menu's text, and the cursor where the menu left it.
    for (int i = 0; i < ScreenCells; ++i) Seen.Page.SetCell(i, 'M', MenuColour);
    // Away from the top left, so a file that neither clears nor places the cursor draws in the
    // wrong cells.
    Row_ = 20;
    Column_ = 5;
  }

  void Read(std::string_view piece) {
    for (std::size_t at = 0; at < piece.size();) at = Step(piece, at);
  }

  CallerScreen Seen;

 private:
  std::size_t Step(std::string_view piece, std::size_t at) {
    const auto c = static_cast<std::uint8_t>(piece[at]);
    const std::string_view rest = piece.substr(at);
    if (c == '|' && rest.size() >= 3 && IsDigit(rest[1]) && IsDigit(rest[2])) {
      const int code = (rest[1] - '0') * 10 + (rest[2] - '0');
      // With colour 0x0E, "|20" gives (20 - 16) << 4 = 0x40 and so 0x4E; "|01" would give 0x01 and
      // keep the upper bits. Codes from 24 up are consumed without effect.
      if (code < 16) {
        Colour_ = static_cast<std::uint8_t>((Colour_ & 0xF0) | code);
      } else if (code < 24) {
        Colour_ = static_cast<std::uint8_t>((Colour_ & 0x0F) | (code - 16) << 4);
      }
      return at + 3;
    }
    if (c == '^' && rest.size() >= 2 && IsDigit(rest[1])) {
      Problem("the scheme colour " + std::string(rest.substr(0, 2)));
      return at + 2;
    }
    if (c == CtrlS && rest.size() >= 2) {
      Problem("^S and a scheme colour");
      return at + 2;
    }
    if (c == '%' && Mci_ == MciCodes::Read && rest.size() >= 3 && IsAlphanumeric(rest[1]) &&
        IsAlphanumeric(rest[2])) {
      if (rest.substr(0, 3) != "%PO") Problem("the MCI code " + std::string(rest.substr(0, 3)));
      return at + 3;
    }
    if (c == 0x1B) return Escape(piece, at);
    switch (c) {
      case 0x00:
        break;
      case '\r':
        Column_ = 1;
        break;
      case '\n':
        // The colour changes before the move because a scroll fills the new bottom row with it.
        // The column stays: only CR returns it to 1.
        if ((Colour_ & 0xF0) != 0) Colour_ = SchemeColourOne;
        NextRow();
        break;
      case 0x0C:
        Clear();
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          Problem("the control byte " + std::to_string(c) + " acts");
        } else {
          Draw(c);
        }
    }
    return at + 1;
  }

  std::size_t Escape(std::string_view piece, std::size_t at) {
    if (Caller_ == Caller::NoAnsi) {
      Problem("ESC reaches a caller without ANSI");
      return at + 1;
    }
    std::size_t end = at + 1;
    if (end >= piece.size() || piece[end] != '[') {
      Problem("a lone ESC");
      return end;
    }
    std::array<int, 8> parameters{};
    // One parameter of 0 is there from the start, so ESC "[m" resets the colour and ESC "[H" goes
    // to row 1, column 1.
    std::size_t count = 1;
    for (++end; end < piece.size() && (IsDigit(piece[end]) || piece[end] == ';'); ++end) {
      if (piece[end] != ';') {
        parameters[count - 1] = parameters[count - 1] * 10 + (piece[end] - '0');
      } else if (count++ == parameters.size()) {
        Problem("an escape sequence of too many parameters");
        return end;
      }
    }
    if (end >= piece.size()) {
      Problem("an escape sequence cut at the end of a piece");
      return end;
    }
    switch (piece[end]) {
      case 'm':
        for (std::size_t i = 0; i < count; ++i) Sgr(parameters[i]);
        break;
      case 'J':
        Clear();
        break;
      case 'H':
      case 'f':
        Row_ = parameters[0] == 0 ? 1 : parameters[0];
        Column_ = count < 2 || parameters[1] == 0 ? 1 : parameters[1];
        break;
      default:
        Problem("the escape sequence " + std::string(piece.substr(at + 1, end - at)));
    }
    return end + 1;
  }

  void Sgr(int parameter) {
    // ANSI and PC colours swap red and blue: 31 picks entry 1, which is 4. The masks below keep
    // the other bits, so a new foreground leaves bright, background and blink alone.
    constexpr int PcColour[] = {0, 4, 2, 6, 1, 5, 3, 7};  // of ANSI colours 0-7
    if (parameter == 0) {
      Colour_ = ClearedScreenAttribute;
    } else if (parameter == 1) {
      Colour_ |= 0x08;
    } else if (parameter == 5) {
      Colour_ |= 0x80;
    } else if (parameter >= 30 && parameter <= 37) {
      Colour_ = static_cast<std::uint8_t>((Colour_ & 0xF8) | PcColour[parameter - 30]);
    } else if (parameter >= 40 && parameter <= 47) {
      Colour_ = static_cast<std::uint8_t>((Colour_ & 0x8F) | PcColour[parameter - 40] << 4);
    } else {
      Problem("the colour " + std::to_string(parameter));
    }
  }

  void Draw(std::uint8_t c) {
    Seen.Page.SetCell(ScreenPage::CellIndex(Row_, Column_), c, Colour_);
    // The wrap comes with the character in the last column, not with the next one, so drawing the
    // bottom right cell already scrolls.
    if (++Column_ > ScreenColumns) {
      Column_ = 1;
      NextRow();
    }
  }

  void NextRow() {
    if (Row_ < ScreenRows) {
      ++Row_;
      return;
    }
    Problem("the screen scrolls");
    // Moving up in place works because each cell is read from one row further on, before that row
    // is overwritten. The factor 2 is for the character and attribute pairs; the last row is
    // filled, never read from beyond the page.
    for (int i = 0; i < ScreenCells; ++i) {
      const bool last = i >= ScreenCells - ScreenColumns;
      const std::size_t from = static_cast<std::size_t>(i + ScreenColumns) * 2;
      Seen.Page.SetCell(i, last ? ' ' : Seen.Page.Bytes[from],
                        last ? Colour_ : Seen.Page.Bytes[from + 1]);
    }
  }

  void Clear() {
    // Uses the current colour, so a background set before the clear covers the whole page.
    for (int i = 0; i < ScreenCells; ++i) Seen.Page.SetCell(i, ' ', Colour_);
    Row_ = Column_ = 1;
  }

  void Problem(std::string what) { Seen.Problems.push_back(std::move(what)); }

  Caller Caller_;
  MciCodes Mci_;
  std::uint8_t Colour_ = MenuColour;
  int Row_ = 1;
  int Column_ = 1;
};

}  // namespace

CallerScreen ShowToCaller(std::string_view file, Caller caller, MciCodes mci) {
  Screen screen(caller, mci);
  std::string stripped;
  stripped.reserve(PieceBytes);
  std::string_view piece;
  // The check for ^Z here means NextPiece is given at least one byte to take, so the loop moves
  // on.
  for (std::size_t at = 0; at < file.size() && file[at] != '\x1a';) {
    at += NextPiece(file.substr(at), piece);
    if (caller == Caller::NoAnsi) {
      Strip(piece, stripped);
      piece = stripped;
    }
    screen.Read(piece);
  }
  return screen.Seen;
}

ScreenPage RandomCodePage(std::mt19937& random, bool codeCharacters) {
  constexpr std::string_view CodeCharacters = "|^%0123 \x13\x1a\x1b";
  ScreenPage page;
  for (std::size_t i = 0; i < ScreenBytes; ++i) {
    page.Bytes[i] =
        !codeCharacters || i % 2 == 1
            ? static_cast<std::uint8_t>(random())
            : static_cast<std::uint8_t>(CodeCharacters[random() % CodeCharacters.size()]);
  }
  return page;
}

std::string WhatTheCallerMisses(const CallerScreen& seen, const ScreenPage& want, Caller caller) {
  std::string missed;
  for (const std::string& problem : seen.Problems) missed += problem + "; ";
  for (int row = 1; row <= ScreenRows && missed.empty(); ++row) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      const std::uint8_t got = seen.Page.Char(row, column);
      const std::uint8_t wanted = want.Char(row, column);
      // For a wanted space, 0x07 against 0x0E differs by 0x09, and 0x09 & 0x70 is 0: no difference
      // is seen.
      const std::uint8_t shows = wanted == ' ' ? 0x70 : 0xFF;  // a space shows its background
      const bool colours = caller == Caller::Ansi;
      if (got != wanted ||
          (colours && ((seen.Page.Attr(row, column) ^ want.Attr(row, column)) & shows) != 0)) {
        missed += "row " + std::to_string(row) + " column " + std::to_string(column) + " shows " +
                  std::to_string(got) + "/" + std::to_string(seen.Page.Attr(row, column)) +
                  ", not " + std::to_string(wanted) + "/" + std::to_string(want.Attr(row, column));
        break;
      }
    }
  }
  return missed;
}
