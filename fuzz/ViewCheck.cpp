/*
 * Turns one input into screen pages and sends each through EncodeAns and EncodeAsc and back,
 * returning the first mismatch as text. CheckViewInput drives it: the raw bytes go to the three
 * readers first, then MakeFuzzPage builds a page from the same bytes for the writers. That page is
 * also written as a bulletin and read back, with PageAsShown giving the expected result. An empty
 * string means success throughout, so callers return as soon as one is not empty.
 */
#include "fuzz/ViewCheck.h"

#include <string_view>

#include "gen/BulletinFile.h"
#include "gen/AnsFile.h"
#include "gen/AscFile.h"
#include "view/AnsReader.h"
#include "view/BulletinReader.h"
#include "view/HtmlExport.h"
#include "view/TerminalView.h"

namespace {

/// The first cell where two pages differ, as text; empty when they are equal.
std::string FirstDifference(const ScreenPage& got, const ScreenPage& want) {
  // Scans row by row, so the difference reported is the topmost and, within its row, the leftmost.
  // Characters and attributes are printed as decimal numbers.
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      if (got.Char(row, column) != want.Char(row, column) ||
          got.Attr(row, column) != want.Attr(row, column)) {
        return "row " + std::to_string(row) + " column " + std::to_string(column) + " holds " +
               std::to_string(got.Char(row, column)) + "/" + std::to_string(got.Attr(row, column)) +
               ", not " + std::to_string(want.Char(row, column)) + "/" +
               std::to_string(want.Attr(row, column));
      }
    }
  }
  return {};
}

/// Empty when page comes back from its display files as Renegade shows them: from the ANSI
/// file of the Renegade form as AnsCarried, from the .ASC as AscCarried.
std::string CheckAnsRoundTrip(const ScreenPage& page, std::string_view what) {
  const SauceInfo sauce{.Title = "FUZZ", .Date = "20260101"};
  const std::string file = EncodeAns(page, sauce, AnsForm::Renegade);
  ScreenPage back;
  std::string reason;
  if (!DecodeAns(file, back, reason))
    return std::string(what) + ": own ANSI file refused: " + reason;
  const ScreenPage carried = AnsCarried(page, AnsForm::Renegade);
  // The comparison is with the carried page because the format changes some cells on purpose:
  // control bytes become look-alikes, and the last cell of row 25 is cleared.
  if (back != carried) {
    return std::string(what) + ": after the ANSI file " + FirstDifference(back, carried);
  }
  std::string asc;
  EncodeAsc(page, sauce, asc);
  if (!DecodeAsc(asc, back, reason)) return std::string(what) + ": own .ASC refused: " + reason;
  if (back == AscCarried(page)) return {};
  return std::string(what) + ": after the .ASC " + FirstDifference(back, AscCarried(page));
}

}  // namespace

ScreenPage MakeFuzzPage(const std::uint8_t* data, std::size_t size) {
  ScreenPage page;
  page.Fill(' ', ClearedScreenAttribute);
  // Testing i + 1 keeps both bytes of a pair inside the input and the page, and cannot wrap when
  // size is 0. Five bytes fill cells 0 and 1; the fifth is ignored.
  for (std::size_t i = 0; i + 1 < size && i + 1 < ScreenBytes; i += 2) {
    page.SetCell(static_cast<int>(i / 2), data[i], data[i + 1]);
  }
  return page;
}

ScreenPage PageAsShown(const ScreenPage& page) {
  ScreenPage shown;
  shown.Fill(' ', ClearedScreenAttribute);
  for (int row = 1; row <= ScreenRows; ++row) {
    int last = 0;
    // Stops before column 80, so a character there is neither counted nor copied.
    for (int column = 1; column < ScreenColumns; ++column) {
      // The mask picks the background bits: a space with 0x17 (blue) extends the row, one with
      // 0x87 (blinking on black) does not. A row without such cells leaves last at 0 and stays
      // cleared.
      if (page.Char(row, column) != ' ' || (page.Attr(row, column) & 0x70) != 0) last = column;
    }
    for (int column = 1; column <= last; ++column) {
      shown.SetCell(ScreenPage::CellIndex(row, column), page.Char(row, column),
                    page.Attr(row, column));
    }
  }
  return shown;
}

std::string CheckViewInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ScreenPage page;
  std::string reason;
  // A refusal is no failure here, since arbitrary bytes need not decode; only a page that was read
  // is checked.
  if (DecodeBulletin("@7" + std::string(bytes), page, reason)) {
    if (std::string problem = CheckAnsRoundTrip(page, "bulletin text"); !problem.empty())
      return problem;
  }
  if (DecodeAns("\x1b[" + std::string(bytes), page, reason)) {
    if (std::string problem = CheckAnsRoundTrip(page, "ANSI text"); !problem.empty())
      return problem;
  }
  if (DecodeAsc("%PO" + std::string(bytes), page, reason)) {
    if (std::string problem = CheckAnsRoundTrip(page, ".ASC text"); !problem.empty())
      return problem;
  }

  const ScreenPage generated = MakeFuzzPage(data, size);
  if (std::string problem = CheckAnsRoundTrip(generated, "generated page"); !problem.empty()) {
    return problem;
  }
  // Every other view of the page, for the sanitizers.
  (void)RenderHtml(generated, "fuzz", BitSeven::Blink);
  (void)RenderForTerminal(generated, BitSeven::BrightBackground);
  (void)RenderPlainText(generated);
  // EncodeBulletin writes through a bare pointer, so the buffer has its full size beforehand and
  // is then cut to the length returned.
  std::string file(MaxBulletinBytes, '\0');
  file.resize(EncodeBulletin(generated, file.data()));
  const bool read = DecodeBulletin(file, page, reason);
  const ScreenPage shown = PageAsShown(generated);
  if (!read) return "the bulletin of the generated page is refused: " + reason;
  if (page != shown) {
    return "the bulletin of the generated page reads back with " + FirstDifference(page, shown);
  }
  return CheckAnsRoundTrip(page, "bulletin of the generated page");
}
