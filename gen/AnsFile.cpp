#include "gen/AnsFile.h"

#include <utility>

#include "gen/DisplayText.h"
#include "gen/SgrPen.h"
#include "screen/AnsiRenderer.h"

namespace {

constexpr std::string_view FileStart = "\x1b[0m\x1b[2J\x1b[H";
/// Renegade's form starts with the clear and home alone; its first row states its colour in
/// full, as every row does.
constexpr std::string_view RenegadeFileStart = "\x1b[2J\x1b[H";
constexpr std::string_view Reset = "\x1b[0m";

/// The parameters of one SGR sequence, built without allocating: at most "0;1;5;3x;4x".
class Parameters {
 public:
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
bool StepParameters(const SgrPen& from, const SgrPen& to, Parameters& parameters) {
  if (to.Bright && !from.Bright) parameters.Add(1);
  if (to.Blink && !from.Blink) parameters.Add(5);
  if (to.Foreground != from.Foreground) parameters.Add(30 + AnsiColourOf(to.Foreground));
  if (to.Background != from.Background) parameters.Add(40 + AnsiColourOf(to.Background));
  return !(from.Bright && !to.Bright) && !(from.Blink && !to.Blink);
}

/// Appends the shortest SGR sequence that turns the pen 'from' into 'to', or with fromReset the
/// one that sets 'to' whatever the colour in force.
void AppendSgrChange(std::string& out, const SgrPen& from, const SgrPen& to, bool fromReset) {
  Parameters step, reset;
  const bool stepOk = !fromReset && StepParameters(from, to, step);
  reset.Add(0);
  StepParameters(SgrPen{}, to, reset);
  out += "\x1b[";
  out += stepOk && step.Size() <= reset.Size() ? step.View() : reset.View();
  out += 'm';
}

}  // namespace

ScreenPage AnsCarried(const ScreenPage& page, AnsForm form) {
  ScreenPage carried = WithLookAlikes(page);
  if (form == AnsForm::Renegade) {
    carried.SetCell(ScreenPage::CellIndex(ScreenRows, ScreenColumns), ' ', ClearedScreenAttribute);
    ClearTrailingBlanks(carried);
  }
  return carried;
}

void EncodeAns(const ScreenPage& original, SauceInfo sauce, AnsForm form, std::string& out) {
  const bool renegade = form == AnsForm::Renegade;
  const ScreenPage page = AnsCarried(original, form);
  out.clear();
  DisplayTextWriter writer(out, renegade);
  writer.Unit(renegade ? RenegadeFileStart : FileStart);
  int lastRow = 0;
  for (int row = 1; row <= ScreenRows; ++row) {
    if (LastShownColumn(page, row) != 0) lastRow = row;
  }
  SgrPen pen;
  bool penKnown = !renegade;
  std::string sgr;
  for (int row = 1; row <= lastRow; ++row) {
    const int lastColumn = LastShownColumn(page, row);
    for (int column = 1; column <= lastColumn; ++column) {
      const SgrPen next = SgrPen::Of(page.Attr(row, column));
      if (!penKnown || next.Attribute() != pen.Attribute()) {
        sgr.clear();
        AppendSgrChange(sgr, penKnown ? pen : SgrPen{}, next, !penKnown);
        writer.Unit(sgr);
      }
      pen = next;
      penKnown = true;
      const char character = static_cast<char>(page.Char(row, column));
      const char withSeparator[] = {character, '|', '9', '9'};
      writer.Unit({withSeparator, renegade && CouldStartCode(page.Char(row, column)) ? 4u : 1u});
    }
    if (row == ScreenRows) break;
    if (lastColumn == ScreenColumns) writer.Unit(AnsiCursorPosition(row, ScreenColumns));
    writer.LineEnd();
    if (renegade) penKnown = false;
  }
  writer.Unit(Reset);
  sauce.FileSize = static_cast<std::uint32_t>(out.size());
  sauce.FileType = SauceAnsiFile;
  out += static_cast<char>(EndOfFileByte);
  out += EncodeSauce(sauce);
}

std::string EncodeAns(const ScreenPage& page, SauceInfo sauce, AnsForm form) {
  std::string out;
  EncodeAns(page, std::move(sauce), form, out);
  return out;
}
