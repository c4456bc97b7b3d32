/*
 * Checks the sample data in three stages: users alone, configurations and background in memory,
 * then whole boards written to disk. The disk tests use folders of their own under the system's
 * temporary directory and remove them at the end. Expected sizes and screen limits are worked out
 * apart from the code that produces them, and users are compared field by field after decoding, so
 * a mistake in a layout shows up as a wrong size or value.
 */
#include "tools/SampleBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "data/RenegadeDat.h"
#include "data/UsersDat.h"
#include "platform/HostFileSystem.h"
#include "tools/SampleBackground.h"
#include "tools/SampleUsers.h"

namespace {

// Encodes and decodes with the same classic layout, so it shows that the two agree with each
// other, not that the offsets are right.
UserRecord RoundTrip(const UserRecord& user) {
  std::array<std::uint8_t, UserRecordSize> record{};
  EncodeUser(ClassicUserLayout, user, record);
  UserRecord decoded;
  DecodeUser(ClassicUserLayout, record, decoded);
  return decoded;
}

TEST(SampleUsers, EncodedRecordsDecodeToTheSameUser) {
  UserRecord user;
  user.Name.Assign("The Amazing Technicolour Dream Modem");
  // Each byte of these numbers differs from its neighbours, so swapped bytes or fields that
  // overlap change a value. DownloadKb and Posts instead take the largest signed 32-bit and
  // unsigned 16-bit values, and the name is 36 characters long.
  user.UserFlags = 0x0203;
  user.UploadKb = 0x01020304;
  user.DownloadKb = 2147483647;
  user.UploadFiles = 0x0506;
  user.DownloadFiles = 0x0708;
  user.Calls = 0x090A;
  user.Posts = 65535;
  const UserRecord decoded = RoundTrip(user);
  EXPECT_EQ(decoded.Name.View(), user.Name.View());
  EXPECT_EQ(decoded.UserFlags, user.UserFlags);
  EXPECT_EQ(decoded.UploadKb, user.UploadKb);
  EXPECT_EQ(decoded.DownloadKb, user.DownloadKb);
  EXPECT_EQ(decoded.UploadFiles, user.UploadFiles);
  EXPECT_EQ(decoded.DownloadFiles, user.DownloadFiles);
  EXPECT_EQ(decoded.Calls, user.Calls);
  EXPECT_EQ(decoded.Posts, user.Posts);
}

TEST(SampleUsers, TheCastHoldsTheCasesTheBulletinsMustShow) {
  const std::vector<UserRecord> cast = SampleUsers();
  EXPECT_GE(cast.size(), 50u);
  // Counts over the whole cast. Most conditions ask for at least one user, so the cast can grow,
  // but exactly one may be excluded.
  const auto count = [&cast](auto&& pred) { return std::count_if(cast.begin(), cast.end(), pred); };
  EXPECT_EQ(count([](const UserRecord& u) { return u.Excluded(); }), 1);
  EXPECT_GE(count([](const UserRecord& u) { return !u.Excluded() && u.UserFlags != 0; }), 1);
  EXPECT_GE(count([](const UserRecord& u) { return u.Calls == 0 && u.Posts > 0; }), 1);
  EXPECT_GE(count([](const UserRecord& u) { return !u.Excluded() && u.UploadKb >= 100000; }), 1);
  EXPECT_GE(count([](const UserRecord& u) { return u.Name.View().size() == 36; }), 1);
  // A multiset keeps equal call counts apart, so count(c) > 1 means that at least two users share
  // c. The tie must lie above 1000 calls to matter near the top of a list.
  std::multiset<int> calls;
  for (const UserRecord& u : cast) calls.insert(u.Calls);
  EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                          [&calls](int c) { return c > 1000 && calls.count(c) > 1; }))
      << "a tie among the top callers";
}

TEST(SampleUsers, RandomUsersRepeatForASeed) {
  // Two generators share seed 7 and must stay in step user by user, and the third shows that
  // another seed gives other users.
  RandomUsers first(7);
  RandomUsers again(7);
  RandomUsers other(8);
  int differences = 0;
  std::set<int> callMagnitudes;
  for (int i = 0; i < 1000; ++i) {
    UserRecord a, b, c;
    first.Next(a);
    again.Next(b);
    other.Next(c);
    ASSERT_EQ(a.Name.View(), b.Name.View());
    ASSERT_EQ(a.Calls, b.Calls);
    ASSERT_EQ(a.DownloadKb, b.DownloadKb);
    // Equal calls can turn up by chance under two seeds, so more than 900 differences in 1000 are
    // enough.
    differences += a.Calls != c.Calls;
    EXPECT_GE(a.UploadKb, 0);
    EXPECT_GE(a.DownloadKb, 0);
    int magnitude = 0;
    // Counts the digits after the first: 7 gives 0, 450 gives 2 and 12345 gives 4. Five different
    // magnitudes therefore mean that every range from 0-9 to 10000-99999 turned up.
    for (int calls = a.Calls; calls >= 10; calls /= 10) ++magnitude;
    callMagnitudes.insert(magnitude);
  }
  EXPECT_GT(differences, 900);
  EXPECT_EQ(callMagnitudes.size(), 5u) << "calls from 0-9 up to tens of thousands";
}

// Rows a Header bulletin's stack takes, (N + 4) per sub-bulletin and one between each two.
int StackRows(const ConfigRecord& config, int b) {
  // Starts at -1 because each list adds a separating row and the last needs none: lists of 10 and
  // 5 give -1 + 15 + 10 = 24. A bulletin without letters would give -1.
  int rows = -1;
  for (char letter = 'A'; letter <= 'G'; ++letter)
    if (HasLetter(config, b, letter)) rows += config.UsersToList[letter - 'A'] + 4 + 1;
  return rows;
}

// slotRows is the longest list allowed at a pair. Header bulletins are checked by the height of
// their stack, the others letter by letter against their coordinates.
void ExpectEveryBulletinFits(const ConfigRecord& config, int slotRows) {
  std::set<std::string> names;
  for (int b = 1; b <= BulletinCount; ++b) {
    SCOPED_TRACE("bulletin " + std::to_string(b));
    EXPECT_EQ(config.Active[b - 1], 1);
    EXPECT_NE(config.Contents[b - 1], 0);
    names.insert(std::string(config.BulletinFilename[b - 1].View()));
    if (config.Background[b - 1] == Header) {
      EXPECT_LE(StackRows(config, b), ScreenRows);
      EXPECT_EQ(config.BinFilename[b - 1].View(), "N/A");
      continue;
    }
    EXPECT_EQ(config.BinFilename[b - 1].View(), "BACK1");
    for (char letter = 'A'; letter <= 'G'; ++letter) {
      if (!HasLetter(config, b, letter)) continue;
      // The stored record keeps the pairs of A to E only.
      EXPECT_LE(letter, 'E');
      const XYPair pair = config.Coordinates[b - 1][letter - 'A'];
      EXPECT_EQ(pair.X, SlotColumn);
      EXPECT_TRUE(pair.Y == UpperSlotRow || pair.Y == LowerSlotRow);
      EXPECT_LE(config.UsersToList[letter - 'A'], slotRows);
    }
  }
  // Two bulletins sharing a file name would leave fewer than seven in the set.
  EXPECT_EQ(names.size(), 7u);
}

TEST(SampleBoard, SampleBulletinsFitTheirScreens) {
  const ConfigRecord config = SampleConfig();
  ExpectEveryBulletinFits(config, SlotRows);
  // Collecting the kinds in a set shows that both layouts occur, so neither goes unused in the
  // sample.
  std::set<int> kinds(config.Background.begin(), config.Background.end());
  EXPECT_EQ(kinds, (std::set<int>{Header, BinFile}));
  EXPECT_EQ(config.RenegadePath.View(), "RENEGADE.DAT");
}

TEST(SampleBoard, BigBoardsListTwentyOneUsersEverywhere) {
  const ConfigRecord config = BigBoardConfig();
  for (int n : config.UsersToList) EXPECT_EQ(n, 21);
  // One list may run through both slots here, so the limit is 25 - 4 = 21 rows, which ends on row
  // 24 above the bottom frame.
  ExpectEveryBulletinFits(config, ScreenRows - UpperSlotRow);
}

TEST(SampleBoard, BackgroundLeavesTheSlotsEmptyAndColumn80Blank) {
  const ScreenPage page = SampleBackground();
  for (int row = 1; row <= ScreenRows; ++row) {
    EXPECT_EQ(page.Char(row, 80), ' ');
    EXPECT_EQ(page.Attr(row, 80), 0);
    EXPECT_NE(page.Char(row, 1), ' ') << "frame on row " << row;
    EXPECT_NE(page.Char(row, 79), ' ') << "frame on row " << row;
    const bool slot = (row >= UpperSlotRow && row < UpperSlotRow + SlotRows) ||
                      (row >= LowerSlotRow && row < LowerSlotRow + SlotRows);
    for (int column = SlotColumn; column < SlotColumn + SlotColumns; ++column) {
      // Blank needs both a space and attribute 0. The title bar also holds spaces, but in its own
      // colour, so it counts as drawn. Comparing with slot works both ways: slot cells must be
      // blank, and every other row must be drawn across these columns.
      const bool blank = page.Char(row, column) == ' ' && page.Attr(row, column) == 0;
      EXPECT_EQ(blank, slot) << "row " << row << " column " << column;
    }
  }
}

// A file that cannot be opened reads as an empty string, so callers need a check on the size or
// emptiness to notice it.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SampleBoard, WritesTheSameBoardEveryTime) {
  // The clock value in the name keeps one run apart from the leftovers of another.
  const auto root = std::filesystem::temp_directory_path() /
                    ("rankora-sampleboard-test-" +
                     std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::filesystem::remove_all(root);
  std::string report, message;
  ASSERT_TRUE(WriteBoard(root / "one", {}, report, message)) << message;
  ASSERT_TRUE(WriteBoard(root / "two", {}, report, message)) << message;
  for (const char* file : {"RENEGADE.DAT", "DATA/USERS.DAT", "RANKORA.CFG", "BACK1.BIN"}) {
    const std::string bytes = ReadAll(root / "one" / file);
    // Without this check two missing files would compare as equal.
    EXPECT_FALSE(bytes.empty()) << file;
    EXPECT_EQ(bytes, ReadAll(root / "two" / file)) << file;
  }
  EXPECT_EQ(ReadAll(root / "one" / "RENEGADE.DAT").size(), RenegadeDatRecordSize);
  EXPECT_EQ(ReadAll(root / "one" / "DATA" / "USERS.DAT").size(),
            (SampleUsers().size() + 2) * UserRecordSize);
  // MISC receives no file from WriteBoard, so its presence has to be checked by itself.
  EXPECT_TRUE(std::filesystem::is_directory(root / "one" / "MISC"));

  BoardOptions big;
  big.RandomUserCount = 300;
  ASSERT_TRUE(WriteBoard(root / "big", big, report, message)) << message;
  // 300 random users and the two placeholders make 302 records, in the classic layout because the
  // options leave the generation at its default.
  EXPECT_EQ(ReadAll(root / "big" / "DATA" / "USERS.DAT").size(), 302 * UserRecordSize);
  std::filesystem::remove_all(root);
}

TEST(SampleBoard, EveryGenerationReadsBackAsTheSameUsers) {
  struct Case {
    const char* Name;
    BoardGeneration Generation;
    std::size_t RenegadeSize, RecordSize;
  };
  // The sizes are written out as numbers rather than taken from the layouts, so a changed layout
  // cannot alter the expectation along with the result.
  const Case cases[] = {{"classic", BoardGeneration::Classic, 7031, 1567},
                        {"y2k", BoardGeneration::Y2K, 9473, 512},
                        {"1.2x", BoardGeneration::Release120, 11473, 562}};
  const auto root = std::filesystem::temp_directory_path() /
                    ("rankora-generations-test-" +
                     std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  const std::vector<UserRecord> cast = SampleUsers();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    BoardOptions options;
    ASSERT_TRUE(ParseGeneration(c.Name, options.Generation));
    EXPECT_EQ(options.Generation, c.Generation);
    std::string report, message;
    ASSERT_TRUE(WriteBoard(root / c.Name, options, report, message)) << message;
    EXPECT_EQ(ReadAll(root / c.Name / "RENEGADE.DAT").size(), c.RenegadeSize);
    const std::string users = ReadAll(root / c.Name / "DATA" / "USERS.DAT");
    // Has to stop the test on failure: the loop below cuts records out of this string by offset,
    // and a short file would put them past its end.
    ASSERT_EQ(users.size(), (cast.size() + 2) * c.RecordSize);

    // Read back through the program's own readers: the generation is detected and every record
    // decodes to the cast member written.
    HostFileSystem files((root / c.Name).string());
    RenegadeDatRecord bbs;
    // The reader is not told the generation, so the next checks show that it finds it, and both
    // directories, from the file alone.
    const LoadResult read = ReadRenegadeDat(files, "RENEGADE.DAT", bbs);
    ASSERT_TRUE(read.Ok()) << read.Message;
    EXPECT_EQ(bbs.Generation, c.Generation);
    EXPECT_EQ(bbs.UserFileDir.View(), SampleUserDir);
    EXPECT_EQ(bbs.BulletinDir.View(), SampleBulletinDir);
    for (std::size_t i = 0; i < cast.size(); ++i) {
      UserRecord user;
      // Cast member i is record i + 2, after the placeholders: in the classic layout the first one
      // starts at byte 3134.
      DecodeUser(UserLayoutFor(c.Generation),
                 std::span(reinterpret_cast<const std::uint8_t*>(users.data()), users.size())
                     .subspan((i + 2) * c.RecordSize),
                 user);
      ASSERT_EQ(user.Name.View(), cast[i].Name.View());
      EXPECT_EQ(user.UserFlags, cast[i].UserFlags);
      EXPECT_EQ(user.UploadKb, cast[i].UploadKb);
      EXPECT_EQ(user.DownloadKb, cast[i].DownloadKb);
      EXPECT_EQ(user.UploadFiles, cast[i].UploadFiles);
      EXPECT_EQ(user.DownloadFiles, cast[i].DownloadFiles);
      EXPECT_EQ(user.Calls, cast[i].Calls);
      EXPECT_EQ(user.Posts, cast[i].Posts);
    }
  }
  // Near misses: an empty name, wrong case, a similar number and a trailing blank. The variable
  // starts as Y2K, which is not the default of BoardOptions, so a reset to the default would show.
  for (const char* bad : {"", "Y2K", "1.20", "classic "}) {
    BoardGeneration generation = BoardGeneration::Y2K;
    EXPECT_FALSE(ParseGeneration(bad, generation)) << bad;
    EXPECT_EQ(generation, BoardGeneration::Y2K);
  }
  std::filesystem::remove_all(root);
}

}  // namespace
