// What the host tells and makes of folders and times, the same on every host: the folders an
// export makes, and when a file was last written.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/HostFileSystem.h"
#include "testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so no test sees folders another one made.
class HostFolders : public ::testing::Test {
 protected:
  void TearDown() override { fs::remove_all(Root); }
  std::string In(const std::string& a, const std::string& b = {}) const {
    std::string path = Root.string() + HostPathSeparator + a;
    return b.empty() ? path : path + HostPathSeparator + b;
  }

  // Must stay declared before Files, whose initializer reads Root: members are built in
  // declaration order.
  fs::path Root = NewTempFolder("rankora-folders");
  HostFileSystem Files{Root.string()};
};

TEST_F(HostFolders, MakeFoldersMakesEveryMissingFolderAndTakesOneThatIsThere) {
  std::string message;
  ASSERT_TRUE(Files.MakeFolders(In("site", "web"), message)) << message;
  EXPECT_TRUE(Files.Stat(In("site", "web")).IsFolder);
  // Asking again for a folder that exists must succeed too, as must asking for its parent alone.
  EXPECT_TRUE(Files.MakeFolders(In("site", "web"), message)) << message;
  EXPECT_TRUE(Files.MakeFolders(In("site"), message)) << message;
}

TEST_F(HostFolders, MakeFoldersSaysWhichFolderAFileStandsInTheWayOf) {
  std::ofstream(Root / "web") << "a file";
  // The file is the last name of the first path and a parent in the second; the message must give
  // the whole path asked for.
  for (const std::string& path : {In("web"), In("web", "top")}) {
    std::string message;
    EXPECT_FALSE(Files.MakeFolders(path, message)) << path;
    // rfind from position 0 can match only at the start, so the reason after the colon stays free
    // to differ between hosts.
    EXPECT_EQ(message.rfind("Cannot make the folder " + path + ": ", 0), 0u) << message;
  }
  EXPECT_FALSE(Files.Stat(In("web")).IsFolder);
}

TEST_F(HostFolders, StatTellsWhenAFileWasLastWritten) {
  std::ofstream(Root / "TOPKB.MSG") << "@7";
  const auto written = std::chrono::sys_seconds(std::chrono::seconds(1798086600));
  // file_clock may count from another epoch than the system clock, hence the conversion.
  fs::last_write_time(Root / "TOPKB.MSG", std::chrono::file_clock::from_sys(written));
  EXPECT_EQ(Files.Stat(In("TOPKB.MSG")).ModifiedTime, 1798086600);
  EXPECT_EQ(Files.Stat(In("NONE.MSG")).ModifiedTime, 0);
}

}  // namespace
