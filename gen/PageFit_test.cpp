#include "gen/PageFit.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "gen/Composition.h"

namespace {

struct Block {
  char Letter;
  int Lines;     // UsersToList
  int X = 0, Y = 0;
};

struct FitCase {
  const char* Name;
  std::uint8_t Background;
  std::vector<Block> Blocks;
  std::vector<std::string> Expected;  // "letter: reason"
};

// A stack takes (N + 4) rows per sub-bulletin and one empty row between two; a block laid at
// X/Y takes columns X to X + 50 and rows Y to Y + N - 1.
const FitCase FitCases[] = {
    {"one stacked list", Header, {{'A', 10}}, {}},
    {"the second of two runs past row 25", Header, {{'A', 10}, {'B', 10}},
     {"B: runs past row 25 (to row 29) and is cut"}},
    {"a second list that ends on row 25", Header, {{'A', 10}, {'B', 6}}, {}},
    {"one row more", Header, {{'A', 10}, {'B', 7}}, {"B: runs past row 25 (to row 26) and is cut"}},
    {"all seven", Header,
     {{'A', 10}, {'B', 10}, {'C', 10}, {'D', 10}, {'E', 10}, {'F', 10}, {'G', 10}},
     {"B: runs past row 25 (to row 29) and is cut", "C: starts below row 25 and is left out",
      "D: starts below row 25 and is left out", "E: starts below row 25 and is left out",
      "F: starts below row 25 and is left out", "G: starts below row 25 and is left out"}},
    {"seven empty lists: boxes of four rows", Header,
     {{'A', 0}, {'B', 0}, {'C', 0}, {'D', 0}, {'E', 0}, {'F', 0}, {'G', 0}},
     {"F: starts below row 25 and is left out", "G: starts below row 25 and is left out"}},
    {"a bound above 21 draws 21 lines", Header, {{'A', 200}}, {}},
    {"laid at column 30 ends in column 80", BinFile, {{'A', 10, 30, 1}}, {}},
    {"laid at column 31 wraps", BinFile, {{'A', 10, 31, 1}},
     {"A: runs past column 80 (to column 81) and wraps"}},
    {"laid at row 16 ends on row 25", BinFile, {{'C', 10, 1, 16}}, {}},
    {"laid at row 17", BinFile, {{'C', 10, 1, 17}}, {"C: runs past row 25 (to row 26) and is cut"}},
    {"both ways", BinFile, {{'E', 10, 40, 20}},
     {"E: runs past column 80 (to column 90) and wraps",
      "E: runs past row 25 (to row 29) and is cut"}},
    {"below the page", BinFile, {{'G', 3, 1, 26}}, {"G: starts below row 25 and is left out"}},
    {"no lines place nothing", BinFile, {{'A', 0, 200, 200}}, {}},
    {"only the letters of the bulletin count", BinFile, {{'B', 5, 1, 1}}, {}},
    {"any other background is laid at X/Y too", 2, {{'D', 5, 60, 1}},
     {"D: runs past column 80 (to column 110) and wraps"}},
};

TEST(PageFitTest, SaysWhichSubBulletinsDoNotFitAndWhy) {
  for (const FitCase& c : FitCases) {
    SCOPED_TRACE(c.Name);
    ConfigRecord config;
    config.Background[0] = c.Background;
    // Lists and places that are not part of bulletin 1 would misfit if they counted.
    config.UsersToList.fill(25);
    for (auto& pair : config.Coordinates[0]) pair = {200, 200};
    config.Contents[1] = 0xFE;
    for (const Block& block : c.Blocks) {
      const auto s = static_cast<std::size_t>(block.Letter - 'A');
      config.Contents[0] |= static_cast<std::uint8_t>(1u << (s + 1));
      config.UsersToList[s] = static_cast<std::uint8_t>(block.Lines);
      config.Coordinates[0][s] = {static_cast<std::uint8_t>(block.X),
                                  static_cast<std::uint8_t>(block.Y)};
    }
    Misfits misfits;
    const int count = FindMisfits(config, 1, misfits);
    std::vector<std::string> found;
    for (int i = 0; i < count; ++i) {
      found.push_back(std::string(1, misfits[static_cast<std::size_t>(i)].Letter) + ": " +
                      misfits[static_cast<std::size_t>(i)].Reason);
    }
    EXPECT_EQ(found, c.Expected);
  }
}

/// Sub-bulletin page s holds in row r, column c the character c in attribute 32 (s - 1) + r:
/// every cell that a bulletin may show is told from every other and from the blank background.
SubBulletinPages MarkedPages() {
  SubBulletinPages pages;
  for (int s = 1; s <= SubBulletinCount; ++s) {
    for (int r = 1; r <= ScreenRows; ++r) {
      for (int c = 1; c <= ScreenColumns; ++c) {
        pages[static_cast<std::size_t>(s - 1)].SetCell(
            ScreenPage::CellIndex(r, c), static_cast<std::uint8_t>(c),
            static_cast<std::uint8_t>(32 * (s - 1) + r));
      }
    }
  }
  return pages;
}

/// Adds the letter of s to lost unless rows firstRow to lastRow, columns 1-51 of its marked page,
/// laid with the top-left at (column, row), all stand on the page at their own place in output.
void CheckShown(const ScreenPage& output, int s, int firstRow, int lastRow, int column, int row,
                std::set<char>& lost) {
  for (int r = firstRow; r <= lastRow; ++r) {
    for (int c = 1; c <= PlacedColumns; ++c) {
      const int atRow = row + r - firstRow;
      const int atColumn = column + c - 1;
      const bool shown = atRow >= 1 && atRow <= ScreenRows && atColumn >= 1 &&
                         atColumn <= ScreenColumns && output.Char(atRow, atColumn) == c &&
                         output.Attr(atRow, atColumn) == 32 * (s - 1) + r;
      if (!shown) lost.insert(static_cast<char>('A' + s - 1));
    }
  }
}

std::set<char> MisfitLetters(const ConfigRecord& config) {
  Misfits misfits;
  const int count = FindMisfits(config, 1, misfits);
  std::set<char> letters;
  for (int i = 0; i < count; ++i) letters.insert(misfits[static_cast<std::size_t>(i)].Letter);
  return letters;
}

// The bulletin is composed for real and each block's cells looked for where they belong: a stack
// from row 1, one empty row between two blocks; a block laid at X/Y from there. Pairs count from
// 1: a pair with a 0 puts cells before the page and is not tried here.
TEST(PageFitTest, WarnsExactlyWhenACellIsNotShownAtItsPlace) {
  const SubBulletinPages pages = MarkedPages();
  ScreenPage background;
  ScreenPage output;
  int cases = 0;
  int misfitting = 0;
  for (const std::uint8_t letters : {0x02, 0x06, 0x8A, 0xFE}) {
    for (int n = 0; n <= 25; ++n) {
      for (const bool alike : {true, false}) {
        ConfigRecord config;
        config.Background[0] = Header;
        config.Contents[0] = letters;
        for (int s = 1; s <= SubBulletinCount; ++s) {
          config.UsersToList[static_cast<std::size_t>(s - 1)] =
              static_cast<std::uint8_t>(alike ? n : (n * s) % 26);
        }
        SCOPED_TRACE(testing::Message() << "stack " << int{letters} << " n " << n << alike);
        ComposeBulletin(1, config, pages, background, output);
        std::set<char> lost;
        int top = 1;
        for (int s = 1; s <= SubBulletinCount; ++s) {
          if (!HasLetter(config, 1, static_cast<char>('A' + s - 1))) continue;
          const int lastRow = ListBound(config, s) + HeaderRows;
          CheckShown(output, s, 1, lastRow, 1, top, lost);
          top += lastRow + StackGap;
        }
        EXPECT_EQ(MisfitLetters(config), lost);
        ++cases;
        misfitting += lost.empty() ? 0 : 1;
      }
    }
  }
  for (const int x : {1, 2, 29, 30, 31, 79, 80, 81, 200, 255}) {
    for (const int y : {1, 2, 16, 17, 21, 24, 25, 26, 255}) {
      for (const int n : {0, 1, 4, 10, 21, 25}) {
        ConfigRecord config;
        config.Background[0] = BinFile;
        config.Contents[0] = 1 << 3;  // C
        config.UsersToList.fill(static_cast<std::uint8_t>(n));
        config.Coordinates[0][2] = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
        SCOPED_TRACE(testing::Message() << "C at " << x << "," << y << " n " << n);
        ComposeBulletin(1, config, pages, background, output);
        std::set<char> lost;
        CheckShown(output, 3, HeaderRows + 1, ListBound(config, 3) + HeaderRows, x, y, lost);
        EXPECT_EQ(MisfitLetters(config), lost);
        ++cases;
        misfitting += lost.empty() ? 0 : 1;
      }
    }
  }
  // Both answers are tried many times over.
  EXPECT_GT(misfitting, cases / 4) << cases;
  EXPECT_LT(misfitting, cases * 3 / 4) << cases;
}

}  // namespace
