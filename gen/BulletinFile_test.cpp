#include "gen/BulletinFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/ScreenText.h"
#include "testing/MemoryFileSystem.h"

namespace {

// Colour codes by what they show.
const std::string Black = "|000";
const std::string Grey = "|007";
const std::string White = "|015";
const std::string BlackOnBlue = "|016";
const std::string YellowOnBlue = "|030";
const std::string BlinkingBlack = "|128";
const std::string BlinkingWhiteOnGrey = "|255";
const std::string CRLF = "\r\n";

std::string Encode(const ScreenPage& page) {
  std::string out(MaxBulletinBytes, '\0');
  out.resize(EncodeBulletin(page, out.data()));
  return out;
}

TEST(EncodeBulletinTest, TheExampleFile) {
  ScreenPage page = ClearedPage();
  Put(page, 1, 1, "Hi", 15);
  Put(page, 3, 1, " ", 0);
  Put(page, 3, 2, "X", 30);
  EXPECT_EQ(Encode(page), "@7" + White + "Hi" + CRLF + CRLF + Black + " " + YellowOnBlue + "X" + CRLF);
}

TEST(EncodeBulletinTest, BlankPagesGiveOnlyTheSignature) {
  EXPECT_EQ(Encode(ClearedPage()), "@7");
  ScreenPage page = ClearedPage();
  Put(page, 4, 80, "Z", 15);  // column 80 never reaches the file
  Put(page, 5, 79, " ", 0x87);
  EXPECT_EQ(Encode(page), "@7");
}

struct BlankCase {
  const char* What;
  std::string Cells;
  std::uint8_t Attr;
  std::string Expected;
};

TEST(EncodeBulletinTest, OnlySpacesOnBlackAreBlank) {
  const BlankCase cases[] = {
      {"grey space at the end", " ", 7, "@7" + White + "X" + CRLF},
      {"blinking space at the end", " ", 128, "@7" + White + "X" + CRLF},
      {"space on blue at the end", " ", 16, "@7" + White + "X" + BlackOnBlue + " " + CRLF},
      {"all bits but the background", " ", 0x8F, "@7" + White + "X" + CRLF},
      {"NUL is content", std::string("  \0", 3), 0,
       "@7" + White + "X" + Black + std::string("  \0", 3) + CRLF},
      {"bar and control bytes unchanged", "|\r\x1B", 255,
       "@7" + White + "X" + BlinkingWhiteOnGrey + "|\r\x1B" + CRLF},
  };
  for (const BlankCase& c : cases) {
    ScreenPage page = ClearedPage();
    Put(page, 1, 1, "X", 15);
    Put(page, 1, 2, c.Cells, c.Attr);
    EXPECT_EQ(Encode(page), c.Expected) << c.What;
  }
}

TEST(EncodeBulletinTest, ABarBeforeADigitGetsACodeBetweenThem) {
  // A code that restates the colour: the reader sees "|" and then a code, never "|5" as one.
  ScreenPage page = ClearedPage();
  Put(page, 1, 1, "|5|x|", 7);
  Put(page, 1, 6, "9", 15);  // a change of colour puts its own code there
  Put(page, 2, 1, "||12", 7);
  EXPECT_EQ(Encode(page), "@7" + Grey + "|" + Grey + "5|x|" + White + "9" + CRLF + Grey + "||" +
                              Grey + "12" + CRLF);
}

TEST(EncodeBulletinTest, ACrBeforeALfGetsACodeBetweenThem) {
  // A user name may hold CR LF; written side by side they would end the row early.
  ScreenPage page = ClearedPage();
  Put(page, 1, 1, "A\r\n1\n\r", 7);
  Put(page, 2, 1, "\r", 7);  // a CR last in its row stays before the row's CR LF
  EXPECT_EQ(Encode(page),
            "@7" + Grey + "A\r" + Grey + "\n1\n\r" + CRLF + "\r" + CRLF);
}

TEST(EncodeBulletinTest, TheFirstCharacterAlwaysGetsItsCode) {
  ScreenPage page = ClearedPage();
  Put(page, 1, 1, std::string_view("\0", 1), 0);
  EXPECT_EQ(Encode(page), "@7" + Black + std::string(1, '\0') + CRLF);
}

TEST(EncodeBulletinTest, ColourCodesOnlyWhereTheColourChanges) {
  ScreenPage page = ClearedPage();
  Put(page, 1, 1, "ab", 7);
  Put(page, 2, 1, "cd", 7);  // no code: grey is still in force
  Put(page, 2, 4, "e", 7);   // the blank cell between is written as a space in black
  Put(page, 3, 2, "f", 128);
  EXPECT_EQ(Encode(page), "@7" + Grey + "ab" + CRLF + "cd" + Black + " " + Grey + "e" + CRLF +
                              Black + " " + BlinkingBlack + "f" + CRLF);
}

TEST(EncodeBulletinTest, AFullPageGives25Lines) {
  ScreenPage page = ClearedPage();
  for (int row = 1; row <= ScreenRows; ++row) Put(page, row, 1, std::string(80, 'w'), 15);
  const std::string row79(79, 'w');
  std::string expected = "@7" + White;
  for (int row = 1; row <= ScreenRows; ++row) expected += row79 + CRLF;
  EXPECT_EQ(Encode(page), expected);
}

TEST(EncodeBulletinTest, AChangeAtEveryCellFillsTheBufferExactly) {
  ScreenPage page;
  // A checkerboard of two colours: every cell differs from the one written before it, across
  // the row ends too, since column 80 is skipped.
  for (int i = 0; i < ScreenCells; ++i) {
    page.SetCell(i, 'c', static_cast<std::uint8_t>((i / 80 + i % 80) % 2 + 1));
  }
  EXPECT_EQ(Encode(page).size(), MaxBulletinBytes);
}

TEST(BulletinDosNameTest, FolderNameAndExtensionAreJoinedAsStored) {
  struct Case {
    const char* Folder;
    const char* Name;
    const char* DosName;
  };
  const Case cases[] = {
      {"C:\\BBS\\MISC\\", "TOPUL", "C:\\BBS\\MISC\\TOPUL.MSG"},
      {"C:\\BBS\\MISC", "TOPUL", "C:\\BBS\\MISCTOPUL.MSG"},  // a plain prefix, no separator
      {"", "BUL1", "BUL1.MSG"},
      {"MISC\\", "", "MISC\\.MSG"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BulletinDosName(c.Folder, c.Name), c.DosName) << c.Folder << " + " << c.Name;
  }
}

class PrepareBulletinFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Files.AddFolder("C:/BBS");
    Page = ClearedPage();
    Put(Page, 1, 1, "Hi", 15);
  }
  MemoryFileSystem Files;
  ScreenPage Page;
  ResolvedFolder Folder;
  BulletinText Text;
  std::string HostPath, Message;
};

TEST_F(PrepareBulletinFileTest, ResolvesTheNameAndEncodesThePage) {
  Files.AddFile("C:/BBS/bul1.msg", "old bulletin");  // replaced under its own name
  ASSERT_TRUE(
      PrepareBulletinFile(Files, Folder, Page, "C:\\BBS\\BUL1.MSG", HostPath, Text, Message))
      << Message;
  EXPECT_EQ(HostPath, "C:/BBS/bul1.msg");
  EXPECT_EQ(std::string(Text.Bytes.data(), Text.Length), "@7" + White + "Hi" + CRLF);
  EXPECT_EQ(Files.Bytes(HostPath), "old bulletin");  // the replace is the caller's
}

TEST_F(PrepareBulletinFileTest, AFolderThatIsNotThereIsNamed) {
  EXPECT_FALSE(
      PrepareBulletinFile(Files, Folder, Page, "C:\\NOWHERE\\BUL1.MSG", HostPath, Text, Message));
  EXPECT_NE(Message.find("BUL1.MSG"), std::string::npos) << Message;
}

}  // namespace
