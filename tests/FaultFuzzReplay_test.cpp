// The fuzz checks as ordinary tests: every seed of fuzz/corpus and every input that once failed
// (fuzz/regressions) is replayed through its target's check, so the normal and the sanitizer
// builds hold them without clang. The oracles the checks rest on are tested here too, since a
// check that cannot fail would let any fault through.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/BulletinCheck.h"
#include "fuzz/EditorCheck.h"
#include "fuzz/HistoryCheck.h"
#include "fuzz/LineInputCheck.h"
#include "fuzz/PipelineCheck.h"
#include "fuzz/ViewCheck.h"

namespace fs = std::filesystem;

namespace {

using Check = std::string (*)(const std::uint8_t*, std::size_t);

std::vector<fs::path> InputsOf(const std::string& target) {
  std::vector<fs::path> inputs;
  for (const char* set : {"corpus", "regressions"}) {
    const fs::path folder = fs::path(RANKORA_FUZZ_DIR) / set / target;
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::directory_iterator(folder)) inputs.push_back(entry.path());
  }
  return inputs;
}

void ReplayAll(const std::string& target, Check check) {
  const std::vector<fs::path> inputs = InputsOf(target);
  ASSERT_FALSE(inputs.empty()) << "no seeds for " << target;
  for (const fs::path& input : inputs) {
    std::ifstream in(input, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(check(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "")
        << input;
  }
}

TEST(FuzzReplay, EverySeedAndRegressionPassesItsCheck) {
  ReplayAll("pipeline", CheckPipelineInput);
  ReplayAll("editor", CheckEditorInput);
  ReplayAll("console", CheckLineInput);
  ReplayAll("view", CheckViewInput);
  ReplayAll("history", CheckHistoryInput);
}

TEST(FuzzOracle, BulletinCheckAcceptsOnlyThePageItself) {
  // Row 1 "Hi" in white, row 2 blank, row 3 a black space then X in yellow on blue.
  ScreenPage page;
  page.Fill(' ', 7);
  page.SetCell(ScreenPage::CellIndex(1, 1), 'H', 15);
  page.SetCell(ScreenPage::CellIndex(1, 2), 'i', 15);
  page.SetCell(ScreenPage::CellIndex(3, 1), ' ', 0);
  page.SetCell(ScreenPage::CellIndex(3, 2), 'X', 30);
  page.SetCell(ScreenPage::CellIndex(3, 80), 'Z', 15);  // column 80 is never written
  const std::string good = "@7|015Hi\r\n\r\n|000 |030X\r\n";
  EXPECT_EQ(CheckBulletinBytes(good, page), "");

  const char* const bad[] = {
      "|015Hi\r\n\r\n|000 |030X\r\n",                 // no "@7"
      "@7|015Hi\r\n\r\n|000 |030X|015Z\r\n",          // column 80
      "@7|015H|015i\r\n\r\n|000 |030X\r\n",           // a code that repeats the colour
      "@7Hi\r\n\r\n|000 |030X\r\n",                   // no code before the first character
      "@7|015Hi\r\n\r\n|000 |030X\r\n\r\n",           // a blank row after the last one
      "@7|015Hi\r\n\r\n|000 |030X",                   // the last row without CR LF
      "@7|015Hi \r\n\r\n|000 |030X\r\n",              // a trailing blank
      "@7|15Hi\r\n\r\n|000 |030X\r\n",                // two digits
      "@7|015Hi\n\r\n|000 |030X\r\n",                 // LF alone
  };
  for (const char* file : bad) EXPECT_NE(CheckBulletinBytes(file, page), "") << file;
}

TEST(FuzzOracle, ReferenceNumberFollowsTheRulesOfANumberAnswer) {
  struct Case {
    const char* Line;
    std::optional<std::int32_t> Value;
  };
  const Case cases[] = {
      {"300", 300},           {"-1", -1},          {"+7", 7},
      {"  42 and more", 42},  {"$1F", 31},         {"$ff", 255},
      {"2147483647", 2147483647}, {"2147483648", {}}, {"-2147483648", -2147483647 - 1},
      {"$80000000", {}},      {"", {}},            {"$", {}},
      {"-", {}},              {"12x", {}},         {"-$5", {}},
      {"0", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ReferenceNumber(c.Line), c.Value) << c.Line;
}

}  // namespace
