/*
 * Tests loading the background of bulletin 3 from an in-memory file system. The fixture sets the
 * file name and fills the page with a known cell, each test adds the files it needs, and Load
 * keeps the status and message of the result for the checks.
 */
#include "gen/BinFile.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/MemoryFileSystem.h"

namespace {

class LoadBackgroundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Config.BinFilename[2].Assign("STARS");
    Page.Fill('?', 0x4F);
  }
  bool Load() {
    const LoadResult result = LoadBackground(Files, Config, 3, Page);
    Status = result.Status;
    Message = result.Message;
    return result.Ok();
  }
  MemoryFileSystem Files;
  ConfigRecord Config;
  ScreenPage Page;
  LoadStatus Status = LoadStatus::Ok;
  std::string Message;
};

// 7 and 251 share no factor, so the values repeat only after 251 bytes, and data shifted by a cell
// or a row would not match.
std::string Screen(std::size_t bytes) {
  std::string screen(bytes, '\0');
  for (std::size_t i = 0; i < bytes; ++i) screen[i] = static_cast<char>(i * 7 % 251);
  return screen;
}

TEST_F(LoadBackgroundTest, ReadsTheFirst4000BytesOfTheBinFile) {
  Files.AddFile("STARS.BIN", Screen(4100));
  ASSERT_TRUE(Load()) << Message;
  EXPECT_EQ(std::string(Page.Bytes.begin(), Page.Bytes.end()), Screen(4000));
}

TEST_F(LoadBackgroundTest, NameMatchesWhateverTheCaseOnTheHost) {
  Files.AddFile("stars.bin", Screen(4000));
  ASSERT_TRUE(Load()) << Message;
  // Row 1, column 2 is the second cell, so its character is byte 2 of the file: 2 * 7 % 251 = 14.
  EXPECT_EQ(Page.Char(1, 2), 14);
}

TEST_F(LoadBackgroundTest, MissingShortOrUnreadableFilesAreReportedByName) {
  // Compared once at the end, after all three failures.
  const ScreenPage before = Page;
  EXPECT_FALSE(Load());
  EXPECT_EQ(Status, LoadStatus::NotFound);
  EXPECT_NE(Message.find("STARS.BIN"), std::string::npos) << Message;

  Files.AddFile("STARS.BIN", Screen(3999));
  Message.clear();
  EXPECT_FALSE(Load());
  EXPECT_EQ(Status, LoadStatus::Damaged);
  EXPECT_NE(Message.find("STARS.BIN"), std::string::npos) << Message;
  EXPECT_NE(Message.find("3999"), std::string::npos) << Message;

  Files.AddFile("STARS.BIN", Screen(4000));
  Files.SetUnreadable("STARS.BIN", true);
  Message.clear();
  EXPECT_FALSE(Load());
  EXPECT_EQ(Status, LoadStatus::Unreadable);
  EXPECT_NE(Message.find("STARS.BIN"), std::string::npos) << Message;
  EXPECT_EQ(Page, before);
}

}  // namespace
