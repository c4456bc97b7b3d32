/*
 * Runs the Windows file system against real files in a temporary folder, so that Windows' own
 * rules on case, sharing, attributes and device names take part. The fixture makes a fresh folder
 * for each test, fills it with Put, and reads the outcome back with Get and NamesIn, apart from
 * the code under test. Most tests follow the order a caller needs: a DOS name is resolved to a
 * host path, and that path goes to the read or replace. Messages are compared word for word where
 * the code alone makes them.
 */
#include <windows.h>
// windows.h makes ReplaceFile a macro for its own ReplaceFileW.
#undef ReplaceFile

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/HostFileSystem.h"
#include "testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The span only views the text, so the text must outlive it. String literals do, which matters
// where the span is stored in a batch.
std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A fresh folder that plays the current folder.
class WindowsFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    Root = NewTempFolder("rankora-win");
    Current = Root.string();
  }
  void TearDown() override {
    // Windows refuses to delete a read-only file, and TheReadOnlyAttributeKeepsAFile leaves one
    // behind, so write permission is given back before the folder is removed.
    for (const auto& entry : fs::recursive_directory_iterator(Root)) {
      fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
    }
    fs::remove_all(Root);
  }
  static void Put(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    // The unnamed stream closes at the end of the statement, so the file is complete and no longer
    // held open when the next call looks at it.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as "", the same as an empty one; tests therefore expect
  // some content.
  static std::string Get(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  /// The names in a folder as UTF-16, the way Windows stores them.
  static std::vector<std::wstring> NamesIn(const fs::path& folder) {
    // Comparing the whole list also shows that no temporary file was left, since a leftover
    // ".NAME.tmp" entry would be listed too.
    std::vector<std::wstring> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().wstring());
    }
    return names;
  }

  fs::path Root;
  std::string Current;
};

TEST_F(WindowsFolder, DosNamesAreWindowsPathsAsTheyStand) {
  Put(Root / "DATA" / "USERS.DAT", "users");
  HostFileSystem files(Current);
  struct Case {
    std::string DosName;
    std::string Host;
  };
  // A relative name is joined to the folder with one backslash and otherwise left as typed, slash
  // and case included; a name with a drive passes through unchanged. ResolveExisting does not look
  // up the stored spelling, as ResolveForWrite does.
  const std::vector<Case> cases = {
      {"DATA\\USERS.DAT", Current + "\\DATA\\USERS.DAT"},
      {"data\\users.dat", Current + "\\data\\users.dat"},  // Windows itself ignores the case
      {"DATA/USERS.DAT", Current + "\\DATA/USERS.DAT"},
      {Current + "\\DATA\\USERS.DAT", Current + "\\DATA\\USERS.DAT"},
  };
  for (const Case& c : cases) {
    std::string host, message;
    ASSERT_TRUE(files.ResolveExisting(c.DosName, host, message)) << c.DosName << ": " << message;
    EXPECT_EQ(host, c.Host);
    std::string bytes;
    ASSERT_TRUE(ReadFileStart(files, host, 100, bytes, message)) << message;
    EXPECT_EQ(bytes, "users");
  }
  std::string host, message;
  // DATA exists, so only the file is reported missing. Below, MISC itself is missing, and the
  // message names the folder instead.
  EXPECT_FALSE(files.ResolveExisting("DATA\\NONE.DAT", host, message));
  EXPECT_EQ(message,
            "\"DATA\\NONE.DAT\" (host path \"" + Current + "\\DATA\\NONE.DAT\"): not found");
  EXPECT_FALSE(files.ResolveForWrite("MISC\\B.MSG", host, message));
  EXPECT_EQ(message, "\"MISC\\B.MSG\" (host path \"" + Current + "\\MISC\\B.MSG\"): folder \"" +
                         Current + "\\MISC\" not found");
}

TEST_F(WindowsFolder, CodePage437NamesOpenTheFileOfThoseLetters) {
  HostFileSystem files(Current);
  // 0x82 is e acute and 0x81 u diaeresis in code page 437.
  const std::string dosName = "R\x82SUM\x82 \x81.MSG";
  std::string host, message;
  ASSERT_TRUE(files.ResolveForWrite(dosName, host, message)) << message;
  ASSERT_TRUE(files.ReplaceFile(host, AsBytes("@7"), message)) << message;
  // The names are compared as UTF-16 to show that the letters reached the disk; code page bytes
  // taken for another character set would give other letters. The blank inside the name stays, as
  // only trailing ones are dropped.
  EXPECT_EQ(NamesIn(Root), std::vector<std::wstring>{L"R\u00e9SUM\u00e9 \u00fc.MSG"});
  EXPECT_EQ(Get(Root / L"R\u00e9SUM\u00e9 \u00fc.MSG"), "@7");
  ASSERT_TRUE(files.ResolveExisting(dosName, host, message)) << message;
  std::string bytes;
  ASSERT_TRUE(ReadFileStart(files, host, 10, bytes, message)) << message;
  EXPECT_EQ(bytes, "@7");
}

// User folders are named in any script (C:\Users\Łódź, C:\Users\Пётр). Night after night the
// bulletin is replaced there, and the folder is named with its own letters; the DOS names in it
// are still the board's code page 437, and lose their trailing blanks as on DOS.
TEST_F(WindowsFolder, AFolderOutsideCodePage437IsKeptAsWindowsNamesIt) {
  // The program runs in its settings folder; the test goes back to its own whatever happens.
  struct Back {
    fs::path Folder;
    // A failed ASSERT returns from the test at once, so a destructor does the going back. It runs
    // before TearDown, which could not remove a folder that is still the current one.
    ~Back() { fs::current_path(Folder); }
  } back{fs::current_path()};
  for (const std::wstring& name : {std::wstring(L"\u0141\u00f3d\u017a"),
                                   std::wstring(L"\u041f\u0451\u0442\u0440")}) {
    const fs::path folder = Root / name;
    fs::create_directories(folder / "MISC");
    // UTF-8 is asked for by name, because string() would convert to the system's code page, which
    // may lack these letters.
    const std::u8string u8 = folder.u8string();
    const std::string hostFolder(u8.begin(), u8.end());
    fs::current_path(folder);
    // Made without a folder, it leaves relative names to the process's current folder, so
    // current_path must be set first.
    HostFileSystem files;
    EXPECT_EQ(files.CurrentFolderPath(), hostFolder);
    for (const std::string night : {"first", "second", "third"}) {
      std::string host, message;
      // The first round creates the file and the next two replace it. The trailing blank must be
      // dropped each time for all three to reach the same file.
      ASSERT_TRUE(files.ResolveForWrite("MISC\\R\x82SUM\x82.MSG ", host, message)) << message;
      ASSERT_TRUE(files.ReplaceFile(host, AsBytes(night), message)) << night << ": " << message;
      EXPECT_EQ(Get(folder / "MISC" / L"R\u00e9SUM\u00e9.MSG"), night);
    }
    EXPECT_EQ(NamesIn(folder / "MISC"), std::vector<std::wstring>{L"R\u00e9SUM\u00e9.MSG"});
  }
}

TEST_F(WindowsFolder, ReplaceKeepsTheNameAsStoredAndLeavesNoTemporaryFile) {
  HostFileSystem files(Current);
  Put(Root / "rankora.cfg", "old");
  std::string host, message;
  ASSERT_TRUE(files.ResolveForWrite("RANKORA.CFG", host, message)) << message;
  // The typed name matches the entry whatever its case, and its last part is swapped for the
  // stored spelling, so the later rename goes to "rankora.cfg".
  EXPECT_EQ(host, Current + "\\rankora.cfg");
  ASSERT_TRUE(files.ReplaceFile(host, AsBytes("new settings"), message)) << message;
  EXPECT_EQ(NamesIn(Root), std::vector<std::wstring>{L"rankora.cfg"});
  EXPECT_EQ(Get(Root / "rankora.cfg"), "new settings");
}

// Renegade holds a display file open, sharing only reads, while a caller reads it.
TEST_F(WindowsFolder, AFileOpenInAnotherProgramIsReplacedOnceLetGoOrFailsAloneAfter10Seconds) {
  struct Case {
    const char* Case;
    DWORD Sharing;
    int HeldMs;  ///< -1: for the whole replace
    bool Replaced;
  };
  const Case cases[] = {
      {"let go after a second", FILE_SHARE_READ, 1000, true},
      {"shared for reading and writing, never let go", FILE_SHARE_READ | FILE_SHARE_WRITE, -1,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Case);
    const fs::path held = Root / "TOPKB.MSG";
    const fs::path other = Root / "TOPUL.MSG";
    Put(held, "old");
    Put(other, "old");
    // Neither case shares deletion, which is what makes the rename over this file fail while the
    // handle is open.
    const HANDLE open = CreateFileW(held.wstring().c_str(), GENERIC_READ, c.Sharing, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(open, INVALID_HANDLE_VALUE);
    HostFileSystem files(Current);
    // The held file comes first, so the second is reached only after the wait and shows that one
    // failure does not stop the batch.
    std::array<Replacement, 2> batch{};
    batch[0].HostPath = held.string();
    batch[0].Bytes = AsBytes("new");
    batch[1].HostPath = other.string();
    batch[1].Bytes = AsBytes("new");
    const auto start = std::chrono::steady_clock::now();
    // ReplaceFiles blocks while it waits, so another thread must let the file go. The handle is
    // closed once in either case: here after the delay, or after the join when HeldMs is -1.
    std::thread closer([&] {
      if (c.HeldMs < 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(c.HeldMs));
      CloseHandle(open);
    });
    files.ReplaceFiles(batch);
    const double waited =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    closer.join();
    if (c.HeldMs < 0) CloseHandle(open);
    EXPECT_EQ(batch[0].Replaced, c.Replaced) << batch[0].Message;
    EXPECT_EQ(Get(held), c.Replaced ? "new" : "old");
    EXPECT_TRUE(batch[1].Replaced) << batch[1].Message;
    EXPECT_EQ(Get(other), "new");
    EXPECT_EQ(NamesIn(Root), (std::vector<std::wstring>{L"TOPKB.MSG", L"TOPUL.MSG"}));
    if (c.HeldMs > 0) {
      // For 1000 ms the bound is 0.9 seconds: the replace must have waited for the handle, with a
      // tenth allowed for timing.
      EXPECT_GE(waited, c.HeldMs / 1000.0 - 0.1);
    }
    if (!c.Replaced) {
      EXPECT_GE(waited, 10.0);
      // Under 20 seconds means the 10-second wait was served once, not again for the second file.
      EXPECT_LT(waited, 20.0);
      EXPECT_EQ(batch[0].Message, "Cannot write " + held.string() +
                                      ": the rename failed (the file is in use by another "
                                      "program: waited 10 seconds); the old file is unchanged.");
    }
  }
}

TEST_F(WindowsFolder, TheReadOnlyAttributeKeepsAFile) {
  HostFileSystem files(Current);
  const fs::path target = Root / "RANKORA.CFG";
  Put(target, "keep");
  // Windows has one read-only attribute for all three write bits, so all of them are cleared to
  // set it.
  fs::permissions(target, fs::perms::all & ~fs::perms::owner_write & ~fs::perms::group_write &
                              ~fs::perms::others_write);
  std::string message;
  EXPECT_FALSE(files.Stat(target.string()).OwnerWritable);
  EXPECT_FALSE(files.ReplaceFile(target.string(), AsBytes("lost"), message));
  EXPECT_EQ(message, "Cannot write " + target.string() + ": it is read-only.");
  EXPECT_EQ(Get(target), "keep");
  // The attribute is checked before a temporary file is made, so nothing else may appear in the
  // folder.
  EXPECT_EQ(NamesIn(Root), std::vector<std::wstring>{L"RANKORA.CFG"});
  // Still read as usual.
  std::string bytes;
  EXPECT_TRUE(ReadFileStart(files, target.string(), 10, bytes, message)) << message;
  EXPECT_EQ(bytes, "keep");
}

TEST_F(WindowsFolder, NamesWindowsRefusesAreNeverOpened) {
  fs::create_directory(Root / "MISC");
  HostFileSystem files(Current);
  // A device name stays a device with an extension or inside a folder; "?" and "*" are wildcards,
  // and a colon inside a name would open a stream of file A.
  const std::vector<std::string> names = {"MISC\\NUL.MSG", "MISC\\CON.MSG", "MISC\\AUX",
                                          "MISC\\A?B.MSG", "MISC\\A*.MSG", "MISC\\A:B.MSG",
                                          "COM1"};
  for (const std::string& name : names) {
    std::string host = "untouched", message;
    EXPECT_FALSE(files.ResolveForWrite(name, host, message)) << name;
    // Found at position 0, the text starts the message. No host path follows the name, because the
    // refusal comes before a path is built.
    EXPECT_EQ(message.rfind("\"" + name + "\": ", 0), 0u) << message;
    EXPECT_EQ(host, "untouched");
    EXPECT_FALSE(files.ResolveExisting(name, host, message)) << name;
  }
  EXPECT_TRUE(NamesIn(Root / "MISC").empty());
}

TEST_F(WindowsFolder, OpenReadSaysWhyAFileCannotBeRead) {
  HostFileSystem files(Current);
  struct Case {
    std::string Path;
    std::string Reason;
  };
  // The folder is recognised before opening; CreateFileW would answer "access denied" for it,
  // which would read as a lack of permission.
  const Case cases[] = {
      {Current, "it is a folder"},
      {Current + "\\NONE.DAT", "no such file"},
  };
  for (const Case& c : cases) {
    std::string message;
    EXPECT_EQ(files.OpenRead(c.Path, message), nullptr) << c.Path;
    EXPECT_EQ(message, "Cannot read " + c.Path + ": " + c.Reason + ".");
  }
}

TEST_F(WindowsFolder, ALockHoldsOffEverySpellingOfTheFileUntilItIsLetGo) {
  HostFileSystem files(Current);
  Put(Root / "RANKORA.CFG", "settings");
  std::string message;
  std::unique_ptr<FileLock> lock = files.LockFile(Current + "\\RANKORA.CFG", 1, message);
  ASSERT_NE(lock, nullptr) << message;
  // Another run: the mutex belongs to the thread that took it, so the other run is a thread.
  auto lockElsewhere = [&](const std::string& spelling, std::string& why) {
    bool locked = false;
    // A thread that owns a mutex takes it again at once, so a second try from this thread would
    // prove nothing.
    std::thread other([&] {
      HostFileSystem again(Current);
      // The lock gained here is a temporary, released at the end of the statement, so the thread
      // leaves nothing locked.
      locked = again.LockFile(spelling, 1, why) != nullptr;
    });
    other.join();
    return locked;
  };
  // Another case and a needless ".\" still mean the same file, so each spelling must meet the same
  // lock.
  for (const std::string& spelling : {Current + "\\RANKORA.CFG", Current + "\\rankora.cfg",
                                      Current + "\\.\\RANKORA.CFG"}) {
    std::string why;
    EXPECT_FALSE(lockElsewhere(spelling, why)) << spelling;
    EXPECT_EQ(why, spelling + " is locked by another process; gave up after 1 seconds.");
  }
  // Only that file: its neighbour is free.
  Put(Root / "OTHER.CFG", "x");
  std::string why;
  EXPECT_TRUE(lockElsewhere(Current + "\\OTHER.CFG", why)) << why;
  lock.reset();
  EXPECT_TRUE(lockElsewhere(Current + "\\RANKORA.CFG", why)) << why;
  // The lock leaves the file free to be replaced, as each save does while it is held.
  lock = files.LockFile(Current + "\\RANKORA.CFG", 1, message);
  ASSERT_NE(lock, nullptr) << message;
  EXPECT_TRUE(files.ReplaceFile(Current + "\\RANKORA.CFG", AsBytes("saved"), message)) << message;
  EXPECT_EQ(Get(Root / "RANKORA.CFG"), "saved");
  EXPECT_EQ(files.LockFile(Current + "\\NONE.CFG", 1, message), nullptr);
  EXPECT_EQ(message.rfind("Cannot lock " + Current + "\\NONE.CFG: ", 0), 0u) << message;
}

TEST_F(WindowsFolder, LeftoverTemporaryFilesOfThatFileAloneAreRemoved) {
  HostFileSystem files(Current);
  Put(Root / "RANKORA.CFG", "settings");
  Put(Root / ".RANKORA.CFG.tmp01A2B3", "left by a killed run");
  Put(Root / ".RANKORA.XY.tmp01A2B3", "another file's");
  Put(Root / "RANKORA.CFG.tmp", "not one of ours");
  fs::create_directory(Root / ".RANKORA.CFG.tmpFOLDER");
  const std::string paths[] = {Current + "\\RANKORA.CFG"};
  // The pattern is ".RANKORA.CFG.tmp*": it misses the other file's temporary and the name without
  // a leading dot. The folder matches it but is passed over as a folder.
  files.RemoveLeftoverTemps(paths);
  std::vector<std::wstring> names = NamesIn(Root);
  // The order in which a folder is listed is not specified, so the names are sorted before they
  // are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L".RANKORA.CFG.tmpFOLDER", L".RANKORA.XY.tmp01A2B3",
                                              L"RANKORA.CFG", L"RANKORA.CFG.tmp"}));
}

TEST_F(WindowsFolder, StatTellsSizeAndTheCurrentFolderIsAFullPath) {
  HostFileSystem files(Current);
  Put(Root / "USERS.DAT", std::string(3134, 'u'));
  EXPECT_EQ(files.Stat(Current + "\\USERS.DAT").Size, 3134);
  // Stat fills in a size for files only, so a folder keeps the -1 that FileInfo starts with.
  EXPECT_EQ(files.Stat(Current).Size, -1);
  EXPECT_FALSE(files.Stat(Current + "\\NONE.DAT").Exists);
  EXPECT_EQ(files.CurrentFolderPath(), Current);
  // With no folder given, the path comes from Windows' current directory instead of the stored
  // one.
  HostFileSystem process;
  EXPECT_EQ(process.CurrentFolderPath(), fs::current_path().string());
}

}  // namespace
