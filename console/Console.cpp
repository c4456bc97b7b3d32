#include "console/Console.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "console/ControlBytes.h"
#include "platform/HostText.h"
#include "screen/Cp437.h"

namespace {

using namespace ControlByte;

constexpr std::uint8_t Blank = ' ';

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

Console::Console(ConsoleBackend& backend) : Backend_(backend) {
  TextAttribute = Backend_.StartAttribute();
  // The terminal's own content is unknown; blanks are the best guess for what lies under the
  // plain text written before the console goes full-screen.
  Screen_.Fill(Blank, TextAttribute);
}

void Console::EnterFullScreen() { FullScreen_ = true; }

void Console::ClearScreen() {
  EnterFullScreen();
  Screen_.Fill(Blank, TextAttribute);
  Column_ = 1;
  Row_ = 1;
}

void Console::GotoCell(int column, int row) {
  EnterFullScreen();
  if (column < 1 || column > ScreenColumns || row < 1 || row > ScreenRows) return;
  Column_ = column;
  Row_ = row;
}

void Console::ShowScreenImage(const ScreenPage& page) {
  EnterFullScreen();
  Screen_ = page;
}

void Console::ScrollUp() {
  for (int row = 1; row < ScreenRows; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      Screen_.SetCell(ScreenPage::CellIndex(row, column), Screen_.Char(row + 1, column),
                      Screen_.Attr(row + 1, column));
    }
  }
  for (int column = 1; column <= ScreenColumns; ++column) {
    Screen_.SetCell(ScreenPage::CellIndex(ScreenRows, column), Blank, TextAttribute);
  }
}

void Console::LineFeed() {
  if (Row_ < ScreenRows) {
    ++Row_;
  } else {
    ScrollUp();
  }
}

void Console::PutByte(std::uint8_t ch) {
  switch (ch) {
    case Cr:
      Column_ = 1;
      return;
    case Lf:
      LineFeed();
      return;
    case Bel:
      // Plain output carries the BEL itself to the terminal. On the full screen, what was
      // written before the BEL is shown first, so the beep comes after its text.
      if (FullScreen_) {
        Flush();
        Backend_.Beep();
      }
      return;
    case Bs:
      if (Column_ > 1) --Column_;
      return;
    default:
      break;
  }
  Screen_.SetCell(ScreenPage::CellIndex(Row_, Column_), ch, TextAttribute);
  if (++Column_ > ScreenColumns) {
    Column_ = 1;
    LineFeed();
  }
}

void Console::WriteText(std::string_view text) {
  if (text.empty()) return;
  if (!FullScreen_) Backend_.WritePlain(DosText(text));
  for (char c : text) PutByte(static_cast<std::uint8_t>(c));
}

void Console::WriteHostText(std::string_view text) {
  if (text.empty()) return;
  if (!FullScreen_) Backend_.WritePlain(text);
  for (char c : Utf8TextToCp437(text)) PutByte(static_cast<std::uint8_t>(c));
}

void Console::WriteLine(std::string_view text) {
  WriteText(text);
  WriteText("\r\n");
}

int Console::ReadKey() {
  if (FullScreen_) Backend_.Present(Screen_, Column_, Row_);
  const int key = Backend_.ReadKey();
  if (key == KeyEndOfInput) throw InputEnded{};
  return key;
}

int Console::ReadKeyWithin(int milliseconds) {
  if (FullScreen_) Backend_.Present(Screen_, Column_, Row_);
  return Backend_.ReadKeyWithin(milliseconds);
}

void Console::Beep() { Backend_.Beep(); }

void Console::Flush() {
  if (FullScreen_) Backend_.Present(Screen_, Column_, Row_);
}

void Console::EraseLastEcho() {
  if (Column_ == 1 && Row_ > 1 && FullScreen_) {
    // The erased character stood in column 80 and its echo wrapped the cursor to this row; a
    // BS cannot go back past column 1, so the cell is blanked directly.
    Column_ = ScreenColumns;
    --Row_;
    Screen_.SetCell(ScreenPage::CellIndex(Row_, Column_), Blank, TextAttribute);
    return;
  }
  WriteText("\b \b");
}

void Console::EraseEchoes(std::size_t count) {
  for (; count > 0; --count) EraseLastEcho();
}

std::string Console::ReadEditedLine(bool skipEmptyLines, std::size_t maxLength) {
  std::string text;
  for (;;) {
    const int key = ReadKey();
    if (key == Cr) {
      if (!text.empty() || !skipEmptyLines) return text;
      WriteText("\r\n");  // reading goes on on the new row
      continue;
    }
    if (key == Bs || key == Del) {
      if (!text.empty()) {
        text.pop_back();
        EraseLastEcho();
      }
      continue;
    }
    if (key == Esc) {
      EraseEchoes(text.size());
      text.clear();
      continue;
    }
    if (key < 0 || key > 255 || key < ' ') continue;  // KeyNoCharacter, other control keys
    if (text.size() >= maxLength) {
      Beep();
      continue;
    }
    const char ch = static_cast<char>(key);
    text.push_back(ch);
    WriteText(std::string_view(&ch, 1));
  }
}

std::string Console::ReadLine(std::size_t maxLength, std::string_view whenEmpty) {
  std::string text = ReadEditedLine(false, maxLength);
  if (text.empty()) {
    text = whenEmpty;
    WriteText(text);
  }
  WriteText("\r\n");
  return text;
}

std::int32_t Console::ReadNumber(std::int32_t low, std::int32_t high) {
  for (;;) {
    const std::string text = ReadEditedLine(true, NoLengthLimit);
    bool isNumber = false;
    const std::int32_t value = ParseNumber(text, &isNumber);
    if (isNumber && value >= low && value <= high) {
      WriteText("\r\n");
      return value;
    }
    Beep();
    EraseEchoes(text.size());
  }
}

std::int32_t Console::ReadUncheckedNumber(bool* isNumber) {
  const std::string text = ReadEditedLine(true, NoLengthLimit);
  WriteText("\r\n");
  return ParseNumber(text, isNumber);
}

std::int32_t ParseNumber(std::string_view line, bool* isNumber) {
  if (isNumber != nullptr) *isNumber = false;
  std::size_t pos = 0;
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
  std::size_t end = pos;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  std::string_view word = line.substr(pos, end - pos);

  bool negative = false;
  int base = 10;
  if (!word.empty() && word.front() == '$') {
    base = 16;
    word.remove_prefix(1);
  } else if (!word.empty() && (word.front() == '+' || word.front() == '-')) {
    negative = word.front() == '-';
    word.remove_prefix(1);
  }
  if (word.empty()) return 0;

  // The magnitude is unsigned, so a sign after "$" or a second sign is no digit; too many digits
  // are out of range, as is any value outside the signed 32-bit range.
  std::uint64_t magnitude = 0;
  const char* const last = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), last, magnitude, base);
  if (error != std::errc{} || stop != last) return 0;
  const std::uint64_t limit =
      negative ? std::uint64_t{1} << 31 : std::uint64_t{std::numeric_limits<std::int32_t>::max()};
  if (magnitude > limit) return 0;
  const long long value =
      negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
  if (isNumber != nullptr) *isNumber = true;
  return static_cast<std::int32_t>(value);
}
