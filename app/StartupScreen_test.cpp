#include "app/StartupScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace {

constexpr std::uint8_t Space = ' ';
constexpr std::uint8_t FullBlock = 0xDB;
constexpr std::uint8_t LowerHalf = 0xDC;
constexpr std::uint8_t UpperHalf = 0xDF;
constexpr std::uint8_t LightShade = 0xB0;
constexpr std::uint8_t DarkShade = 0xB2;
constexpr std::uint8_t Rule = 0xC4;

constexpr std::uint8_t White = 15;
constexpr std::uint8_t DarkGrey = 8;
constexpr std::uint8_t Shaded = 0x78;
constexpr std::uint8_t Cyan = 3;
constexpr std::uint8_t BlinkLightBlue = 0x89;

bool IsShade(std::uint8_t ch) { return ch >= LightShade && ch <= DarkShade; }

std::string RowText(const ScreenPage& page, int row, int first = 1, int last = ScreenColumns) {
  std::string text;
  for (int column = first; column <= last; ++column) text += static_cast<char>(page.Char(row, column));
  return text;
}

void ExpectBlank(const ScreenPage& page, int row, int column) {
  EXPECT_EQ(page.Char(row, column), Space) << "row " << row << " column " << column;
  EXPECT_EQ(page.Attr(row, column), White) << "row " << row << " column " << column;
}

TEST(StartupScreen, RulesFrameTheTextRows) {
  const ScreenPage& page = StartupScreen();
  for (int row : {12, 15}) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      EXPECT_EQ(page.Char(row, column), Rule) << "row " << row << " column " << column;
      EXPECT_EQ(page.Attr(row, column), DarkGrey) << "row " << row << " column " << column;
    }
  }
}

TEST(StartupScreen, ProductAndCreditLinesAreCyanWithinColumns3To78) {
  const ScreenPage& page = StartupScreen();
  for (int row : {13, 14}) {
    for (int column : {1, 2, 79, 80}) ExpectBlank(page, row, column);
    bool anyText = false;
    for (int column = 3; column <= 78; ++column) {
      // The whole band of columns 3-78 is cyan, its blanks too.
      anyText = anyText || page.Char(row, column) != Space;
      EXPECT_EQ(page.Attr(row, column), Cyan) << "row " << row << " column " << column;
    }
    EXPECT_TRUE(anyText) << "row " << row;
  }
  const std::string product = RowText(page, 13);
  for (std::string_view part : {std::string_view("Rankora v" RANKORA_VERSION), std::string_view("bulletin generator"),
                                std::string_view("Renegade BBS")}) {
    EXPECT_NE(product.find(part), std::string::npos) << part << " in: " << product;
  }
}

TEST(StartupScreen, WaitLineBlinksInColumns26To51AndTheRestIsBlank) {
  const ScreenPage& page = StartupScreen();
  EXPECT_EQ(RowText(page, 17, 26, 51), "\xFE Processing Please Wait \xFE");
  for (int column = 1; column <= ScreenColumns; ++column) {
    if (column >= 26 && column <= 51) {
      EXPECT_EQ(page.Attr(17, column), BlinkLightBlue) << "column " << column;
    } else {
      ExpectBlank(page, 17, column);
    }
  }
  for (int row : {16, 18, 19, 20, 21, 22, 23, 24, 25}) {
    for (int column = 1; column <= ScreenColumns; ++column) ExpectBlank(page, row, column);
  }
}

TEST(StartupScreen, BlockLettersUseOnlyTheirGlyphsInTheirColours) {
  const ScreenPage& page = StartupScreen();
  for (int row = 1; row <= 11; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      const std::uint8_t ch = page.Char(row, column);
      const std::uint8_t attr = page.Attr(row, column);
      const std::string where = "row " + std::to_string(row) + " column " + std::to_string(column);
      if (ch == Space) {
        EXPECT_EQ(attr, White) << where;
      } else if (ch == FullBlock) {
        EXPECT_TRUE(attr == White || attr == DarkGrey) << where;
      } else if (ch == LowerHalf) {
        EXPECT_EQ(attr, White) << where;
      } else if (ch == UpperHalf) {
        EXPECT_EQ(attr, DarkGrey) << where;
      } else {
        EXPECT_TRUE(IsShade(ch)) << where << ": " << int{ch};
        EXPECT_EQ(attr, Shaded) << where;
      }
    }
  }
}

// The letters are lit from the top left: an outline facing left is white, one facing right dark
// grey; a top edge (▄) has nothing above it and a bottom edge (▀) nothing below it.
TEST(StartupScreen, BlockLettersCastAShadowToTheBottomRight) {
  const ScreenPage& page = StartupScreen();
  const auto blankAt = [&page](int row, int column) {
    return row < 1 || row > 11 || column < 1 || column > ScreenColumns ||
           page.Char(row, column) == Space;
  };
  int leftFacing = 0;
  int rightFacing = 0;
  for (int row = 1; row <= 11; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      const std::uint8_t ch = page.Char(row, column);
      const std::string where = "row " + std::to_string(row) + " column " + std::to_string(column);
      if (ch == FullBlock && blankAt(row, column - 1)) {
        ++leftFacing;
        EXPECT_EQ(page.Attr(row, column), White) << where;
      }
      if (ch == FullBlock && blankAt(row, column + 1)) {
        ++rightFacing;
        EXPECT_EQ(page.Attr(row, column), DarkGrey) << where;
      }
      if (ch == LowerHalf) {
        EXPECT_TRUE(blankAt(row - 1, column)) << where;
      }
      if (ch == UpperHalf) {
        EXPECT_TRUE(blankAt(row + 1, column)) << where;
      }
      if (IsShade(ch)) {
        EXPECT_FALSE(blankAt(row - 1, column) || blankAt(row + 1, column) ||
                     blankAt(row, column - 1) || blankAt(row, column + 1))
            << where << ": a shade on the outline";
      }
    }
  }
  EXPECT_GT(leftFacing, 20);
  EXPECT_GT(rightFacing, 20);
}

TEST(StartupScreen, BlockLettersFillTheWidthAndDarkenTowardsTheBottom) {
  const ScreenPage& page = StartupScreen();
  for (int row = 1; row <= 11; ++row) {
    EXPECT_NE(RowText(page, row).find_first_not_of(' '), std::string::npos) << "row " << row;
  }
  std::set<int> inkedColumns;
  for (int row = 1; row <= 11; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column)
      if (page.Char(row, column) != Space) inkedColumns.insert(column);
  }
  EXPECT_EQ(*inkedColumns.begin(), 1);
  EXPECT_EQ(*inkedColumns.rbegin(), ScreenColumns);
  EXPECT_GT(inkedColumns.size(), 70u) << "letters across the width with narrow gaps";

  // Each row's shade is one glyph, never lighter than the row above; ░ on top, ▓ at the bottom.
  std::uint8_t previous = 0;
  std::uint8_t first = 0;
  for (int row = 1; row <= 11; ++row) {
    std::set<std::uint8_t> shades;
    for (int column = 1; column <= ScreenColumns; ++column)
      if (IsShade(page.Char(row, column))) shades.insert(page.Char(row, column));
    if (shades.empty()) continue;
    EXPECT_EQ(shades.size(), 1u) << "row " << row;
    EXPECT_GE(*shades.begin(), previous) << "row " << row;
    if (first == 0) first = *shades.begin();
    previous = *shades.begin();
  }
  EXPECT_EQ(first, LightShade);
  EXPECT_EQ(previous, DarkShade);
}

}  // namespace
