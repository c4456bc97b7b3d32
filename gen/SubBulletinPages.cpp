#include "gen/SubBulletinPages.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int KilobyteListCount = 2;  // lists A and B show a "K" after the value
constexpr int NameColumn = 5;
// A value text of up to six characters starts in column 46 after a space in column 45; a longer
// one ends in the last column that a bulletin shows, so that no digit is ever lost.
constexpr int ShortValueWidth = 6;

void PutStyled(ScreenPage& page, PageCursor& cursor, const HeaderStyle& style, int part) {
  const auto i = static_cast<std::size_t>(part);
  cursor.Attribute = style.Attrs[i];
  PutChar(page, cursor, style.Chars[i]);
}

/// An edge row: a corner, width times the edge character, the other corner.
void PutEdgeRow(ScreenPage& page, PageCursor& cursor, const HeaderStyle& style, int first,
                int width) {
  PutStyled(page, cursor, style, first);
  for (int i = 0; i < width; ++i) PutStyled(page, cursor, style, first + 1);
  PutStyled(page, cursor, style, first + 2);
}

}  // namespace

void DrawHeaderBox(ScreenPage& page, PageCursor& cursor, const HeaderStyle& style,
                   std::string_view title) {
  const std::uint8_t c0 = cursor.Column;
  const std::uint8_t r0 = cursor.Row;
  const int width = static_cast<int>(title.size()) + 2;

  PutEdgeRow(page, cursor, style, 0, width);
  cursor.Column = c0;
  cursor.Row = static_cast<std::uint8_t>(r0 + 1);

  PutStyled(page, cursor, style, 3);
  PutStyled(page, cursor, style, 4);
  cursor.Attribute = style.TitleAttr;
  PutText(page, cursor, title);
  PutStyled(page, cursor, style, 5);
  PutStyled(page, cursor, style, 6);
  cursor.Column = c0;
  cursor.Row = static_cast<std::uint8_t>(r0 + 2);

  PutEdgeRow(page, cursor, style, 7, width);
  cursor.Column = c0;
  cursor.Row = static_cast<std::uint8_t>(r0 + HeaderRows);
}

void DrawRankedLine(ScreenPage& page, PageCursor& cursor, const ConfigRecord& config, int rank,
                    std::string_view name, std::string_view value) {
  char rankText[16];
  cursor.Attribute = config.RankColor;
  const int rankLength = std::snprintf(rankText, sizeof rankText, "%2d. ", rank);
  PutText(page, cursor, {rankText, static_cast<std::size_t>(rankLength)});

  // Columns NameColumn up to the space before the value hold the name and the dots; a name
  // that would reach the space gives way to the value.
  const int width = std::max(static_cast<int>(value.size()), ShortValueWidth);
  const int room = std::max(PlacedColumns - width - NameColumn, 0);
  name = name.substr(0, static_cast<std::size_t>(room));
  cursor.Attribute = config.NameColor;
  PutText(page, cursor, name);

  cursor.Attribute = config.DotsColor;
  for (int i = static_cast<int>(name.size()); i < room; ++i) PutChar(page, cursor, '.');

  cursor.Attribute = config.ValueColor;
  PutChar(page, cursor, ' ');
  PutTextLine(page, cursor, value);
}

void DrawSubBulletinPage(ScreenPage& page, PageCursor& cursor, const ConfigRecord& config,
                         const TopList& list, int s, std::string_view title) {
  ClearPage(page, cursor);
  DrawHeaderBox(page, cursor, HeaderStyleFor(config.HeaderNumber), title);
  const int n = ListBound(config, s);
  for (int j = 1; j <= n; ++j) {
    const TopEntry& entry = list.Entries[static_cast<std::size_t>(j - 1)];
    char value[17];  // FormatValue's 16 bytes and the K
    int length = FormatValue(entry, s, value);
    if (s <= KilobyteListCount) value[length++] = 'K';
    DrawRankedLine(page, cursor, config, j, entry.Name.View(),
                   {value, static_cast<std::size_t>(length)});
  }
}

void RenderSubBulletinPages(const ConfigRecord& config, const TopLists& lists,
                            SubBulletinPages& pages) {
  for (int s = 1; s <= SubBulletinCount; ++s) {
    PageCursor cursor;
    DrawSubBulletinPage(pages[static_cast<std::size_t>(s - 1)], cursor, config,
                        lists[static_cast<std::size_t>(s - 1)], s,
                        config.Title[static_cast<std::size_t>(s - 1)].View());
  }
}

namespace {

std::string FullPeriodTitle(const ConfigRecord& config, int s, std::string_view label) {
  return std::string(config.Title[static_cast<std::size_t>(s - 1)].View()) + " " +
         std::string(label);
}

}  // namespace

std::string PeriodTitle(const ConfigRecord& config, int s, std::string_view label) {
  return FullPeriodTitle(config, s, label).substr(0, MaxBoxedTitle);
}

bool PeriodTitleIsCut(const ConfigRecord& config, int s, std::string_view label) {
  return FullPeriodTitle(config, s, label).size() > MaxBoxedTitle;
}

void RenderPeriodPages(const ConfigRecord& config, const TopLists& lists, std::string_view label,
                       SubBulletinPages& pages) {
  for (int s = 1; s <= SubBulletinCount; ++s) {
    PageCursor cursor;
    DrawSubBulletinPage(pages[static_cast<std::size_t>(s - 1)], cursor, config,
                        lists[static_cast<std::size_t>(s - 1)], s, PeriodTitle(config, s, label));
  }
}
