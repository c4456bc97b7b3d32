// .MSG -> page -> .ANS -> page, and .BIN -> page -> .ANS -> page, give the page they started from:
// for the sample board's bulletins and background, and for pages of the fuzz target's generator.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "fuzz/ViewCheck.h"
#include "gen/AscFile.h"
#include "gen/BulletinFile.h"
#include "testing/RenegadeCaller.h"
#include "gen/AnsFile.h"
#include "view/AnsReader.h"
#include "view/ScreenFile.h"
#include "testing/SampleBoardFolder.h"

namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a refusal
// the test goes on with whatever the page then holds, so a later comparison may fail as well.
ScreenPage Decode(const std::string& name, const std::string& bytes) {
  ScreenPage page;
  std::string reason;
  EXPECT_TRUE(DecodeScreenFile(name, bytes, page, reason)) << name << ": " << reason;
  return page;
}

// The .ANS name matters: an encoding of exactly 4000 bytes under another name would be copied as a
// raw screen.
ScreenPage ThroughAns(const ScreenPage& page) {
  return Decode("x.ANS",
                EncodeAns(page, {.Title = "round trip", .Date = "20260101"}, AnsForm::Renegade));
}

TEST(RoundTrip, SampleBoardBulletinsAndBackground) {
  SampleBoardFolder board;
  const auto bulletins = board.Bulletins();
  ASSERT_EQ(bulletins.size(), 7u);
  for (const auto& file : bulletins) {
    SCOPED_TRACE(file.filename().string());
    const ScreenPage page = Decode(file.filename().string(), ReadAll(file));
    EXPECT_EQ(AnsCarried(page), page) << "the sample board holds no control bytes";
    EXPECT_EQ(ThroughAns(page), page);
  }
  const std::string background = ReadAll(board.Folder / "BACK1.BIN");
  // The size is what makes the decoder take the raw copy path, so it is settled before the bytes
  // are compared.
  ASSERT_EQ(background.size(), ScreenBytes);
  const ScreenPage page = Decode("BACK1.BIN", background);
  EXPECT_EQ(std::string(page.Bytes.begin(), page.Bytes.end()), background) << "read as stored";
  // A raw screen is compared with what the Renegade form carries of it, not with the page itself
  // as the bulletins above are.
  EXPECT_EQ(ThroughAns(page), AnsCarried(page, AnsForm::Renegade));
}

TEST(RoundTrip, SampleBoardDisplayFilesAreShownAsTheirPages) {
  SampleBoardFolder board;
  // Pages and Names run in parallel: index i gives both the page of a run and the stem of its
  // three files.
  for (std::size_t i = 0; i < board.Pages.size(); ++i) {
    const ScreenPage& page = board.Pages[i];
    const std::filesystem::path stem = board.Folder / "MISC" / board.Names[i];
    SCOPED_TRACE(stem.filename().string());
    const ScreenPage shown = PageAsShown(page);
    ASSERT_EQ(Decode("x.MSG", ReadAll(stem.string() + ".MSG")), shown) << "the page of the run";
    const std::string ans = ReadAll(stem.string() + ".ANS");
    // An empty string means that the caller misses nothing, so a failure prints what was missed.
    EXPECT_EQ(WhatTheCallerMisses(ShowToCaller(ans, Caller::Ansi),
                                  AnsCarried(page, AnsForm::Renegade), Caller::Ansi),
              "");
    const std::string asc = ReadAll(stem.string() + ".ASC");
    for (Caller caller : {Caller::Ansi, Caller::NoAnsi}) {
      EXPECT_EQ(WhatTheCallerMisses(ShowToCaller(asc, caller), AscCarried(page), caller), "");
    }
    // The bytes the simulated caller was shown now go through the viewer's own readers, so the two
    // ways of reading are held to the same expected page.
    EXPECT_EQ(Decode("x.ANS", ans), AnsCarried(page, AnsForm::Renegade)) << "and in the viewer";
    EXPECT_EQ(Decode("x.ASC", asc), AscCarried(page));
  }
}

TEST(RoundTrip, PagesOfTheFuzzGenerator) {
  // A fixed seed gives the same 200 pages on every run, so a failing page number can be
  // reproduced.
  std::mt19937 random(1714);
  int bulletinsCompared = 0;
  // Lengths run from 0 to 4000 inclusive, so the generator also gets empty and partial input.
  for (int n = 0; n < 200; ++n) {
    // Some pages of few distinct bytes, so that pipes, digits, CR and LF meet often.
    std::string bytes(random() % (ScreenBytes + 1), '\0');
    const bool narrow = n % 2 == 0;
    for (char& byte : bytes) {
      // The literal holds eight characters, matching the modulus, so its closing NUL is never
      // picked.
      byte = narrow ? "|1\r\n A\x1b\x07"[random() % 8] : static_cast<char>(random());
    }
    // Odd offsets are where a stored screen keeps its attributes. Four values there make
    // neighbouring cells share a colour often; inputs of 0 or 1 byte skip the loop.
    if (narrow)
      for (std::size_t i = 1; i < bytes.size(); i += 2) bytes[i] = "\x07\x1e\x9f\x40"[random() % 4];
    const ScreenPage generated =
        MakeFuzzPage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    SCOPED_TRACE("page " + std::to_string(n));
    // As a .BIN.
    EXPECT_EQ(ThroughAns(generated), AnsCarried(generated, AnsForm::Renegade));
    // As a .MSG.
    std::string file(MaxBulletinBytes, '\0');
    // The encoder writes through a bare pointer, so the string must already have the largest size;
    // the returned length then trims the unused tail.
    file.resize(EncodeBulletin(generated, file.data()));
    const ScreenPage shown = PageAsShown(generated);
    const ScreenPage page = Decode("x.MSG", file);
    EXPECT_EQ(page, shown);
    // The second trip starts from the page read back from the bulletin, so it tests the chain .MSG
    // to page to .ANS to page.
    EXPECT_EQ(ThroughAns(page), AnsCarried(page, AnsForm::Renegade));
    ++bulletinsCompared;
  }
  EXPECT_GT(bulletinsCompared, 100);
}

TEST(RoundTrip, EveryPageReadsBackFromItsBulletinAsShown) {
  // The oracle itself: a page a bulletin can carry is shown as it is, a CR before an LF in one
  // colour included (the writer puts a code between them).
  ScreenPage page;
  page.Fill(' ', 7);
  page.SetCell(ScreenPage::CellIndex(2, 5), 'q', 0x1A);
  EXPECT_EQ(PageAsShown(page), page);
  // Both control bytes have attribute 0x1A and sit side by side, with no colour change to part
  // them. They must come back as two cells, not as a line break.
  page.SetCell(ScreenPage::CellIndex(2, 6), '\r', 0x1A);
  page.SetCell(ScreenPage::CellIndex(2, 7), '\n', 0x1A);
  std::string file(MaxBulletinBytes, '\0');
  file.resize(EncodeBulletin(page, file.data()));
  EXPECT_EQ(Decode("x.MSG", file), page);
  const std::string input = "@7ok";
  EXPECT_EQ(CheckViewInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()), "");
}

}  // namespace
