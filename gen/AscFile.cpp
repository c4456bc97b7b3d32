#include "gen/AscFile.h"

#include "gen/DisplayText.h"

namespace {

constexpr std::string_view FileStart = "%PO\x0C";
constexpr int BackgroundCodes = 16;  ///< |16 is background 0

/// Follows "|", "^" and "%" of the page. Not "|99", which does this in an ANSI file: for
/// callers without ANSI Renegade first takes every "|" and two digits out of the text and then
/// reads the codes again in what is left, so "|" "|99" "05" would become the code "|05". A NUL
/// passes that step and draws nothing on a caller's terminal.
constexpr char Separator = '\0';

void WriteCode(DisplayTextWriter& writer, int code) {
  const char text[] = {'|', static_cast<char>('0' + code / 10), static_cast<char>('0' + code % 10)};
  writer.Unit({text, sizeof text});
}

}  // namespace

ScreenPage AscCarried(const ScreenPage& page) {
  ScreenPage carried = WithLookAlikes(page);
  for (std::size_t i = 1; i < ScreenBytes; i += 2) carried.Bytes[i] &= 0x7F;
  carried.SetCell(ScreenPage::CellIndex(ScreenRows, ScreenColumns), ' ', ClearedScreenAttribute);
  ClearTrailingBlanks(carried);
  return carried;
}

void EncodeAsc(const ScreenPage& original, SauceInfo sauce, std::string& out) {
  const ScreenPage page = AscCarried(original);
  out.clear();
  DisplayTextWriter writer(out, true);
  writer.Unit(FileStart);
  int lastRow = 0;
  for (int row = 1; row <= ScreenRows; ++row) {
    if (LastShownColumn(page, row) != 0) lastRow = row;
  }
  bool previousFull = false;
  for (int row = 1; row <= lastRow; ++row) {
    int lastColumn = LastShownColumn(page, row);
    // After a full row the cursor has already moved on: a line end would skip a row on screens
    // that wrap at once but not on those that wrap at the next character. One cell makes both
    // agree.
    if (previousFull && lastColumn == 0) lastColumn = 1;
    int foreground = -1;
    int background = -1;
    for (int column = 1; column <= lastColumn; ++column) {
      const std::uint8_t attribute = page.Attr(row, column);
      if ((attribute & 0x0F) != foreground) {
        foreground = attribute & 0x0F;
        WriteCode(writer, foreground);
      }
      if ((attribute >> 4) != background) {
        background = attribute >> 4;
        WriteCode(writer, BackgroundCodes + background);
      }
      const auto character = page.Char(row, column);
      const char withSeparator[] = {static_cast<char>(character), Separator};
      writer.Unit({withSeparator, CouldStartCode(character) ? 2u : 1u});
    }
    previousFull = lastColumn == ScreenColumns;
    if (row < ScreenRows && !previousFull) writer.LineEnd();
  }
  sauce.FileSize = static_cast<std::uint32_t>(out.size());
  sauce.FileType = SauceAsciiFile;
  out += static_cast<char>(EndOfFileByte);
  out += EncodeSauce(sauce);
}
