/*
 * Feeds one key script to the real console and to a small model of line editing, then compares
 * what they give. For each call the model plays its line first and moves a shared position past
 * the keys it used, so the next call starts where the console should be. The returned value,
 * running out of keys, the cursor and, in full-screen mode, the echoed cells must all agree.
 * Numbers are judged by a separate parser, which the model also uses to decide whether a line is
 * refused.
 */
#include "fuzz/LineInputCheck.h"

#include <limits>
#include <string_view>
#include <vector>

#include "console/Console.h"
#include "fuzz/FuzzInput.h"

namespace {

constexpr int Enter = 13, Backspace = 8, Delete = 127, Escape = 27;
// One flag bit for each call, bits 0 to 6; bit 7 is left for full-screen mode.
constexpr int Calls = 7;
// Subtracted from the position bytes, giving -8 to 247, so starts off the screen on either side
// are tried too.
constexpr int StartOffset = 8;

/// A back end that checks the console's cursor before every key it hands out.
class KeyCheckingBackend : public CursorCheckingBackend {
 public:
  using CursorCheckingBackend::CursorCheckingBackend;
  // The console is constructed from this back end, so the pointer can be set only afterwards, and
  // must be before the first key is read.
  const Console* Con = nullptr;

  // Adds to the test in Present, which sees just the screens that are shown: a cursor that strays
  // between two of them is caught here.
  int ReadKey() override {
    if (Problem.empty() && !OnScreen(Con->CursorColumn(), Con->CursorRow())) {
      Problem = "cursor off the screen at column " + std::to_string(Con->CursorColumn()) +
                ", row " + std::to_string(Con->CursorRow());
    }
    return CursorCheckingBackend::ReadKey();
  }
};

struct ModelLine {
  bool Ended = false;           ///< false: the keys ran out first
  std::string Text;             ///< the line returned
  std::size_t LongestText = 0;  ///< the most characters the line held on its final row
  bool MovedRow = false;        ///< an empty line of ReadNumber went on on the next row
};

/// Plays keys from position next the way a line is edited; next ends after the Enter.
ModelLine EditLine(const std::vector<int>& keys, std::size_t& next, bool number) {
  ModelLine line;
  while (next < keys.size()) {
    const int key = keys[next++];
    if (key == Enter) {
      if (number && line.Text.empty()) {
        // The line starts afresh on the next row, so lengths are counted from there.
        line.LongestText = 0;
        line.MovedRow = true;
        continue;
      }
      if (number && !ReferenceNumber(line.Text)) {
        // LongestText is kept, because the erased characters leave blanks behind: "12a", Enter,
        // "5", Enter ends with the text "5" and a longest length of 3.
        line.Text.clear();  // refused: erased, and typed anew where it started
        continue;
      }
      line.Ended = true;
      return line;
    }
    // Must come before the range test below, which would otherwise take 127 as a character.
    if (key == Backspace || key == Delete) {
      if (!line.Text.empty()) line.Text.pop_back();
    } else if (key == Escape) {
      line.Text.clear();
    } else if (key >= ' ' && key <= 0xFF) {
      line.Text.push_back(static_cast<char>(key));
      line.LongestText = std::max(line.LongestText, line.Text.size());
    }
  }
  return line;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

/// In full-screen mode: the typed line stands from start on, erased characters are blanks in
/// the attribute, every other cell is as it was.
std::string CheckEcho(const ScreenPage& before, const ScreenPage& after, int start,
                      const ModelLine& line, std::uint8_t attribute) {
  // One past the last cell touched. After "abc" and a Backspace the text is two long but the
  // longest three, so the third cell must be a blank in the attribute.
  const int end = start + static_cast<int>(line.LongestText);
  for (int cell = 0; cell < ScreenCells; ++cell) {
    // Cells count from 0, rows and columns from 1: on an 80-column screen cell 85 is row 2, column
    // 6.
    const int row = cell / ScreenColumns + 1, column = cell % ScreenColumns + 1;
    std::uint8_t ch = before.Char(row, column), attr = before.Attr(row, column);
    if (cell >= start && cell < end) {
      const std::size_t k = static_cast<std::size_t>(cell - start);
      ch = k < line.Text.size() ? static_cast<std::uint8_t>(line.Text[k]) : ' ';
      attr = attribute;
    }
    if (after.Char(row, column) != ch || after.Attr(row, column) != attr) {
      return "after typing \"" + line.Text + "\" the cell at row " + std::to_string(row) +
             ", column " + std::to_string(column) + " is wrong";
    }
  }
  return {};
}

}  // namespace

// Gives the value of the first word, or nothing where ReadNumber is expected to refuse the line.
// Spaces before it and anything after the next space are ignored, so " 12 x" is 12.
std::optional<std::int32_t> ReferenceNumber(const std::string& line) {
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  const std::size_t last = line.find(' ', first);
  // With no space after the word, last is npos; the count is then huge and substr stops at the end
  // of the line.
  std::string_view word = std::string_view(line).substr(first, last - first);
  long long value = 0;
  const long long limit = std::numeric_limits<std::int32_t>::max();
  // Hexadecimal takes no sign: "$7FFFFFFF" is the largest value accepted, while "$80000000", "$-1"
  // and "$" are refused.
  if (word.front() == '$') {
    word.remove_prefix(1);
    if (word.empty()) return std::nullopt;
    for (char c : word) {
      if (HexDigit(c) < 0) return std::nullopt;
      value = value * 16 + HexDigit(c);
      // Tested after every digit, so a long run of digits cannot overflow value.
      if (value > limit) return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
  }
  bool negative = false;
  if (word.front() == '+' || word.front() == '-') {
    negative = word.front() == '-';
    word.remove_prefix(1);
  }
  if (word.empty()) return std::nullopt;
  for (char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // One more than the limit passes here because "-2147483648" is valid; without its minus the
    // same number is refused after the loop.
    if (value > limit + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > limit) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::string CheckLineInput(const std::uint8_t* data, std::size_t size) {
  ByteReader input(data, size);
  const std::uint8_t flags = input.Byte();
  const int column = input.Byte() - StartOffset;
  const int row = input.Byte() - StartOffset;
  const std::uint8_t attribute = input.Byte();
  std::vector<int> keys = KeysFromBytes(input.Rest());
  // Ends a last line left open. A number line that is empty or refused at that point still runs
  // out of keys.
  keys.push_back(Enter);

  // The keys are copied, not moved, as the model replays the same vector.
  KeyCheckingBackend backend(keys);
  Console con(backend);
  backend.Con = &con;
  const bool fullScreen = (flags & 0x80) != 0;
  if (fullScreen) con.GotoCell(column, row);
  con.TextAttribute = attribute;

  std::size_t next = 0;
  for (int call = 0; call < Calls && next < keys.size(); ++call) {
    // The shift binds before the &: flags of 0x85 mean full-screen mode with ReadNumber for calls
    // 0 and 2.
    const bool number = (flags >> call & 1) != 0;
    // Screen and start cell must be taken before the read, which changes both.
    const ScreenPage before = con.Screen();
    const int start = ScreenPage::CellIndex(con.CursorRow(), con.CursorColumn());
    const ModelLine line = EditLine(keys, next, number);
    std::string text;
    std::int32_t value = 0;
    bool ended = false;
    try {
      if (number) {
        value = con.ReadNumber();
      } else {
        text = con.ReadLine();
      }
    } catch (const InputEnded&) {
      ended = true;
    }
    if (!backend.Problem.empty()) return backend.Problem;
    if (!CursorCheckingBackend::OnScreen(con.CursorColumn(), con.CursorRow())) {
      return "cursor off the screen after a line";
    }
    if (ended != !line.Ended) {
      return ended ? "input ended before the line's Enter" : "a line ended without its Enter";
    }
    if (ended) return {};
    // The dereference holds because the model ends a number line only when ReferenceNumber has a
    // value for it.
    if (number && value != *ReferenceNumber(line.Text)) {
      return "ReadNumber gave " + std::to_string(value) + " for \"" + line.Text + "\", expected " +
             std::to_string(*ReferenceNumber(line.Text));
    }
    if (!number && text != line.Text) return "ReadLine gave \"" + text + "\"";
    // Below the last row the screen scrolls, and the echo moves with it.
    const int lastCellReached = start + static_cast<int>(line.LongestText);
    // The cell just past the longest text must lie above the last row, so that the Enter has a row
    // to move to.
    if (fullScreen && !number && lastCellReached / ScreenColumns < ScreenRows - 1) {
      if (std::string problem = CheckEcho(before, con.Screen(), start, line, attribute);
          !problem.empty()) {
        return problem;
      }
      // The division gives a row from 0; one is added to count from 1 and one for the Enter. With
      // 80 columns, five characters from cell 75 fill row 1, the cursor wraps to row 2, and the
      // Enter takes it to row 3.
      const int expectedRow = (start + static_cast<int>(line.Text.size())) / ScreenColumns + 2;
      if (con.CursorColumn() != 1 || con.CursorRow() != expectedRow) {
        return "after the line the cursor is at column " + std::to_string(con.CursorColumn()) +
               ", row " + std::to_string(con.CursorRow()) + ", not at column 1 of row " +
               std::to_string(expectedRow);
      }
    }
  }
  return {};
}
