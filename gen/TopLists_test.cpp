/*
 * Ranks made-up users into the seven top lists and checks the names and value texts that come out,
 * covering tie order, the bound, signed counters and exact posts-per-call order. The fixture holds
 * one config and one set of lists; the config is read anew at each ranking, so a test can change
 * the bound before it ranks. Entries stay until overwritten, so a test that reuses the lists must
 * call InitTopLists between rounds. Other tests call InsertRanked and FormatValue directly, and
 * the last one builds the lists from a USERS.DAT held in memory.
 */
#include "gen/TopLists.h"

#include <gtest/gtest.h>

#include "testing/BoardBytes.h"
#include "testing/MemoryFileSystem.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// List numbers count from 1, as RankUser and FormatValue use them, so list G is Lists[6].
constexpr int A = 1, B = 2, C = 3, D = 4, E = 5, F = 6, G = 7;

// Designated initializers must name these fields in the order declared here. A counter left out is
// 0, which enters no list.
struct Counters {
  std::int32_t UploadKb = 0, DownloadKb = 0;
  std::int32_t UploadFiles = 0, DownloadFiles = 0, Posts = 0, Calls = 0;
};

UserRecord MakeUser(std::string_view name, const Counters& c) {
  UserRecord user;
  user.Name = name;
  user.UploadKb = c.UploadKb;
  user.DownloadKb = c.DownloadKb;
  user.UploadFiles = c.UploadFiles;
  user.DownloadFiles = c.DownloadFiles;
  user.Posts = c.Posts;
  user.Calls = c.Calls;
  return user;
}

// Gives all lists the same bound. The cast keeps only a byte, so 255 is the largest usable
// argument; 256 would become 0 and switch the lists off.
ConfigRecord ConfigListing(int usersToList) {
  ConfigRecord config;
  config.UsersToList.fill(static_cast<std::uint8_t>(usersToList));
  return config;
}

class TopListsTest : public ::testing::Test {
 protected:
  void SetUp() override { InitTopLists(Lists); }
  // The record number stays at its default of 0, so ties in these tests are settled by the order
  // of the calls alone.
  void Rank(std::string_view name, const Counters& c) { RankUser(Lists, Config, MakeUser(name, c)); }
  /// "name=value" of entries 1..count of list s, values as the page shows them.
  std::vector<std::string> Shown(int s, int count) const {
    std::vector<std::string> shown;
    for (int j = 1; j <= count; ++j) {
      const TopEntry& entry = Lists[static_cast<std::size_t>(s - 1)].Entries[static_cast<std::size_t>(j - 1)];
      // The widest text, 2147483647.00, takes 13 characters and a terminator, which fits the 16
      // bytes FormatValue may write.
      char value[16];
      const int length = FormatValue(entry, s, value);
      shown.push_back(std::string(entry.Name.View()) + "=" + std::string(value, static_cast<std::size_t>(length)));
    }
    return shown;
  }
  ConfigRecord Config = ConfigListing(10);
  TopLists Lists;
};

using Names = std::vector<std::string>;

TEST_F(TopListsTest, InitialListsHoldNobodyWithZero) {
  EXPECT_EQ(Shown(A, 2), (Names{"<Nobody>=0", "<Nobody>=0"}));
  EXPECT_EQ(Shown(G, 1), (Names{"<Nobody>=0.00"}));
  for (const TopList& list : Lists) {
    for (const TopEntry& entry : list.Entries) EXPECT_EQ(entry.Name.View(), "<Nobody>");
  }
}

TEST_F(TopListsTest, EqualValuesKeepFileOrder) {
  Rank("FIRST", {.Posts = 5});
  Rank("SECOND", {.Posts = 9});
  // The search for a place passes 9 and the equal 5, since neither is beaten, and stops at the
  // initial 0 in entry 3.
  Rank("THIRD", {.Posts = 5});
  EXPECT_EQ(Shown(E, 4), (Names{"SECOND=9", "FIRST=5", "THIRD=5", "<Nobody>=0"}));
}

TEST_F(TopListsTest, FullListTakesOnlyValuesAboveTheLastShown) {
  Config = ConfigListing(3);
  Rank("NINE", {.Calls = 9});
  Rank("EIGHT", {.Calls = 8});
  Rank("SEVEN", {.Calls = 7});
  // 7 does not beat the 7 in entry 3, the last one shown, so the user is turned away before an
  // entry is built.
  Rank("ALSO SEVEN", {.Calls = 7});
  EXPECT_EQ(Shown(F, 3), (Names{"NINE=9", "EIGHT=8", "SEVEN=7"}));
  // 8 beats the 7 in entry 3 but not the equal 8 in entry 2, so it goes in at 3 and SEVEN moves on
  // to entry 4, one past the bound.
  Rank("ALSO EIGHT", {.Calls = 8});
  // Entry 4 is never shown; it holds the entry that last dropped off.
  EXPECT_EQ(Shown(F, 4), (Names{"NINE=9", "EIGHT=8", "ALSO EIGHT=8", "SEVEN=7"}));
}

TEST_F(TopListsTest, OnlyPositiveValuesEnter) {
  // Initial entries hold 0 and a newcomer must be strictly greater, so zeros and negative values
  // fail the first comparison.
  Rank("NEGATIVE", {.UploadKb = -5, .DownloadKb = INT32_MIN});
  Rank("ZERO", {});
  Rank("CALLS WITHOUT POSTS", {.Calls = 5});
  EXPECT_EQ(Shown(G, 1), (Names{"<Nobody>=0.00"}));
  EXPECT_EQ(Shown(A, 1), (Names{"<Nobody>=0"}));
  EXPECT_EQ(Shown(B, 1), (Names{"<Nobody>=0"}));
  Rank("HUGE", {.UploadKb = INT32_MAX, .UploadFiles = 65535});
  Rank("SMALL", {.UploadKb = 1, .UploadFiles = 1});
  EXPECT_EQ(Shown(A, 2), (Names{"HUGE=2147483647", "SMALL=1"}));
  EXPECT_EQ(Shown(C, 2), (Names{"HUGE=65535", "SMALL=1"}));
}

TEST_F(TopListsTest, PostsWithoutCallsCountAsPostsButNotAsAQuotient) {
  Rank("NO CALLS", {.Posts = 3, .Calls = 0});
  EXPECT_EQ(Shown(E, 1), (Names{"NO CALLS=3"}));
  EXPECT_EQ(Shown(G, 1), (Names{"<Nobody>=0.00"}));
}

TEST_F(TopListsTest, EqualQuotientsTieInFileOrder) {
  Rank("ONE IN TWO", {.Posts = 1, .Calls = 2});
  // Against 1/2 the cross products are 2 * 2 and 1 * 4, both 4, so this user is not greater and
  // goes below.
  Rank("TWO IN FOUR", {.Posts = 2, .Calls = 4});
  Rank("ONE IN THREE", {.Posts = 1, .Calls = 3});
  Rank("THREE IN FOUR", {.Posts = 3, .Calls = 4});
  EXPECT_EQ(Shown(G, 4),
            (Names{"THREE IN FOUR=0.75", "ONE IN TWO=0.50", "TWO IN FOUR=0.50", "ONE IN THREE=0.33"}));
}

TEST_F(TopListsTest, QuotientsOrderAsDoublesDo) {
  // Counters near 65535 give quotients that differ in the tenth digit; equal fractions must tie.
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> count(0, 65535);
  std::uniform_int_distribution<int> near(65500, 65535);
  // With a bound of 1, SECOND appears in entry 1 only if it beats FIRST.
  Config = ConfigListing(1);
  for (int i = 0; i < 20000; ++i) {
    // Odd rounds draw from the whole range, even rounds only from 65500 to 65535, where the
    // quotients crowd around 1.
    auto pick = [&] { return static_cast<std::uint16_t>(i % 2 ? count(random) : near(random)); };
    const std::uint16_t p1 = pick(), c1 = pick(), p2 = pick(), c2 = pick();
    // Doubles can serve as the expected order here: different fractions of 16-bit counters lie
    // much further apart than a double's precision, and equal fractions round to the same double.
    const double q1 = c1 ? double(p1) / c1 : 0.0, q2 = c2 ? double(p2) / c2 : 0.0;
    InitTopLists(Lists);
    Rank("FIRST", {.Posts = p1, .Calls = c1});
    Rank("SECOND", {.Posts = p2, .Calls = c2});
    const std::string_view top = Lists[G - 1].Entries[0].Name.View();
    const std::string_view expected = q2 > q1 && q2 > 0 ? "SECOND" : q1 > 0 ? "FIRST" : "<Nobody>";
    ASSERT_EQ(top, expected) << p1 << "/" << c1 << " against " << p2 << "/" << c2;
  }
}

TEST_F(TopListsTest, WideCountersCompareAsSigned32BitNumbers) {
  // The newer boards store files, posts and calls as LongInt: values beyond 65535 rank by size,
  // and negative ones (a damaged or reset counter) are left out like zeros.
  Rank("NEGATIVE", {.UploadFiles = -1, .DownloadFiles = INT32_MIN, .Posts = -7, .Calls = -1});
  Rank("MAXIMUM", {.UploadFiles = INT32_MAX, .DownloadFiles = 70000, .Posts = 65536, .Calls = 1});
  Rank("SMALL", {.UploadFiles = 65535, .DownloadFiles = 1, .Posts = 65535, .Calls = 65536});
  EXPECT_EQ(Shown(C, 3), (Names{"MAXIMUM=2147483647", "SMALL=65535", "<Nobody>=0"}));
  EXPECT_EQ(Shown(D, 3), (Names{"MAXIMUM=70000", "SMALL=1", "<Nobody>=0"}));
  EXPECT_EQ(Shown(E, 3), (Names{"MAXIMUM=65536", "SMALL=65535", "<Nobody>=0"}));
  EXPECT_EQ(Shown(F, 3), (Names{"SMALL=65536", "MAXIMUM=1", "<Nobody>=0"}));
  // SMALL's 65535 / 65536 is just under 1 but rounds up: (65535 * 200 + 65536) / 131072 is 100
  // hundredths in whole numbers.
  EXPECT_EQ(Shown(G, 3), (Names{"MAXIMUM=65536.00", "SMALL=1.00", "<Nobody>=0.00"}));
}

TEST_F(TopListsTest, PostsPerCallNeedsPostsAndCallsAboveZero) {
  // Two negative counters would give a positive quotient; neither is a count of anything.
  Rank("BOTH NEGATIVE", {.Posts = -10, .Calls = -1});
  Rank("NEGATIVE CALLS", {.Posts = 10, .Calls = -1});
  Rank("NEGATIVE POSTS", {.Posts = -10, .Calls = 1});
  Rank("NO CALLS", {.Posts = 10, .Calls = 0});
  EXPECT_EQ(Shown(G, 1), (Names{"<Nobody>=0.00"}));
  Rank("ONE", {.Posts = 1, .Calls = 3});
  // A list that already holds a real quotient makes no difference: the sign check comes before any
  // products are compared.
  Rank("BOTH NEGATIVE AGAIN", {.Posts = -10, .Calls = -1});
  EXPECT_EQ(Shown(G, 2), (Names{"ONE=0.33", "<Nobody>=0.00"}));
}

TEST_F(TopListsTest, QuotientsOfWideCountsCompareExactly) {
  // Each pair differs by less than a double can tell near 1.0 (or 0.5), yet the second quotient
  // is the larger one and must rank first; equal fractions of any size still tie in file order.
  struct Case {
    std::int32_t Posts1, Calls1, Posts2, Calls2;
    bool SecondRanksFirst;
  };
  // In the first four pairs the cross products differ by exactly 1: in the second, 2147483646 *
  // 2147483646 stands against 2147483645 * 2147483647. The products stay below 2 to the power 62,
  // so signed 64-bit numbers hold them.
  const Case cases[] = {
      {2147483646, 2147483647, 2147483645, 2147483646, false},
      {2147483645, 2147483646, 2147483646, 2147483647, true},
      {2147483647, 2147483646, 2147483646, 2147483645, true},
      {1073741822, 2147483645, 1073741823, 2147483647, true},
      {1, 2, 1073741823, 2147483646, false},
      {1073741823, 2147483646, 1, 2, false},
      {2147483647, 1, 2147483647, 1, false},
  };
  // A bound of 2 keeps both users listed, so the loser's place is checked as well as the winner's.
  Config = ConfigListing(2);
  for (const Case& c : cases) {
    // The doubles serve only the failure message, which tells when they could not have separated
    // the pair.
    const double q1 = double(c.Posts1) / c.Calls1, q2 = double(c.Posts2) / c.Calls2;
    InitTopLists(Lists);
    Rank("FIRST", {.Posts = c.Posts1, .Calls = c.Calls1});
    Rank("SECOND", {.Posts = c.Posts2, .Calls = c.Calls2});
    const Names expected = c.SecondRanksFirst ? Names{"SECOND", "FIRST"} : Names{"FIRST", "SECOND"};
    EXPECT_EQ((Names{std::string(Lists[G - 1].Entries[0].Name.View()),
                     std::string(Lists[G - 1].Entries[1].Name.View())}),
              expected)
        << c.Posts1 << "/" << c.Calls1 << " against " << c.Posts2 << "/" << c.Calls2
        << (q1 == q2 ? " (the same double)" : "");
  }
}

TEST_F(TopListsTest, BoundZeroLeavesTheListAsItWas) {
  // With a bound of 0 there is no last shown entry: Entries[n - 1] would lie outside the array, so
  // RankUser has to skip the list before comparing.
  Config = ConfigListing(0);
  Rank("ANYONE", {.UploadKb = 100, .Posts = 4, .Calls = 2});
  EXPECT_EQ(Shown(A, 2), (Names{"<Nobody>=0", "<Nobody>=0"}));
  EXPECT_EQ(Shown(G, 1), (Names{"<Nobody>=0.00"}));
}

TEST_F(TopListsTest, BoundAbove21RanksLikeBound21) {
  EXPECT_EQ(ListBound(ConfigListing(255), A), MaxRankedLines);
  EXPECT_EQ(ListBound(ConfigListing(21), A), 21);
  EXPECT_EQ(ListBound(ConfigListing(7), G), 7);

  TopLists capped;
  InitTopLists(capped);
  const ConfigRecord wide = ConfigListing(255), exact = ConfigListing(21);
  for (int i = 1; i <= 40; ++i) {
    // 37 and 50 share no factor, so the 40 users get 40 different values above 0 in mixed order:
    // 37, 24, 11, 48 and so on. No tie can blur the comparison of the two lists.
    const UserRecord user = MakeUser("USER " + std::to_string(i), {.UploadKb = (i * 37) % 50});
    RankUser(Lists, wide, user);
    RankUser(capped, exact, user);
  }
  for (int j = 0; j < MaxRankedLines; ++j) {
    EXPECT_EQ(Lists[0].Entries[j].Name.View(), capped[0].Entries[j].Name.View()) << "entry " << j + 1;
    EXPECT_EQ(Lists[0].Entries[j].Value, capped[0].Entries[j].Value) << "entry " << j + 1;
  }
}

TEST_F(TopListsTest, BoundOf24PushesIntoTheLastEntry) {
  TopList list;
  // Each rising value goes in at entry 1 and pushes the others down. After 26 of them, entries 1
  // to 24 hold 26 down to 3, the value 2 sits in entry 25, and 1 has been overwritten.
  for (int i = 1; i <= 26; ++i) {
    TopEntry entry;
    entry.Value = i;
    entry.Name.Assign("USER " + std::to_string(i));
    InsertRanked(list, A, 24, entry);
  }
  EXPECT_EQ(list.Entries[0].Value, 26);
  EXPECT_EQ(list.Entries[23].Value, 3);
  EXPECT_EQ(list.Entries[24].Value, 2);  // the entry that dropped off last
  EXPECT_EQ(list.Entries[24].Name.View(), "USER 2");
}

struct QuotientCase {
  std::int32_t Posts, Calls;
  const char* Text;
};

TEST(FormatValueTest, PostsPerCallRoundsHalfUpFromTheCounters) {
  // The hundredths are (posts * 200 + calls) / (calls * 2) in whole numbers: 1 post in 8 calls
  // gives 208 / 16 = 13, shown as 0.13, while 1 in 400 gives 600 / 800 = 0.
  const QuotientCase cases[] = {
      {0, 0, "0.00"},     {7, 0, "0.00"},     {3, 200, "0.02"},   {1, 200, "0.01"},
      {1, 400, "0.00"},   {1, 8, "0.13"},     {5, 2, "2.50"},     {1, 3, "0.33"},
      {2, 3, "0.67"},     {100, 1, "100.00"}, {65535, 1, "65535.00"}, {1, 65535, "0.00"},
      {655, 65535, "0.01"}, {35, 1000, "0.04"}, {7, 7, "1.00"},
      // 32-bit counters: the widest text, exact halves of large counts, and signs.
      {2147483647, 1, "2147483647.00"}, {1, 2147483647, "0.00"}, {2147483647, 2147483646, "1.00"},
      {30000000, 2000000000, "0.02"}, {1073741824, 2147483647, "0.50"},
      {-5, -1, "0.00"}, {5, -1, "0.00"}, {-5, 1, "0.00"}, {INT32_MIN, INT32_MIN, "0.00"},
  };
  for (const QuotientCase& c : cases) {
    TopEntry entry;
    entry.Posts = c.Posts;
    entry.Calls = c.Calls;
    char out[16];
    const int length = FormatValue(entry, G, out);
    EXPECT_EQ(std::string(out, static_cast<std::size_t>(length)), c.Text) << c.Posts << "/" << c.Calls;
  }
}

TEST(FormatValueTest, CountsArePlainDecimal) {
  const std::pair<std::int32_t, const char*> cases[] = {{0, "0"}, {7, "7"}, {65535, "65535"}, {2147483647, "2147483647"}};
  for (const auto& [value, text] : cases) {
    TopEntry entry;
    entry.Value = value;
    char out[16];
    const int length = FormatValue(entry, A, out);
    EXPECT_EQ(std::string(out, static_cast<std::size_t>(length)), text);
  }
}

/// One USERS.DAT record with a name, the flags word and the post and call counters.
std::string StoredUser(std::string_view name, std::uint16_t flags, std::uint16_t posts,
                       std::uint16_t calls) {
  BoardUser user{std::string(name), flags};
  user.Posts = posts;
  user.Calls = calls;
  return UserRecordBytes(ClassicFormat, user);
}

TEST(BuildTopListsTest, RanksTheUsersOfTheFileInFileOrder) {
  MemoryFileSystem files;
  // The users expected to be missing have the most posts, 900, 800 and 99, so ranking one of them
  // would push BOB off the top. They are the first two records and the one with flags 0x0002;
  // flags 0x0001 and 0x0200 do not keep a user out.
  files.AddFile("USERS.DAT", StoredUser("RECORD ZERO", 0, 900, 9) + StoredUser("SYSOP", 0, 800, 8) +
                                 StoredUser("ALICE", 0x0001, 5, 0) + StoredUser("EVE", 0x0002, 99, 1) +
                                 StoredUser("BOB", 0x0200, 7, 2) + StoredUser("CAROL", 0, 7, 4));
  std::string message;
  std::unique_ptr<InputFile> file = files.OpenRead("USERS.DAT", message);
  // An ASSERT ends the test here, before the null pointer would be dereferenced below.
  ASSERT_NE(file, nullptr) << message;
  TopLists lists;
  // Proves that BuildTopLists resets the lists itself: otherwise the three ranked users would push
  // this name down to entry 4 of list E, where <Nobody> is expected.
  lists[4].Entries[0].Name.Assign("LEFT OVER");
  ASSERT_TRUE(BuildTopLists(*file, ConfigListing(10), lists, ClassicUserLayout).Ok());
  const auto name = [&](int s, int j) { return std::string(lists[s - 1].Entries[j - 1].Name.View()); };
  EXPECT_EQ((Names{name(E, 1), name(E, 2), name(E, 3), name(E, 4)}),
            (Names{"BOB", "CAROL", "ALICE", "<Nobody>"}));
  // BOB has 7 / 2 = 3.5 and CAROL 7 / 4 = 1.75; ALICE has posts but no calls, so she is in list E
  // and not here.
  EXPECT_EQ((Names{name(G, 1), name(G, 2), name(G, 3)}), (Names{"BOB", "CAROL", "<Nobody>"}));
}

}  // namespace
