/*
 * Builds the settings, the board record, the users and the background, and writes them as four
 * files. WriteBoard drives it all: it makes the folders, picks one of the two configurations by
 * whether a random user count is set, then writes file after file until one fails. Small files are
 * encoded whole in memory and go through WriteBytes, while users stream through UserFileWriter.
 * Each step that can fail returns false with its message set, and each file written adds its line
 * to the report.
 */
#include "tools/SampleBoard.h"

#include <array>
#include <fstream>
#include <memory>
#include <span>
#include <system_error>
#include <utility>

#include "data/UsersDat.h"
#include "data/ShortString.h"
#include "tools/SampleBackground.h"
#include "tools/SampleUsers.h"

namespace fs = std::filesystem;

namespace {

// A 1.20+ RENEGADE.DAT as a 1.40 board writes it, its first field a password question.
constexpr std::size_t SampleRelease120Size = 11473;
constexpr std::string_view SampleVersion = "1.40/Win32";
constexpr std::string_view SamplePasswordQuestion = "What was your favorite pet's name?";

// A is bit 1 and G is bit 7, bit 0 staying clear: Letter('A') is 2 and Letter('C') is 8, so a
// bulletin holding both has Contents 10. Only '@' to 'G' fit in the byte.
constexpr std::uint8_t Letter(char letter) { return static_cast<std::uint8_t>(1u << (letter - '@')); }

struct BulletinSetup {
  const char* FileName;
  std::uint8_t Contents;
  BackgroundKind Background;
};

// Bulletins are numbered from 1 and the arrays from 0, hence b - 1 throughout. A BinFile bulletin
// also needs a SetPair call for each of its letters, as no coordinates are set here.
void SetBulletin(ConfigRecord& config, int b, const BulletinSetup& setup) {
  config.Active[b - 1] = 1;
  config.BulletinFilename[b - 1].Assign(setup.FileName);
  config.Contents[b - 1] = setup.Contents;
  config.Background[b - 1] = setup.Background;
  config.BinFilename[b - 1].Assign(setup.Background == BinFile ? "BACK1" : "N/A");
}

void SetPair(ConfigRecord& config, int b, char letter, int row) {
  config.Coordinates[b - 1][letter - 'A'] = {SlotColumn, static_cast<std::uint8_t>(row)};
}

ConfigRecord CommonConfig() {
  ConfigRecord config = DefaultConfig();
  config.RenegadePath.Assign("RENEGADE.DAT");
  config.HeaderNumber = 4;  // blue boxes with a yellow title
  return config;
}

// The field takes N + 1 bytes from offset at, so a 40-character string fills 41. The caller must
// have sized bytes to hold the whole field.
template <std::size_t N>
void PutShortString(std::vector<std::uint8_t>& bytes, std::size_t at, std::string_view text) {
  ShortString<N>(text).Encode(std::span(bytes).subspan(at).template first<N + 1>());
}

// Returns false in every case, so a caller can set the message and leave in one statement.
bool Fail(std::string& message, const fs::path& path, std::string_view what) {
  message = "cannot write " + path.string() + ": " + std::string(what);
  return false;
}

bool WriteBytes(const fs::path& path, std::span<const std::uint8_t> bytes, std::string& report,
                std::string& message) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing comes before the check because buffered bytes may reach the disk only now. The stream
  // keeps its failure state, so this one test also covers a failed open or write.
  out.close();
  if (!out) return Fail(message, path, "write failed");
  report += path.string() + "  " + std::to_string(bytes.size()) + " bytes\n";
  return true;
}

// USERS.DAT in blocks of records through one fixed buffer, so a board of a million users is
// written as fast as the disk takes it.
class UserFileWriter {
 public:
  // The layout is held by reference and must outlive the writer.
  UserFileWriter(const fs::path& path, const UserLayout& layout)
      : Out_(path, std::ios::binary | std::ios::trunc), Layout_(layout) {}
  void Add(const UserRecord& user) {
    // Records are packed at the layout's own size, not at MaxUserRecordSize: with 562-byte records
    // the third starts at byte 1124. Filled_ is below BlockRecords here, since a full block is
    // flushed at once.
    EncodeUser(Layout_, user, std::span(*Block_).subspan(Filled_ * Layout_.RecordSize));
    if (++Filled_ == BlockRecords) Flush();
    ++Count_;
  }
  // Must be called after the last Add: it writes the partly filled block, and its result is the
  // only report of an error in any earlier block. With nothing left over, the flush writes zero
  // bytes.
  bool Finish() {
    Flush();
    Out_.close();
    return static_cast<bool>(Out_);
  }
  std::uint64_t Count() const { return Count_; }

 private:
  static constexpr std::size_t BlockRecords = 1024;
  void Flush() {
    Out_.write(reinterpret_cast<const char*>(Block_->data()),
               static_cast<std::streamsize>(Filled_ * Layout_.RecordSize));
    Filled_ = 0;
  }
  std::ofstream Out_;
  const UserLayout& Layout_;
  std::unique_ptr<std::array<std::uint8_t, MaxUserRecordSize * BlockRecords>> Block_ =
      std::make_unique<std::array<std::uint8_t, MaxUserRecordSize * BlockRecords>>();
  std::size_t Filled_ = 0;
  std::uint64_t Count_ = 0;
};

bool WriteUsers(const fs::path& path, const BoardOptions& options, std::string& report,
                std::string& message) {
  const UserLayout& layout = UserLayoutFor(options.Generation);
  UserFileWriter writer(path, layout);
  writer.Add(PlaceholderUser(0));
  writer.Add(PlaceholderUser(1));
  // Tests whether a count is set, not its value: a count of 0 gives a file with the two
  // placeholders alone, while no count gives the fixed cast.
  if (options.RandomUserCount) {
    RandomUsers random(options.Seed);
    UserRecord user;
    for (std::uint64_t i = 0; i < *options.RandomUserCount; ++i) {
      random.Next(user);
      AddDaysOfActivity(user, options.Seed, i, options.Days);
      writer.Add(user);
    }
  } else {
    for (const UserRecord& user : SampleUsers()) writer.Add(user);
  }
  if (!writer.Finish()) return Fail(message, path, "write failed");
  // Count includes the placeholders, so 300 random users are reported as 302 records and 300
  // users.
  report += path.string() + "  " + std::to_string(writer.Count()) + " records of " +
            std::to_string(layout.RecordSize) + " bytes (" + std::to_string(writer.Count() - 2) +
            " users)\n";
  return true;
}

}  // namespace

ConfigRecord SampleConfig() {
  ConfigRecord config = CommonConfig();
  // A and B list 10 users, C and D 5, E 10, F and G 8: every stack below fits in 25 rows,
  // (N1 + 4) + (N2 + 4) + 1 at most, and every BinFile list fits in its 10-row slot.
  config.UsersToList = {10, 10, 5, 5, 10, 8, 8};
  SetBulletin(config, 1, {"TOPUL", static_cast<std::uint8_t>(Letter('A') | Letter('C')), Header});
  SetBulletin(config, 2, {"TOPDL", static_cast<std::uint8_t>(Letter('B') | Letter('D')), Header});
  SetBulletin(config, 3, {"TOPMSG", Letter('E'), Header});
  SetBulletin(config, 4, {"TOPCALL", static_cast<std::uint8_t>(Letter('F') | Letter('G')), Header});
  SetBulletin(config, 5, {"TOPKB", static_cast<std::uint8_t>(Letter('A') | Letter('B')), BinFile});
  SetPair(config, 5, 'A', UpperSlotRow);
  SetPair(config, 5, 'B', LowerSlotRow);
  SetBulletin(config, 6, {"TOPFILES", static_cast<std::uint8_t>(Letter('C') | Letter('D')), BinFile});
  SetPair(config, 6, 'C', UpperSlotRow);
  SetPair(config, 6, 'D', LowerSlotRow);
  // Contents only says which letters are present. The pairs decide the places, so E goes above C
  // here although C comes first in the alphabet.
  SetBulletin(config, 7, {"TOPPOST", static_cast<std::uint8_t>(Letter('E') | Letter('C')), BinFile});
  SetPair(config, 7, 'E', UpperSlotRow);
  SetPair(config, 7, 'C', LowerSlotRow);
  return config;
}

ConfigRecord BigBoardConfig() {
  ConfigRecord config = CommonConfig();
  // A stack of one list takes 21 + 4 = 25 rows, exactly the screen. Over the background the list
  // runs from row 4 to 24, across the divider on row 14, and leaves the bottom frame free.
  config.UsersToList.fill(21);
  constexpr std::array<const char*, BulletinCount> Names = {"BIGULK", "BIGDLK", "BIGULF", "BIGDLF",
                                                            "BIGPOST", "BIGCALL", "BIGRATIO"};
  for (int b = 1; b <= BulletinCount; ++b) {
    const char letter = static_cast<char>('A' + b - 1);
    // One list of 21 lines: 25 rows stacked, or rows 4-24 over the background.
    const BackgroundKind kind = (letter == 'A' || letter == 'C' || letter == 'E') ? BinFile : Header;
    SetBulletin(config, b, {Names[b - 1], Letter(letter), kind});
    if (kind == BinFile) SetPair(config, b, letter, UpperSlotRow);
  }
  return config;
}

// The match is exact, case and blanks included. generation is left untouched when no name matches.
bool ParseGeneration(std::string_view name, BoardGeneration& generation) {
  for (const GenerationFacts* facts : Generations) {
    if (name == facts->ShortName) {
      generation = facts->Generation;
      return true;
    }
  }
  return false;
}

std::vector<std::uint8_t> EncodeRenegadeDat(std::string_view userFileDir,
                                            std::string_view bulletinDir,
                                            BoardGeneration generation) {
  const GenerationFacts& facts = FactsOf(generation);
  const bool versioned = !facts.VersionPrefix.empty();
  // A generation with a version prefix gets the fixed sample size in place of the size in its
  // facts. The zero fill covers everything the strings below do not write.
  std::vector<std::uint8_t> bytes(versioned ? SampleRelease120Size : facts.RenegadeDatSize, 0);
  if (versioned) {
    PutShortString<70>(bytes, 0, SamplePasswordQuestion);
    PutShortString<20>(bytes, facts.VersionAt, SampleVersion);
  }
  PutShortString<40>(bytes, facts.UserFileDirAt, userFileDir);
  PutShortString<40>(bytes, facts.BulletinDirAt, bulletinDir);
  return bytes;
}

bool WriteBoard(const fs::path& folder, const BoardOptions& options, std::string& report,
                std::string& message) {
  std::error_code error;
  for (const fs::path& dir : {folder, folder / "DATA", folder / "MISC"}) {
    // A folder that already exists is no error, so a board can be written again over an old one.
    fs::create_directories(dir, error);
    if (error) return Fail(message, dir, error.message());
  }
  const ConfigRecord config = options.RandomUserCount ? BigBoardConfig() : SampleConfig();
  const auto configBytes = EncodeConfig(config);
  const ScreenPage background = SampleBackground();
  // The && chain stops at the first failure, so message names the file that failed. Files written
  // before it stay on disk and in the report.
  return WriteBytes(folder / "RENEGADE.DAT",
                    EncodeRenegadeDat(SampleUserDir, SampleBulletinDir, options.Generation), report,
                    message) &&
         WriteUsers(folder / "DATA" / "USERS.DAT", options, report, message) &&
         WriteBytes(folder / "RANKORA.CFG", configBytes, report, message) &&
         WriteBytes(folder / "BACK1.BIN", background.Bytes, report, message);
}
