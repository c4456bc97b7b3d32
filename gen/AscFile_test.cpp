#include "gen/AscFile.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "testing/RenegadeCaller.h"
#include "testing/ScreenText.h"

namespace {

const std::string Start = "%PO\x0C";
const std::string CRLF = "\r\n";
// Codes by what they show.
const std::string Grey = "|07", White = "|15", Yellow = "|14", OnBlack = "|16", OnBlue = "|17";

SauceInfo Sauce() { return {.Title = "TOPUL", .Date = "20261224"}; }

std::string Encode(const ScreenPage& page) {
  std::string out;
  EncodeAsc(page, Sauce(), out);
  return out;
}

/// The file without its SAUCE record and the 0x1A before it.
std::string Body(const std::string& file) { return file.substr(0, file.size() - 129); }

TEST(EncodeAsc, RowsStateTheirColourAndCodeCharactersGetASeparator) {
  ScreenPage page = ClearedScreen();
  Put(page, 1, 1, "Hi", 0x1E);
  Put(page, 1, 3, "!", 0x9F);  // blinking white on blue: the blink is dropped
  Put(page, 3, 1, "|5^1%UN", 0x07);
  const std::string nul(1, '\0');
  EXPECT_EQ(Body(Encode(page)), Start + Yellow + OnBlue + "Hi" + White + "!" + CRLF + CRLF + Grey +
                                    OnBlack + "|" + nul + "5^" + nul + "1%" + nul + "UN" + CRLF);
  EXPECT_EQ(Body(Encode(ClearedScreen())), Start) << "an empty page";
}

TEST(EncodeAsc, AFullRowNeedsNoLineEndAndRow25NoneAtAll) {
  ScreenPage page = ClearedScreen();
  Put(page, 1, 1, std::string(80, 'a'), 0x07);
  Put(page, 3, 1, "b", 0x07);
  Put(page, 25, 1, std::string(80, 'z'), 0x07);
  const std::string grey = Grey + OnBlack;
  std::string rows;
  for (int row = 4; row <= 24; ++row) rows += CRLF;
  // Row 2 is blank but gets one cell, so that screens that wrap at once and those that wrap at
  // the next character both go on in row 2; the last cell of row 25 would scroll the screen.
  EXPECT_EQ(Body(Encode(page)), Start + grey + std::string(80, 'a') + grey + " " + CRLF + grey +
                                    "b" + CRLF + rows + grey + std::string(79, 'z'));
}

TEST(EncodeAsc, EndsWithEndOfFileAndRankorasSauce) {
  ScreenPage page = ClearedScreen();
  Put(page, 1, 1, "x", 0x0F);
  const std::string file = Encode(page);
  const std::string body = Body(file);
  ASSERT_EQ(file[body.size()], '\x1a');
  SauceInfo sauce;
  ASSERT_TRUE(DecodeSauce(file.substr(body.size() + 1), sauce));
  EXPECT_EQ(sauce.FileSize, body.size());
  EXPECT_EQ(sauce.Title, "TOPUL");
  EXPECT_EQ(sauce.Author, "Rankora");
  EXPECT_EQ(sauce.FileType, SauceAsciiFile);
  EXPECT_TRUE(EndsInRankoraSauce(file));
}

TEST(EncodeAsc, EveryPageIsWhatCallersWithAndWithoutAnsiSee) {
  std::mt19937 random(20);
  for (int n = 0; n < 40; ++n) {
    const ScreenPage page = RandomCodePage(random, n % 2 == 1);
    const std::string file = Encode(page);
    for (Caller caller : {Caller::Ansi, Caller::NoAnsi}) {
      EXPECT_EQ(WhatTheCallerMisses(ShowToCaller(file, caller), AscCarried(page), caller), "")
          << "page " << n << (caller == Caller::Ansi ? " with ANSI" : " without");
    }
  }
}

}  // namespace
