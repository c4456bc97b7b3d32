// Test helper (header only): the sample board with its bulletins written by a real generation
// run, in a folder of its own. Only tests that link the program (rankora_app) and the sample
// board tool (rankora_sampleboard) include it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Entry.h"
#include "gen/BinFile.h"
#include "gen/Composition.h"
#include "platform/HostFileSystem.h"
#include "testing/RunBinary.h"
#include "testing/ScriptedBackend.h"
#include "tools/SampleBoard.h"

/// The sample board in a temporary folder after a generation run: MISC/ holds its seven
/// bulletins and their display files, BACK1.BIN its background; Pages the page of each
/// bulletin, as the run composed it.
class SampleBoardFolder {
 public:
  SampleBoardFolder() {
    std::string report, message;
    if (!WriteBoard(Folder.Path(), BoardOptions{}, report, message)) {
      ADD_FAILURE() << message;
      return;
    }
    HostFileSystem files(Folder.Path().string());
    ScriptedBackend backend(std::string_view{});
    backend.DrawsScreen = false;
    Console con(backend);
    RunContext run(con, files);
    EXPECT_EQ(RunProgram(run, {}), ExitOk) << backend.PlainOutput;
    for (int b = 1; b <= BulletinCount; ++b) {
      ScreenPage background{};
      if (UsesBinFile(run.Config, b)) {
        EXPECT_TRUE(LoadBackground(files, run.Config, b, background).Ok());
      }
      ComposeBulletin(b, run.Config, run.SubPages, background,
                      Pages[static_cast<std::size_t>(b - 1)]);
      Names[static_cast<std::size_t>(b - 1)] = run.Config.BulletinFilename[b - 1].View();
    }
  }

  /// The bulletins (.MSG), sorted by name.
  std::vector<std::filesystem::path> Bulletins() const {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(Folder / "MISC")) {
      if (entry.path().extension() == ".MSG") found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  TempFolder Folder;
  std::array<ScreenPage, BulletinCount> Pages{};
  std::array<std::string, BulletinCount> Names;  ///< of each bulletin's files, without extension
};
