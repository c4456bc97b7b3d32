#include "platform/HostFileSystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A fresh folder that plays the current folder, with a drive folder beside it.
class HostFolder : public ::testing::Test {
 protected:
  void SetUp() override {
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
      if (entry.is_directory() && !entry.is_symlink()) {
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
      }
    }
    fs::remove_all(Root);
  }
  void Put(const std::string& path, std::string_view bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string Root;
  std::string Current;
  std::string Drive;
};

struct MapCase {
  const char* Link;  ///< name of the drive link in the current folder
  const char* DosName;
  const char* Existing;  ///< host path relative to the current folder, nullptr: unresolved
};

TEST_F(HostFolder, MapsDosNamesThroughTheDriveLink) {
  Put(Drive + "/BBS/RENEGADE.DAT", "R");
  Put(Drive + "/rg/Data/users.dat", "U");
  Put(Drive + "/Mixed/Exact.MSG", "e");
  Put(Drive + "/Mixed/EXACT.MSG", "E");
  Put(Current + "/rankora.cfg", "c");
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
  };
  for (const MapCase& c : cases) {
    fs::remove(Current + "/C:");
    fs::remove(Current + "/c:");
    fs::create_directory_symlink(Drive, Current + "/" + c.Link);
    HostFileSystem files(Current);
    std::string host;
    std::string message;
    const bool found = files.ResolveExisting(c.DosName, host, message);
    EXPECT_EQ(found, c.Existing != nullptr) << c.Link << " " << c.DosName << ": " << message;
    if (found && c.Existing) {
      EXPECT_EQ(host, Current + "/" + c.Existing) << c.DosName;
    }
  }
}

TEST_F(HostFolder, AbsoluteNamesAndNamesRelativeToTheProcess) {
  Put(Drive + "/BBS/USERS.DAT", "U");
  HostFileSystem files(Current);
  std::string dos = Drive + "\\bbs\\users.dat";
  std::replace(dos.begin(), dos.end(), '/', '\\');
  std::string host;
  std::string message;
  ASSERT_TRUE(files.ResolveExisting(dos, host, message)) << message;
  EXPECT_EQ(host, Drive + "/BBS/USERS.DAT");

  // With no folder given, a name is relative to the process's current folder.
  const fs::path before = fs::current_path();
  fs::current_path(Drive);
  HostFileSystem process;
  const bool found = process.ResolveExisting("bbs\\Users.Dat", host, message);
  fs::current_path(before);
  ASSERT_TRUE(found) << message;
  EXPECT_EQ(host, "BBS/USERS.DAT");
}

TEST_F(HostFolder, MissingDriveSaysWhichLinkToMake) {
  HostFileSystem files(Current);
  std::string host;
  std::string message;
  EXPECT_FALSE(files.ResolveExisting("C:\\BBS\\RENEGADE.DAT", host, message));
  EXPECT_EQ(message, "C:\\BBS\\RENEGADE.DAT (host path " + Current +
                         "/C:/BBS/RENEGADE.DAT): drive C: has no link in the current folder; "
                         "make a link: ln -s /path/to/drive C:");
}

TEST_F(HostFolder, WriteReplacesAFileThatDiffersOnlyInCase) {
  Put(Drive + "/BBS/bull1.msg", "old");
  fs::create_directory_symlink(Drive, Current + "/C:");
  HostFileSystem files(Current);
  std::string host;
  std::string message;
  ASSERT_TRUE(files.ResolveForWrite("C:\\BBS\\BULL1.MSG", host, message)) << message;
  EXPECT_EQ(host, Current + "/C:/BBS/bull1.msg");
  ASSERT_TRUE(files.ResolveForWrite("C:\\bbs\\BULL2.MSG", host, message)) << message;
  EXPECT_EQ(host, Current + "/C:/BBS/BULL2.MSG");
  EXPECT_FALSE(files.ResolveForWrite("C:\\NOWHERE\\BULL2.MSG", host, message));
  EXPECT_EQ(message, "C:\\NOWHERE\\BULL2.MSG (host path " + Current +
                         "/C:/NOWHERE/BULL2.MSG): folder " + Current + "/C:/NOWHERE not found");
}

TEST_F(HostFolder, ReplaceWritesTheBytesAndKeepsThePermissions) {
  HostFileSystem files(Current);
  const std::string target = Current + "/B.MSG";
  std::string message;
  ASSERT_TRUE(files.ReplaceFile(target, AsBytes("first"), message)) << message;
  fs::permissions(target, fs::perms(0640));
  ASSERT_TRUE(files.ReplaceFile(target, AsBytes("second"), message)) << message;
  EXPECT_EQ(Get(target), "second");
  EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
  EXPECT_EQ(NamesIn(Current), std::vector<std::string>{"B.MSG"});  // no temporary left
}

// Fails one step of the replace, or "dies" between the write and the rename.
class FailingOps : public FileOps {
 public:
  enum Step { AtCreate, AtWrite, AtSync, AtClose, AtRename, AtDie } FailAt;
  explicit FailingOps(Step step) : FailAt(step) {}

  bool CreateTemp(const std::string& target, int keepMode, Handle& handle, std::string& tempPath,
                  std::string& reason) override {
    if (FailAt == AtCreate) return Fail(reason);
    return FileOps::CreateTemp(target, keepMode, handle, tempPath, reason);
  }
  bool Write(Handle handle, std::span<const std::uint8_t> bytes, std::string& reason) override {
    // Half the bytes reach the temporary file before the disk is full.
    if (FailAt == AtWrite) {
      FileOps::Write(handle, bytes.first(bytes.size() / 2), reason);
      return Fail(reason);
    }
    return FileOps::Write(handle, bytes, reason);
  }
  bool Sync(Handle handle, std::string& reason) override {
    return FailAt == AtSync ? Fail(reason) : FileOps::Sync(handle, reason);
  }
  bool Close(Handle handle, std::string& reason) override {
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
    Put(target, "old settings");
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
      EXPECT_EQ(names[0].rfind(".RANKORA.CFG.tmp", 0), 0u) << names[0];
      EXPECT_EQ(Get(Current + "/" + names[0]), "new settings!");
      fs::remove(Current + "/" + names[0]);
    } else {
      EXPECT_EQ(names, std::vector<std::string>{"RANKORA.CFG"}) << step;
    }
  }
}

TEST_F(HostFolder, ReadOnlyFileAndFolderAreRefusedEvenForRoot) {
  HostFileSystem files(Current);
  const std::string target = Current + "/RANKORA.CFG";
  Put(target, "keep");
  fs::permissions(target, fs::perms(0444));
  std::string message;
  EXPECT_FALSE(files.ReplaceFile(target, AsBytes("lost"), message));
  EXPECT_EQ(message, "Cannot write " + target + ": it is read-only.");
  EXPECT_EQ(Get(target), "keep");
  EXPECT_FALSE(files.Stat(target).OwnerWritable);

  const std::string locked = Root + "/locked";
  fs::create_directory(locked);
  fs::permissions(locked, fs::perms(0555));
  EXPECT_FALSE(files.ReplaceFile(locked + "/B.MSG", AsBytes("x"), message));
  EXPECT_EQ(message,
            "Cannot write " + locked + "/B.MSG: its folder " + locked + " cannot be written.");
  EXPECT_TRUE(NamesIn(locked).empty());
}

TEST_F(HostFolder, OpenReadSaysWhyAFileCannotBeRead) {
  HostFileSystem files(Current);
  const std::string secret = Current + "/SECRET.DAT";
  Put(secret, "s");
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
  ASSERT_TRUE(ReadFileStart(files, Current + "/OK.DAT", 4, bytes, message)) << message;
  EXPECT_EQ(bytes, "0123");
}

}  // namespace
