// The ten header styles and the seven sub-bulletin pages drawn from the top lists: the box
// around the title, an empty row, then the ranked lines, where SubBulletinLayout.h puts them.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "screen/ScreenPage.h"
#include "data/ConfigRecord.h"
#include "gen/HeaderStyles.h"
#include "gen/PageCanvas.h"
#include "gen/SubBulletinLayout.h"
#include "gen/TopLists.h"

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
/// Clears page and draws sub-bulletin s (1..7) from its list: the box around title at the top
/// left, an empty row, then the ranked lines; leaves the cursor at column 1 below the last line.
void DrawSubBulletinPage(ScreenPage& page, PageCursor& cursor, const ConfigRecord& config,
                         const TopList& list, int s, std::string_view title);
/// Draws all seven pages, each with a cursor of its own and its configured title.
void RenderSubBulletinPages(const ConfigRecord& config, const TopLists& lists,
                            SubBulletinPages& pages);

/// The longest title whose box, four columns wider, fits in the 51 columns a bulletin takes.
inline constexpr std::size_t MaxBoxedTitle = 47;
/// The title of sub-bulletin s in a bulletin that ranks a period: its title, a blank and
/// label, cut to MaxBoxedTitle characters.
std::string PeriodTitle(const ConfigRecord& config, int s, std::string_view label);
/// True when PeriodTitle had to cut the text.
bool PeriodTitleIsCut(const ConfigRecord& config, int s, std::string_view label);
/// The seven pages of a bulletin that ranks a period, from its lists, titled with PeriodTitle.
void RenderPeriodPages(const ConfigRecord& config, const TopLists& lists, std::string_view label,
                       SubBulletinPages& pages);
