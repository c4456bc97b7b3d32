/*
 * Converts a screen page to the bytes of an ANSI file and back. EncodeAns swaps characters that
 * would act as controls, writes the rows with colour changes only where the attribute changes, and
 * appends an end-of-file byte and a SAUCE record. DecodeAns replays such bytes with a pen and a
 * cursor, and rejects sequences it does not know. Both share the Pen type, whose default is the
 * state after a reset. Decoding does not turn swapped characters back, so AnsCarried gives the
 * page to compare a decoded one with.
 */
#include "view/AnsFile.h"

#include <vector>

#include "screen/AnsiRenderer.h"
#include "view/BulletinReader.h"

namespace {

constexpr std::string_view FileStart = "\x1b[0m\x1b[2J\x1b[H";
constexpr std::string_view Reset = "\x1b[0m";

/// The colour state that DOS SGR parameters move between.
struct Pen {
  int Foreground = 7;  // PC colour 0-7
  bool Bright = false;
  int Background = 0;
  bool Blink = false;

  // Splits an attribute byte, and Attribute() joins it again: 0x9E is colour 6, bright, on
  // background 1, blinking.
  static Pen Of(std::uint8_t attribute) {
    return {attribute & 7, (attribute & 8) != 0, (attribute >> 4) & 7, (attribute & 0x80) != 0};
  }
  std::uint8_t Attribute() const {
    return static_cast<std::uint8_t>(Foreground | (Bright ? 8 : 0) | (Background << 4) |
                                     (Blink ? 0x80 : 0));
  }
};

/// The parameters of one SGR sequence, built without allocating: at most "0;1;5;3x;4x".
class Parameters {
 public:
  // Takes 0 to 99. The longest list fills 11 of the 16 bytes, so another kind of parameter has to
  // be counted against the array.
  void Add(int value) {
    if (Size_ > 0) Text_[Size_++] = ';';
    if (value >= 10) Text_[Size_++] = static_cast<char>('0' + value / 10);
    Text_[Size_++] = static_cast<char>('0' + value % 10);
  }
  std::size_t Size() const { return Size_; }
  std::string_view View() const { return {Text_, Size_}; }

 private:
  char Text_[16] = {};
  std::size_t Size_ = 0;
};

/// The parameters that turn 'from' into 'to', leaving alone what they share; false when that
/// cannot be done without a reset (bright or blink going off).
bool StepParameters(const Pen& from, const Pen& to, Parameters& parameters) {
  if (to.Bright && !from.Bright) parameters.Add(1);
  if (to.Blink && !from.Blink) parameters.Add(5);
  if (to.Foreground != from.Foreground) parameters.Add(30 + AnsiColourOf(to.Foreground));
  if (to.Background != from.Background) parameters.Add(40 + AnsiColourOf(to.Background));
  // The list is filled even when the answer is false, and must then be dropped. Starting from a
  // default pen the answer is always true, as nothing has to go off.
  return !(from.Bright && !to.Bright) && !(from.Blink && !to.Blink);
}

/// Appends the shortest SGR sequence that turns the pen 'from' into 'to'.
void AppendSgrChange(std::string& out, const Pen& from, const Pen& to) {
  // The pens must differ: for equal ones the step is empty, and "ESC[m" means a reset. From 0x07
  // to 0x1F the step "1;44" beats "0;1;44"; from 0x41 to 0x07 a lone "0" beats "37;40".
  Parameters step, fromReset;
  const bool stepOk = StepParameters(from, to, step);
  fromReset.Add(0);
  StepParameters(Pen{}, to, fromReset);
  out += "\x1b[";
  out += stepOk && step.Size() <= fromReset.Size() ? step.View() : fromReset.View();
  out += 'm';
}

/// One SGR parameter of the DOS set; false for any other.
bool ApplySgr(Pen& pen, int parameter) {
  if (parameter == 0) {
    pen = Pen{};
  } else if (parameter == 1) {
    pen.Bright = true;
  } else if (parameter == 5) {
    pen.Blink = true;
  } else if (parameter >= 30 && parameter <= 37) {
    // The same mapping serves both directions, since exchanging red and blue twice restores the
    // number: PC 1 is ANSI 4, and PC 4 is ANSI 1.
    pen.Foreground = AnsiColourOf(parameter - 30);
  } else if (parameter >= 40 && parameter <= 47) {
    pen.Background = AnsiColourOf(parameter - 40);
  } else {
    return false;
  }
  return true;
}

// A space in another colour counts as content, because its background may show.
bool IsClearedCell(const ScreenPage& page, int row, int column) {
  return page.Char(row, column) == ' ' && page.Attr(row, column) == ClearedScreenAttribute;
}

// Returns 0 for a row with nothing to write.
int LastColumn(const ScreenPage& page, int row) {
  for (int column = ScreenColumns; column >= 1; --column) {
    if (!IsClearedCell(page, row, column)) return column;
  }
  return 0;
}

bool Fail(std::string& reason, std::string text) {
  reason = std::move(text);
  return false;
}

}  // namespace

// Several codes share a substitute, 0x08 and 0x0A for example, so the swap cannot be undone.
// Swapping twice changes nothing more.
std::uint8_t AnsCharacter(std::uint8_t character) {
  switch (character) {
    case 0x00:
      return ' ';  // blank either way
    case 0x07:
      return 0xF9;  // bullet: a small dot
    case 0x08:
      return 0xFE;  // inverse bullet: a small square
    case 0x09:
      return 0xF8;  // circle: a degree ring
    case 0x0A:
      return 0xFE;  // inverse circle: a small square
    case 0x0D:
      return 0x0E;  // a note: two notes
    case 0x1A:
      return 0x10;  // right arrow: a right triangle
    case 0x1B:
      return 0x11;  // left arrow: a left triangle
    default:
      return character;
  }
}

ScreenPage AnsCarried(const ScreenPage& page) {
  ScreenPage carried = page;
  // Characters sit at even offsets and attributes at odd ones, hence the step of 2.
  for (std::size_t i = 0; i < ScreenBytes; i += 2) carried.Bytes[i] = AnsCharacter(page.Bytes[i]);
  return carried;
}

std::string EncodeAns(const ScreenPage& original, SauceInfo sauce) {
  // Swapping comes first so that zero bytes count as spaces when row ends are trimmed.
  const ScreenPage page = AnsCarried(original);
  std::string out(FileStart);
  int lastRow = 0;
  for (int row = 1; row <= ScreenRows; ++row) {
    // Blank rows above the last used one still get their line break; those below are left out.
    if (LastColumn(page, row) != 0) lastRow = row;
  }
  Pen pen;
  for (int row = 1; row <= lastRow; ++row) {
    const int lastColumn = LastColumn(page, row);
    for (int column = 1; column <= lastColumn; ++column) {
      const Pen next = Pen::Of(page.Attr(row, column));
      if (next.Attribute() != pen.Attribute()) AppendSgrChange(out, pen, next);
      pen = next;
      out += static_cast<char>(page.Char(row, column));
    }
    // A line break after the bottom row would scroll the screen.
    if (row == ScreenRows) break;
    // After the last column some terminals have already wrapped and others wait; setting the
    // position makes the line break move exactly one row down on both.
    if (lastColumn == ScreenColumns) out += AnsiCursorPosition(row, ScreenColumns);
    out += "\r\n";
  }
  out += Reset;
  // The size is taken before the end-of-file byte and the record are appended, so it covers the
  // text alone.
  sauce.FileSize = static_cast<std::uint32_t>(out.size());
  out += static_cast<char>(EndOfFileByte);
  out += EncodeSauce(sauce);
  return out;
}

bool DecodeAns(std::string_view file, ScreenPage& page, std::string& reason) {
  page.Fill(' ', ClearedScreenAttribute);
  if (file.substr(0, 2) != "\x1b[") return Fail(reason, "an ANSI file starts with ESC [");
  Pen pen;
  int row = 1;
  int column = 1;  // 81: the row is full, the next character wraps
  std::vector<int> parameters;
  for (std::size_t at = 0; at < file.size();) {
    const auto c = static_cast<std::uint8_t>(file[at]);
    if (c == EndOfFileByte) break;
    if (c == 0x1B) {
      std::size_t end = at + 1;
      if (end >= file.size() || file[end] != '[') {
        return Fail(reason, "byte " + std::to_string(at) + ": ESC without \"[\"");
      }
      ++end;
      // Starting with a single 0 makes "ESC[m" a reset and "ESC[H" a move to the top left; ";5"
      // reads as 0 and 5.
      parameters.assign(1, 0);
      while (end < file.size() && ((file[end] >= '0' && file[end] <= '9') || file[end] == ';')) {
        if (file[end] == ';') {
          parameters.push_back(0);
        } else if (parameters.back() < 1000) {
          // Digits stop counting once the value reaches 1000, so it never exceeds 9999 and cannot
          // overflow.
          parameters.back() = parameters.back() * 10 + (file[end] - '0');
        }
        ++end;
      }
      if (end >= file.size()) return Fail(reason, "the file ends inside an escape sequence");
      const char final = file[end];
      const auto sequence = [&] { return "ESC" + ShowBytes(file.substr(at + 1, end - at)); };
      if (final == 'm') {
        for (int p : parameters) {
          if (!ApplySgr(pen, p)) {
            return Fail(reason, "byte " + std::to_string(at) + ": unknown colour " + sequence());
          }
        }
      } else if (final == 'J' && parameters.size() == 1 && parameters[0] == 2) {
        // Clearing uses the current pen, which is why the encoder writes its reset before the
        // clear.
        page.Fill(' ', pen.Attribute());
        row = column = 1;
      } else if (final == 'H' || final == 'f') {
        const int toRow = parameters[0] == 0 ? 1 : parameters[0];
        const int toColumn = parameters.size() < 2 || parameters[1] == 0 ? 1 : parameters[1];
        if (parameters.size() > 2 || toRow > ScreenRows || toColumn > ScreenColumns) {
          return Fail(reason,
                      "byte " + std::to_string(at) + ": " + sequence() + " is off the page");
        }
        row = toRow;
        column = toColumn;
      } else {
        return Fail(reason,
                    "byte " + std::to_string(at) + ": unknown escape sequence " + sequence());
      }
      at = end + 1;
      continue;
    }
    ++at;
    if (c == '\r') {
      column = 1;
    } else if (c == '\n') {
      ++row;
      // A full row followed by a line feed moves down once, not twice.
      if (column > ScreenColumns) column = ScreenColumns;
    } else {
      if (column > ScreenColumns) {
        ++row;
        column = 1;
      }
      // Checked only when a character is drawn, so a line break after row 25 is accepted.
      if (row > ScreenRows) return Fail(reason, "the text runs past row 25");
      page.SetCell(ScreenPage::CellIndex(row, column), c, pen.Attribute());
      ++column;
    }
  }
  return true;
}
