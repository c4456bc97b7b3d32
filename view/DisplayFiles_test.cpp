// What a run writes beside each bulletin, read back: the .MSG by the viewer, the .ANS and .ASC as
// Renegade shows them to callers with and without ANSI (testing/RenegadeCaller.h), whatever the
// users' names and the sysop's titles hold.
#include <gtest/gtest.h>

#include <string>

#include "app/Entry.h"
#include "data/ConfigRecord.h"
#include "fuzz/ViewCheck.h"
#include "gen/AnsFile.h"
#include "gen/AscFile.h"
#include "testing/MemoryBoard.h"
#include "testing/BoardBytes.h"
#include "testing/MemoryFileSystem.h"
#include "testing/RenegadeCaller.h"
#include "testing/ScriptedBackend.h"
#include "view/BulletinReader.h"

namespace {

constexpr char Sub[] = "\x1a";

/// A classic board in memory with bulletin 1 (ONE) active, laid out over a background or
/// stacked, and the page it was composed on kept after the run.
class DisplayFilesRun : public ::testing::Test {
 protected:
  DisplayFilesRun() {
    Config = AddMemoryBoard(Files, ClassicFormat);
    Config.Active[0] = 1;
    Config.BulletinFilename[0].Assign("ONE");
    Config.Contents[0] = 1 << 1;  // sub-bulletin A: kilobytes uploaded
    Config.UsersToList[0] = 3;
  }

  void Users(const std::vector<std::string>& names) {
    std::vector<BoardUser> users;
    for (std::size_t i = 0; i < names.size(); ++i) {
      users.push_back({.Name = names[i], .UploadKb = static_cast<std::int32_t>(100 - i)});
    }
    Files.AddFile("DATA/USERS.DAT", UsersDatBytes(ClassicFormat, users));
  }

  /// Runs the program; false when it does not end well.
  bool Run() {
    const auto record = EncodeConfig(Config);
    Files.AddFile("RANKORA.CFG", std::string(record.begin(), record.end()));
    Backend.DrawsScreen = false;
    RunContext run(Con, Files);
    const int code = RunProgram(run, {});
    Page = run.OutputPage;
    return code == ExitOk;
  }

  /// Empty when each file of bulletin 1 gives Page back.
  std::string WhatIsNotShown() {
    std::string problems;
    const ScreenPage shown = PageAsShown(Page);
    ScreenPage read;
    std::string reason;
    if (!DecodeBulletin(Files.Bytes("MISC/ONE.MSG"), read, reason)) {
      problems += ".MSG refused: " + reason + "; ";
    } else if (read != shown) {
      problems += ".MSG reads back otherwise; ";
    }
    const std::string ans = Files.Bytes("MISC/ONE.ANS");
    const std::string asc = Files.Bytes("MISC/ONE.ASC");
    // As the bulletin menu shows them, and as the display command with MCI codes off does.
    for (MciCodes mci : {MciCodes::Read, MciCodes::Off}) {
      const std::string how = mci == MciCodes::Off ? " with MCI codes off: " : ": ";
      if (std::string missed =
              WhatTheCallerMisses(ShowToCaller(ans, Caller::Ansi, mci),
                                  AnsCarried(Page, AnsForm::Renegade), Caller::Ansi);
          !missed.empty()) {
        problems += ".ANS" + how + missed + "; ";
      }
      for (Caller caller : {Caller::Ansi, Caller::NoAnsi}) {
        if (std::string missed =
                WhatTheCallerMisses(ShowToCaller(asc, caller, mci), AscCarried(Page), caller);
            !missed.empty()) {
          problems += (caller == Caller::Ansi ? ".ASC with ANSI" : ".ASC") + how + missed + "; ";
        }
      }
    }
    return problems;
  }

  /// Whether text stands in the page, on one row.
  bool PageHolds(std::string_view text) const {
    for (int row = 1; row <= ScreenRows; ++row) {
      std::string cells;
      for (int column = 1; column <= ScreenColumns; ++column)
        cells += static_cast<char>(Page.Char(row, column));
      if (cells.find(text) != std::string::npos) return true;
    }
    return false;
  }

  MemoryFileSystem Files;
  ConfigRecord Config;
  ScriptedBackend Backend;
  Console Con{Backend};
  ScreenPage Page;
};

/// Text that Renegade would read as codes or that a terminal would act on.
const std::string Hostile[] = {
    "|05",     "|2",     "|123",   "^3",     "%UN",
    "%P4",     "%%",     "a % b",  "x\x13y", "tab\there",
    "\x1b[2J", "bell\a", "back\b", "page\f", std::string("end") + Sub + "of",
    "bar|", "cr\r\nlf",
};

TEST_F(DisplayFilesRun, HostileTextInANameOrATitleIsShownAsText) {
  for (const std::string& text : Hostile) {
    for (bool inTitle : {false, true}) {
      SCOPED_TRACE((inTitle ? "title " : "name ") + ShowBytes(text));
      Users({inTitle ? "Alice" : "N" + text, "Bob|12|05"});
      Config.Title[0].Assign(inTitle ? "T" + text : "Top uploaders");
      ASSERT_TRUE(Run()) << Backend.PlainOutput << Backend.PlainErrors;
      ASSERT_TRUE(PageHolds((inTitle ? "T" : "N") + text)) << "the text is on the page";
      EXPECT_EQ(WhatIsNotShown(), "");
    }
  }
}

TEST_F(DisplayFilesRun, RowsOfMoreThan255BytesAreReadInPiecesAsDrawn) {
  // A background whose colour changes at every cell, a "|" at the end of a row and digits at
  // the start of the next, and a name of nothing but "|" laid over it.
  std::string background(ScreenBytes, '\0');
  for (int i = 0; i < ScreenCells; ++i) {
    background[2 * i] = "|^%05"[i % 5];
    background[2 * i + 1] = static_cast<char>(i * 7 % 256);
  }
  Files.AddFile("BACK.BIN", background);
  Config.Background[0] = BinFile;
  Config.BinFilename[0].Assign("BACK");
  Config.Coordinates[0][0] = {.X = 20, .Y = 5};
  Users({std::string(36, '|'), "0|1|2|3|4|5|6|7|8|9"});
  ASSERT_TRUE(Run()) << Backend.PlainOutput << Backend.PlainErrors;
  ASSERT_TRUE(PageHolds(std::string(36, '|')));
  EXPECT_EQ(WhatIsNotShown(), "");
  for (const char* name : {"MISC/ONE.ANS", "MISC/ONE.ASC"}) {
    const std::string file = Files.Bytes(name);
    const std::size_t firstLine = file.find('\n');
    EXPECT_GT(firstLine, 3 * 255u) << name << ": the first row takes several pieces";
  }
}

TEST_F(DisplayFilesRun, EveryGenerationOfNamesFromTheFuzzGeneratorIsShown) {
  // Names of random bytes, among them every control byte and every code character.
  std::vector<std::string> names;
  for (int n = 0; n < 8; ++n) {
    std::string name;
    for (int i = 0; i < 36; ++i) name += static_cast<char>((n * 36 + i) * 37 % 256);
    names.push_back(name);
  }
  Config.UsersToList[0] = 8;
  Users(names);
  ASSERT_TRUE(Run()) << Backend.PlainOutput << Backend.PlainErrors;
  EXPECT_EQ(WhatIsNotShown(), "");
}

TEST_F(DisplayFilesRun, ASysopsOwnDisplayFileIsLeftAsItIs) {
  Users({"Alice"});
  ASSERT_TRUE(Run());
  const std::string ours = Files.Bytes("MISC/ONE.ANS");
  ASSERT_NE(ours, "");
  // Rankora's own file is replaced by the next run; a hand-made one is not.
  Files.AddFile("MISC/ONE.ANS",
                ours.substr(0, ours.size() - 129) + "x" + ours.substr(ours.size() - 129));
  const std::string handMade = "\x1b[2J\x1b[1;33mOur own top users, drawn by hand\r\n";
  Files.AddFile("MISC/ONE.ASC", handMade);
  Users({"Bob"});
  ASSERT_TRUE(Run()) << Backend.PlainErrors;
  EXPECT_EQ(Files.Bytes("MISC/ONE.ASC"), handMade);
  EXPECT_NE(Files.Bytes("MISC/ONE.ANS").find("Bob"), std::string::npos);
  EXPECT_NE(Backend.PlainOutput.find("Bulletin 1 written: MISC/ONE.MSG, .ANS\n"), std::string::npos)
      << Backend.PlainOutput;
  EXPECT_NE(Backend.PlainErrors.find(
                "Bulletin 1 warning: MISC/ONE.ASC was not made by Rankora; left as it is\n"),
            std::string::npos)
      << Backend.PlainErrors;
  EXPECT_EQ(Backend.PlainErrors.find("not written"), std::string::npos) << Backend.PlainErrors;
  // A SAUCE record by another author is the sysop's too.
  std::string theirs = Files.Bytes("MISC/ONE.ANS");
  theirs.replace(theirs.size() - 128 + 42, 7, "Artist!");
  Files.AddFile("MISC/ONE.ANS", theirs);
  ASSERT_TRUE(Run());
  EXPECT_EQ(Files.Bytes("MISC/ONE.ANS"), theirs);
  EXPECT_NE(Backend.PlainErrors.find("MISC/ONE.ANS was not made by Rankora"), std::string::npos);
}

}  // namespace
