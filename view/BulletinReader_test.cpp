/*
 * Checks the bulletin decoder against pages listed cell by cell and against the bulletin writer's
 * output. PageWith starts from a cleared page and whole pages are compared, so a stray cell fails
 * a test as much as a missing one. Read takes files that must be accepted; refusals call the
 * decoder directly and compare the exact reason.
 */
#include "view/BulletinReader.h"

#include <gtest/gtest.h>

#include <string>

#include "fuzz/ViewCheck.h"
#include "gen/BulletinFile.h"

namespace {

// One expected cell; rows and columns count from 1.
struct Cell {
  int Row, Column;
  char Char;
  std::uint8_t Attr;
};

/// A cleared screen with the given cells set.
ScreenPage PageWith(std::initializer_list<Cell> cells) {
  ScreenPage page;
  page.Fill(' ', ClearedScreenAttribute);
  for (const Cell& c : cells) {
    page.SetCell(ScreenPage::CellIndex(c.Row, c.Column), static_cast<std::uint8_t>(c.Char), c.Attr);
  }
  return page;
}

ScreenPage Read(const std::string& file) {
  ScreenPage page;
  std::string reason;
  EXPECT_TRUE(DecodeBulletin(file, page, reason)) << reason;
  return page;
}

TEST(DecodeBulletin, LaysOutRowsColoursAndTheClearedRest) {
  // Row 1 "Hi" in white, row 2 empty, row 3 a black space then X in yellow on blue.
  EXPECT_EQ(Read("@7|015Hi\r\n\r\n|000 |030X\r\n"),
            PageWith({{1, 1, 'H', 15}, {1, 2, 'i', 15}, {3, 1, ' ', 0}, {3, 2, 'X', 30}}));
  // The signature alone is a complete file and gives a cleared page.
  EXPECT_EQ(Read("@7"), PageWith({}));
  EXPECT_EQ(Read("@7ab"), PageWith({{1, 1, 'a', 7}, {1, 2, 'b', 7}})) << "grey before any code";
}

TEST(DecodeBulletin, PipesThatBeginNoCode) {
  // A pipe before a letter, a space or another pipe, or at the end of the file, is text. In
  // "||012x" the first pipe is shown in colour 7 and the second begins code 012, so x has colour
  // 12. Codes with no text after them draw nothing.
  const struct {
    const char* File;
    ScreenPage Page;
  } cases[] = {
      {"@7|a", PageWith({{1, 1, '|', 7}, {1, 2, 'a', 7}})},
      {"@7a|", PageWith({{1, 1, 'a', 7}, {1, 2, '|', 7}})},
      {"@7||012x", PageWith({{1, 1, '|', 7}, {1, 2, 'x', 12}})},
      {"@7|255|000", PageWith({})},
      {"@7| |", PageWith({{1, 1, '|', 7}, {1, 2, ' ', 7}, {1, 3, '|', 7}})},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.File), c.Page) << c.File;
}

TEST(DecodeBulletin, OnlyCrLfEndsARowAndTheEightyFirstCharacterWraps) {
  // CR and LF on their own take a cell each; the CR LF pair then puts d at the start of row 2.
  EXPECT_EQ(Read("@7a\rb\nc\r\nd"), PageWith({{1, 1, 'a', 7},
                                              {1, 2, '\r', 7},
                                              {1, 3, 'b', 7},
                                              {1, 4, '\n', 7},
                                              {1, 5, 'c', 7},
                                              {2, 1, 'd', 7}}));
  const std::string full(80, '=');
  // After 80 characters the wrap is still pending, so CR LF leads to row 2 and not to row 3.
  ScreenPage wrapped = Read("@7" + full + "\r\nx");
  EXPECT_EQ(wrapped.Char(1, 80), '=');
  EXPECT_EQ(wrapped.Char(2, 1), 'x') << "CR LF after a full row ends that row only";
  wrapped = Read("@7" + full + "yz");
  EXPECT_EQ(wrapped.Char(2, 1), 'y');
  EXPECT_EQ(wrapped.Char(2, 2), 'z');
}

TEST(DecodeBulletin, RefusesWhatNoBulletinHolds) {
  std::string rows;
  for (int i = 0; i < 25; ++i) rows += "x\r\n";
  const struct {
    std::string File, Reason;
  } cases[] = {
      {"7@", "a bulletin starts with \"@7\""},
      {"@7ok\r\n|0A5x", "line 2: colour code \"|0A5\" is not \"|\" and three digits"},
      {"@7|12", "line 1: colour code \"|12\" is not \"|\" and three digits"},
      {"@7|1\r\n", "line 1: colour code \"|1\\x0D\\x0A\" is not \"|\" and three digits"},
      {"@7|256x", "line 1: colour code \"|256\" is above 255"},
      {"@7|999", "line 1: colour code \"|999\" is above 255"},
      {"@7" + rows + "y", "line 26: the text runs past row 25"},
      {"@7" + std::string(80 * 25, '.') + "!", "line 1: the text runs past row 25"},
  };
  for (const auto& c : cases) {
    ScreenPage page;
    std::string reason;
    EXPECT_FALSE(DecodeBulletin(c.File, page, reason)) << c.File;
    EXPECT_EQ(reason, c.Reason);
  }
  ScreenPage page;
  std::string reason;
  // The last CR LF moves the cursor to row 26, which is no error as long as no character follows.
  EXPECT_TRUE(DecodeBulletin("@7" + rows, page, reason)) << "25 rows, each ending CR LF, fit";
}

TEST(DecodeBulletin, ReadsBackWhatTheBulletinWriterWrote) {
  // Blanks inside rows, a blank row, trailing blanks in other colours, column 80 (never
  // written), a pipe before a letter and control bytes.
  ScreenPage page = PageWith({{1, 1, 'A', 0x1E},
                              {1, 5, ' ', 0x10},
                              {1, 9, ' ', 0x0F},
                              {3, 2, '|', 0x0C},
                              {3, 3, 'x', 0x0C},
                              {3, 4, '\r', 0x8A},
                              {3, 5, '\n', 0x07},
                              {4, 80, 'Z', 0x4F},
                              {25, 79, 0, 0x00}});
  // The writer fills a buffer of the largest size and returns the length used. The rest must be
  // cut off, as its NUL bytes would be read as characters.
  std::string file(MaxBulletinBytes, '\0');
  file.resize(EncodeBulletin(page, file.data()));
  // The expected page is not the one put in: the writer leaves out trailing blanks and column 80,
  // as the checks below spell out.
  const ScreenPage shown = PageAsShown(page);
  EXPECT_EQ(Read(file), shown);
  EXPECT_EQ(shown.Attr(1, 9), ClearedScreenAttribute) << "a trailing blank is not in the file";
  EXPECT_EQ(shown.Char(4, 80), ' ') << "nor is column 80";
  EXPECT_EQ(shown.Attr(1, 5), 0x10) << "a blue space inside the row is";
}

}  // namespace
