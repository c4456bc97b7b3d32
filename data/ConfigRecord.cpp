/*
 * Translates between ConfigRecord and the fixed byte image of RANKORA.CFG, and supplies the
 * default settings. Encoding and decoding walk the same fields with the offsets of ConfigLayout,
 * so a change to one needs the same change in the other. Those offsets count bulletins,
 * sub-bulletins and pairs from 1, while the arrays count from 0, hence the many "- 1". The letter
 * functions read the Contents bits of a bulletin.
 */
#include "data/ConfigRecord.h"

#include <string>

#include <string_view>

namespace {

using namespace ConfigLayout;

// Ties the layout to the size: the last field must end on the last byte, so an offset that shifts
// it stops the build.
static_assert(UsersToListAt(SubBulletinCount) == ConfigRecordSize - 1);

using Bytes = std::array<std::uint8_t, ConfigRecordSize>;

// A text of capacity N fills N + 1 bytes from at. The span is built from a bare pointer, so at
// must leave that much room in the record.
template <std::size_t N>
void Put(const ShortString<N>& text, Bytes& bytes, std::size_t at) {
  text.Encode(std::span<std::uint8_t, N + 1>(bytes.data() + at, N + 1));
}

template <std::size_t N>
void Get(ShortString<N>& text, std::span<const std::uint8_t, ConfigRecordSize> bytes,
         std::size_t at) {
  text.Decode(std::span<const std::uint8_t, N + 1>(bytes.data() + at, N + 1));
}

// Sub-bulletin order, A to G; "Dowloaders" is how the board has always spelled it.
constexpr std::string_view DefaultTitles[SubBulletinCount] = {
    "Top Uploaders in K",      "Top Downloaders in K", "Top Uploaders in Files",
    "Top Dowloaders in Files", "Top Posters",          "Top Callers",
    "Top Post/Call Ratios",
};

}  // namespace

bool HasLetter(const ConfigRecord& config, int b, char letter) {
  if (b < 1 || b > BulletinCount || letter < 'A' || letter > 'G') return false;
  // 'A' is 65 and so bit 1, 'G' is bit 7; bit 0 belongs to no letter. Contents 0x22 has bits 1 and
  // 5 set, which ContentsLetters turns into "AE".
  const int bit = letter - 64;
  return (config.Contents[static_cast<std::size_t>(b - 1)] >> bit & 1) != 0;
}

std::string ContentsLetters(const ConfigRecord& config, int b) {
  std::string letters;
  for (char letter = 'A'; letter <= 'G'; ++letter) {
    if (HasLetter(config, b, letter)) letters += letter;
  }
  return letters;
}

std::array<std::uint8_t, ConfigRecordSize> EncodeConfig(const ConfigRecord& config) {
  Bytes bytes{};
  Put(config.RenegadePath, bytes, RenegadePathAt);
  bytes[RankColorAt] = config.RankColor;
  bytes[NameColorAt] = config.NameColor;
  bytes[DotsColorAt] = config.DotsColor;
  bytes[ValueColorAt] = config.ValueColor;
  bytes[HeaderNumberAt] = config.HeaderNumber;
  for (std::size_t b = 1; b <= BulletinCount; ++b) {
    bytes[ActiveAt(b)] = config.Active[b - 1];
    Put(config.BulletinFilename[b - 1], bytes, BulletinFilenameAt(b));
    bytes[ContentsAt(b)] = config.Contents[b - 1];
    bytes[BackgroundAt(b)] = config.Background[b - 1];
    // Stops at StoredPairs: the F and G pairs are left out here and travel in RANKORA.XY.
    for (std::size_t s = 1; s <= StoredPairs; ++s) {
      bytes[CoordinateAt(b, s)] = config.Coordinates[b - 1][s - 1].X;
      bytes[CoordinateAt(b, s) + 1] = config.Coordinates[b - 1][s - 1].Y;
    }
    Put(config.BinFilename[b - 1], bytes, BinFilenameAt(b));
  }
  for (std::size_t s = 1; s <= SubBulletinCount; ++s) {
    Put(config.Title[s - 1], bytes, TitleAt(s));
    bytes[UsersToListAt(s)] = config.UsersToList[s - 1];
  }
  return bytes;
}

// Leaves the F and G pairs of config as they were, so the caller has to fill them from the
// companion. Numbers are copied without a range check.
void DecodeConfig(std::span<const std::uint8_t, ConfigRecordSize> bytes, ConfigRecord& config) {
  Get(config.RenegadePath, bytes, RenegadePathAt);
  config.RankColor = bytes[RankColorAt];
  config.NameColor = bytes[NameColorAt];
  config.DotsColor = bytes[DotsColorAt];
  config.ValueColor = bytes[ValueColorAt];
  config.HeaderNumber = bytes[HeaderNumberAt];
  for (std::size_t b = 1; b <= BulletinCount; ++b) {
    config.Active[b - 1] = bytes[ActiveAt(b)];
    Get(config.BulletinFilename[b - 1], bytes, BulletinFilenameAt(b));
    config.Contents[b - 1] = bytes[ContentsAt(b)];
    config.Background[b - 1] = bytes[BackgroundAt(b)];
    for (std::size_t s = 1; s <= StoredPairs; ++s) {
      config.Coordinates[b - 1][s - 1] = {bytes[CoordinateAt(b, s)], bytes[CoordinateAt(b, s) + 1]};
    }
    Get(config.BinFilename[b - 1], bytes, BinFilenameAt(b));
  }
  for (std::size_t s = 1; s <= SubBulletinCount; ++s) {
    Get(config.Title[s - 1], bytes, TitleAt(s));
    config.UsersToList[s - 1] = bytes[UsersToListAt(s)];
  }
}

ConfigRecord DefaultConfig() {
  // Fields not set below, such as Active, Contents and the coordinates, keep the initial values of
  // ConfigRecord.
  ConfigRecord config;
  config.RankColor = 2;
  config.NameColor = 10;
  config.DotsColor = 8;
  config.ValueColor = 15;
  config.HeaderNumber = 1;
  for (std::size_t b = 0; b < BulletinCount; ++b) {
    config.BulletinFilename[b].Assign("N/A");
    config.BinFilename[b].Assign("N/A");
  }
  for (std::size_t s = 0; s < SubBulletinCount; ++s) {
    config.Title[s].Assign(DefaultTitles[s]);
    config.UsersToList[s] = 10;
  }
  return config;
}
