// rankora-sampleboard: writes a sample board into a folder, for trying the program out, for the
// end-to-end tests and, with --users, for benchmarks on big boards.
//   rankora-sampleboard FOLDER [--users N] [--seed S] [--days D] [--generation classic|y2k|1.2x]
// Then run rankora from inside FOLDER; the bulletins appear in FOLDER/MISC.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "tools/SampleBoard.h"

namespace {

constexpr const char* Usage =
    "usage: rankora-sampleboard FOLDER [--users N] [--seed S] [--days D]\n"
    "                           [--generation classic|y2k|1.2x]\n"
    "  Writes RENEGADE.DAT, DATA/USERS.DAT, RANKORA.CFG and BACK1.BIN into FOLDER: the sample\n"
    "  board of about sixty users, or with --users a board of N random users (the same for the\n"
    "  same seed, default 1) whose bulletins list 21 users each. Run rankora inside FOLDER.\n"
    "  --days D adds D days of activity to the random users, a fifth of them each day, so\n"
    "  that boards of D = 1, 2, ... are one board on successive days.\n"
    "  --generation picks the layout of the two board files: the classic one of 1997 (the\n"
    "  default), that of the Y2K releases, or that of Renegade 1.20 and later.\n";

// Accepts the text only if all of it is a number: "12x" stops early, "-5" has no unsigned reading,
// and a value above 64 bits reports an error. After "12x" value already holds 12, so use it only
// on true.
bool ParseNumber(std::string_view text, std::uint64_t& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

// Exits with 2 for a bad command line, 1 if the board cannot be written and 0 on success.
int main(int argc, char** argv) {
  const char* folder = nullptr;
  BoardOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::uint64_t number = 0;
    // An option whose value is missing or malformed fails this test and, as it starts with a dash,
    // falls through to the usage text.
    if ((arg == "--users" || arg == "--seed" || arg == "--days") && i + 1 < argc &&
        ParseNumber(argv[i + 1], number)) {
      if (arg == "--users") {
        options.RandomUserCount = number;
      } else if (arg == "--days") {
        // Limiting before the cast keeps a huge number from becoming a negative int.
        options.Days = static_cast<int>(std::min<std::uint64_t>(number, 100000));
      } else {
        options.Seed = number;
      }
      // Steps over the value; otherwise the 500 of "--users 500" would be taken for the folder.
      ++i;
    } else if (arg == "--generation" && i + 1 < argc &&
               ParseGeneration(argv[i + 1], options.Generation)) {
      ++i;
    } else if (!arg.empty() && arg[0] != '-' && folder == nullptr) {
      // Only one folder is accepted, so a second plain argument ends in the usage text.
      folder = argv[i];
    } else {
      std::fputs(Usage, stderr);
      return 2;
    }
  }
  if (folder == nullptr) {
    std::fputs(Usage, stderr);
    return 2;
  }
  std::string report;
  std::string message;
  if (!WriteBoard(folder, options, report, message)) {
    std::fprintf(stderr, "rankora-sampleboard: %s\n", message.c_str());
    return 1;
  }
  std::fputs(report.c_str(), stdout);
  return 0;
}
