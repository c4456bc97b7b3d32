// Bulletins that rank a period, run after run on an in-memory board with the date of each run
// set as RANKORA_TODAY would: what each list ranks, what RANKORA.HIS keeps, and what the plain
// account says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Entry.h"
#include "data/ConfigFile.h"
#include "data/HistoryFile.h"
#include "testing/MemoryBoard.h"
#include "testing/BoardBytes.h"
#include "testing/MemoryFileSystem.h"
#include "testing/ScriptedBackend.h"

namespace {

struct User {
  std::string Name;
  std::int32_t UploadKb = 0;
  std::uint16_t Posts = 0;
  std::uint16_t Flags = 0;
};

std::string Bytes(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

/// The text of a ".MSG" without its "@7" and colour codes, one string a line.
std::vector<std::string> MsgLines(const std::string& msg) {
  // Starts with one empty line, as characters are added to the last one.
  std::vector<std::string> lines(1);
  // Starts behind the two characters "@7". A shorter text skips the loop and gives no lines at
  // all.
  for (std::size_t i = 2; i < msg.size(); ++i) {
    // Drops the bar and the three characters after it: i += 3 lands on the last of them and the
    // loop's ++i steps past it. A bar too close to the end for that is kept as text.
    if (msg[i] == '|' && i + 3 < msg.size()) {
      i += 3;
    } else if (msg[i] == '\r') {
    } else if (msg[i] == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += msg[i];
    }
  }
  // A text that ends in a line feed leaves an empty string behind it, which is not a line. One is
  // removed, so blank lines before it still count.
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

/// Bulletin 1 stacks list A (kilobytes up, box on rows 1-3) and list E (posts, box on rows 9-11),
/// three lines each, over a board
/// whose users change from run to run.
class PeriodRuns : public ::testing::Test {
 protected:
  // Stores the settings once. A test that changes Config afterwards must write RANKORA.CFG again,
  // because RunOn does not.
  PeriodRuns() {
    Config = AddMemoryBoard(Files, ClassicFormat);
    Config.Active[0] = 1;
    Config.BulletinFilename[0].Assign("WEEK");
    // Bit 1 is list A and bit 5 is list E, whereas the arrays below count the lists from 0: E is
    // index 4.
    Config.Contents[0] = 1 << 1 | 1 << 5;  // A and E
    Config.UsersToList[0] = 3;
    Config.UsersToList[4] = 3;
    Config.Title[0].Assign("Up");
    Config.Title[4].Assign("Posts");
    Files.AddFile("RANKORA.CFG", Bytes(EncodeConfig(Config)));
  }

  // Replaces the whole file, so settings of an earlier call do not linger. The history is not
  // touched.
  void SetIni(const std::string& text) { Files.AddFile("RANKORA.INI", text); }

  /// One run on date (YYYY-MM-DD) over users, ranked on workers threads; the exit code.
  int RunOn(const std::string& date, const std::vector<User>& users, int workers = 0) {
    std::vector<BoardUser> board;
    for (const User& user : users) {
      // The counts that User does not have keep the defaults of BoardUser.
      BoardUser b;
      b.Name = user.Name;
      b.UploadKb = user.UploadKb;
      b.Posts = user.Posts;
      b.Flags = user.Flags;
      board.push_back(b);
    }
    Files.AddFile("DATA/USERS.DAT", UsersDatBytes(ClassicFormat, board));
    // A new backend and console for each run, so that PlainOutput and PlainErrors hold the text of
    // that run alone.
    Backend = std::make_unique<ScriptedBackend>();
    Backend->DrawsScreen = false;
    Con = std::make_unique<Console>(*Backend);
    RunContext run(*Con, Files);
    // Gives the run its date in place of the clock, as text: a date that does not exist reaches
    // the program's own check.
    run.Today = date;
    run.ScanWorkers = workers;
    return RunProgram(run, {});
  }

  /// The ranked lines of the bulletin: list A on rows 5 to 7, list E on rows 13 to 15.
  std::vector<std::string> Ranked() const {
    const std::vector<std::string> lines = MsgLines(Files.Bytes("MISC/WEEK.MSG"));
    std::vector<std::string> ranked;
    // Rows count from 1. A's title box takes rows 1 to 3, row 4 is blank and its three lines
    // follow; E starts on row 9 with the same shape.
    for (std::size_t row : {5, 6, 7, 13, 14, 15}) {
      // A row past the end gives an empty string, so there are six results even for a short
      // bulletin, and the comparison shows which are missing.
      ranked.push_back(row <= lines.size() ? lines[row - 1] : "");
    }
    return ranked;
  }

  // Lives as long as the test, so RANKORA.HIS and the bulletins of one run are there for the next.
  MemoryFileSystem Files;
  ConfigRecord Config;
  std::unique_ptr<ScriptedBackend> Backend;
  std::unique_ptr<Console> Con;
};

// Builds a ranked line as the bulletin shows it: the rank and name filled with dots to 44
// characters, a space, then the value. " 1. Bob" is 7 characters and gets 37 dots. The name must
// leave room, since the subtraction is unsigned.
std::string Line(int rank, const std::string& name, const std::string& value) {
  const std::string head = " " + std::to_string(rank) + ". " + name;
  return head + std::string(44 - head.size(), '.') + " " + value;
}

const std::string NobodyK = Line(1, "<Nobody>", "0K");

struct Day {
  const char* Date;
  std::vector<User> Users;
};

// A history built by a series of runs, and what the last of them must rank.
struct HistoryCase {
  const char* Name;
  int Period;
  std::vector<Day> Runs;              ///< the last run is the one checked
  std::vector<std::string> Expected;  ///< A lines 1-3, E lines 1-3; "" for a line of <Nobody>
  int Covers;  ///< what the account says the history covers on the last run; -1: nothing
};

// Each case feeds a fresh history one run at a time and checks the last bulletin. Ranked is the
// current count less the count in the baseline; a name the baseline lacks, or a count below its
// baseline, counts from 0.
TEST_F(PeriodRuns, EachListRanksTheDifferenceFromItsBaseline) {
  // The baseline is the newest snapshot at least Period days old, or the oldest there is. With 7
  // days on the 11th, the limit is the 4th: of the 1st and the 3rd the 3rd is taken, and 130 - 113
  // gives 17K.
  const std::vector<HistoryCase> cases = {
      {"first run: every difference is 0",
       7,
       {{"2026-12-01", {{"Alice", 500, 10}, {"Bob", 20, 3}}}},
       {"", "", "", "", "", ""},
       0},
      {"new account: a name not in the baseline counts from 0",
       7,
       {{"2026-12-01", {{"Alice", 500, 10}}}, {"2026-12-08", {{"Alice", 520, 15}, {"Bob", 40, 7}}}},
       {Line(1, "Bob", "40K"), Line(2, "Alice", "20K"), "", Line(1, "Bob", "7"),
        Line(2, "Alice", "5"), ""},
       -1},
      {"reused record: another name in record 2 counts from 0",
       7,
       {{"2026-12-01", {{"Alice", 500, 10}, {"Bob", 40, 7}}},
        {"2026-12-08", {{"Carol", 30, 12}, {"Bob", 45, 9}}}},
       {Line(1, "Carol", "30K"), Line(2, "Bob", "5K"), "", Line(1, "Carol", "12"),
        Line(2, "Bob", "2"), ""},
       -1},
      {"reset counter: below its baseline it counts from 0",
       7,
       {{"2026-12-01", {{"Alice", 500, 50}, {"Bob", 40, 7}}},
        {"2026-12-08", {{"Alice", 3, 4}, {"Bob", 41, 8}}}},
       {Line(1, "Alice", "3K"), Line(2, "Bob", "1K"), "", Line(1, "Alice", "4"),
        Line(2, "Bob", "1"), ""},
       -1},
      {"a baseline below 0 counts as 0",
       7,
       {{"2026-12-01", {{"Alice", -50, 0}}}, {"2026-12-08", {{"Alice", 10, 0}}}},
       {Line(1, "Alice", "10K"), "", "", "", "", ""},
       -1},
      {"period longer than the history: the oldest snapshot is the baseline",
       30,
       {{"2026-12-01", {{"Alice", 500, 10}}}, {"2026-12-04", {{"Alice", 514, 11}}}},
       {Line(1, "Alice", "14K"), "", "", Line(1, "Alice", "1"), "", ""},
       3},
      {"exactly N days old: that snapshot is the baseline",
       7,
       {{"2026-12-01", {{"Alice", 100, 10}}},
        {"2026-12-02", {{"Alice", 112, 12}}},
        {"2026-12-08", {{"Alice", 120, 20}}}},
       {Line(1, "Alice", "20K"), "", "", Line(1, "Alice", "10"), "", ""},
       -1},
      {"one day more: the next snapshot is the baseline",
       7,
       {{"2026-12-01", {{"Alice", 100, 10}}},
        {"2026-12-02", {{"Alice", 112, 12}}},
        {"2026-12-08", {{"Alice", 120, 20}}},
        {"2026-12-09", {{"Alice", 125, 25}}}},
       {Line(1, "Alice", "13K"), "", "", Line(1, "Alice", "13"), "", ""},
       -1},
      {"missing days: the newest snapshot at least N days old",
       7,
       {{"2026-12-01", {{"Alice", 100, 10}}},
        {"2026-12-03", {{"Alice", 113, 13}}},
        {"2026-12-11", {{"Alice", 130, 30}}}},
       {Line(1, "Alice", "17K"), "", "", Line(1, "Alice", "17"), "", ""},
       -1},
      {"a name held twice: the first record is matched, the second counts from 0",
       7,
       {{"2026-12-01", {{"Alice", 100, 10}}},
        {"2026-12-08", {{"Alice", 105, 15}, {"Alice", 9, 9}}}},
       {Line(1, "Alice", "9K"), Line(2, "Alice", "5K"), "", Line(1, "Alice", "9"),
        Line(2, "Alice", "5"), ""},
       -1},
      {"a deleted user is left out, and matched again once restored",
       7,
       {{"2026-12-01", {{"Alice", 100, 10}}},
        {"2026-12-05", {{"Alice", 150, 15, 0x0002}}},
        {"2026-12-09", {{"Alice", 160, 16}}}},
       {Line(1, "Alice", "60K"), "", "", Line(1, "Alice", "6"), "", ""},
       -1},
  };
  for (const HistoryCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Without this the snapshots of the case before would serve as baselines here.
    Files.Remove("RANKORA.HIS");
    SetIni("[Bulletin 1]\nPeriod=" + std::to_string(c.Period) + "\n");
    // Each run adds its snapshot, so they must go in order of date. A run that fails ends the
    // test, because the later ones would rank against a gap.
    for (const Day& day : c.Runs) ASSERT_EQ(RunOn(day.Date, day.Users), ExitOk) << day.Date;
    std::vector<std::string> expected = c.Expected;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (expected[i].empty()) {
        // Turns an empty entry into the line of an unfilled place. Entries 0 to 2 belong to list A
        // and carry a K, 3 to 5 to list E: entry 4 becomes rank 2 with "0".
        expected[i] = Line(static_cast<int>(i % 3) + 1, "<Nobody>", i < 3 ? "0K" : "0");
      }
    }
    EXPECT_EQ(Ranked(), expected);
    const std::string covers = "Bulletin 1 (last " + std::to_string(c.Period) +
                               " days): history covers " + std::to_string(c.Covers) + " days\n";
    // The account tells how far the history reaches when that is less than the period, as with 3
    // days of 30. Otherwise the line must be absent.
    if (c.Covers >= 0) {
      EXPECT_NE(Backend->PlainOutput.find(covers), std::string::npos) << Backend->PlainOutput;
    } else {
      EXPECT_EQ(Backend->PlainOutput.find("history covers"), std::string::npos)
          << Backend->PlainOutput;
    }
    EXPECT_EQ(Backend->PlainErrors, "");
  }
}

TEST_F(PeriodRuns, TitlesCarryTheLabelAndTheDefaultNamesTheDays) {
  SetIni("[Bulletin 1]\nPeriod=7\n");
  ASSERT_EQ(RunOn("2026-12-01", {{"Alice", 5, 1}}), ExitOk);
  std::vector<std::string> lines = MsgLines(Files.Bytes("MISC/WEEK.MSG"));
  ASSERT_GE(lines.size(), 10u);
  // Index 1 is row 2, the middle of A's title box; index 9 is row 10, the middle of E's. \xDB is
  // the solid block of code page 437 that frames the title.
  EXPECT_EQ(lines[1], "\xDB\xDBUp (last 7 days)\xDB\xDB");
  EXPECT_EQ(lines[9], "\xDB\xDBPosts (last 7 days)\xDB\xDB");

  SetIni("[Bulletin 1]\nPeriod=7\nPeriodLabel=this week\n");
  ASSERT_EQ(RunOn("2026-12-02", {{"Alice", 5, 1}}), ExitOk);
  lines = MsgLines(Files.Bytes("MISC/WEEK.MSG"));
  EXPECT_EQ(lines[1], "\xDB\xDBUp this week\xDB\xDB");
}

// The title and label together would need 30 + 1 + 20 = 51 characters, but two blocks on either
// side leave 51 - 4 = 47. The end of the label is lost, and the run still succeeds.
TEST_F(PeriodRuns, ATitleThatNoLongerFitsIsCutWithAWarning) {
  Config.Title[0].Assign(std::string(30, 'T'));
  // The fixture stored the settings before this title was set, so they are written again.
  Files.AddFile("RANKORA.CFG", Bytes(EncodeConfig(Config)));
  SetIni("[Bulletin 1]\nPeriod=7\nPeriodLabel=" + std::string(20, 'L') + "\n");
  ASSERT_EQ(RunOn("2026-12-01", {{"Alice", 5, 1}}), ExitOk);
  const std::vector<std::string> lines = MsgLines(Files.Bytes("MISC/WEEK.MSG"));
  // 30 + 1 + 16 characters: the box is 51 columns wide.
  EXPECT_EQ(lines[1], "\xDB\xDB" + std::string(30, 'T') + " " + std::string(16, 'L') + "\xDB\xDB");
  EXPECT_EQ(Backend->PlainErrors,
            "Bulletin 1 warning: sub-bulletin A title with its label is cut to 47 characters to "
            "fit in 51 columns\n");
}

// A day has one snapshot, that of its last run; otherwise a second run would rank against the
// first and show almost nothing.
TEST_F(PeriodRuns, ASecondRunOnOneDayReplacesThatDaysSnapshot) {
  SetIni("[Bulletin 1]\nPeriod=1\n");
  ASSERT_EQ(RunOn("2026-12-01", {{"Alice", 100, 10}}), ExitOk);
  ASSERT_EQ(RunOn("2026-12-02", {{"Alice", 110, 11}}), ExitOk);
  ASSERT_EQ(RunOn("2026-12-02", {{"Alice", 130, 13}}), ExitOk);
  EXPECT_EQ(Ranked()[0], Line(1, "Alice", "30K"));  // against the 1st, not the first run on the 2nd
  ASSERT_EQ(RunOn("2026-12-03", {{"Alice", 131, 13}}), ExitOk);
  // 131 - 130: the baseline is the second run on the 2nd. Had the first been kept, this would be
  // 21K.
  EXPECT_EQ(Ranked()[0], Line(1, "Alice", "1K"));
  HistoryData data;
  ASSERT_EQ(LoadHistory(Files, data).Result, HistoryLoad::Outcome::Read);
  // Of the snapshots at least a day old only the newest is kept: the 2nd (130), then today.
  ASSERT_EQ(data.Days.size(), 2u);
  // Days are stored as running day numbers, so neighbouring dates differ by 1.
  EXPECT_EQ(data.Days[0] + 1, data.Days[1]);
  // First holds the oldest snapshot and Newest the latest. Values[0] is the count of list A,
  // kilobytes up.
  EXPECT_EQ(data.First.Entries().at(0).Values[0], 130);
  EXPECT_EQ(data.Newest.Entries().at(0).Values[0], 131);
}

// One history serves both bulletins, so it has to reach back as far as the longer period needs.
TEST_F(PeriodRuns, TwoPeriodsEachTakeTheirOwnBaselineFromOneHistory) {
  Config.Active[1] = 1;
  Config.BulletinFilename[1].Assign("MONTH");
  Config.Contents[1] = Config.Contents[0];
  Files.AddFile("RANKORA.CFG", Bytes(EncodeConfig(Config)));
  SetIni("[Bulletin 1]\nPeriod=2\n[Bulletin 2]\nPeriod=5\n");
  for (int day = 1; day <= 7; ++day) {
    // The uploads grow as 10 times the square of the day, so each possible baseline gives a
    // different result and a wrong one shows. The date is put together for days of one digit.
    ASSERT_EQ(RunOn("2026-12-0" + std::to_string(day), {{"Alice", 10 * day * day, 0}}), ExitOk);
  }
  // On the 7th: 490 against the 5th (250) and against the 2nd (40).
  EXPECT_EQ(Ranked()[0], Line(1, "Alice", "240K"));
  // Ranked reads WEEK.MSG, so the second bulletin is read here; index 4 is row 5, the first line
  // of list A.
  const std::vector<std::string> month = MsgLines(Files.Bytes("MISC/MONTH.MSG"));
  ASSERT_GE(month.size(), 5u);
  EXPECT_EQ(month[4], Line(1, "Alice", "450K"));
  HistoryData data;
  ASSERT_EQ(LoadHistory(Files, data).Result, HistoryLoad::Outcome::Read);
  EXPECT_EQ(data.Days.size(), 6u);  // the 2nd to the 7th: the 1st is no baseline any more
}

// The history keeps a table of names that its snapshots refer to. Clearing out stale names must
// not break the link between those that stay and their counts.
TEST_F(PeriodRuns, NamesNoSnapshotHoldsAreDroppedOnceAQuarterIsStale) {
  SetIni("[Bulletin 1]\nPeriod=1\n");
  // Eight users of one letter, the i-th with kb * i kilobytes, so the user numbered 8 leads.
  auto cast = [](char letter, int kb) {
    std::vector<User> users;
    for (int i = 1; i <= 8; ++i)
      users.push_back({std::string(1, letter) + std::to_string(i), kb * i, 0});
    return users;
  };
  ASSERT_EQ(RunOn("2026-12-01", cast('A', 1)), ExitOk);
  ASSERT_EQ(RunOn("2026-12-02", cast('B', 2)), ExitOk);
  ASSERT_EQ(RunOn("2026-12-03", cast('C', 3)), ExitOk);  // A's 8 of 24 names are stale
  HistoryData data;
  ASSERT_EQ(LoadHistory(Files, data).Result, HistoryLoad::Outcome::Read);
  // The 1st has been dropped, and with it the need for A's names. 8 stale names of 24 are more
  // than a quarter, so they go and B's and C's 16 remain.
  EXPECT_EQ(data.Names.size(), 16u);
  EXPECT_EQ(Ranked()[0], Line(1, "C8", "24K"));  // new names count from 0
  ASSERT_EQ(RunOn("2026-12-04", cast('C', 5)), ExitOk);
  // 8 * 5 - 8 * 3 = 16, and 7 * 5 - 7 * 3 = 14 for the next. These hold only if C's counts still
  // belong to the right names after the clearing.
  EXPECT_EQ(Ranked()[0], Line(1, "C8", "16K"));
  EXPECT_EQ(Ranked()[1], Line(2, "C7", "14K"));
}

// Users ranked on several threads are kept for the period lists in file order all the same:
// the same bulletins and the same history as on one.
TEST_F(PeriodRuns, SeveralScanThreadsGiveTheBulletinsAndTheHistoryOfOne) {
  SetIni("[Bulletin 1]\nPeriod=7\n");
  // 400 records with 350 names, so U0 to U49 occur twice. The remainders repeat as well, which
  // makes many ties: a change in the order of the records would show in the bulletin or the
  // history.
  auto board = [](int day) {
    std::vector<User> users;
    for (int i = 0; i < 400; ++i) {
      // Names repeat, so that which record is first of its name shows.
      users.push_back({"U" + std::to_string(i % 350), (i * 37 % 101) * day,
                       static_cast<std::uint16_t>(i % 7 * day)});
    }
    return users;
  };
  std::string bulletin[2];
  std::string history[2];
  for (const int workers : {1, 3}) {
    // Both rounds must start without a history for their files to be comparable.
    Files.Remove("RANKORA.HIS");
    ASSERT_EQ(RunOn("2026-12-01", board(1), workers), ExitOk);
    ASSERT_EQ(RunOn("2026-12-08", board(2), workers), ExitOk);
    // Integer division picks the slot: 1 / 3 is 0 and 3 / 3 is 1.
    bulletin[workers / 3] = Files.Bytes("MISC/WEEK.MSG");
    history[workers / 3] = Files.Bytes("RANKORA.HIS");
  }
  EXPECT_EQ(bulletin[1], bulletin[0]);
  EXPECT_EQ(history[1], history[0]);
  // Two empty bulletins would be equal too, so this makes sure somebody was ranked.
  EXPECT_NE(Ranked()[0], Line(1, "<Nobody>", "0K"));
}

// The third run is dated before the second, as after a clock set back. The snapshot of the 20th
// must go, or a day still to come would stay in the history.
TEST_F(PeriodRuns, SnapshotsDatedAfterTodayAreDroppedWithAWarning) {
  SetIni("[Bulletin 1]\nPeriod=7\n");
  ASSERT_EQ(RunOn("2026-12-01", {{"Alice", 100, 10}}), ExitOk);
  ASSERT_EQ(RunOn("2026-12-20", {{"Alice", 900, 90}}), ExitOk);
  ASSERT_EQ(RunOn("2026-12-09", {{"Alice", 150, 15}}), ExitOk);
  // 150 - 100: the 1st is still there and serves as the baseline, being 8 days old.
  EXPECT_EQ(Ranked()[0], Line(1, "Alice", "50K"));
  EXPECT_NE(Backend->PlainErrors.find("1 snapshot(s) dated after today (from 2026-12-20) dropped"),
            std::string::npos)
      << Backend->PlainErrors;
}

// A damaged history fails the bulletins that need it and no others. The damaged file is kept, and
// the same run begins a new history, so the next run works again.
TEST_F(PeriodRuns, ADamagedHistoryFailsThePeriodBulletinsAndStartsAgain) {
  Config.Active[1] = 1;
  Config.BulletinFilename[1].Assign("ALLTIME");
  // Bulletin 2 has no section in RANKORA.INI and so ranks all time.
  Config.Contents[1] = 1 << 1;
  Files.AddFile("RANKORA.CFG", Bytes(EncodeConfig(Config)));
  SetIni("[Bulletin 1]\nPeriod=7\n");
  ASSERT_EQ(RunOn("2026-12-01", {{"Alice", 100, 10}}), ExitOk);
  // Kept to show that the failed run leaves the earlier bulletin as it was, rather than replacing
  // it with an empty one.
  const std::string week = Files.Bytes("MISC/WEEK.MSG");
  std::string history = Files.Bytes("RANKORA.HIS");
  // One flipped bit in the last byte is enough to make the checksum disagree with the contents.
  history[history.size() - 1] ^= 0x01;
  Files.AddFile("RANKORA.HIS", history);

  ASSERT_EQ(RunOn("2026-12-08", {{"Alice", 150, 15}}), ExitRunFailed);
  EXPECT_EQ(Files.Bytes("MISC/WEEK.MSG"), week);  // yesterday's stays
  EXPECT_TRUE(Files.HasFile("MISC/ALLTIME.MSG"));
  // The copy must match byte for byte, damage included.
  EXPECT_EQ(Files.Bytes("RANKORA.HIS.bad"), history);
  EXPECT_EQ(Backend->PlainErrors.rfind("Bulletin 1 not written: RANKORA.HIS is damaged (its "
                                       "checksum does not match its contents); kept aside as "
                                       "RANKORA.HIS.bad, a new history starts today\n",
                                       0),
            0u)
      << Backend->PlainErrors;
  HistoryData data;
  ASSERT_EQ(LoadHistory(Files, data).Result, HistoryLoad::Outcome::Read);
  EXPECT_EQ(data.Days.size(), 1u);  // today's snapshot alone

  // The new history holds just the 8th. The period is longer than that, so the 8th is the baseline
  // and 160 - 150 gives 10K.
  ASSERT_EQ(RunOn("2026-12-09", {{"Alice", 160, 16}}), ExitOk);
  EXPECT_EQ(Ranked()[0], Line(1, "Alice", "10K"));
}

// Damage that only shows once the file is read whole: a name listed twice, changes that do not
// fit the snapshot before them.
TEST_F(PeriodRuns, AHistoryThatHoldsTogetherOnlyAtFirstSightIsDamagedToo) {
  SetIni("[Bulletin 1]\nPeriod=7\n");
  HistoryData twice;
  // With one name in two places of the table, a user could not be matched to a single entry.
  twice.Names = {ShortString<36>("Alice"), ShortString<36>("Alice")};
  twice.Days = {20780};
  // One entry, for name 0, with a count of 1 in each of its six values; the 2 is the size of the
  // name table.
  twice.First = SnapshotTable::Of(std::vector<HistoryEntry>{{0, {1, 1, 1, 1, 1, 1}}}, 2);
  twice.Newest = twice.First;
  HistoryData misfit;
  misfit.Names = {ShortString<36>("Alice")};
  misfit.Days = {20780, 20781, 20782};  // the 23rd to the 25th of November 2026
  misfit.First = SnapshotTable::Of(std::vector<HistoryEntry>{}, 1);
  misfit.AddChanges({1, 0, 0x40});  // Alice gone, who was never there
  misfit.AddChanges({0});
  misfit.Newest = misfit.First;
  for (const HistoryData* data : {&twice, &misfit}) {
    // The files come from the program's own encoder, so the damage lies in what they say and not
    // in how they are stored.
    const std::vector<std::uint8_t> bytes = EncodeHistory(*data);
    const std::string stored(bytes.begin(), bytes.end());
    Files.AddFile("RANKORA.HIS", stored);
    // Otherwise the copy left by the first file could be taken for that of the second.
    Files.Remove("RANKORA.HIS.bad");
    ASSERT_EQ(RunOn("2026-12-01", {{"Alice", 100, 10}}), ExitRunFailed);
    EXPECT_EQ(Files.Bytes("RANKORA.HIS.bad"), stored);
    EXPECT_NE(Backend->PlainErrors.find("RANKORA.HIS is damaged ("), std::string::npos)
        << Backend->PlainErrors;
  }
}

// The same users are run twice, without RANKORA.INI and then with one that sets no period. The
// bulletin must be the same to the byte, and no history may appear.
TEST_F(PeriodRuns, WithoutAPeriodNoHistoryIsKeptAndTheBulletinIsAsWithoutRankoraIni) {
  ASSERT_EQ(RunOn("2026-12-01", {{"Alice", 100, 10}, {"Bob", 7, 2}}), ExitOk);
  const std::string without = Files.Bytes("MISC/WEEK.MSG");
  // Period=0 means all time, and a label without a period changes nothing. The text also has a
  // comment line and CR LF line ends, which must give no warning.
  SetIni("; settings\r\n[Bulletin 1]\r\nPeriod=0\r\n[Bulletin 2]\r\nPeriodLabel=x\r\n");
  ASSERT_EQ(RunOn("2026-12-02", {{"Alice", 100, 10}, {"Bob", 7, 2}}), ExitOk);
  EXPECT_EQ(Files.Bytes("MISC/WEEK.MSG"), without);
  EXPECT_FALSE(Files.HasFile("RANKORA.HIS"));
  EXPECT_EQ(Backend->PlainErrors, "");
}

// Names are compared without regard to case or trailing blanks: "alice  " covers both "Alice" and
// "ALICE ". Bob is the one left, with 50 - 1 = 49K.
TEST_F(PeriodRuns, ExcludedNamesAreLeftOutOfEveryListAndCounted) {
  SetIni("[Rankora]\nExclude=alice  \nExclude=SYSOP\n[Bulletin 1]\nPeriod=7\n");
  ASSERT_EQ(RunOn("2026-12-01", {{"Alice", 1, 1}, {"Bob", 1, 1}, {"ALICE ", 1, 1}}), ExitOk);
  ASSERT_EQ(RunOn("2026-12-08",
                  {{"Alice", 100, 10}, {"Bob", 50, 5}, {"ALICE ", 80, 8}, {"Sysop", 0, 0, 0x0002}}),
            ExitOk);
  const std::vector<std::string> ranked = Ranked();
  EXPECT_EQ(ranked[0], Line(1, "Bob", "49K"));
  EXPECT_EQ(ranked[1], Line(2, "<Nobody>", "0K"));
  // A deleted user is not counted as left out by name.
  EXPECT_NE(Backend->PlainOutput.find("\n2 users left out by name\n"), std::string::npos)
      << Backend->PlainOutput;
}

// A line that cannot be used costs its own setting and a warning with its line number; the run
// goes on and succeeds.
TEST_F(PeriodRuns, DamagedLinesOfRankoraIniAreWarningsOfTheRun) {
  SetIni("[Bulletin 1]\nPeriod=seven\n[Bulletin 9]\nPeriod=7\n");
  ASSERT_EQ(RunOn("2026-12-01", {{"Alice", 5, 1}}), ExitOk);
  EXPECT_EQ(Backend->PlainErrors,
            "RANKORA.INI line 2: Period=seven is not a number of days from 0 to 366; all time is "
            "ranked\n"
            "RANKORA.INI line 3: unknown section [Bulletin 9]; its keys are ignored\n");
  // On a first run a period would show a difference of 0, so 5K proves that all time was ranked.
  EXPECT_EQ(Ranked()[0], Line(1, "Alice", "5K"));  // all time
  // The Period=7 under the unknown section is ignored too, so no period is left that would need a
  // history.
  EXPECT_FALSE(Files.HasFile("RANKORA.HIS"));
}

// A date that is not in the calendar refuses the run before a bulletin is written, so that no
// snapshot is stored under a wrong day.
TEST_F(PeriodRuns, ABadDateIsRefused) {
  SetIni("[Bulletin 1]\nPeriod=7\n");
  EXPECT_EQ(RunOn("2026-02-30", {{"Alice", 1, 1}}), ExitRefused);
  EXPECT_NE(Backend->PlainOutput.find("RANKORA_TODAY=2026-02-30 is not a date"), std::string::npos)
      << Backend->PlainOutput;
  EXPECT_FALSE(Files.HasFile("MISC/WEEK.MSG"));
}

}  // namespace
