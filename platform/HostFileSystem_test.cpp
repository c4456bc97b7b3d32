/*
 * Runs HostFileSystem against real files, links, permissions and locks in a temporary folder that
 * each test gets new and loses at its end. The tests first map DOS names to host paths, then use
 * such paths to replace, lock, read and map files, and compare whole messages where the wording is
 * fixed. Two FileOps subclasses are handed to HostFileSystem to get between it and the system: one
 * makes a chosen step fail, the other notes the order of the steps. The lock tests need a second
 * process, LockHolder, since they are about waiting for somebody else's lock.
 */
#include "platform/HostFileSystem.h"
#include "testing/LockHolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// A view, not a copy: the text must live as long as the span is used. String literals, as passed
// here, always do.
std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A fresh folder that plays the current folder, with a drive folder beside it.
class HostFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array and not a pointer to a literal, because mkdtemp puts the name it chose over
    // the X characters in place.
    char pattern[] = "/tmp/rankora-host-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    Root = pattern;
    Current = Root + "/cwd";
    Drive = Root + "/drive";
    fs::create_directories(Current);
    fs::create_directories(Drive);
  }
  void TearDown() override {
    // Read-only folders made by a test must not stop the clean-up.
    for (const auto& entry : fs::recursive_directory_iterator(Root)) {
      // is_directory follows links, so the link test comes first: otherwise a drive link would
      // have its target changed through it, and a loop of links would raise an error.
      if (!entry.is_symlink() && entry.is_directory()) {
        // Done before the iterator steps on, which is when it enters this folder. A folder without
        // its owner's read or search bit could not be walked, and one without the write bit could
        // not be emptied.
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
      }
    }
    // Links are removed as links and never followed, so a link out of the folder costs its target
    // nothing.
    fs::remove_all(Root);
  }
  // Makes the parent folders too. An existing file is emptied and written in place, so it stays
  // the same file with its owner and mode, unlike after ReplaceFile, which puts a new file under
  // the name.
  void Put(const std::string& path, std::string_view bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as an empty string.
  static std::string Get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Names beginning with a dot are included, which is how the tests see a temporary file left
  // behind.
  std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename());
    }
    // A folder is listed in no fixed order. Sorted by bytes, a dot comes before letters and
    // capitals before small letters, and the expected lists are written in that order.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Everything a test makes lies below this folder, which TearDown deletes.
  std::string Root;
  // Passed to HostFileSystem as the folder where drive links and relative names are looked up.
  std::string Current;
  // The contents of the DOS drive; a test that needs the drive makes the link C: to it.
  std::string Drive;
};

struct MapCase {
  const char* Link;  ///< name of the drive link in the current folder
  // Passed on as it stands, so letters beyond ASCII are single bytes here, not UTF-8.
  const char* DosName;
  const char* Existing;  ///< host path relative to the current folder, nullptr: unresolved
};

TEST_F(HostFolder, MapsDosNamesThroughTheDriveLink) {
  Put(Drive + "/BBS/RENEGADE.DAT", "R");
  Put(Drive + "/rg/Data/users.dat", "U");
  // Two names that differ only in case: the one spelled exactly as asked must win over a match
  // that ignores case, so each is asked for below.
  Put(Drive + "/Mixed/Exact.MSG", "e");
  Put(Drive + "/Mixed/EXACT.MSG", "E");
  Put(Current + "/rankora.cfg", "c");
  Put(Drive + "/M\u00dcSC/TOP.MSG", "u");    // MÜSC, as a host names it today (UTF-8)
  Put(Drive + "/OLD\x9A/TOP.MSG", "o");      // a name copied from DOS with its byte as it was
  const MapCase cases[] = {
      {"C:", "C:\\BBS\\RENEGADE.DAT", "C:/BBS/RENEGADE.DAT"},
      {"C:", "c:\\bbs\\renegade.dat", "C:/BBS/RENEGADE.DAT"},
      {"c:", "C:\\BBS\\RENEGADE.DAT", "c:/BBS/RENEGADE.DAT"},
      {"c:", "C:\\RG\\DATA\\USERS.DAT", "c:/rg/Data/users.dat"},
      {"C:", "C:\\MIXED\\Exact.MSG", "C:/Mixed/Exact.MSG"},
      {"C:", "C:\\MIXED\\EXACT.MSG", "C:/Mixed/EXACT.MSG"},
      {"C:", "C:\\BBS\\USERS.DAT", nullptr},
      {"C:", "D:\\BBS\\RENEGADE.DAT", nullptr},
      {"C:", "RANKORA.CFG", "rankora.cfg"},
      // Code page 437 letters of the board against the host's UTF-8; only ASCII letters fold.
      {"C:", "C:\\M\x9ASC\\TOP.MSG", "C:/M\u00dcSC/TOP.MSG"},
      {"C:", "c:\\m\x9Asc\\top.msg", "C:/M\u00dcSC/TOP.MSG"},
      {"C:", "C:\\M\x81SC\\TOP.MSG", nullptr},
      {"C:", "C:\\OLD\x9A\\TOP.MSG", "C:/OLD\x9A/TOP.MSG"},
      // Blanks at the end of a name, which DOS ignores.
      {"C:", "C:\\BBS  \\RENEGADE.DAT ", "C:/BBS/RENEGADE.DAT"},
  };
  for (const MapCase& c : cases) {
    // Both spellings go, since the last case may have left either one. Removing a link leaves the
    // drive folder alone, and removing a name that is not there is no error.
    fs::remove(Current + "/C:");
    fs::remove(Current + "/c:");
    fs::create_directory_symlink(Drive, Current + "/" + c.Link);
    // A new object for each case, so that none has seen the link of the case before.
    HostFileSystem files(Current);
    std::string host;
    std::string message;
    const bool found = files.ResolveExisting(c.DosName, host, message);
    // For example, byte 0x9A is the capital U with umlaut in code page 437 and matches the UTF-8
    // folder name, but 0x81 is the small one. As only ASCII letters fold, that case must stay
    // unresolved.
    EXPECT_EQ(found, c.Existing != nullptr) << c.Link << " " << c.DosName << ": " << message;
    // Both are tested because a failed EXPECT does not stop the test, and a null Existing must not
    // be added to a string.
    if (found && c.Existing) {
      // The path goes through the link by its own spelling, as in cwd/C:/BBS, and is not turned
      // into the drive folder's real path.
      EXPECT_EQ(host, Current + "/" + c.Existing) << c.DosName;
    }
  }
}

TEST_F(HostFolder, AbsoluteNamesAndNamesRelativeToTheProcess) {
  Put(Drive + "/BBS/USERS.DAT", "U");
  HostFileSystem files(Current);
  // Drive is a host path, so its slashes are turned round as well. The result begins with a
  // backslash and has no drive letter, which is why this test needs no drive link.
  std::string dos = Drive + "\\bbs\\users.dat";
  std::replace(dos.begin(), dos.end(), '/', '\\');
  std::string host;
  std::string message;
  ASSERT_TRUE(files.ResolveExisting(dos, host, message)) << message;
  EXPECT_EQ(host, Drive + "/BBS/USERS.DAT");

  // With no folder given, a name is relative to the process's current folder.
  const fs::path before = fs::current_path();
  // The current folder belongs to the whole process, so it is changed for one call only.
  fs::current_path(Drive);
  HostFileSystem process;
  const bool found = process.ResolveExisting("bbs\\Users.Dat", host, message);
  // Put back before the ASSERT, which would leave the test at once on failure, with the process
  // still in a folder that TearDown deletes.
  fs::current_path(before);
  ASSERT_TRUE(found) << message;
  // The result stays relative, with no folder put before it, so it holds only while the process
  // stays in that folder.
  EXPECT_EQ(host, "BBS/USERS.DAT");
}

// A drive without its link gets the link to make; a link made once that now leads nowhere (a
// share not mounted) gets where it leads, since another link is not the fix.
TEST_F(HostFolder, AMissingDriveSaysWhichLinkToMakeAndABrokenOneWhereItLeads) {
  const struct {
    const char* Case;
    std::string LinkTarget;  ///< of C: in the current folder; empty: no such entry
    std::string Reason;
  } cases[] = {
      {"no link", "",
       "drive C: has no link in the current folder; make a link: ln -s /path/to/drive C:"},
      {"unmounted", "/nonexistent/share",
       "drive C: leads nowhere: it is a symbolic link to /nonexistent/share, which does not "
       "exist"},
      {"loop", Current + "/C:", "drive C: leads nowhere: it is a symbolic link in a loop of links"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    fs::remove(Current + "/C:");
    // In the loop case the link names itself. It can be made all the same, since a link's target
    // is not looked at when the link is created.
    if (!c.LinkTarget.empty()) fs::create_directory_symlink(c.LinkTarget, Current + "/C:");
    HostFileSystem files(Current);
    std::string host;
    std::string message;
    EXPECT_FALSE(files.ResolveExisting("C:\\BBS\\RENEGADE.DAT", host, message));
    // The message gives the name as asked, then the host path as far as it could be worked out,
    // then the reason. Nothing beyond the drive was found, so the rest keeps the spelling of the
    // request.
    EXPECT_EQ(message, "\"C:\\BBS\\RENEGADE.DAT\" (host path \"" + Current +
                           "/C:/BBS/RENEGADE.DAT\"): " + c.Reason);
  }
}

// ResolveForWrite only works out the path and writes nothing. The folder must exist, but the file
// need not.
TEST_F(HostFolder, WriteReplacesAFileThatDiffersOnlyInCase) {
  Put(Drive + "/BBS/bull1.msg", "old");
  fs::create_directory_symlink(Drive, Current + "/C:");
  HostFileSystem files(Current);
  std::string host;
  std::string message;
  ASSERT_TRUE(files.ResolveForWrite("C:\\BBS\\BULL1.MSG", host, message)) << message;
  // The host's spelling of the existing file is taken. With BULL1.MSG instead, a write would leave
  // two files that are one and the same to DOS.
  EXPECT_EQ(host, Current + "/C:/BBS/bull1.msg");
  ASSERT_TRUE(files.ResolveForWrite("C:\\bbs\\BULL2.MSG", host, message)) << message;
  // The folder is matched without regard to case, bbs to BBS, while a file that does not exist yet
  // keeps its name as asked.
  EXPECT_EQ(host, Current + "/C:/BBS/BULL2.MSG");
  EXPECT_FALSE(files.ResolveForWrite("C:\\NOWHERE\\BULL2.MSG", host, message));
  EXPECT_EQ(message, "\"C:\\NOWHERE\\BULL2.MSG\" (host path \"" + Current +
                         "/C:/NOWHERE/BULL2.MSG\"): folder \"" + Current +
                         "/C:/NOWHERE\" not found");
}

TEST_F(HostFolder, ReplaceWritesTheBytesAndKeepsThePermissions) {
  HostFileSystem files(Current);
  const std::string target = Current + "/B.MSG";
  std::string message;
  ASSERT_TRUE(files.ReplaceFile(target, AsBytes("first"), message)) << message;
  // Set between the two replaces: the second puts a new file under the name, so the mode survives
  // only if it is carried over.
  fs::permissions(target, fs::perms(0640));
  ASSERT_TRUE(files.ReplaceFile(target, AsBytes("second"), message)) << message;
  EXPECT_EQ(Get(target), "second");
  EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
  EXPECT_EQ(NamesIn(Current), std::vector<std::string>{"B.MSG"});  // no temporary left
}

TEST_F(HostFolder, ReplaceKeepsOwnerGroupAndModeOfTheOldFile) {
  // Without root the chown below would fail, and the test with it.
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
  HostFileSystem files(Current);
  struct Case {
    const char* Name;
    uid_t Owner;
    gid_t Group;
    mode_t Mode;
  };
  const Case cases[] = {
      {"BULL1.MSG", 65534, 65534, 0640},  // nobody:nogroup, as the BBS runs
      {"RANKORA.CFG", 1000, 100, 0600},
      {"RANKORA.XY", 0, 65534, 0664},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string target = Current + "/" + c.Name;
    Put(target, "old");
    ASSERT_EQ(::chown(target.c_str(), c.Owner, c.Group), 0);
    ASSERT_EQ(::chmod(target.c_str(), c.Mode), 0);
    std::string message;
    ASSERT_TRUE(files.ReplaceFile(target, AsBytes("new"), message)) << message;
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, c.Owner);
    EXPECT_EQ(st.st_gid, c.Group);
    // st_mode also holds the file type; the mask leaves the permission bits with set-id and
    // sticky, so that it can be compared with Mode.
    EXPECT_EQ(st.st_mode & 07777, c.Mode);
    EXPECT_EQ(Get(target), "new");
  }
  // A new file is the run's own.
  std::string message;
  ASSERT_TRUE(files.ReplaceFile(Current + "/NEW.MSG", AsBytes("n"), message)) << message;
  struct stat st {};
  ASSERT_EQ(::stat((Current + "/NEW.MSG").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, ::geteuid());
}

// Renaming a new file over the link itself would turn the link into a plain file and leave its
// target old. So the chain of links has to be followed first, and the temporary file made in the
// target's folder.
TEST_F(HostFolder, ASymbolicLinkIsReplacedAtItsTarget) {
  HostFileSystem files(Current);
  fs::create_directories(Drive + "/real");
  struct Case {
    std::string Link;     // in the current folder
    std::string Target;   // what it names
    std::string Through;  // a second link between them, or empty
  };
  const Case cases[] = {
      {"BULL1.MSG", Drive + "/real/BULL1.MSG", ""},
      {"RANKORA.CFG", "../drive/real/CFG", ""},  // relative to the link's folder
      {"RANKORA.XY", Drive + "/real/XY", Drive + "/XY.LINK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Link);
    const std::string link = Current + "/" + c.Link;
    // A relative target counts from the folder of the link: ../drive/real/CFG seen from cwd is
    // real/CFG in the drive folder.
    const std::string real = c.Target[0] == '/' ? c.Target : Current + "/" + c.Target;
    Put(real, "old");
    if (c.Through.empty()) {
      fs::create_symlink(c.Target, link);
    } else {
      // Makes a chain of two, link to XY.LINK to real/XY. Stopping after the first step would
      // overwrite XY.LINK, which the check further down would show.
      fs::create_symlink(c.Target, c.Through);
      fs::create_symlink(c.Through, link);
    }
    std::string message;
    ASSERT_TRUE(files.ReplaceFile(link, AsBytes("new"), message)) << message;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Get(real), "new");
    if (!c.Through.empty()) {
      EXPECT_TRUE(fs::is_symlink(c.Through));
    }
  }
  // No temporary file stays anywhere, and none was put beside the links.
  EXPECT_EQ(NamesIn(Drive + "/real"), (std::vector<std::string>{"BULL1.MSG", "CFG", "XY"}));
  EXPECT_EQ(NamesIn(Current), (std::vector<std::string>{"BULL1.MSG", "RANKORA.CFG", "RANKORA.XY"}));
}

TEST_F(HostFolder, ALinkThatLeadsNowhereIsFoundButCannotBeRead) {
  HostFileSystem files(Current);
  fs::create_symlink("/nonexistent/disk/RANKORA.CFG", Current + "/RANKORA.CFG");
  // Each of the two names the other, so following either never ends.
  fs::create_symlink(Current + "/LOOP.B", Current + "/LOOP.A");
  fs::create_symlink(Current + "/LOOP.A", Current + "/LOOP.B");
  struct Case {
    const char* DosName;
    std::string Reason;
  };
  const Case cases[] = {
      {"RANKORA.CFG",
       "it is a symbolic link to /nonexistent/disk/RANKORA.CFG, which does not exist"},
      {"rankora.cfg",
       "it is a symbolic link to /nonexistent/disk/RANKORA.CFG, which does not exist"},
      {"LOOP.A", "it is a symbolic link in a loop of links"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.DosName);
    std::string host;
    std::string message;
    // The entry itself counts as found even though it leads nowhere, so that OpenRead can give the
    // real reason instead of a plain "no such file".
    ASSERT_TRUE(files.ResolveExisting(c.DosName, host, message)) << message;
    EXPECT_EQ(files.OpenRead(host, message), nullptr);
    EXPECT_EQ(message, "Cannot read " + host + ": " + c.Reason + ".");
  }
  // A loop cannot be written through either; the links stay as they were.
  std::string message;
  EXPECT_FALSE(files.ReplaceFile(Current + "/LOOP.A", AsBytes("x"), message));
  EXPECT_EQ(message,
            "Cannot write " + Current + "/LOOP.A: it is a symbolic link in a loop of links.");
  EXPECT_TRUE(fs::is_symlink(Current + "/LOOP.A"));
  // The target's folder does not exist, so there is no place for the new file. The write is
  // refused and the link is not replaced by a plain file.
  EXPECT_FALSE(files.ReplaceFile(Current + "/RANKORA.CFG", AsBytes("x"), message));
  EXPECT_TRUE(fs::is_symlink(Current + "/RANKORA.CFG"));
  // A folder on the way that is such a link is still "not found".
  fs::create_symlink("/nonexistent/disk", Current + "/GONE");
  std::string host;
  EXPECT_FALSE(files.ResolveExisting("GONE\\USERS.DAT", host, message));
  EXPECT_NE(message.find("not found"), std::string::npos) << message;
}

TEST_F(HostFolder, LeftoverTemporaryFilesOfTheFilesNamedAreRemoved) {
  HostFileSystem files(Current);
  // A leftover is a dot, the exact file name, ".tmp" and some ending. The other five stay: the
  // file itself, BULL10 which only begins like BULL1, BULL2 which is not asked for, one without
  // the dot, and one in small letters.
  const std::vector<std::string> names = {
      ".BULL1.MSG.tmp00A1B2", ".BULL1.MSG.tmp1", ".BULL3.MSG.tmp2",  // left by killed runs
      "BULL1.MSG", ".BULL10.MSG.tmp1", ".BULL2.MSG.tmp1", "BULL1.MSG.tmp1", ".bull1.msg.tmp1",
  };
  for (const std::string& name : names) Put(Current + "/" + name, "x");
  fs::create_directory(Current + "/.BULL1.MSG.tmpdir");  // not a file of ours
  // A second folder, and a link whose target's leftovers are the ones that go.
  Put(Drive + "/.BULL4.MSG.tmp3", "x");
  // Stays, because BULL1.MSG is asked for in the current folder only; a name is cleaned up in its
  // own folder and not in every folder of the call.
  Put(Drive + "/.BULL1.MSG.tmp3", "x");
  // BULL4.MSG itself does not exist. The link still tells which folder and name to look for, so
  // .BULL4.MSG.tmp3 goes and the link stays.
  fs::create_symlink(Drive + "/BULL4.MSG", Current + "/BULL5.MSG");
  const std::vector<std::string> paths = {Current + "/BULL1.MSG", Current + "/BULL3.MSG",
                                          Current + "/BULL5.MSG"};
  files.RemoveLeftoverTemps(paths);
  EXPECT_EQ(NamesIn(Current),
            (std::vector<std::string>{".BULL1.MSG.tmpdir", ".BULL10.MSG.tmp1", ".BULL2.MSG.tmp1",
                                      ".bull1.msg.tmp1", "BULL1.MSG", "BULL1.MSG.tmp1",
                                      "BULL5.MSG"}));
  EXPECT_EQ(NamesIn(Drive), (std::vector<std::string>{".BULL1.MSG.tmp3"}));
}

TEST_F(HostFolder, ALockHeldByAnotherProcessIsWaitedForThenNamed) {
  HostFileSystem files(Current);
  const std::string target = Current + "/RANKORA.CFG";
  Put(target, "settings");
  std::string message;
  {
    // Held until the end of this block, so the try below has to run into its time limit.
    LockHolder holder(target);
    ASSERT_GT(holder.Pid, 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(files.LockFile(target, 1, message), nullptr);
    // The limit is one second; 900 ms proves that the call waited and leaves room for coarse
    // timing.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    const std::string holderNamed =
        target + " is locked by process " + std::to_string(holder.Pid) + " (";
    // A search from the end that may start only at position 0 finds the text there or nowhere, so
    // this tests how the message begins.
    EXPECT_EQ(message.rfind(holderNamed, 0), 0u) << message;
    // 26 is the length of the expected ending. What stands between the bracket and that ending is
    // not checked.
    EXPECT_EQ(message.substr(message.size() - 26), "; gave up after 1 seconds.") << message;
  }
  // Once the other process has let go, the lock is had at once, and held until released.
  std::unique_ptr<FileLock> lock = files.LockFile(target, 1, message);
  ASSERT_NE(lock, nullptr) << message;
  // A flock lock belongs to the opening of the file, not to the process, so a second open
  // conflicts with the lock even from here. LOCK_NB makes the try fail at once instead of waiting.
  const int fd = ::open(target.c_str(), O_RDONLY);
  EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
  lock.reset();
  EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  ::close(fd);
}

TEST_F(HostFolder, ALockIsHadAsSoonAsTheOtherProcessLetsGo) {
  HostFileSystem files(Current);
  const std::string target = Current + "/RANKORA.CFG";
  Put(target, "settings");
  LockHolder holder(target);
  ASSERT_GT(holder.Pid, 0);
  std::string message;
  std::unique_ptr<FileLock> lock;
  // The only variable both threads use at the same time; lock and message are read here only after
  // the join.
  std::atomic<bool> had = false;
  std::thread locker([&] {
    lock = files.LockFile(target, 10, message);
    had = true;
  });
  // The file is open here only while LockFile waits for it.
  while (!had && !ProcessHasOpen(::getpid(), target)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Read before the release, as afterwards the lock may rightly be had at any moment. The loop
  // above also ends when had is set, so a lock gained too early fails the test instead of hanging
  // it.
  const bool hadWhileHeld = had;
  const auto released = std::chrono::steady_clock::now();
  holder.Release();
  // Joined before any check, because an ASSERT that left the test with the thread still running
  // would end the whole program.
  locker.join();
  EXPECT_FALSE(hadWhileHeld);
  ASSERT_NE(lock, nullptr) << message;
  // Well below the limit of 10 seconds, so a LockFile that slept through its whole time would be
  // noticed.
  EXPECT_LT(std::chrono::steady_clock::now() - released, std::chrono::seconds(5));
}

TEST_F(HostFolder, ALockFollowsAFileRenamedOverTheLockedOne) {
  HostFileSystem files(Current);
  const std::string target = Current + "/RANKORA.CFG";
  Put(target, "old");
  LockHolder holder(target);
  ASSERT_GT(holder.Pid, 0);
  std::thread save([&] {
    // Once LockFile waits on the old file, the holder's save puts a new file in place, then lets
    // go of the old one.
    while (!ProcessHasOpen(::getpid(), target)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Its own message and its own HostFileSystem, since the main thread is inside LockFile with
    // the others meanwhile.
    std::string message;
    HostFileSystem other(Current);
    other.ReplaceFile(target, AsBytes("new"), message);
    // Only after the replace: LockFile then gets the lock on a file that no longer has the name,
    // and must notice this and lock the new one.
    holder.Release();
  });
  std::string message;
  std::unique_ptr<FileLock> lock = files.LockFile(target, 10, message);
  save.join();
  ASSERT_NE(lock, nullptr) << message;
  // The lock is on the file now named RANKORA.CFG, not on the one replaced.
  const int fd = ::open(target.c_str(), O_RDONLY);
  // Opened by name, so this is the new file. Had LockFile kept its lock on the old one, this try
  // would succeed.
  EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
  ::close(fd);
}

// Fails one step of the replace, or "dies" between the write and the rename.
class FailingOps : public FileOps {
 public:
  // AtDie touches two steps: Rename fails and Remove does nothing, as a killed process neither
  // renames nor cleans up.
  enum Step { AtCreate, AtWrite, AtSync, AtClose, AtRename, AtDie } FailAt;
  explicit FailingOps(Step step) : FailAt(step) {}

  bool CreateTemp(const std::string& target, int keepMode, Handle& handle, std::string& tempPath,
                  std::string& reason) override {
    // Fails before the real call, so there is neither a handle nor a temporary file to clean up.
    if (FailAt == AtCreate) return Fail(reason);
    return FileOps::CreateTemp(target, keepMode, handle, tempPath, reason);
  }
  bool Write(Handle handle, std::span<const std::uint8_t> bytes, std::string& reason) override {
    // Half the bytes reach the temporary file before the disk is full.
    if (FailAt == AtWrite) {
      // Of the 13 bytes of "new settings!" the first 6 are written. The half-filled file must then
      // be removed and never renamed.
      FileOps::Write(handle, bytes.first(bytes.size() / 2), reason);
      return Fail(reason);
    }
    return FileOps::Write(handle, bytes, reason);
  }
  bool Sync(Handle handle, std::string& reason) override {
    return FailAt == AtSync ? Fail(reason) : FileOps::Sync(handle, reason);
  }
  bool Close(Handle handle, std::string& reason) override {
    // The handle is really closed even when the step is to fail, so that no open file is left
    // over.
    const bool closed = FileOps::Close(handle, reason);
    return FailAt == AtClose ? Fail(reason) : closed;
  }
  bool Rename(const std::string& from, const std::string& to, std::string& reason) override {
    if (FailAt == AtRename || FailAt == AtDie) return Fail(reason);
    return FileOps::Rename(from, to, reason);
  }
  void Remove(const std::string& path) override {
    if (FailAt != AtDie) FileOps::Remove(path);
  }

 private:
  static bool Fail(std::string& reason) {
    reason = "injected";
    return false;
  }
};

TEST_F(HostFolder, EveryFailedStepLeavesTheOldFileWhole) {
  const std::string target = Current + "/RANKORA.CFG";
  for (auto step : {FailingOps::AtCreate, FailingOps::AtWrite, FailingOps::AtSync,
                    FailingOps::AtClose, FailingOps::AtRename, FailingOps::AtDie}) {
    // The old content is written anew for each step, so that no step depends on the one before.
    Put(target, "old settings");
    // Only its address is passed on, so it is declared before files and outlives it.
    FailingOps ops(step);
    HostFileSystem files(Current, &ops);
    std::string message;
    EXPECT_FALSE(files.ReplaceFile(target, AsBytes("new settings!"), message)) << step;
    EXPECT_EQ(message.rfind("Cannot write " + target + ": ", 0), 0u) << message;
    EXPECT_NE(message.find("injected"), std::string::npos) << message;
    EXPECT_EQ(Get(target), "old settings") << step;
    const std::vector<std::string> names = NamesIn(Current);
    if (step == FailingOps::AtDie) {
      // The crash leaves its temporary file, holding the new bytes, beside the old one.
      ASSERT_EQ(names.size(), 2u);
      // The dot sorts before the R, so the temporary file comes first of the two names.
      EXPECT_EQ(names[0].rfind(".RANKORA.CFG.tmp", 0), 0u) << names[0];
      EXPECT_EQ(Get(Current + "/" + names[0]), "new settings!");
      fs::remove(Current + "/" + names[0]);
    } else {
      EXPECT_EQ(names, std::vector<std::string>{"RANKORA.CFG"}) << step;
    }
  }
}

/// The real steps, each noted as "step NAME" by the file it serves; the write of the file named
/// FailWriteOf fails.
class RecordingOps : public FileOps {
 public:
  // In the order of the calls, over all files of a batch; the test compares the whole list.
  std::vector<std::string> Steps;
  // Compared with the bare file name of the target, without its folder.
  std::string FailWriteOf;

  bool CreateTemp(const std::string& target, int keepMode, Handle& handle, std::string& tempPath,
                  std::string& reason) override {
    const bool made = FileOps::CreateTemp(target, keepMode, handle, tempPath, reason);
    // The later steps get only the handle, so the target's name is kept under it. Should a closed
    // handle's number come back for another file, the new name replaces the old one.
    if (made) Names_[handle] = fs::path(target).filename();
    Steps.push_back("create " + fs::path(target).filename().string());
    return made;
  }
  bool Write(Handle handle, std::span<const std::uint8_t> bytes, std::string& reason) override {
    Steps.push_back("write " + Names_[handle]);
    // Fails without writing a byte, but after the step is noted, so the list shows the try.
    if (Names_[handle] == FailWriteOf) {
      reason = "injected";
      return false;
    }
    return FileOps::Write(handle, bytes, reason);
  }
  void StartSync(Handle handle) override {
    Steps.push_back("start " + Names_[handle]);
    FileOps::StartSync(handle);
  }
  bool Sync(Handle handle, std::string& reason) override {
    Steps.push_back("sync " + Names_[handle]);
    return FileOps::Sync(handle, reason);
  }
  bool Close(Handle handle, std::string& reason) override {
    Steps.push_back("close " + Names_[handle]);
    return FileOps::Close(handle, reason);
  }
  bool Rename(const std::string& from, const std::string& to, std::string& reason) override {
    Steps.push_back("rename " + fs::path(to).filename().string());
    return FileOps::Rename(from, to, reason);
  }
  void SyncFolder(const std::string& folder) override {
    Steps.push_back("sync folder " + fs::path(folder).filename().string());
    FileOps::SyncFolder(folder);
  }
  void Remove(const std::string& path) override {
    // Noted without a name, because the end of a temporary file's name cannot be foretold.
    Steps.push_back("remove");
    FileOps::Remove(path);
  }

 private:
  std::map<Handle, std::string> Names_;
};

// Contents must be on the disk before a name points to them, or a crash could leave a name with a
// half-written file. The batch therefore goes in rounds: create, write and start the flush for
// each file, then sync and close each, then rename each, then sync the folders.
TEST_F(HostFolder, ABatchFlushesEveryFileBeforeTheFirstRenameAndEachFolderOnce) {
  // A and C share a folder with B's between them, so syncing per file or per change of folder
  // would note cwd twice.
  const std::string a = Current + "/A.MSG", b = Drive + "/B.MSG", c = Current + "/C.MSG";
  for (const std::string& path : {a, b, c}) Put(path, "old");
  for (const char* failing : {"", "B.MSG"}) {
    SCOPED_TRACE(std::string("write fails for ") + failing);
    RecordingOps ops;
    ops.FailWriteOf = failing;
    HostFileSystem files(Current, &ops);
    std::array<Replacement, 3> batch;
    const std::string paths[] = {a, b, c};
    const std::string_view texts[] = {"new a", "new b", "new c"};
    for (std::size_t i = 0; i < batch.size(); ++i) {
      batch[i].HostPath = paths[i];
      // Bytes only refers to the text, which lives in literals and so lasts through the call.
      batch[i].Bytes = AsBytes(texts[i]);
    }
    files.ReplaceFiles(batch);

    const bool bFails = *failing != '\0';
    std::vector<std::string> expected = {"create A.MSG", "write A.MSG", "start A.MSG",
                                         "create B.MSG", "write B.MSG"};
    if (bFails) {
      // The failed file is closed and removed at once, before C is begun, and takes no part in the
      // later rounds. The others go on: one failure does not stop the batch.
      expected.insert(expected.end(), {"close B.MSG", "remove"});
    } else {
      expected.push_back("start B.MSG");
    }
    expected.insert(expected.end(), {"create C.MSG", "write C.MSG", "start C.MSG", "sync A.MSG",
                                     "close A.MSG"});
    if (!bFails) expected.insert(expected.end(), {"sync B.MSG", "close B.MSG"});
    expected.insert(expected.end(), {"sync C.MSG", "close C.MSG", "rename A.MSG"});
    if (!bFails) expected.push_back("rename B.MSG");
    expected.insert(expected.end(), {"rename C.MSG", "sync folder cwd"});
    // Without B nothing was renamed in the drive folder, so there is nothing to sync there.
    if (!bFails) expected.push_back("sync folder drive");
    EXPECT_EQ(ops.Steps, expected);

    EXPECT_TRUE(batch[0].Replaced);
    EXPECT_EQ(batch[1].Replaced, !bFails);
    EXPECT_TRUE(batch[2].Replaced);
    EXPECT_EQ(Get(a), "new a");
    EXPECT_EQ(Get(b), bFails ? "old" : "new b");
    EXPECT_EQ(Get(c), "new c");
    // The message of a file that was replaced stays empty.
    EXPECT_EQ(batch[1].Message,
              bFails ? "Cannot write " + b + ": the write failed (injected); the old file is unchanged."
                     : "");
    EXPECT_EQ(NamesIn(Drive), std::vector<std::string>{"B.MSG"}) << "no temporary file is left";
    // Back to the old contents, so that the second pass can tell an untouched B from a replaced
    // one.
    for (const std::string& path : {a, b, c}) Put(path, "old");
  }
}

// The system lets root write in spite of these modes, so the refusal has to come from looking at
// the permission bits, not from a failed open.
TEST_F(HostFolder, ReadOnlyFileAndFolderAreRefusedEvenForRoot) {
  HostFileSystem files(Current);
  const std::string target = Current + "/RANKORA.CFG";
  Put(target, "keep");
  fs::permissions(target, fs::perms(0444));
  std::string message;
  EXPECT_FALSE(files.ReplaceFile(target, AsBytes("lost"), message));
  EXPECT_EQ(message, "Cannot write " + target + ": it is read-only.");
  EXPECT_EQ(Get(target), "keep");
  // Mode 0444 lacks the owner's write bit, and that bit is what counts, whoever runs the test.
  EXPECT_FALSE(files.Stat(target).OwnerWritable);
  EXPECT_EQ(files.Stat(target).Size, 4);

  const std::string locked = Root + "/locked";
  fs::create_directory(locked);
  fs::permissions(locked, fs::perms(0555));
  EXPECT_FALSE(files.ReplaceFile(locked + "/B.MSG", AsBytes("x"), message));
  EXPECT_EQ(message,
            "Cannot write " + locked + "/B.MSG: its folder " + locked + " cannot be written.");
  // Refused before a temporary file was made. Mode 0555 still allows listing, and TearDown gives
  // the write bit back.
  EXPECT_TRUE(NamesIn(locked).empty());
}

TEST_F(HostFolder, OpenReadSaysWhyAFileCannotBeRead) {
  HostFileSystem files(Current);
  const std::string secret = Current + "/SECRET.DAT";
  Put(secret, "s");
  // The owner may write but not read. Root is not skipped here, so a run as root must give the
  // same answer.
  fs::permissions(secret, fs::perms(0200));
  struct Case {
    std::string Path;
    std::string Reason;
  };
  const Case cases[] = {
      {secret, "no permission to read it"},
      {Current, "it is a folder"},
      {Current + "/NONE.DAT", "no such file"},
  };
  for (const Case& c : cases) {
    std::string message;
    EXPECT_EQ(files.OpenRead(c.Path, message), nullptr) << c.Path;
    EXPECT_EQ(message, "Cannot read " + c.Path + ": " + c.Reason + ".");
  }
  Put(Current + "/OK.DAT", "0123456789");
  std::string bytes;
  std::string message;
  // At most 4 of the 10 bytes are wanted; a file longer than that is no error.
  ASSERT_TRUE(ReadFileStart(files, Current + "/OK.DAT", 4, bytes, message)) << message;
  EXPECT_EQ(bytes, "0123");
}

TEST_F(HostFolder, ReadAtReadsFromAnyOffsetWithoutMovingTheSequentialRead) {
  HostFileSystem files(Current);
  Put(Current + "/USERS.DAT", "0123456789");
  std::string message;
  const std::unique_ptr<InputFile> file = files.OpenRead(Current + "/USERS.DAT", message);
  ASSERT_NE(file, nullptr) << message;
  std::array<std::uint8_t, 4> buffer{};
  const auto text = [&](long long count) {
    // A negative count becomes an empty text, as the end of the range must not lie before its
    // beginning.
    return std::string(buffer.begin(), buffer.begin() + std::max(count, 0LL));
  };
  EXPECT_EQ(text(file->Read(std::span(buffer).first(2))), "01");
  // From offset 7 of 10 bytes only three are left, so the count is 3 and the fourth byte of the
  // buffer is old.
  EXPECT_EQ(text(file->ReadAt(7, buffer)), "789") << "short at the end";
  EXPECT_EQ(file->ReadAt(10, buffer), 0) << "at the end";
  EXPECT_EQ(file->ReadAt(99, buffer), 0) << "past the end";
  EXPECT_EQ(text(file->ReadAt(3, buffer)), "3456");
  // The first Read took bytes 0 and 1. The four ReadAt calls since then have not moved that
  // position, so this one begins at byte 2.
  EXPECT_EQ(text(file->Read(buffer)), "2345") << "Read goes on where it was";
}

// A file read whole through its mapping: the bytes as they were opened, even once a replace
// has put another file under its name; an empty file has no mapping and is read instead.
TEST_F(HostFolder, AMappedFileKeepsItsBytesThroughAReplace) {
  HostFileSystem files(Current);
  const std::string path = Current + "/RANKORA.HIS";
  Put(path, "0123456789");
  std::string message;
  const std::unique_ptr<InputFile> file = files.OpenRead(path, message);
  ASSERT_NE(file, nullptr) << message;
  const std::span<const std::uint8_t> mapped = file->MapWhole();
  // The replace renames a new file over the name, while the opened one lives on without a name as
  // long as it is in use. Writing in place would have changed the mapped bytes.
  ASSERT_TRUE(files.ReplaceFile(path, AsBytes("replaced"), message)) << message;
  EXPECT_EQ(std::string(mapped.begin(), mapped.end()), "0123456789");
  EXPECT_EQ(file->MapWhole().data(), mapped.data()) << "mapped once";
  // Empties the file that has the name now, which is the replacement, so the mapping of the first
  // file is not touched.
  Put(path, "");
  const std::unique_ptr<InputFile> empty = files.OpenRead(path, message);
  ASSERT_NE(empty, nullptr) << message;
  // Empty here means that there is nothing to map, not that an error occurred; OpenRead itself
  // succeeded.
  EXPECT_TRUE(empty->MapWhole().empty());
}

}  // namespace
