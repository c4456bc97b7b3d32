#include "gen/PageFit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
