#include "gen/SubBulletinPages.h"

#include <cstdio>

namespace {

constexpr int KilobyteListCount = 2;  // lists A and B show a "K" after the value
constexpr int DotsEndColumn = 44;
constexpr int NameColumn = 5;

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

void DrawRankedLine(ScreenPage& page, PageCursor& cursor, const ConfigRecord& config, int s,
                    int rank, const TopEntry& entry) {
  char text[16];
  cursor.Attribute = config.RankColor;
  const int rankLength = std::snprintf(text, sizeof text, "%2d. ", rank);
  PutText(page, cursor, {text, static_cast<std::size_t>(rankLength)});

  cursor.Attribute = config.NameColor;
  const std::string_view name = entry.Name.View();
  PutText(page, cursor, name);

  cursor.Attribute = config.PointColor;
  const int dots = DotsEndColumn - (NameColumn - 1) - static_cast<int>(name.size());
  for (int i = 0; i < dots; ++i) PutChar(page, cursor, '.');

  cursor.Attribute = config.ScoreColor;
  PutChar(page, cursor, ' ');
  const int valueLength = FormatValue(entry, s, text);
  PutText(page, cursor, {text, static_cast<std::size_t>(valueLength)});
  PutTextLine(page, cursor, s <= KilobyteListCount ? "K" : "");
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
  cursor.Row = static_cast<std::uint8_t>(r0 + 4);
}

void DrawSubBulletinPage(ScreenPage& page, PageCursor& cursor, const ConfigRecord& config,
                         const TopList& list, int s) {
  ClearPage(page, cursor);
  DrawHeaderBox(page, cursor, HeaderStyleFor(config.HeaderNumber),
                config.Title[static_cast<std::size_t>(s - 1)].View());
  const int n = ListBound(config, s);
  for (int j = 1; j <= n; ++j) {
    DrawRankedLine(page, cursor, config, s, j, list.Entries[static_cast<std::size_t>(j - 1)]);
  }
}

void RenderSubBulletinPages(const ConfigRecord& config, const TopLists& lists,
                            SubBulletinPages& pages) {
  for (int s = 1; s <= SubBulletinCount; ++s) {
    PageCursor cursor;
    DrawSubBulletinPage(pages[static_cast<std::size_t>(s - 1)], cursor, config,
                        lists[static_cast<std::size_t>(s - 1)], s);
  }
}
