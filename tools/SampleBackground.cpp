/*
 * Paints the page from the top down over one opening fill, with later writes covering earlier
 * ones, and returns the finished page. The drawing helpers reach the page through Put, which takes
 * rows and columns counted from 1. The slots are not drawn at all: they keep the blanks of the
 * opening fill.
 */
#include "tools/SampleBackground.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace {

constexpr int Left = 1;
constexpr int Right = 79;  // column 80 never reaches a bulletin file

constexpr std::uint8_t FrameAttr = 0x09;   // light blue
constexpr std::uint8_t BarAttr = 0x1F;     // white on blue
constexpr std::uint8_t TitleAttr = 0x1E;   // yellow on blue
constexpr std::uint8_t PanelAttr = 0x01;   // blue
constexpr std::uint8_t FooterAttr = 0x03;  // cyan

// The side panels fade from the frame towards the slots: three columns each of ▓, ▒ and ░.
constexpr std::array<std::uint8_t, 13> PanelShades = {
    0xB2, 0xB2, 0xB2, 0xB1, 0xB1, 0xB1, 0xB0, 0xB0, 0xB0, ' ', ' ', ' ', ' ',
};

constexpr std::string_view Title = "\xFE  T O P   U S E R S   O F   T H E   B O A R D  \xFE";
constexpr std::string_view Footer = " made with Rankora ";

void Put(ScreenPage& page, int row, int column, std::uint8_t ch, std::uint8_t attr) {
  page.SetCell(ScreenPage::CellIndex(row, column), ch, attr);
}

// Centres within columns 1-79, not 1-80: the 49-character title starts at 1 + (79 - 49) / 2 = 16
// and ends at 64. The text must not exceed 79 characters.
void PutCentred(ScreenPage& page, int row, std::string_view text, std::uint8_t attr) {
  const int first = Left + (Right - Left + 1 - static_cast<int>(text.size())) / 2;
  for (std::size_t i = 0; i < text.size(); ++i)
    Put(page, row, first + static_cast<int>(i), static_cast<std::uint8_t>(text[i]), attr);
}

// A frame row: the two ends and the fill between them.
void FrameRow(ScreenPage& page, int row, std::uint8_t left, std::uint8_t fill, std::uint8_t right) {
  Put(page, row, Left, left, FrameAttr);
  for (int column = Left + 1; column < Right; ++column) Put(page, row, column, fill, FrameAttr);
  Put(page, row, Right, right, FrameAttr);
}

void SlotRow(ScreenPage& page, int row) {
  Put(page, row, Left, 0xBA, FrameAttr);  // ║
  // Works inwards from both ends, so the right panel mirrors the left: the first shade lands in
  // columns 2 and 78, the last in 14 and 66.
  for (std::size_t i = 0; i < PanelShades.size(); ++i) {
    const int offset = static_cast<int>(i);
    Put(page, row, Left + 1 + offset, PanelShades[i], PanelAttr);
    Put(page, row, Right - 1 - offset, PanelShades[i], PanelAttr);
  }
  Put(page, row, Right, 0xBA, FrameAttr);
}

}  // namespace

ScreenPage SampleBackground() {
  // The panels take columns 2-14 and 66-78, so the slots must span exactly 15-65. The 13 is the
  // length of PanelShades and has to change with it.
  static_assert(SlotColumn == Left + 1 + 13 && SlotColumn + SlotColumns == Right - 13);
  ScreenPage page;
  page.Fill(' ', 0x00);
  FrameRow(page, 1, 0xC9, 0xCD, 0xBB);  // ╔═╗
  FrameRow(page, 2, 0xBA, ' ', 0xBA);   // ║ ║
  // The frame row left these spaces in the frame colour. The bar goes over them and the title over
  // the bar, so this order matters.
  for (int column = Left + 1; column < Right; ++column) Put(page, 2, column, ' ', BarAttr);
  PutCentred(page, 2, Title, TitleAttr);
  FrameRow(page, 3, 0xC7, 0xC4, 0xB6);  // ╟─╢
  for (int row = UpperSlotRow; row < UpperSlotRow + SlotRows; ++row) SlotRow(page, row);
  FrameRow(page, 14, 0xC7, 0xC4, 0xB6);
  for (int row = LowerSlotRow; row < LowerSlotRow + SlotRows; ++row) SlotRow(page, row);
  FrameRow(page, 25, 0xC8, 0xCD, 0xBC);  // ╚═╝
  PutCentred(page, 25, Footer, FooterAttr);
  return page;
}
