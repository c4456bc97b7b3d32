/*
 * Checks both decoders against pages built cell by cell and against the encoders' output. ReadBack
 * and ReadAsc decode a file that must be accepted and return its page; refused files go to the
 * decoders directly, so that the reason can be compared word for word. The ANSI round trip
 * compares with AnsCarried, not with the page put in, because some characters are written as
 * look-alikes.
 */
#include "view/AnsReader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "testing/ScreenText.h"

#include "gen/AnsFile.h"
#include "gen/AscFile.h"

namespace {

void Put(ScreenPage& page, int row, int column, std::uint8_t ch, std::uint8_t attr) {
  page.SetCell(ScreenPage::CellIndex(row, column), ch, attr);
}

SauceInfo Sauce() { return {.Title = "T", .Date = "20260101"}; }

ScreenPage ReadBack(const std::string& file) {
  ScreenPage page;
  std::string reason;
  // EXPECT, because ASSERT returns without a value and does not compile in a function that returns
  // a page.
  EXPECT_TRUE(DecodeAns(file, page, reason)) << reason;
  return page;
}

ScreenPage ReadAsc(const std::string& file) {
  ScreenPage page;
  std::string reason;
  EXPECT_TRUE(DecodeAsc(file, page, reason)) << reason;
  return page;
}

TEST(AnsReader, EveryPageComesBackFromItsDisplayFiles) {
  // The fixed seed gives the same 50 pages on each run. Random bytes fill characters and
  // attributes alike, so control bytes and blink can occur anywhere.
  std::mt19937 random(14);
  std::vector<ScreenPage> pages;
  for (int n = 0; n < 50; ++n) {
    ScreenPage page;
    for (auto& byte : page.Bytes) byte = static_cast<std::uint8_t>(random());
    pages.push_back(page);
  }
  ScreenPage full = ClearedScreen();
  for (int row = 1; row <= 25; ++row) Put(full, row, 80, '#', 0xCF);  // every column 80, row 25 too
  pages.push_back(full);
  ScreenPage sparse = ClearedScreen();
  // The one cell with content is the last of the page, after 24 blank rows.
  Put(sparse, 25, 80, 'E', 7);
  pages.push_back(sparse);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    EXPECT_EQ(ReadBack(EncodeAns(pages[i], Sauce(), AnsForm::Renegade)),
              AnsCarried(pages[i], AnsForm::Renegade))
        << "page " << i;
    std::string asc;
    EncodeAsc(pages[i], Sauce(), asc);
    EXPECT_EQ(ReadAsc(asc), AscCarried(pages[i])) << "page " << i;
  }
}

TEST(DecodeAns, RefusesSequencesItDoesNotWrite) {
  // Offsets count from 0: ESC[0m takes bytes 0 to 3, so the sequence after it is at byte 4. The
  // second literal is split because \x1b followed directly by A would be read as one longer hex
  // escape. In the last case "a" fills row 25, column 80 and "b" wraps to row 26.
  const struct {
    std::string File, Reason;
  } cases[] = {
      {"hello", "an ANSI file starts with ESC ["},
      {"\x1b[0m\x1b"
       "A",
       "byte 4: ESC without \"[\""},
      {"\x1b[0m\x1b[2", "the file ends inside an escape sequence"},
      {"\x1b[0m\x1b[3A", "byte 4: unknown escape sequence ESC[3A"},
      {"\x1b[7m", "byte 0: unknown colour ESC[7m"},
      {"\x1b[26;1H", "byte 0: ESC[26;1H is off the page"},
      {"\x1b[1;81H", "byte 0: ESC[1;81H is off the page"},
      {"\x1b[25;80Hab", "the text runs past row 25"},
  };
  for (const auto& c : cases) {
    ScreenPage page;
    std::string reason;
    EXPECT_FALSE(DecodeAns(c.File, page, reason)) << c.File;
    EXPECT_EQ(reason, c.Reason);
  }
}

TEST(DecodeAns, StopsAtTheEndOfFileByte) {
  // Reading on past 0x1A would meet ESC[j, which is refused, and ReadBack would fail. The 1;31
  // gives bright (8) plus DOS red (4), hence 0x0C.
  ScreenPage page = ReadBack("\x1b[1;31mR\x1a\x1b[junk after the end");
  ScreenPage want = ClearedScreen();
  Put(want, 1, 1, 'R', 0x0C);
  EXPECT_EQ(page, want);
}


TEST(AnsReader, RenegadeColourCodesAndNulAsACallerSeesThem) {
  // "|" and two digits: 00-15 the foreground, 16-23 the background (and blink off), 24-99
  // nothing; a "|" without two digits is text; NUL draws nothing.
  const struct {
    std::string Text;
    std::string Shown;
    std::uint8_t Attribute;  ///< of the last character shown
  } cases[] = {
      {"|12x", "x", 0x0C}, {"|20x", "x", 0x47}, {"|99x", "x", 0x07},
      {"|12|17x", "x", 0x1C}, {"|1x", "|1x", 0x07}, {std::string("a\0b", 3), "ab", 0x07},
      {"||05", "|", 0x07},
  };
  for (const auto& c : cases) {
    // Each text goes through both decoders. The ANSI form needs a leading ESC [ to be accepted;
    // the other begins with %PO and a form feed, which must leave no trace.
    for (bool ansi : {true, false}) {
      const std::string file = ansi ? "\x1b[0m" + c.Text : "%PO\x0C" + c.Text;
      const ScreenPage page = ansi ? ReadBack(file) : ReadAsc(file);
      ScreenPage want = ClearedScreen();
      for (std::size_t i = 0; i < c.Shown.size(); ++i) {
        Put(want, 1, static_cast<int>(1 + i), static_cast<std::uint8_t>(c.Shown[i]),
            i + 1 == c.Shown.size() ? c.Attribute : 0x07);
      }
      EXPECT_EQ(page, want) << c.Text << (ansi ? " in an ANSI file" : " in a .ASC");
    }
  }
}

TEST(AnsReader, AscWrapsAtColumn80AtOnceAndClearsAtFormFeed) {
  ScreenPage want = ClearedScreen();
  for (int column = 1; column <= 80; ++column) Put(want, 1, column, 'w', 0x07);
  Put(want, 2, 1, 'n', 0x07);
  Put(want, 4, 1, 'z', 0x07);
  // The 80th w moves the cursor to row 2, where n lands; two CR LF then lead to row 4.
  EXPECT_EQ(ReadAsc("old text\x0C" + std::string(80, 'w') + "n\r\n\r\nz"), want);
  ScreenPage page;
  std::string reason;
  // 2000 characters fill the page and leave the row at 26 without an error; the 2001st is refused.
  EXPECT_FALSE(DecodeAsc(std::string(25 * 80, 'x') + "y", page, reason));
  EXPECT_EQ(reason, "the text runs past row 25");
}

}  // namespace
