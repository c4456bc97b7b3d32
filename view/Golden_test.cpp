// Each output form of one small page against a readable golden file in view/goldens/. The page
// holds the 16 foreground colours, the 8 backgrounds, blinking text, a "|" and text that HTML
// escapes, glyphs from the upper half of code page 437, and column 80. The display files of a
// run (the Renegade form of the ANSI file, the .ASC) have goldens of their own.
// RANKORA_UPDATE_GOLDENS=1 writes the files anew (then read the diff before committing it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "screen/Cp437.h"
#include "gen/AnsFile.h"
#include "gen/AscFile.h"
#include "view/AnsReader.h"
#include "view/BulletinReader.h"
#include "view/HtmlExport.h"
#include "view/TerminalView.h"

namespace fs = std::filesystem;

namespace {

void Write(ScreenPage& page, int row, int column, std::string_view utf8, std::uint8_t attr) {
  for (char c : Utf8TextToCp437(utf8)) {
    page.SetCell(ScreenPage::CellIndex(row, column++), static_cast<std::uint8_t>(c), attr);
  }
}

ScreenPage GoldenPage() {
  ScreenPage page;
  page.Fill(' ', ClearedScreenAttribute);
  Write(page, 1, 1, "Colours ", 0x07);
  for (int colour = 0; colour < 16; ++colour) {
    Write(page, 1, 9 + colour, std::string(1, "0123456789ABCDEF"[colour]),
          static_cast<std::uint8_t>(colour));
  }
  Write(page, 2, 1, "Backgrounds ", 0x07);
  for (int colour = 0; colour < 8; ++colour) {
    Write(page, 2, 13 + 2 * colour, " " + std::to_string(colour),
          static_cast<std::uint8_t>(colour << 4 | 0x0F));
  }
  Write(page, 3, 1, "Blink", 0x8E);
  Write(page, 3, 7, "on red", 0xCF);
  Write(page, 4, 1, "Pipe a|b and <&> »■▄█", 0x0B);
  Write(page, 5, 79, "┤E", 0x1F);  // column 80
  return page;
}

/// Bytes as readable text: ESC as \e, CR and LF as \r and \n (a real line break after \n),
/// other control bytes as \xNN; cp437 true shows bytes from 0x80 as their glyphs.
std::string Readable(std::string_view bytes, bool cp437) {
  std::string out;
  for (char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte == 0x1B) {
      out += "\\e";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte == '\n') {
      out += "\\n\n";
    } else if (byte == '\\') {
      out += "\\\\";
    } else if (byte < 0x20 || byte == 0x7F) {
      out += ShowBytes(std::string_view(&c, 1));
    } else if (cp437 && byte >= 0x80) {
      out += Cp437ToUtf8(byte);
    } else {
      out += c;
    }
  }
  return out;
}

void ExpectGolden(const std::string& name, const std::string& actual) {
  const fs::path golden = fs::path(RANKORA_VIEW_GOLDENS) / name;
  if (const char* update = std::getenv("RANKORA_UPDATE_GOLDENS"); update && *update == '1') {
    std::ofstream(golden, std::ios::binary) << actual;
  }
  std::ifstream in(golden, std::ios::binary);
  ASSERT_TRUE(in) << "missing golden " << golden;
  const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (actual != expected) {
    const fs::path got = fs::path(::testing::TempDir()) / name;
    std::ofstream(got, std::ios::binary) << actual;
    ADD_FAILURE() << golden << " differs; this run's output is in " << got;
  }
}

TEST(Golden, EachOutputFormOfOneSmallPage) {
  const ScreenPage page = GoldenPage();
  ExpectGolden("page.terminal.txt", Readable(RenderForTerminal(page, BitSeven::Blink), false));
  ExpectGolden("page.ans.txt",
               Readable(EncodeAns(page, {.Title = "Golden page", .Date = "20261222"}), true));
  ExpectGolden("page.renegade.ans.txt",
               Readable(EncodeAns(page, {.Title = "Golden page", .Date = "20261222"},
                                  AnsForm::Renegade),
                        true));
  std::string asc;
  EncodeAsc(page, {.Title = "Golden page", .Date = "20261222"}, asc);
  ExpectGolden("page.asc.txt", Readable(asc, true));
  ExpectGolden("page.html", RenderHtml(page, "Golden <page>", BitSeven::Blink));
  ExpectGolden("page.txt", RenderPlainText(page));
}

TEST(Golden, BitSevenAsBrightBackground) {
  ScreenPage page = GoldenPage();
  const std::string html = RenderHtml(page, "x", BitSeven::BrightBackground);
  EXPECT_EQ(html.find(" k\""), std::string::npos) << "nothing blinks";
  EXPECT_NE(html.find("<span class=\"fe b8\">Blink</span>"), std::string::npos) << html;
  EXPECT_NE(html.find(".bf{background:#ffffff}"), std::string::npos);
  EXPECT_NE(RenderForTerminal(page, BitSeven::BrightBackground).find("\x1b[0;93;100mBlink"),
            std::string::npos);
}

}  // namespace
