// The ten header styles and the seven sub-bulletin pages drawn from the top lists:
// a three-row box around the title (rows 1-3), an empty row, then the ranked lines (row 4 + j).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "console/ScreenPage.h"
#include "data/ConfigRecord.h"
#include "gen/PageCanvas.h"
#include "gen/TopLists.h"

struct HeaderStyle {
  std::array<std::uint8_t, 10> Chars;
  std::array<std::uint8_t, 10> Attrs;
  std::uint8_t TitleAttr;
};

/// Style 1..10; any other number gives style 1.
const HeaderStyle& HeaderStyleFor(int number);

using SubBulletinPages = std::array<ScreenPage, SubBulletinCount>;  ///< page s is [s - 1]

/// The box around title with its top-left corner at the cursor; leaves the cursor at the box's
/// column, four rows down.
void DrawHeaderBox(ScreenPage& page, PageCursor& cursor, const HeaderStyle& style,
                   std::string_view title);
/// Ranked line of the given rank on the cursor's row from column 1, then the cursor to column 1
/// of the next row. value is the whole value text (with its "K" in lists A and B), at most 46
/// characters. Up to six characters it starts in column 46 after the dots; a longer one ends in
/// column 51, the dots shrink (to none) and a name that would reach the space before the value
/// keeps only its first 46 - width characters, so that a bulletin's 51 columns show every digit.
void DrawRankedLine(ScreenPage& page, PageCursor& cursor, const ConfigRecord& config, int rank,
                    std::string_view name, std::string_view value);
/// Draws all seven pages.
void RenderSubBulletinPages(const ConfigRecord& config, const TopLists& lists,
                            SubBulletinPages& pages, PageCursor& cursor);
