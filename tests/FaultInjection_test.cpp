// Every file the program replaces - RANKORA.CFG, RANKORA.XY, each bulletin and its display files -
// survives a replace that goes wrong at any step: the temporary file cannot be created, the disk
// fills up during the write, the rename fails, or the process is killed between the write and
// the rename.
// The program runs whole (RunProgram) on the sample board in a real folder; the faults come in
// through the low-level steps of the host file system.

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Entry.h"
#include "testing/ScriptedBackend.h"
#include "data/ConfigFile.h"
#include "platform/HostFileSystem.h"
#include "testing/TempFolder.h"
#include "tools/SampleBoard.h"

namespace fs = std::filesystem;

namespace {

enum class Fault { Create, DiskFull, SyncFails, Rename, Killed };

const char* Name(Fault fault) {
  switch (fault) {
    case Fault::Create: return "create fails";
    case Fault::DiskFull: return "disk full";
    case Fault::SyncFails: return "flush fails";
    case Fault::Rename: return "rename fails";
    case Fault::Killed: return "killed before the rename";
  }
  return "";
}

constexpr Fault AllFaults[] = {Fault::Create, Fault::DiskFull, Fault::SyncFails, Fault::Rename,
                               Fault::Killed};

/// Thrown where the process would have died: no code of the program runs after it.
struct ProcessKilled {};

/// The real steps, except for the replace of the one file named victim. The steps of several
/// files may come in any order (a batch writes all before it renames any), so each step tells
/// the victim's by its temporary file or its target.
class FaultyOps : public FileOps {
 public:
  FaultyOps(Fault fault, std::string victim) : Fault_(fault), Victim_(std::move(victim)) {}

  bool CreateTemp(const std::string& target, int keepMode, Handle& handle, std::string& tempPath,
                  std::string& reason) override {
    const bool hit = fs::path(target).filename() == Victim_;
    if (hit && Fault_ == Fault::Create) return Fail(EACCES, reason);
    if (!FileOps::CreateTemp(target, keepMode, handle, tempPath, reason)) return false;
    if (hit) VictimHandle_ = handle;
    return true;
  }
  bool Write(Handle handle, std::span<const std::uint8_t> bytes, std::string& reason) override {
    if (handle == VictimHandle_ && Fault_ == Fault::DiskFull) {
      // Part of the bytes reach the disk before it is full.
      FileOps::Write(handle, bytes.first(bytes.size() / 2), reason);
      return Fail(ENOSPC, reason);
    }
    return FileOps::Write(handle, bytes, reason);
  }
  bool Sync(Handle handle, std::string& reason) override {
    if (handle == VictimHandle_ && Fault_ == Fault::SyncFails) return Fail(EIO, reason);
    return FileOps::Sync(handle, reason);
  }
  bool Close(Handle handle, std::string& reason) override {
    if (handle == VictimHandle_) VictimHandle_ = -1;  // the number may be given out again
    return FileOps::Close(handle, reason);
  }
  bool Rename(const std::string& from, const std::string& to, std::string& reason) override {
    const bool hit = fs::path(to).filename() == Victim_;
    if (hit && Fault_ == Fault::Killed) throw ProcessKilled{};
    if (hit && Fault_ == Fault::Rename) return Fail(EIO, reason);
    return FileOps::Rename(from, to, reason);
  }

 private:
  static bool Fail(int error, std::string& reason) {
    reason = std::strerror(error);
    return false;
  }
  Fault Fault_;
  std::string Victim_;
  Handle VictimHandle_ = -1;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

/// Names of the files in folder that the program did not put there on purpose.
std::vector<std::string> TemporaryFiles(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".tmp") != std::string::npos) names.push_back(name);
  }
  return names;
}

struct Outcome {
  std::optional<int> ExitCode;  ///< none when the process was killed
  std::string Report;           ///< the plain account, or the editor's final message
};

class FaultInjection : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = NewTempFolder("rankora-fault");
    std::string report, message;
    ASSERT_TRUE(WriteBoard(Folder, BoardOptions{}, report, message)) << message;
    // The old bulletins and an old companion file, made by a clean run and by hand.
    ASSERT_EQ(Run(std::nullopt, "", {}).ExitCode, ExitOk);
    WriteFile(Folder / CompanionFileName, std::string(CompanionFileSize, '\x11'));
  }
  void TearDown() override { fs::remove_all(Folder); }

  /// One whole run of the program; with a fault, for the file named victim only.
  Outcome Run(std::optional<Fault> fault, const std::string& victim,
              const std::vector<std::string>& parameters, std::string_view keys = {}) {
    FaultyOps faulty(fault.value_or(Fault::Create), fault ? victim : std::string());
    FileOps plain;
    HostFileSystem files(Folder.string(), fault ? &faulty : &plain);
    ScriptedBackend backend(keys);
    backend.DrawsScreen = false;  // the run writes its plain account
    Console con(backend);
    RunContext run(con, files);
    Outcome outcome;
    try {
      outcome.ExitCode = RunProgram(run, parameters);
    } catch (const ProcessKilled&) {
    }
    outcome.Report = backend.PlainOutput + backend.PlainErrors + run.FinalMessage;
    return outcome;
  }

  fs::path Folder;
};

// In the editor, bulletin 1 over a background with the sub-bulletins A and G: the record and the
// companion (G's pair) both change, so both files are replaced on Q.
constexpr std::string_view EditBothFiles = "1yag\rb3\r4\r50\r60\rback\rbul\rQ";

TEST_F(FaultInjection, SettingsFilesSurviveEveryFailedSave) {
  for (const char* victim : {ConfigFileName, CompanionFileName}) {
    for (Fault fault : AllFaults) {
      SCOPED_TRACE(std::string(victim) + ", " + Name(fault));
      const fs::path file = Folder / victim;
      const std::string old = ReadFile(file);

      const Outcome outcome = Run(fault, victim, {"/C"}, EditBothFiles);

      EXPECT_EQ(ReadFile(file), old) << "the old file is whole";
      if (fault == Fault::Killed) {
        EXPECT_FALSE(outcome.ExitCode.has_value());
      } else {
        EXPECT_NE(outcome.ExitCode.value_or(0), ExitOk);
        EXPECT_NE(outcome.Report.find(victim), std::string::npos) << outcome.Report;
        EXPECT_EQ(TemporaryFiles(Folder), std::vector<std::string>{});
      }
      // Readable: the next run loads the old settings and saves over whatever a crash left.
      ConfigRecord loaded{};
      HostFileSystem files(Folder.string());
      ASSERT_EQ(LoadConfig(files, loaded).Status, LoadStatus::Ok);
      EXPECT_EQ(Run(std::nullopt, "", {"/C"}, "Q").ExitCode, ExitOk);
      EXPECT_EQ(ReadFile(file), old) << "a save without changes writes the same bytes";
      for (const std::string& name : TemporaryFiles(Folder)) fs::remove(Folder / name);
    }
  }
}

// One test per bulletin, so that the seven run side by side.
class EachBulletin : public FaultInjection, public ::testing::WithParamInterface<int> {};

TEST_P(EachBulletin, SurvivesEveryFailedWrite) {
  const ConfigRecord config = SampleConfig();
  const int b = GetParam();
  const std::string victim = std::string(config.BulletinFilename[b - 1].View()) + ".MSG";
  const fs::path file = Folder / "MISC" / victim;
  for (Fault fault : AllFaults) {
    SCOPED_TRACE(victim + ", " + Name(fault));
    const std::string old = "@7|015an older bulletin " + std::to_string(b) + "\r\n";
    WriteFile(file, old);

    const Outcome outcome = Run(fault, victim, {});

    EXPECT_EQ(ReadFile(file), old) << "the old bulletin is whole";
    if (fault == Fault::Killed) {
      EXPECT_FALSE(outcome.ExitCode.has_value());
    } else {
      EXPECT_EQ(outcome.ExitCode, ExitRunFailed);
      EXPECT_NE(outcome.Report.find("Bulletin " + std::to_string(b) + " not written: "),
                std::string::npos)
          << outcome.Report;
      EXPECT_NE(outcome.Report.find(file.string()), std::string::npos) << outcome.Report;
      EXPECT_EQ(TemporaryFiles(Folder / "MISC"), std::vector<std::string>{});
    }
    // The next run, with nothing failing, replaces it and ends well.
    EXPECT_EQ(Run(std::nullopt, "", {}).ExitCode, ExitOk);
    EXPECT_NE(ReadFile(file), old);
    for (const std::string& name : TemporaryFiles(Folder / "MISC")) {
      fs::remove(Folder / "MISC" / name);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(FaultInjection, EachBulletin, ::testing::Range(1, BulletinCount + 1));

TEST_F(FaultInjection, EachDisplayFileSurvivesEveryFailedWrite) {
  const std::string name(SampleConfig().BulletinFilename[0].View());
  for (const char* extension : {".ANS", ".ASC"}) {
    const fs::path file = Folder / "MISC" / (name + extension);
    for (Fault fault : AllFaults) {
      SCOPED_TRACE(file.filename().string() + ", " + Name(fault));
      // A file of an older run, Rankora's own: the run replaces it.
      std::string old = ReadFile(file);
      old.insert(0, "older ");
      WriteFile(file, old);

      const Outcome outcome = Run(fault, file.filename().string(), {});

      EXPECT_EQ(ReadFile(file), old) << "the old file is whole";
      if (fault == Fault::Killed) {
        EXPECT_FALSE(outcome.ExitCode.has_value());
      } else {
        EXPECT_EQ(outcome.ExitCode, ExitRunFailed);
        EXPECT_NE(outcome.Report.find("Bulletin 1 not written: "), std::string::npos)
            << outcome.Report;
        EXPECT_NE(outcome.Report.find(file.string()), std::string::npos) << outcome.Report;
        EXPECT_NE(outcome.Report.find("Bulletin 1 written: " + (Folder / "MISC" / name).string() +
                                      ".MSG"),
                  std::string::npos)
            << "the bulletin's other files are written: " << outcome.Report;
        EXPECT_EQ(TemporaryFiles(Folder / "MISC"), std::vector<std::string>{});
      }
      // The next run replaces it, and removes what a killed one left of it.
      EXPECT_EQ(Run(std::nullopt, "", {}).ExitCode, ExitOk);
      EXPECT_NE(ReadFile(file), old);
      EXPECT_EQ(TemporaryFiles(Folder / "MISC"), std::vector<std::string>{});
    }
  }
}

TEST_F(FaultInjection, AFailedBulletinDoesNotStopTheOthers) {
  const ConfigRecord config = SampleConfig();
  const std::string victim = std::string(config.BulletinFilename[2].View()) + ".MSG";
  auto fileOf = [&](int b) {
    return Folder / "MISC" / (std::string(config.BulletinFilename[b - 1].View()) + ".MSG");
  };
  for (int b = 1; b <= BulletinCount; ++b) WriteFile(fileOf(b), "@7stale");
  ASSERT_EQ(Run(Fault::DiskFull, victim, {}).ExitCode, ExitRunFailed);
  for (int b = 1; b <= BulletinCount; ++b) {
    EXPECT_EQ(ReadFile(fileOf(b)) == "@7stale", fileOf(b).filename() == victim) << b;
  }
}

// All bulletins of a run are replaced in one batch: every temporary file is written and flushed,
// then all are renamed in bulletin order. A step that fails for the fourth of seven leaves its
// old file whole and every other bulletin new; a kill at its rename leaves the first three new
// and the rest old, and the next run writes them all.
TEST_F(FaultInjection, AFailureInTheMiddleOfTheBatchHarmsOnlyThatBulletin) {
  const ConfigRecord config = SampleConfig();
  const auto fileOf = [&](int b) {
    return Folder / "MISC" / (std::string(config.BulletinFilename[b - 1].View()) + ".MSG");
  };
  constexpr int Victim = 4;
  std::vector<std::string> fresh;  // as the clean run of SetUp wrote them
  for (int b = 1; b <= BulletinCount; ++b) fresh.push_back(ReadFile(fileOf(b)));
  for (Fault fault : AllFaults) {
    SCOPED_TRACE(Name(fault));
    for (int b = 1; b <= BulletinCount; ++b) WriteFile(fileOf(b), "@7old " + std::to_string(b));

    const Outcome outcome = Run(fault, fileOf(Victim).filename().string(), {});

    for (int b = 1; b <= BulletinCount; ++b) {
      const bool renamed = b != Victim && (fault != Fault::Killed || b < Victim);
      EXPECT_EQ(ReadFile(fileOf(b)), renamed ? fresh[static_cast<std::size_t>(b - 1)]
                                             : "@7old " + std::to_string(b))
          << "bulletin " << b;
    }
    if (fault == Fault::Killed) {
      EXPECT_FALSE(outcome.ExitCode.has_value());
    } else {
      EXPECT_EQ(outcome.ExitCode, ExitRunFailed);
      EXPECT_EQ(TemporaryFiles(Folder / "MISC"), std::vector<std::string>{});
      // The account names the bulletins written in order, and the victim as not written.
      std::size_t at = 0;
      for (int b = 1; b <= BulletinCount; ++b) {
        if (b == Victim) continue;
        const std::string line = "Bulletin " + std::to_string(b) + " written: " + fileOf(b).string();
        const std::size_t found = outcome.Report.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << outcome.Report;
        at = found + line.size();
      }
      EXPECT_NE(outcome.Report.find("Bulletin " + std::to_string(Victim) +
                                    " not written: Cannot write " + fileOf(Victim).string()),
                std::string::npos)
          << outcome.Report;
    }
    EXPECT_EQ(Run(std::nullopt, "", {}).ExitCode, ExitOk);
    for (int b = 1; b <= BulletinCount; ++b) {
      EXPECT_EQ(ReadFile(fileOf(b)), fresh[static_cast<std::size_t>(b - 1)]) << "bulletin " << b;
    }
    EXPECT_EQ(TemporaryFiles(Folder / "MISC"), std::vector<std::string>{});
  }
}

TEST_F(FaultInjection, ABulletinFolderThatCannotBeWrittenKeepsItsBulletins) {
  const fs::path misc = Folder / "MISC";
  std::vector<std::pair<fs::path, std::string>> old;
  for (const auto& entry : fs::directory_iterator(misc)) {
    old.emplace_back(entry.path(), ReadFile(entry.path()));
  }
  ASSERT_EQ(old.size(), static_cast<std::size_t>(3 * BulletinCount))
      << "a .MSG, .ANS and .ASC of each";
  // No owner write bit: refused even when the tests run as root, who could write anyway.
  fs::permissions(misc, fs::perms(0555));
  const Outcome outcome = Run(std::nullopt, "", {});
  fs::permissions(misc, fs::perms(0755));

  EXPECT_EQ(outcome.ExitCode, ExitRunFailed);
  EXPECT_NE(outcome.Report.find("cannot be written"), std::string::npos) << outcome.Report;
  for (const auto& [path, bytes] : old) EXPECT_EQ(ReadFile(path), bytes) << path;
  EXPECT_EQ(TemporaryFiles(misc), std::vector<std::string>{});
}

// Found by the pipeline fuzz target: the host's calls end a name at its first NUL byte, so a
// damaged bulletin folder "RENEGADE.DAT<NUL>" made every bulletin overwrite RENEGADE.DAT.
TEST_F(FaultInjection, AFolderNameHoldingANulByteWritesNoOtherFile) {
  struct Case {
    std::string_view BulletinDir;
    const char* Victim;
  };
  const Case cases[] = {
      {{"RENEGADE.DAT\0", 13}, "RENEGADE.DAT"},
      {{"DATA\\USERS.DAT\0", 15}, "DATA/USERS.DAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Victim);
    const std::vector<std::uint8_t> renegade = EncodeRenegadeDat(SampleUserDir, c.BulletinDir, BoardGeneration::Classic);
    WriteFile(Folder / "RENEGADE.DAT", std::string(renegade.begin(), renegade.end()));
    const std::string old = ReadFile(Folder / c.Victim);

    const Outcome outcome = Run(std::nullopt, "", {});

    EXPECT_EQ(ReadFile(Folder / c.Victim), old);
    EXPECT_EQ(outcome.ExitCode, ExitRunFailed);
    EXPECT_NE(outcome.Report.find("the name holds a NUL byte"), std::string::npos)
        << outcome.Report;
  }
}

}  // namespace
