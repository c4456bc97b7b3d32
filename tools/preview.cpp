// rankora-preview: shows a screen image in a terminal, so that a drawn screen can be looked at.
//   rankora-preview              the built-in start-up screen
//   rankora-preview FILE         a 4000-byte screen image such as a ".BIN" background
//   add --raw to write the 4000 bytes themselves instead of the coloured text
// The cells are printed as UTF-8 with ANSI colours, one escape sequence per change of attribute.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "app/StartupScreen.h"
#include "console/Cp437.h"
#include "console/ScreenPage.h"

namespace {

// The PC colour order (blue before red) against the ANSI one.
constexpr std::array<int, 8> AnsiColour = {0, 4, 2, 6, 1, 5, 3, 7};

void AppendAttribute(std::string& out, std::uint8_t attr) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  out += "\x1b[0;";
  out += std::to_string((fg >= 8 ? 90 : 30) + AnsiColour[fg & 7]);
  out += ';';
  out += std::to_string(40 + AnsiColour[bg]);
  if (attr & 0x80) out += ";5";
  out += 'm';
}

std::string Render(const ScreenPage& page) {
  std::string out;
  for (int row = 1; row <= ScreenRows; ++row) {
    int last = -1;
    for (int column = 1; column <= ScreenColumns; ++column) {
      const std::uint8_t attr = page.Attr(row, column);
      if (attr != last) AppendAttribute(out, attr), last = attr;
      out += Cp437ToUtf8(page.Char(row, column));
    }
    out += "\x1b[0m\n";
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  bool raw = false;
  const char* fileName = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--raw") {
      raw = true;
    } else if (!arg.empty() && arg[0] == '-') {
      std::cerr << "usage: rankora-preview [FILE] [--raw]\n";
      return 2;
    } else {
      fileName = argv[i];
    }
  }
  ScreenPage page = StartupScreen();
  if (fileName) {
    std::ifstream in(fileName, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.eof() || bytes.size() < ScreenBytes) {
      std::cerr << "rankora-preview: " << fileName << " is not a 4000-byte screen image\n";
      return 1;
    }
    for (std::size_t i = 0; i < ScreenBytes; ++i) page.Bytes[i] = static_cast<std::uint8_t>(bytes[i]);
  }
  if (raw) {
    std::fwrite(page.Bytes.data(), 1, page.Bytes.size(), stdout);
  } else {
    std::fputs(Render(page).c_str(), stdout);
  }
  return 0;
}
