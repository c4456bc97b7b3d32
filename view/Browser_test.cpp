// The web export in a real browser: headless Chromium draws the page of one sample bulletin,
// reports the layout of its grid, and takes a screenshot whose pixels are checked against the
// VGA colours of known cells. A browser that does not start fails the test.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "view/ScreenFile.h"
#include "testing/SampleBoardFolder.h"

namespace fs = std::filesystem;

namespace {

// The VGA text palette, written out here rather than taken from the exporter it checks.
constexpr const char* Vga[16] = {"#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa",
                                 "#aa5500", "#aaaaaa", "#555555", "#5555ff", "#55ff55", "#55ffff",
                                 "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};

/// The browser's binary: /usr/bin/chromium or a chromium on PATH; "" when there is none.
std::string FindChromium() {
  // The fixed path comes first, then the PATH folders in their order; the first candidate that may
  // be executed wins.
  std::vector<fs::path> candidates = {"/usr/bin/chromium"};
  if (const char* path = std::getenv("PATH")) {
    std::stringstream folders(path);
    for (std::string folder; std::getline(folders, folder, ':');) {
      candidates.push_back(fs::path(folder) / "chromium");
      candidates.push_back(fs::path(folder) / "chromium-browser");
    }
  }
  for (const fs::path& candidate : candidates) {
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

RunResult RunChromium(const TempFolder& folder, const std::vector<std::string>& extra) {
  const std::string chromium = FindChromium();
  // 127 is the shell's status for a command not found. Being non-zero, it fails the caller's check
  // of ExitCode, which prints the text.
  if (chromium.empty()) return {127, "", "no chromium binary on this machine"};
  // Scale factor 1 makes one CSS pixel one image pixel, so measured positions can index the
  // screenshot, and the sRGB profile lets colours be compared as exact hex values. The profile
  // folder lies in the temporary folder, apart from the user's own. The window has to hold the
  // whole grid, 600 px high, since the screenshot shows no more than the window.
  std::vector<std::string> args = {"--headless",
                                   "--disable-gpu",
                                   "--disable-quic",
                                   "--no-first-run",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--user-data-dir=" + (folder / "profile").string(),
                                   "--hide-scrollbars",
                                   "--force-device-scale-factor=1",
                                   "--force-color-profile=srgb",
                                   "--window-size=1000,680"};
  if (::geteuid() == 0) args.push_back("--no-sandbox");  // its sandbox refuses to run as root
  args.insert(args.end(), extra.begin(), extra.end());
  return RunIn(folder.Path(), chromium, args, {}, 90);
}

// A decoded picture without alpha: DecodePng fills it, Colour reads it.
struct Image {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Rgb;  ///< three bytes a pixel, row by row

  std::string Colour(int x, int y) const {
    // In an image 1000 wide, x 10 and y 2 start at (2 * 1000 + 10) * 3 = 6030. The caller must
    // keep x and y inside the image.
    const std::size_t at = (static_cast<std::size_t>(y) * Width + x) * 3;
    // Room for "#", six digits and the closing NUL. The digits are lower case like those in Vga,
    // because the two are compared as strings.
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", Rgb[at], Rgb[at + 1], Rgb[at + 2]);
    return hex;
  }
};

std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
  // PNG stores numbers high byte first: 00 00 03 E8 gives 1000. Each byte is made unsigned before
  // the OR, as a negative char would set all the upper bits.
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

// PNG's Paeth predictor: of left (a), above (b) and upper left (c), the one nearest to a + b - c.
// Ties go to a, then to b, an order the format fixes. For 10, 20 and 12 the estimate is 18 and the
// distances are 8, 2 and 6, so the result is 20.
int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

/// Decodes an 8-bit RGB or RGBA PNG without interlacing; false with a reason otherwise.
bool DecodePng(const std::string& file, Image& image, std::string& reason) {
  // The comma operator sets the reason and returns false in one statement.
  if (file.substr(0, 8) != "\x89PNG\r\n\x1a\n") return reason = "not a PNG", false;
  std::string compressed;
  int channels = 0;
  for (std::size_t at = 8; at + 8 <= file.size();) {
    const std::uint32_t length = BigEndian(file, at);
    const std::string type = file.substr(at + 4, 4);
    const std::string data = file.substr(at + 8, length);
    if (type == "IHDR") {
      // The header has the width at byte 0, the height at 4, the depth at 8, the colour type at 9
      // and interlacing at 12. Colour type 2 is RGB and 6 is RGBA; channels stays 0 for others,
      // which are refused.
      image.Width = static_cast<int>(BigEndian(data, 0));
      image.Height = static_cast<int>(BigEndian(data, 4));
      const int depth = data[8], colourType = data[9], interlace = data[12];
      channels = colourType == 2 ? 3 : colourType == 6 ? 4 : 0;
      if (depth != 8 || channels == 0 || interlace != 0) return reason = "an unusual PNG", false;
    } else if (type == "IDAT") {
      // The IDAT chunks together hold one zlib stream that may be cut anywhere, so they are joined
      // before inflating.
      compressed += data;
    }
    // Length, type and CRC take four bytes each around the data.
    at += 12 + length;
  }
  const std::size_t stride = static_cast<std::size_t>(image.Width) * channels;
  // Each row has a filter byte before its pixels: 1000 x 680 in RGBA needs (4000 + 1) * 680 =
  // 2720680 bytes.
  std::vector<std::uint8_t> raw((stride + 1) * image.Height);
  // Passes in the room in raw and comes back as the bytes written. The comparison catches data
  // that is too short; data that does not fit makes uncompress itself fail.
  uLongf rawSize = raw.size();
  if (uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(compressed.data()),
                 compressed.size()) != Z_OK ||
      rawSize != raw.size()) {
    return reason = "broken image data", false;
  }
  // PNG filters take the row above the first one as zeros.
  std::vector<std::uint8_t> previous(stride, 0), line(stride);
  image.Rgb.clear();
  for (int y = 0; y < image.Height; ++y) {
    const std::uint8_t* in = &raw[y * (stride + 1)];
    for (std::size_t x = 0; x < stride; ++x) {
      // The left neighbour is the same channel of the pixel before, so channels bytes back; the
      // first pixel has zeros there.
      const int a = x >= static_cast<std::size_t>(channels) ? line[x - channels] : 0;
      const int b = previous[x];
      const int c = x >= static_cast<std::size_t>(channels) ? previous[x - channels] : 0;
      // The row's filter byte picks the prediction: 1 left, 2 above, 3 their mean, 4 Paeth.
      const int predictor = in[0] == 1   ? a
                            : in[0] == 2 ? b
                            : in[0] == 3 ? (a + b) / 2
                            : in[0] == 4 ? Paeth(a, b, c)
                                         : 0;
      // Filters count modulo 256: a stored 200 with a prediction of 100 gives 300, kept as 44.
      line[x] = static_cast<std::uint8_t>(in[1 + x] + predictor);
    }
    for (int x = 0; x < image.Width; ++x) {
      // Copies red, green and blue and drops the alpha of an RGBA image.
      for (int k = 0; k < 3; ++k) image.Rgb.push_back(line[x * channels + k]);
    }
    // The finished row becomes the row above. The old buffer is reused, as each byte in it is
    // overwritten before it is read.
    previous.swap(line);
  }
  return true;
}

// Writes the layout of the grid into the page, for --dump-dom to hand back: the box, and per
// row whether its spans stay on one line and how wide its cells are together.
constexpr std::string_view MeasureScript = R"(<script>
const box = document.querySelector('.screen').getBoundingClientRect();
let rows = 0, wrapped = 0, widest = 0, narrowest = 1e9;
for (const row of document.querySelectorAll('.screen > div')) {
  const top = row.getBoundingClientRect().top;
  let width = 0;
  for (const span of row.children) {
    const r = span.getBoundingClientRect();
    if (Math.abs(r.top - top) > 0.5) wrapped++;
    width += r.width;
  }
  widest = Math.max(widest, width); narrowest = Math.min(narrowest, width); rows++;
}
const out = document.createElement('pre');
out.id = 'measure';
out.textContent = ['MEASURE', box.left, box.top, box.width, box.height, rows, wrapped, widest,
                   narrowest].join(' ');
document.body.appendChild(out);
</script>
)";

// What MeasureScript reports, with lengths in CSS pixels. Wrapped starts at -1 so that a report
// breaking off before it cannot pass the check for 0.
struct Layout {
  double Left = 0, Top = 0, Width = 0, Height = 0;
  int Rows = 0, Wrapped = -1;
  double Widest = 0, Narrowest = 0;
};

// Exports a bulletin, decodes the same file for the expected cells, measures the grid in a copy of
// the page, then compares the screenshot with the decoded cells at the measured positions.
TEST(Browser, HtmlExportOfABulletinInHeadlessChromium) {
  SampleBoardFolder board;
  TempFolder work;
  const std::string bulletin = (board.Folder / "MISC" / "TOPKB.MSG").string();
  const RunResult exported =
      RunIn(work.Path(), ViewBinary(), {"--html", "page.html", "--title", "TOPKB", bulletin});
  ASSERT_EQ(exported.ExitCode, 0) << exported.Err;
  const std::string html = ReadAll(work / "page.html");
  ScreenPage page;
  std::string reason;
  ASSERT_TRUE(DecodeScreenFile("TOPKB.MSG", ReadAll(bulletin), page, reason)) << reason;

  // The layout, from a copy of the page with the measuring script.
  std::string measured = html;
  // At the end of the body, so that the grid is already parsed when the script runs.
  measured.insert(measured.rfind("</body>"), MeasureScript);
  WriteAll(work / "measure.html", measured);
  const RunResult dom =
      RunChromium(work, {"--dump-dom", "file://" + (work / "measure.html").string()});
  ASSERT_EQ(dom.ExitCode, 0) << "the browser did not start: " << dom.Err;
  // The dump also holds the script's source, where a quote follows MEASURE; the space in the
  // search text matches the result instead.
  const std::size_t at = dom.Out.find("MEASURE ");
  ASSERT_NE(at, std::string::npos) << dom.Out.substr(0, 500) << dom.Err;
  Layout layout;
  // The order must be that of the list joined in MeasureScript.
  std::istringstream(dom.Out.substr(at + 8)) >> layout.Left >> layout.Top >> layout.Width >>
      layout.Height >> layout.Rows >> layout.Wrapped >> layout.Widest >> layout.Narrowest;
  EXPECT_EQ(layout.Rows, 25);
  EXPECT_EQ(layout.Wrapped, 0) << "no row wraps";
  EXPECT_NEAR(layout.Widest, layout.Width, 1.0) << "every row of 80 cells fits its box";
  EXPECT_NEAR(layout.Narrowest, layout.Width, 1.0) << "and every row is as wide as the box";
  EXPECT_NEAR(layout.Height, 25 * 24.0, 1.0) << "25 rows of 1.2 x 20 px";
  // The cell size is worked out from this width, so a collapsed grid stops here; 400 px would be 5
  // px a cell.
  ASSERT_GT(layout.Width, 400.0);

  // The pixels.
  const RunResult shot = RunChromium(work, {"--screenshot=" + (work / "page.png").string(),
                                            "file://" + (work / "page.html").string()});
  ASSERT_EQ(shot.ExitCode, 0) << "the browser did not start: " << shot.Err;
  Image image;
  ASSERT_TRUE(DecodePng(ReadAll(work / "page.png"), image, reason)) << reason;
  const double cellWidth = layout.Width / 80, cellHeight = layout.Height / 25;
  // Rows and columns count from 1, so taking off a half hits the middle: with rows of 24 px, row 2
  // is read 36 px below the top.
  const auto centre = [&](int row, int column) {
    return image.Colour(static_cast<int>(layout.Left + (column - 0.5) * cellWidth),
                        static_cast<int>(layout.Top + (row - 0.5) * cellHeight));
  };
  // Colour indexes the pixels directly, so the grid must lie inside the image before any are read.
  ASSERT_GE(image.Width, layout.Left + layout.Width);
  ASSERT_GE(image.Height, layout.Top + layout.Height);
  // Blank cells show their background: the blue title band and the black rest.
  int checked = 0, coloured = 0;
  for (int row = 1; row <= 25; ++row) {
    // Steps of 7 sample columns 1, 8 and so on to 78: 12 a row, at most 300 cells.
    for (int column = 1; column <= 80; column += 7) {
      if (page.Char(row, column) != ' ') continue;
      // Bit 7 of the attribute is blink, not colour: 0x9E has background 1.
      const int background = (page.Attr(row, column) >> 4) & 7;
      EXPECT_EQ(centre(row, column), Vga[background]) << "row " << row << " column " << column;
      ++checked;
      coloured += background != 0;
    }
  }
  // Without these counts, a page with no blank cells or no band would pass the loop unchecked.
  EXPECT_GT(checked, 20);
  EXPECT_GT(coloured, 3) << "the bulletin's blue band was among the cells";
  // A letter shows its own colour somewhere in its cell: the "T" of the band's title in yellow.
  int tRow = 0, tColumn = 0;
  for (int row = 1; row <= 25 && !tRow; ++row) {
    for (int column = 1; column <= 80; ++column) {
      if (page.Char(row, column) == 'T' && (page.Attr(row, column) >> 4) != 0) {
        tRow = row, tColumn = column;
        break;
      }
    }
  }
  ASSERT_NE(tRow, 0) << "a T on a coloured band";
  const std::string foreground = Vga[page.Attr(tRow, tColumn) & 15];
  // One exact match is enough, since smoothing mixes the letter's colour with the background along
  // the edges of a glyph.
  bool found = false;
  for (int y = 0; y < cellHeight && !found; ++y) {
    for (int x = 0; x < cellWidth && !found; ++x) {
      found =
          image.Colour(static_cast<int>(layout.Left + (tColumn - 1) * cellWidth) + x,
                       static_cast<int>(layout.Top + (tRow - 1) * cellHeight) + y) == foreground;
    }
  }
  EXPECT_TRUE(found) << "no pixel of " << foreground << " in the T at row " << tRow;
}

}  // namespace
