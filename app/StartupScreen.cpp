#include "app/StartupScreen.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Code page 437 glyphs and the attributes of the screen.
constexpr std::uint8_t FullBlock = 0xDB;   // █
constexpr std::uint8_t LowerHalf = 0xDC;   // ▄
constexpr std::uint8_t UpperHalf = 0xDF;   // ▀
constexpr std::uint8_t LightShade = 0xB0;  // ░
constexpr std::uint8_t MediumShade = 0xB1; // ▒
constexpr std::uint8_t DarkShade = 0xB2;   // ▓
constexpr std::uint8_t Rule = 0xC4;        // ─
constexpr std::uint8_t Square = 0xFE;      // ■

constexpr std::uint8_t White = 15;
constexpr std::uint8_t DarkGrey = 8;
constexpr std::uint8_t ShadeAttr = 0x78;  // dark grey on light grey
constexpr std::uint8_t Cyan = 3;
constexpr std::uint8_t BlinkLightBlue = 0x89;

constexpr int LetterRows = 11;

// The letters as ink masks: '#' is ink, '.' is background. The routine below turns the ink into
// cells: a top edge becomes ▄, a bottom edge ▀, a left edge █ and a right edge █, lit from the
// top left (white) and shaded towards the bottom right (dark grey); the inside is shaded from
// light at the top to dark at the bottom. Strokes are three cells wide and horizontal bars three
// rows tall, so every stroke keeps at least one shaded cell.
constexpr std::array<std::string_view, LetterRows> LetterR = {
    "#########.",
    "##########",
    "##########",
    "###....###",
    "###....###",
    "##########",
    "#########.",
    "###..###..",
    "###...###.",
    "###....###",
    "###....###",
};
constexpr std::array<std::string_view, LetterRows> LetterA = {
    "..#######..",
    ".#########.",
    "###########",
    "###.....###",
    "###.....###",
    "###########",
    "###########",
    "###.....###",
    "###.....###",
    "###.....###",
    "###.....###",
};
constexpr std::array<std::string_view, LetterRows> LetterN = {
    "####....###",
    "#####...###",
    "######..###",
    "###.###.###",
    "###..######",
    "###...#####",
    "###....####",
    "###.....###",
    "###.....###",
    "###.....###",
    "###.....###",
};
constexpr std::array<std::string_view, LetterRows> LetterK = {
    "###....###",
    "###...###.",
    "###..###..",
    "###.###...",
    "######....",
    "#######...",
    "###.###...",
    "###..###..",
    "###...###.",
    "###....###",
    "###....###",
};
constexpr std::array<std::string_view, LetterRows> LetterO = {
    "..#######..",
    ".#########.",
    "###########",
    "###.....###",
    "###.....###",
    "###.....###",
    "###.....###",
    "###.....###",
    "###########",
    ".#########.",
    "..#######..",
};

// "RANKORA", one column between letters: 74 columns of letters and 6 of gaps fill all 80.
constexpr std::array<const std::array<std::string_view, LetterRows>*, 7> Word = {
    &LetterR, &LetterA, &LetterN, &LetterK, &LetterO, &LetterR, &LetterA,
};
constexpr int LetterGap = 1;

// The shade of the inside of a stroke on each of the rows 1-11.
constexpr std::array<std::uint8_t, LetterRows> InsideShade = {
    LightShade,  LightShade,  LightShade,  LightShade, MediumShade, MediumShade,
    MediumShade, DarkShade,   DarkShade,   DarkShade,  DarkShade,
};

constexpr std::string_view ProductLine =
    "Rankora v" RANKORA_VERSION " - Top user bulletin generator for Renegade BBS systems";
constexpr std::string_view CreditLine =
    "Written by the Rankora team  -  type RANKORA /C to set up your bulletins";
constexpr std::string_view WaitLine = "\xFE Processing Please Wait \xFE";

using InkMask = std::array<std::array<bool, ScreenColumns>, LetterRows>;

InkMask LayOutWord() {
  InkMask ink{};
  int left = 0;
  for (const auto* letter : Word) {
    for (int row = 0; row < LetterRows; ++row) {
      const std::string_view line = (*letter)[row];
      for (std::size_t i = 0; i < line.size(); ++i) {
        const int column = left + static_cast<int>(i);
        if (line[i] == '#' && column < ScreenColumns) ink[row][column] = true;
      }
    }
    left += static_cast<int>((*letter)[0].size()) + LetterGap;
  }
  return ink;
}

void DrawLetters(ScreenPage& page) {
  const InkMask ink = LayOutWord();
  const auto inked = [&ink](int row, int column) {
    return row >= 0 && row < LetterRows && column >= 0 && column < ScreenColumns &&
           ink[row][column];
  };
  for (int row = 0; row < LetterRows; ++row) {
    for (int column = 0; column < ScreenColumns; ++column) {
      if (!inked(row, column)) continue;
      std::uint8_t ch = InsideShade[row];
      std::uint8_t attr = ShadeAttr;
      if (!inked(row - 1, column)) {
        ch = LowerHalf, attr = White;
      } else if (!inked(row + 1, column)) {
        ch = UpperHalf, attr = DarkGrey;
      } else if (!inked(row, column - 1)) {
        ch = FullBlock, attr = White;
      } else if (!inked(row, column + 1)) {
        ch = FullBlock, attr = DarkGrey;
      }
      page.SetCell(ScreenPage::CellIndex(row + 1, column + 1), ch, attr);
    }
  }
}

void DrawRule(ScreenPage& page, int row) {
  for (int column = 1; column <= ScreenColumns; ++column)
    page.SetCell(ScreenPage::CellIndex(row, column), Rule, DarkGrey);
}

void DrawText(ScreenPage& page, int row, int column, std::string_view text, std::uint8_t attr) {
  for (std::size_t i = 0; i < text.size(); ++i)
    page.SetCell(ScreenPage::CellIndex(row, column + static_cast<int>(i)),
                 static_cast<std::uint8_t>(text[i]), attr);
}

// Centres text in columns 3-78, the room the product and credit lines have; the whole room takes
// the line's colour, blanks included, so the line reads as one band of columns 3-78.
void DrawCentred(ScreenPage& page, int row, std::string_view text, std::uint8_t attr) {
  constexpr int First = 3;
  constexpr int Width = 76;
  static_assert(First + Width - 1 == 78);
  DrawText(page, row, First, std::string(Width, ' '), attr);
  const int size = static_cast<int>(text.size());
  DrawText(page, row, First + (Width - size) / 2, text, attr);
}

static_assert(ProductLine.size() <= 76 && CreditLine.size() <= 76);
static_assert(Square == static_cast<std::uint8_t>(WaitLine.front()));

ScreenPage BuildStartupScreen() {
  ScreenPage page;
  page.Fill(' ', White);
  DrawLetters(page);
  DrawRule(page, 12);
  DrawCentred(page, 13, ProductLine, Cyan);
  DrawCentred(page, 14, CreditLine, Cyan);
  DrawRule(page, 15);
  DrawText(page, 17, 26, WaitLine, BlinkLightBlue);
  return page;
}

}  // namespace

const ScreenPage& StartupScreen() {
  static const ScreenPage Screen = BuildStartupScreen();
  return Screen;
}
