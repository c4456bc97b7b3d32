// Boards of every Renegade generation through the real binary: the sample board written in each
// layout gives the bulletins of the classic one byte for byte, and board files that do not match
// each other are read without harm and said to be so.
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "testing/BoardBytes.h"
#include "tests/Fixtures.h"

namespace fs = std::filesystem;

namespace {

struct Generation {
  const char* Option;  ///< of the sample-board tool
  const BoardFormat& Format;
  const char* Name;  ///< as the board line says it
};
const Generation Generations[] = {
    {"classic", ClassicFormat, "Renegade classic (1997)"},
    {"y2k", Y2KFormat, "Renegade Y2K (2000)"},
    {"1.2x", Release120Format, "Renegade 1.20 or later"},
};

/// Every ".MSG" under folder by its file name.
std::map<std::string, std::string> Bulletins(const fs::path& folder) {
  std::map<std::string, std::string> bulletins;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().extension() == ".MSG") {
      bulletins[entry.path().filename().string()] = ReadAll(entry.path());
    }
  }
  return bulletins;
}

void MakeSampleBoard(const fs::path& folder, const Generation& g) {
  const RunResult made = RunIn(folder, SampleBoardBinary(), {".", "--generation", g.Option});
  ASSERT_EQ(made.ExitCode, 0) << made.Out << made.Err;
}

/// The line the plain account has for a board of generation g whose RENEGADE.DAT is of g's size.
std::string BoardLine(const Generation& g, std::uint64_t userFileSize) {
  const std::uint64_t record = g.Format.RecordSize;
  std::string line = std::string("Board: ") + g.Name + " (RENEGADE.DAT " +
                     std::to_string(g.Format.RenegadeSize) + " bytes" +
                     (g.Format.VersionAt != 0 ? ", version 1.40/Win32" : "") + "; USERS.DAT " +
                     std::to_string(record) + "-byte records, " +
                     std::to_string(userFileSize / record - 2) + " users";
  if (userFileSize % record != 0) {
    line += ", " + std::to_string(userFileSize % record) + " bytes left over";
  }
  return line + ")\n";
}

/// The second line of a plain account, with its line end: the one after the version line.
std::string SecondLine(const std::string& out) {
  const std::size_t start = out.find('\n') + 1;
  return out.substr(start, out.find('\n', start) + 1 - start);
}

TEST(BoardGenerations, TheSampleBoardOfEveryGenerationGivesTheClassicBulletins) {
  TempFolder classic;
  MakeSampleBoard(classic.Path(), Generations[0]);
  const RunResult classicRun = RunIn(classic.Path(), RankoraBinary(), {});
  ASSERT_EQ(classicRun.ExitCode, 0) << classicRun.Out << classicRun.Err;
  const std::map<std::string, std::string> expected = Bulletins(classic.Path());
  ASSERT_EQ(expected.size(), 7u);

  for (const Generation& g : Generations) {
    SCOPED_TRACE(g.Option);
    TempFolder folder;
    MakeSampleBoard(folder.Path(), g);
    ASSERT_EQ(ReadAll(folder / "RENEGADE.DAT").size(), g.Format.RenegadeSize);
    const std::string users = ReadAll(folder / "DATA" / "USERS.DAT");
    ASSERT_EQ(users.size() % g.Format.RecordSize, 0u);
    const RunResult run = RunIn(folder.Path(), RankoraBinary(), {});
    ASSERT_EQ(run.ExitCode, 0) << run.Out << run.Err;
    EXPECT_EQ(Bulletins(folder.Path()), expected);
    // The board line comes right after the version line, before the bulletins.
    EXPECT_EQ(SecondLine(run.Out), BoardLine(g, users.size())) << run.Out;
  }
}

TEST(BoardGenerations, AUsersDatOfAnotherGenerationIsReadWithoutHarmAndShowsItsLeftover) {
  for (const Generation& board : Generations) {
    for (const Generation& users : Generations) {
      if (&board == &users) continue;
      SCOPED_TRACE(std::string("RENEGADE.DAT ") + board.Option + ", USERS.DAT " + users.Option);
      TempFolder folder, other;
      MakeSampleBoard(folder.Path(), board);
      MakeSampleBoard(other.Path(), users);
      const std::string foreign = ReadAll(other / "DATA" / "USERS.DAT");
      WriteAll(folder / "DATA" / "USERS.DAT", foreign);
      const RunResult run = RunIn(folder.Path(), RankoraBinary(), {});
      // Nonsense users are ranked, and the bulletins written; the board line shows why.
      EXPECT_EQ(run.ExitCode, 0) << run.Out << run.Err;
      ASSERT_NE(foreign.size() % board.Format.RecordSize, 0u);
      EXPECT_EQ(SecondLine(run.Out), BoardLine(board, foreign.size())) << run.Out;
      EXPECT_EQ(ReadAll(folder / "DATA" / "USERS.DAT"), foreign);
    }
  }
}

TEST(BoardGenerations, JunkFoldersInARenegadeDatOfAKnownSizeAreRefusedAsAMissingUsersDat) {
  for (const Generation& g : Generations) {
    SCOPED_TRACE(g.Option);
    TempFolder folder;
    WriteBoard(folder.Path(), FixtureConfig(), {{"Alice", 0, 0, 0, 0, 3, 7}});
    WriteAll(folder / "MISC" / "BULLETIN.MSG", "old");
    // ASCII, so that the name reads the same in the message (which is shown in UTF-8).
    const std::string junk = "Q7#JUNK~@\\";
    WriteAll(folder / "RENEGADE.DAT", RenegadeDatBytes(g.Format, junk, "%%MISC\\"));
    const RunResult run = RunIn(folder.Path(), RankoraBinary(), {});
    EXPECT_EQ(run.ExitCode, 1) << run.Err;
    const std::string refusal = Refusal(run);
    EXPECT_NE(refusal.find("\"" + junk + "USERS.DAT\" (host path "), std::string::npos) << run.Err;
    EXPECT_EQ(refusal.find("Board: "), std::string::npos) << run.Err;
    EXPECT_EQ(ReadAll(folder / "MISC" / "BULLETIN.MSG"), "old");
  }
}

}  // namespace
