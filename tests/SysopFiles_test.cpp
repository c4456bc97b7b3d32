// The sysop's files through the real binary: owners, modes and symbolic links survive a run,
// a RANKORA.CFG link that leads nowhere is refused, and one run at a time writes.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

#include "testing/LockHolder.h"
#include "tests/Fixtures.h"

namespace fs = std::filesystem;

namespace {

/// Bulletin 1, POSTERS, lists the posters.
ConfigRecord OneBulletin() {
  ConfigRecord config = FixtureConfig();
  config.Active[0] = 1;
  config.BulletinFilename[0].Assign("POSTERS");
  config.Contents[0] = 1 << 5;  // E
  return config;
}

const std::vector<FixtureUser> Users = {{"Alice", 0, 0, 0, 0, 20, 12}};

struct Owner {
  uid_t User;
  gid_t Group;
  mode_t Mode;
};

// Follows a symbolic link to its target. The mask drops the file type but keeps the set-id and
// sticky bits beside the permissions. A path that cannot be read gives all zeros, which differs
// from every owner expected in this file.
Owner OwnerOf(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return {st.st_uid, st.st_gid, st.st_mode & 07777};
}

// The owner is changed before the mode because chown may clear set-id bits. A failed ASSERT leaves
// only this helper, not the test that called it.
void SetOwner(const fs::path& path, Owner owner) {
  ASSERT_EQ(::chown(path.c_str(), owner.User, owner.Group), 0);
  ASSERT_EQ(::chmod(path.c_str(), owner.Mode), 0);
}

void ExpectOwner(const fs::path& path, Owner expected) {
  const Owner got = OwnerOf(path);
  EXPECT_EQ(got.User, expected.User) << path;
  EXPECT_EQ(got.Group, expected.Group) << path;
  EXPECT_EQ(got.Mode, expected.Mode) << path;
}

/// Whether a rankora started by this process has file open.
bool ARankoraChildHasOpen(const fs::path& file) {
  // Walks the processes in /proc and keeps those named rankora whose parent is this test, so that
  // a rankora started by anything else on the machine cannot end a wait too early.
  std::error_code ignored;
  for (const auto& process : fs::directory_iterator("/proc", ignored)) {
    // "1234 (rankora) S 1200 ...": the name, then the state and the parent.
    const std::string line = ReadAll(process.path() / "stat");
    const std::size_t name = line.find(" (rankora) ");
    // The searched text is 11 characters long, and the state letter and its blank make 13. In the
    // example the match is at 4, so the parent 1200 is read from 17; atol stops at the blank after
    // it.
    if (name == std::string::npos || std::atol(line.c_str() + name + 13) != ::getpid()) continue;
    if (ProcessHasOpen(std::atol(line.c_str()), file.string())) return true;
  }
  return false;
}

// The steady clock does not jump when the system time is set, so a measured wait cannot come out
// too short for that reason.
double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

TEST(KeptFiles, BulletinsAndSettingsKeepTheirOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
  TempFolder folder;
  ConfigRecord config = OneBulletin();
  config.Coordinates[0][5] = {3, 4};  // an F position, so that RANKORA.XY is written too
  WriteBoard(folder.Path(), config, Users);
  WriteAll(folder / "MISC" / "POSTERS.MSG", "old");
  WriteAll(folder / "RANKORA.XY", std::string(28, '\0'));
  // Three different owners and modes, none of them root's: a file created anew by the root run, or
  // one given another file's owner, fails the comparison.
  const Owner bbs{65534, 65534, 0640}, sysop{1000, 100, 0664}, xy{1000, 65534, 0600};
  SetOwner(folder / "MISC" / "POSTERS.MSG", bbs);
  SetOwner(folder / "RANKORA.CFG", sysop);
  SetOwner(folder / "RANKORA.XY", xy);

  RunResult run = RunIn(folder.Path(), RankoraBinary(), {});
  ASSERT_EQ(run.ExitCode, 0) << run.Out << run.Err;
  // Shows that the bulletin really was rewritten; otherwise the owner check below would pass on an
  // untouched file.
  EXPECT_NE(ReadAll(folder / "MISC" / "POSTERS.MSG"), "old");
  ExpectOwner(folder / "MISC" / "POSTERS.MSG", bbs);

  // The generation run above covers the bulletin; the two settings files are checked after a save,
  // which Q in the editor makes.
  run = RunIn(folder.Path(), RankoraBinary(), {"/C"}, "q");
  ASSERT_EQ(run.ExitCode, 0) << run.Out << run.Err;
  ExpectOwner(folder / "RANKORA.CFG", sysop);
  ExpectOwner(folder / "RANKORA.XY", xy);
}

TEST(KeptFiles, SymbolicLinksStayAndTheirTargetsAreReplaced) {
  TempFolder folder;
  WriteBoard(folder.Path(), OneBulletin(), Users);
  fs::create_directories(folder / "SHARED");
  fs::rename(folder / "RANKORA.CFG", folder / "SHARED" / "settings.cfg");
  // A relative target counts from the folder of the link, not from the current folder. That is why
  // the bulletin's link below needs "../" although the program runs in the board's folder.
  fs::create_symlink("SHARED/settings.cfg", folder / "RANKORA.CFG");
  WriteAll(folder / "SHARED" / "posters.msg", "old");
  fs::create_symlink("../SHARED/posters.msg", folder / "MISC" / "POSTERS.MSG");

  RunResult run = RunIn(folder.Path(), RankoraBinary(), {});
  ASSERT_EQ(run.ExitCode, 0) << run.Out << run.Err;
  // is_symlink looks at the link itself. Together with the new text in the target it shows that
  // the run wrote through the link and did not put a plain file in its place.
  EXPECT_TRUE(fs::is_symlink(folder / "MISC" / "POSTERS.MSG"));
  EXPECT_EQ(ReadAll(folder / "SHARED" / "posters.msg").rfind("@7", 0), 0u);

  // The editor's save: bulletin 1 made inactive, through the link.
  run = RunIn(folder.Path(), RankoraBinary(), {"/C"}, "1nq");
  ASSERT_EQ(run.ExitCode, 0) << run.Out << run.Err;
  EXPECT_TRUE(fs::is_symlink(folder / "RANKORA.CFG"));
  const std::string saved = ReadAll(folder / "SHARED" / "settings.cfg");
  ASSERT_EQ(saved.size(), ConfigRecordSize);
  EXPECT_EQ(saved[46], 0);  // Active of bulletin 1
  // Nothing was left beside the links or their targets.
  for (const char* sub : {".", "MISC", "SHARED"}) {
    // The iterator does not go into subfolders, so the three folders are listed one by one. A
    // temporary file could be left beside a link or beside its target.
    for (const auto& entry : fs::directory_iterator(folder / sub)) {
      EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
  }
}

// A link that leads nowhere must not pass for a missing file, which with "/C" would be a first run
// and write the defaults. Both modes therefore give the same refusal. The loop is a link named
// RANKORA.CFG that leads to itself.
TEST(KeptFiles, ARankoraCfgLinkThatLeadsNowhereCannotBeRead) {
  const struct {
    const char* Case;
    std::string Target;
    std::string Reason;
  } cases[] = {
      {"dangling", "/nonexistent/disk/RANKORA.CFG",
       "it is a symbolic link to /nonexistent/disk/RANKORA.CFG, which does not exist"},
      {"loop", "RANKORA.CFG", "it is a symbolic link in a loop of links"},
  };
  for (const auto& c : cases) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"/C"}}) {
      SCOPED_TRACE(std::string(c.Case) + (args.empty() ? "" : " /C"));
      TempFolder folder;
      WriteBoard(folder.Path(), OneBulletin(), Users);
      fs::remove(folder / "RANKORA.CFG");
      fs::create_symlink(c.Target, folder / "RANKORA.CFG");
      const RunResult run = RunIn(folder.Path(), RankoraBinary(), args, "q");
      EXPECT_EQ(run.ExitCode, 1);
      EXPECT_EQ(Refusal(run), "Cannot read RANKORA.CFG: " + c.Reason + ".\n");
      // read_symlink returns the text of the link without following it, so this also works for a
      // target that does not exist and proves that the link was left as it was.
      EXPECT_EQ(fs::read_symlink(folder / "RANKORA.CFG"), c.Target);
      EXPECT_FALSE(fs::exists(folder / "MISC" / "POSTERS.MSG"));
    }
  }
}

TEST(RunLock, ARunWaitsWhileAnotherHoldsTheSettings) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"/C"}}) {
    SCOPED_TRACE(args.empty() ? "generation" : "editor save");
    TempFolder folder;
    WriteBoard(folder.Path(), OneBulletin(), Users);
    LockHolder holder((folder / "RANKORA.CFG").string());
    // Checked before the thread starts: an ASSERT that returns while a thread is still joinable
    // would end the whole test program.
    ASSERT_GT(holder.Pid, 0);
    RunResult run;
    std::atomic<bool> ended = false;
    // The run blocks until the lock is free, so it needs its own thread while this one releases
    // the lock. Only the atomic flag is shared while both are running; the result is read after
    // join.
    std::thread runner([&] {
      run = RunIn(folder.Path(), RankoraBinary(), args, "1nq");
      ended = true;
    });
    // Let go once the run has RANKORA.CFG open, to lock it; a run that does not wait is over
    // by then.
    while (!ended && !ARankoraChildHasOpen(folder / "RANKORA.CFG")) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Copied before the release, because afterwards the run may end at any moment and the flag
    // would no longer tell whether it had waited.
    const bool endedWhileHeld = ended;
    holder.Release();
    runner.join();
    EXPECT_FALSE(endedWhileHeld) << run.Out << run.Err;
    EXPECT_EQ(run.ExitCode, 0) << run.Out << run.Err;
  }
}

TEST(RunLock, ARunGivesUpAfterItsPatienceAndNamesTheHolder) {
  TempFolder folder;
  WriteBoard(folder.Path(), OneBulletin(), Users);
  WriteAll(folder / "MISC" / "POSTERS.MSG", "old");
  LockHolder holder((folder / "RANKORA.CFG").string());
  ASSERT_GT(holder.Pid, 0);
  // The run's 30 seconds are those of the generation tests in memory; here it waits 2.
  ::setenv("RANKORA_LOCK_SECONDS", "2", 1);
  const auto start = std::chrono::steady_clock::now();
  const RunResult run = RunIn(folder.Path(), RankoraBinary(), {});
  const double waited = SecondsSince(start);
  ::unsetenv("RANKORA_LOCK_SECONDS");
  EXPECT_EQ(run.ExitCode, 1);
  // Only a lower bound is checked: starting the process and a busy machine add time of their own.
  EXPECT_GE(waited, 2.0);
  const std::string named = "RANKORA.CFG is locked by process " + std::to_string(holder.Pid) + " (";
  const std::string refusal = Refusal(run);
  EXPECT_EQ(refusal.rfind(named, 0), 0u) << run.Err;
  EXPECT_NE(refusal.find("; gave up after 2 seconds.\n"), std::string::npos) << run.Err;
  EXPECT_EQ(ReadAll(folder / "MISC" / "POSTERS.MSG"), "old");
}

TEST(RunLock, LeftoversOfKilledRunsAndSavesAreRemovedUnderTheLock) {
  // One bulletin of each kind: 1 is written, 2 is idle and 3 fails. The leftovers of all three
  // must go, so the clearing depends neither on a bulletin being active nor on its being made.
  ConfigRecord config = OneBulletin();
  config.BulletinFilename[1].Assign("IDLE");  // bulletin 2 is not active
  config.Active[2] = 1;                       // bulletin 3 cannot be made: no BACK.BIN
  config.BulletinFilename[2].Assign("BACK");
  config.Background[2] = 1;
  config.BinFilename[2].Assign("BACK");
  const std::vector<std::string> settingsLeftovers = {".RANKORA.CFG.tmp00AB12",
                                                      ".RANKORA.XY.tmpQ1"};
  const std::vector<std::string> bulletinLeftovers = {
      "MISC/.POSTERS.MSG.tmp00AB12", "MISC/.POSTERS.MSG.tmp3", "MISC/.POSTERS.ASC.tmpZ9",
      "MISC/.IDLE.MSG.tmp00AB12",    "MISC/.IDLE.ANS.tmp1",    "MISC/.BACK.MSG.tmp7",
      "MISC/.BACK.ASC.tmp2"};
  // Each name misses one part of the pattern: the leading dot, the ".tmp", a file name that the
  // settings give, or the right folder. RANKORA.CFG's leftovers, for example, do not belong in
  // MISC.
  const std::vector<std::string> neverOurs = {
      "MISC/.POSTERS.MSG.old", "MISC/POSTERS.MSG.tmp1", "MISC/.OTHER.MSG.tmp1", ".RANKORA.CFG.old",
      "MISC/.RANKORA.CFG.tmp1", "RANKORA.CFG.tmp1"};
  struct Case {
    const char* Case;
    std::vector<std::string> Args;
    bool FirstRun;
    int ExitCode;
    bool BulletinsToo;  ///< a save knows no bulletin folder: only a run clears the bulletins'
  };
  // The generation run ends with 2 because bulletin 3 cannot be made, yet it still has to clear
  // everything. On the first run the settings are removed beforehand, and the save of the defaults
  // clears only the settings' own leftovers.
  const Case cases[] = {
      {"a generation run", {}, false, 2, true},
      {"a save of the editor", {"/C"}, false, 0, false},
      {"the first run's save of the defaults", {"/C"}, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Case);
    TempFolder folder;
    WriteBoard(folder.Path(), config, Users);
    if (c.FirstRun) fs::remove(folder / "RANKORA.CFG");
    for (const auto* names : {&settingsLeftovers, &bulletinLeftovers, &neverOurs}) {
      for (const std::string& name : *names) WriteAll(folder / name, "half");
    }
    fs::create_directory(folder / "MISC" / ".POSTERS.MSG.tmp9");  // a folder is never ours
    const RunResult run = RunIn(folder.Path(), RankoraBinary(), c.Args, "q");
    EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Out << run.Err;
    for (const std::string& name : settingsLeftovers) {
      EXPECT_FALSE(fs::exists(folder / name)) << name;
    }
    for (const std::string& name : bulletinLeftovers) {
      // One comparison serves both outcomes: gone after a generation run, still there after a
      // save.
      EXPECT_EQ(fs::exists(folder / name), !c.BulletinsToo) << name;
    }
    // Comparing the text catches a file that was overwritten as well as one that was removed.
    for (const std::string& name : neverOurs) EXPECT_EQ(ReadAll(folder / name), "half") << name;
    EXPECT_TRUE(fs::is_directory(folder / "MISC" / ".POSTERS.MSG.tmp9"));
  }
}

TEST(RunLock, AUsersDatCutWhileTheRunWaitsIsRefusedAndNoBulletinIsTouched) {
  const std::vector<FixtureUser> users = {{"Alice", 0, 0, 0, 0, 20, 12}, {"Bob", 0, 0, 0, 0, 9, 5},
                                          {"Carol", 0, 0, 0, 0, 30, 4}};
  // Three users and the two records every board keeps: 5 * 1567 = 7835 bytes, the length that the
  // cuts below start from.
  const std::string whole = UsersFile(users);  // five records
  const std::string changed =
      "USERS.DAT changed while it was read; nothing was written; run again\n";
  struct Case {
    const char* Name;
    // std::function rather than a plain function pointer, because two of the changes capture the
    // file's bytes.
    std::function<void(const fs::path& usersDat)> Change;
    std::string Err;  ///< empty: the run writes the bulletin
  };
  // The cut to three records leaves 4701 bytes, a whole number of records and enough for a board,
  // so neither a minimum length nor a remainder would reveal it. Only a comparison with the
  // earlier state can.
  const Case cases[] = {
      {"emptied", [](const fs::path& f) { fs::resize_file(f, 0); }, changed},
      {"cut to one record", [](const fs::path& f) { fs::resize_file(f, 1567); }, changed},
      {"cut to its first user", [](const fs::path& f) { fs::resize_file(f, 3 * 1567); }, changed},
      {"cut inside a record", [&](const fs::path& f) { fs::resize_file(f, whole.size() - 1); },
       changed},
      {"replaced by a shorter copy",
       [&](const fs::path& f) {
         WriteAll(f.string() + ".new", whole.substr(0, 4 * 1567));
         // The rename puts a new file under the name, while a run that already has the old one
         // open still sees all five records. Looking at the open file alone would miss this
         // change.
         fs::rename(f.string() + ".new", f);
       },
       changed},
      {"a new user added",
       [](const fs::path& f) {
         // Growth is accepted, since no record that was there before is lost. The temporary stream
         // is closed at the end of the statement, so the record is in the file before the lock is
         // released.
         std::ofstream(f, std::ios::binary | std::ios::app)
             << UserBytes({"Dave", 0, 0, 0, 0, 1, 1});
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TempFolder folder;
    WriteBoard(folder.Path(), OneBulletin(), users);
    WriteAll(folder / "MISC" / "POSTERS.MSG", "old");
    const fs::path usersDat = folder / "DATA" / "USERS.DAT";
    LockHolder holder((folder / "RANKORA.CFG").string());
    ASSERT_GT(holder.Pid, 0);
    RunResult run;
    std::atomic<bool> ended = false;
    std::thread runner([&] {
      run = RunIn(folder.Path(), RankoraBinary(), {});
      ended = true;
    });
    // The run opens USERS.DAT, then RANKORA.CFG to wait for its lock: the file changes meanwhile.
    while (!ended && !ARankoraChildHasOpen(folder / "RANKORA.CFG")) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // EXPECT and not ASSERT, because the thread must still be joined below.
    EXPECT_FALSE(ended) << run.Out << run.Err;
    c.Change(usersDat);
    holder.Release();
    runner.join();
    EXPECT_EQ(run.Err, c.Err) << run.Out;
    if (c.Err.empty()) {
      EXPECT_EQ(run.ExitCode, 0);
      EXPECT_NE(ReadAll(folder / "MISC" / "POSTERS.MSG").find("Alice"), std::string::npos);
    } else {
      EXPECT_EQ(run.ExitCode, 1);
      EXPECT_EQ(ReadAll(folder / "MISC" / "POSTERS.MSG"), "old");
      // The old POSTERS.MSG is the only entry, so no .ANS, .ASC or temporary file was made before
      // the refusal.
      EXPECT_EQ(std::distance(fs::directory_iterator(folder / "MISC"), {}), 1);
    }
  }
}

// A pipe has no length to look up beforehand, so a shortage shows only once its bytes have been
// read.
TEST(RunLock, AUsersDatPipeOfFewerThanTwoRecordsIsRefused) {
  for (const std::size_t records : {0, 1, 2}) {
    SCOPED_TRACE(records);
    TempFolder folder;
    WriteBoard(folder.Path(), OneBulletin(), Users);
    WriteAll(folder / "MISC" / "POSTERS.MSG", "old");
    const fs::path usersDat = folder / "DATA" / "USERS.DAT";
    // The board has one user and so three records, enough to cut two from. The bytes are taken
    // before the file makes way for the pipe of the same name.
    const std::string bytes = ReadAll(usersDat).substr(0, records * 1567);
    fs::remove(usersDat);
    ASSERT_EQ(::mkfifo(usersDat.c_str(), 0600), 0);
    // Opening a pipe for writing blocks until a reader opens it, so writing from this thread would
    // hang before the run could start.
    std::thread writer([&] { WriteAll(usersDat, bytes); });
    const RunResult run = RunIn(folder.Path(), RankoraBinary(), {});
    writer.join();
    if (records == 2) {
      // Both records the board keeps and no user: a run, with "<Nobody>" lists.
      EXPECT_EQ(run.ExitCode, 0) << run.Out << run.Err;
      EXPECT_NE(ReadAll(folder / "MISC" / "POSTERS.MSG").find("<Nobody>"), std::string::npos);
      continue;
    }
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, "\"DATA\\USERS.DAT\" (host path \"DATA/USERS.DAT\") is too short: it "
                       "holds " + std::to_string(bytes.size()) +
                           " bytes, less than the two records of 1567 bytes that every board "
                           "keeps.\n");
    EXPECT_EQ(ReadAll(folder / "MISC" / "POSTERS.MSG"), "old");
  }
}
