// The mode table: which first parameter asks for which mode. How each mode then meets
// RANKORA.CFG is tried on the real binary (tests/ModeAndConfig_test.cpp).
#include "app/Entry.h"

#include <gtest/gtest.h>

TEST(ChooseMode, TheFirstParameterPicksTheRow) {
  const struct {
    std::string_view Parameter;
    std::string_view Mode;
  } cases[] = {
      {"", "generation"},       {"/C", "editor"},         {"/c", "editor"},
      {"-C", "editor"},         {"/H", "editor"},         {"/h", "editor"},
      {"/?", "editor"},         {"-?", "editor"},         {"/Config", "editor"},
      {"xC", "editor"},         {"-h", "editor"},         {"-help", "editor"},
      {"/help", "editor"},      {"/X", "refused"},        {"/", "refused"},
      {"-", "refused"},         {"-X", "refused"},        {"A-B", "refused"},
      {"D:/BBS", "refused"},    {"x", "generation"},      {"ABC", "generation"},
      {"C:\\BBS", "generation"}, {"version", "generation"},
      // Only these three exact words are answered; every other parameter keeps its meaning.
      {"--version", "version"}, {"--help", "help"},       {"--Version", "refused"},
      {"--VERSION", "refused"}, {"--versions", "refused"}, {"--help=all", "refused"},
      {"--HELP", "refused"},    {"--", "refused"},        {"--h", "refused"},
      {"-version", "refused"},  {"--check", "check"},     {"--Check", "refused"},
      {"--CHECK", "refused"},   {"--checks", "refused"},  {"--check=all", "refused"},
      {"-check", "editor"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseMode(c.Parameter).Name, c.Mode) << '"' << c.Parameter << '"';
  }
}
