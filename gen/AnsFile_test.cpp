#include "gen/AnsFile.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "testing/RenegadeCaller.h"
#include "testing/ScreenText.h"

namespace {

constexpr std::string_view Start = "\x1b[0m\x1b[2J\x1b[H";

void Put(ScreenPage& page, int row, int column, std::uint8_t ch, std::uint8_t attr) {
  page.SetCell(ScreenPage::CellIndex(row, column), ch, attr);
}

SauceInfo Sauce() { return {.Title = "T", .Date = "20260101"}; }

/// The file without its SAUCE record and the 0x1A before it.
std::string Body(const std::string& file) { return file.substr(0, file.size() - 129); }

/// Empty when a caller with ANSI sees page from the file.
std::string Missed(const std::string& file, const ScreenPage& page) {
  return WhatTheCallerMisses(ShowToCaller(file, Caller::Ansi), page, Caller::Ansi);
}

TEST(EncodeAns, FewestParametersFromOneColourToTheNext) {
  // Two cells "ab" in row 1: the sequence between them is the change from the first attribute
  // to the second. DOS has no "bright off" or "blink off": those need a reset.
  const struct {
    std::uint8_t From, To;
    const char* Between;
  } cases[] = {
      {0x07, 0x0F, "\x1b[1m"},          // grey to white: bright on
      {0x0F, 0x07, "\x1b[0m"},          // white to grey: a reset
      {0x1E, 0x1C, "\x1b[31m"},         // yellow to light red on blue: PC red is ANSI 1
      {0x1E, 0x9E, "\x1b[5m"},          // blink on
      {0x9E, 0x1E, "\x1b[0;1;33;44m"},  // blink off: a reset and all again
      {0x47, 0x07, "\x1b[0m"},          // "0" is shorter than "40"
      {0x01, 0x70, "\x1b[30;47m"},      // blue on black to black on grey
      {0x0B, 0x0D, "\x1b[35m"},         // light cyan to light magenta
      {0x3E, 0x69, "\x1b[34;43m"},      // yellow on cyan to light blue on brown
  };
  for (const auto& c : cases) {
    ScreenPage page = ClearedScreen();
    Put(page, 1, 1, 'a', c.From);
    Put(page, 1, 2, 'b', c.To);
    const std::string body = Body(EncodeAns(page, Sauce()));
    const std::size_t a = body.find('a');
    const std::size_t b = body.find('b');
    ASSERT_NE(b, std::string::npos);
    EXPECT_EQ(body.substr(a + 1, b - a - 1), c.Between) << int(c.From) << " to " << int(c.To);
    EXPECT_EQ(Missed(EncodeAns(page, Sauce()), page), "");
  }
}

TEST(EncodeAns, LinesOfTheFile) {
  ScreenPage page = ClearedScreen();
  Put(page, 1, 1, 'A', 7);
  Put(page, 3, 80, 'Z', 7);
  Put(page, 25, 1, 'L', 7);
  std::string emptyRows;
  for (int row = 4; row <= 24; ++row) emptyRows += "\r\n";
  // Row 3 reaches column 80, so the cursor goes back there before the line end; row 25 has no
  // line end, which would scroll the screen.
  EXPECT_EQ(Body(EncodeAns(page, Sauce())), std::string(Start) + "A\r\n\r\n" +
                                                std::string(79, ' ') + "Z\x1b[3;80H\r\n" +
                                                emptyRows + "L\x1b[0m");
  EXPECT_EQ(Body(EncodeAns(ClearedScreen(), Sauce())), std::string(Start) + "\x1b[0m")
      << "an empty page";
  ScreenPage two = ClearedScreen();
  Put(two, 2, 3, ' ', 0x00);  // a black space is not a cleared cell
  EXPECT_EQ(Body(EncodeAns(two, Sauce())), std::string(Start) + "\r\n  \x1b[30m \r\n\x1b[0m");
}

TEST(EncodeAns, EndsWithResetEndOfFileAndSauce) {
  ScreenPage page = ClearedScreen();
  Put(page, 1, 1, 'x', 0x9F);
  const std::string file =
      EncodeAns(page, {.Title = "Hello", .Date = "20261222", .IceColours = true});
  const std::string body = Body(file);
  ASSERT_EQ(file[body.size()], '\x1a');
  SauceInfo sauce;
  ASSERT_TRUE(DecodeSauce(file.substr(body.size() + 1), sauce));
  EXPECT_EQ(sauce.FileSize, body.size());
  EXPECT_EQ(sauce.Title, "Hello");
  EXPECT_EQ(sauce.Author, "Rankora") << "the mark a run knows its own files by";
  EXPECT_TRUE(sauce.IceColours);
  EXPECT_EQ(body.substr(body.size() - 4), "\x1b[0m");
}

TEST(EncodeAns, NoByteThatATerminalWouldActOn) {
  ScreenPage page = ClearedScreen();
  for (int i = 0; i < 256; ++i)
    Put(page, 1 + i / 64, 1 + i % 64, static_cast<std::uint8_t>(i), 0x1F);
  const std::string body = Body(EncodeAns(page, Sauce()));
  for (std::size_t at = 0; at < body.size(); ++at) {
    const auto c = static_cast<std::uint8_t>(body[at]);
    if (c < 0x20 && c != 0x1B && c != '\r' && c != '\n') ADD_FAILURE() << "byte " << at;
    EXPECT_NE(c, 0x7F) << "byte " << at;
    if (c == 0x1B) {
      EXPECT_EQ(body[at + 1], '[') << "byte " << at;
    } else if (c == '\r') {
      EXPECT_EQ(body[at + 1], '\n') << "byte " << at;
    } else if (c == '\n') {
      EXPECT_EQ(body[at - 1], '\r') << "byte " << at;
    }
  }
  const ScreenPage carried = AnsCarried(page);
  EXPECT_EQ(Missed(EncodeAns(page, Sauce(), AnsForm::Renegade), carried), "");
  EXPECT_EQ(carried.Char(1, 1 + 0x1B), 0xAE) << "ESC shows as a left arrow";
  EXPECT_EQ(carried.Char(1, 1 + 0x1A), 0xAF) << "SUB shows as a right arrow";
  EXPECT_EQ(carried.Char(2, 1 + 0x41 - 64), 'A');
  EXPECT_EQ(carried.Char(2, 1 + 0x7F - 64), 0xEF);
  EXPECT_EQ(carried.Char(4, 64), 0xFF);
}

TEST(EncodeAns, TheRenegadeFormBreaksEveryCodeAndRestatesTheColourOfEachRow) {
  ScreenPage page = ClearedScreen();
  Put(page, 1, 1, 'a', 0x07);
  Put(page, 1, 2, '|', 0x07);
  Put(page, 1, 3, '1', 0x07);
  Put(page, 2, 1, '%', 0x1F);
  Put(page, 2, 2, 'U', 0x1F);
  Put(page, 3, 1, '^', 0x1F);
  Put(page, 3, 2, '3', 0x1F);
  Put(page, 25, 80, 'E', 0x07);  // would scroll Renegade's screen
  // Row 25 is left out: its only cell is the one that cannot be written.
  EXPECT_EQ(Body(EncodeAns(page, Sauce(), AnsForm::Renegade)),
            "\x1b[2J\x1b[H\x1b[0ma||991\r\n\x1b[0;1;44m%|99U\r\n\x1b[0;1;44m^|993\r\n\x1b[0m");
  EXPECT_EQ(
      Missed(EncodeAns(page, Sauce(), AnsForm::Renegade), AnsCarried(page, AnsForm::Renegade)), "");
  EXPECT_NE(Missed(EncodeAns(page, Sauce()), AnsCarried(page)), "")
      << "the plain form is not for Renegade";
}

TEST(EncodeAns, EveryPageIsWhatACallerWithAnsiSeesOfTheRenegadeForm) {
  std::mt19937 random(21);
  for (int n = 0; n < 40; ++n) {
    const ScreenPage page = RandomCodePage(random, n % 2 == 1);
    EXPECT_EQ(
        Missed(EncodeAns(page, Sauce(), AnsForm::Renegade), AnsCarried(page, AnsForm::Renegade)),
        "")
        << "page " << n;
  }
}

}  // namespace
