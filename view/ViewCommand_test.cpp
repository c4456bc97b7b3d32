// rankora-view as a sysop runs it: the real binary in a temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/SampleBoardFolder.h"

namespace fs = std::filesystem;

namespace {

// The names directly in the folder, files and folders alike. Sorted because directory_iterator
// gives no fixed order and the tests compare whole lists.
std::vector<std::string> FolderNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Each case gets a fresh folder holding a good file, the bad one, an empty web folder and an older
// page, then runs three commands that must all leave it untouched.
TEST(ViewCommand, BadInputsSayWhatAndWriteNothing) {
  std::string rows;
  for (int i = 0; i < 26; ++i) rows += "row\r\n";
  const struct {
    std::string Name, Bytes, Error;
  } cases[] = {
      {"NOTE.TXT", "hello\r\n",
       "NOTE.TXT: neither a .MSG bulletin (it would start with \"@7\"), a "
       "4000-byte .BIN screen nor an ANSI file (7 bytes)"},
      {"SHORT.BIN", std::string(3999, 'x'),
       "SHORT.BIN: neither a .MSG bulletin (it would start "
       "with \"@7\"), a 4000-byte .BIN screen nor an ANSI file "
       "(3999 bytes)"},
      {"DIGITS.MSG", "@7|015Top\r\n|0x5x",
       "DIGITS.MSG: line 2: colour code \"|0x5\" is not \"|\" "
       "and three digits"},
      {"HIGH.MSG", "@7|256Top", "HIGH.MSG: line 1: colour code \"|256\" is above 255"},
      {"LONG.MSG", "@7" + rows, "LONG.MSG: line 26: the text runs past row 25"},
      {"WIDE.MSG", "@7" + std::string(2001, 'w'), "WIDE.MSG: line 1: the text runs past row 25"},
      {"BAD.ANS", "\x1b[0m\x1b[10C", "BAD.ANS: byte 4: unknown escape sequence ESC[10C"},
      {"FOUR.MSG", std::string(4000, ' '),
       "FOUR.MSG: neither a .MSG bulletin (it would start with "
       "\"@7\"), a 4000-byte .BIN screen nor an ANSI file (4000 "
       "bytes)"},
      {"MISSING.MSG", "", "Cannot read MISSING.MSG: no such file."},
      {"LOCKED.MSG", "@7fine", "Cannot read LOCKED.MSG: no permission to read it."},
      {"FOLDER.MSG", "", "Cannot read FOLDER.MSG: it is a folder."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TempFolder folder;
    WriteAll(folder / "GOOD.MSG", "@7|015good\r\n");
    if (c.Name == "FOLDER.MSG") {
      fs::create_directory(folder / c.Name);
    } else if (c.Name != "MISSING.MSG") {
      WriteAll(folder / c.Name, c.Bytes);
    }
    // Set after the content is written, since a file of mode 0 could not be opened for writing
    // afterwards.
    if (c.Name == "LOCKED.MSG") ::chmod((folder / c.Name).c_str(), 0);
    fs::create_directory(folder / "web");
    WriteAll(folder / "old.html", "old");
    // Taken after all the setup, so that any difference later comes from the viewer.
    const std::vector<std::string> before = FolderNames(folder.Path());

    // Alone, and after a good file in a nightly run of several: nothing is written either way.
    const std::vector<std::vector<std::string>> commands = {
        {"--html", "old.html", "--ans", "new.ans", c.Name},
        {"--html-dir", "web", "--ans-dir", "web", "GOOD.MSG", c.Name},
        {"--text", c.Name},
    };
    for (const auto& args : commands) {
      const RunResult result = RunIn(folder.Path(), ViewBinary(), args);
      EXPECT_EQ(result.ExitCode, 1) << args[0];
      // The whole text is compared, which also shows that the message comes once and without the
      // usage lines.
      EXPECT_EQ(result.Err, "rankora-view: " + c.Error + "\n") << args[0];
      EXPECT_EQ(result.Out, "") << args[0];
      EXPECT_EQ(FolderNames(folder.Path()), before) << args[0];
      EXPECT_EQ(FolderNames(folder / "web"), std::vector<std::string>{}) << args[0];
      // The name list alone would not reveal that old.html was overwritten.
      EXPECT_EQ(ReadAll(folder / "old.html"), "old") << args[0];
    }
  }
}

// Exit code 2 and the usage text for a command line that is wrong in itself: no arguments, an
// option without its value, an unknown option, two files for --ans, and an output folder with no
// file.
TEST(ViewCommand, UsageErrors) {
  TempFolder folder;
  WriteAll(folder / "A.MSG", "@7a");
  const std::vector<std::string> commands[] = {{},
                                               {"--ans"},
                                               {"--bogus", "A.MSG"},
                                               {"--ans", "x.ans", "A.MSG", "A.MSG"},
                                               {"--html-dir", "."}};
  for (const auto& args : commands) {
    const RunResult result = RunIn(folder.Path(), ViewBinary(), args);
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_NE(result.Err.find("usage: rankora-view"), std::string::npos) << result.Err;
  }
  // A.MSG is a good bulletin, so a stray x.ans or web page would show that work began before the
  // arguments were accepted.
  EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"A.MSG"});
}

// Either option wins wherever it stands on the line, and the empty folder at the end proves that
// neither "web" nor "ans" was made.
TEST(ViewCommand, VersionAndHelpAnswerAloneAndTouchNothing) {
  TempFolder folder;
  const struct {
    std::vector<std::string> Args;
    std::string FirstLine;
  } cases[] = {
      {{"--version"}, "rankora-view " RANKORA_VERSION},
      {{"--help"}, "Usage: rankora-view [OPTION]... FILE..."},
      // Neither the files nor the output folders of the rest of the line are looked at.
      {{"--html-dir", "web", "MISSING.MSG", "--version"}, "rankora-view " RANKORA_VERSION},
      {{"--ans-dir", "ans", "--help", "MISSING.MSG"}, "Usage: rankora-view [OPTION]... FILE..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Args.back());
    const RunResult result = RunIn(folder.Path(), ViewBinary(), c.Args);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(result.Out.substr(0, result.Out.find('\n')), c.FirstLine);
    // Ends the test here on empty output, because back() on an empty string is undefined.
    ASSERT_FALSE(result.Out.empty());
    EXPECT_EQ(result.Out.back(), '\n');
    // Walks line by line: end is the next newline and start the byte after it, so the closing
    // newline brings start to the size and ends the loop. No line may be wider than 80 columns.
    for (std::size_t start = 0; start < result.Out.size();) {
      const std::size_t end = result.Out.find('\n', start);
      EXPECT_LE(end - start, 80u) << result.Out.substr(start, end - start);
      start = end + 1;
    }
  }
  EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{});
}

// A page that never reached its file must not look done: exit code 1 and the reason.
TEST(ViewCommand, TextThatCannotBeWrittenIsReported) {
  // On Linux every write to /dev/full fails for want of space. The three commands cover plain
  // text, the coloured page and the version, which all leave through standard output.
  SampleBoardFolder board;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--text", "BACK1.BIN"}, {"BACK1.BIN"}, {"--version"}}) {
    SCOPED_TRACE(args[0]);
    const RunResult result = RunWithOutputTo(board.Folder.Path(), ViewBinary(), args, "/dev/full");
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Err,
              "rankora-view: standard output could not be written (No space left on device)\n");
  }
}

TEST(ViewCommand, AFourThousandByteScreenIsShown) {
  SampleBoardFolder board;
  const RunResult result = RunIn(board.Folder.Path(), ViewBinary(), {"--text", "BACK1.BIN"});
  EXPECT_EQ(result.ExitCode, 0) << result.Err;
  // Compares the first row only; the newline count below checks that all 25 rows are there.
  EXPECT_EQ(result.Out.substr(0, result.Out.find('\n')),
            "╔═════════════════════════════════════════════════════════════════════════════╗");
  EXPECT_EQ(std::count(result.Out.begin(), result.Out.end(), '\n'), 25);
  const RunResult coloured = RunIn(board.Folder.Path(), ViewBinary(), {"BACK1.BIN"});
  EXPECT_EQ(coloured.ExitCode, 0) << coloured.Err;
  // SGR 0 resets, 94 selects the light blue foreground and 40 the black background. It must open
  // the output, since the terminal's colours before it are unknown.
  const std::string corner = "\x1b[0;94;40m╔";  // light blue double line
  EXPECT_EQ(coloured.Out.substr(0, corner.size()), corner);
}

/// Sets the time a file was last written, in seconds since 1970.
void SetWritten(const fs::path& file, std::time_t when) {
  // The two fields are the access and the modification time; the index uses the second.
  const struct utimbuf times = {when, when};
  // A failed ASSERT leaves only this helper, and the calling test runs on.
  ASSERT_EQ(::utime(file.c_str(), &times), 0) << file;
}

/// Runs the viewer with the local time of this machine that of zone (a POSIX TZ value).
RunResult RunInZone(const fs::path& folder, const std::vector<std::string>& args,
                    const char* zone = "UTC0") {
  // TZ is changed in this process for the viewer to inherit, and put back afterwards so that later
  // tests see the zone they started with.
  const char* was = std::getenv("TZ");
  // Copied before setenv, which may invalidate the pointer getenv returned.
  const std::string saved = was == nullptr ? "" : was;
  ::setenv("TZ", zone, 1);
  RunResult result = RunIn(folder, ViewBinary(), args);
  // A variable that was not set must be removed again; setting it to an empty string would be a
  // different state.
  if (was == nullptr) {
    ::unsetenv("TZ");
  } else {
    ::setenv("TZ", saved.c_str(), 1);
  }
  return result;
}

// Exports all the sample bulletins in one run to two folders, then checks the names, the index
// rows, the page titles, and that exporting one bulletin alone gives the same ANSI file.
TEST(ViewCommand, NightlyExportOfEveryBulletin) {
  SampleBoardFolder board;
  const fs::path folder = board.Folder.Path();
  const fs::path web = folder / "site" / "web";  // neither folder exists: both are made
  const std::string banner = "T O P   U S E R S   O F   T H E   B O A R D";
  // Shown spans the end of the datetime attribute and the visible text, so one search checks both.
  // TOPDL is one second later than TOPCALL: its attribute ends in 04:30:01, while the visible time
  // stops at the minute and stays the same.
  const struct {
    std::string Name, Title;
    std::time_t Written;
    std::string Shown;
  } bulletins[] = {
      {"TOPCALL", "Top Callers", 1798086600, "2026-12-24T04:30:00+00:00\">2026-12-24 04:30"},
      {"TOPDL", "Top Downloaders in K", 1798086601, "2026-12-24T04:30:01+00:00\">2026-12-24 04:30"},
      {"TOPFILES", banner, 1798934370, "2027-01-02T23:59:30+00:00\">2027-01-02 23:59"},
      {"TOPKB", banner, 1798086660, "2026-12-24T04:31:00+00:00\">2026-12-24 04:31"},
      {"TOPMSG", "Top Posters", 1798086600, "2026-12-24T04:30:00+00:00\">2026-12-24 04:30"},
      {"TOPPOST", banner, 1798086600, "2026-12-24T04:30:00+00:00\">2026-12-24 04:30"},
      {"TOPUL", "Top Uploaders in K", 1798086600, "2026-12-24T04:30:00+00:00\">2026-12-24 04:30"},
  };
  std::vector<std::string> args = {"--html-dir", "site/web", "--ans-dir", "ans", "--title",
                                   "Top users"};
  // Both lists are compared with sorted names. The table is already in alphabetical order, so ans
  // needs no sorting; html does, because the lower-case "index.html" belongs after the upper-case
  // names.
  std::vector<std::string> html = {"index.html"}, ans;
  for (const auto& bulletin : bulletins) {
    // The written time must be set before the run, as the index takes it from the file.
    SetWritten(folder / "MISC" / (bulletin.Name + ".MSG"), bulletin.Written);
    args.push_back("MISC/" + bulletin.Name + ".MSG");
    html.push_back(bulletin.Name + ".html");
    ans.push_back(bulletin.Name + ".ANS");
  }
  // Fails when the sample board gains or loses a bulletin, so that none escapes the table above.
  ASSERT_EQ(board.Bulletins().size(), std::size(bulletins));
  const RunResult result = RunInZone(folder, args);
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  // With an output option the terminal drawing is off, so a nightly job stays silent when all goes
  // well.
  EXPECT_EQ(result.Out + result.Err, "");
  std::sort(html.begin(), html.end());
  EXPECT_EQ(FolderNames(web), html);
  EXPECT_EQ(FolderNames(folder / "ans"), ans);
  const std::string index = ReadAll(web / "index.html");
  EXPECT_NE(index.find("<title>Top users</title>"), std::string::npos);
  for (const auto& bulletin : bulletins) {
    const std::string& name = bulletin.Name;
    // Its row: the link, the words of its header or banner, and when its .MSG was written.
    EXPECT_NE(index.find("<tr><td><a href=\"" + name + ".html\">" + name +
                         "</a></td><td class=\"title\">" + bulletin.Title +
                         "</td><td><time datetime=\"" + bulletin.Shown + "</time></td></tr>\n"),
              std::string::npos)
        << name << "\n"
        << index;
    // The folder options join the bulletin's name to the title; the index above carries the bare
    // "Top users".
    EXPECT_NE(ReadAll(web / (name + ".html")).find("<title>Top users - " + name + "</title>"),
              std::string::npos);
    // One export by itself gives the same page as the nightly one.
    const RunResult single =
        RunIn(folder, ViewBinary(),
              {"--title", "Top users - " + name, "--ans", "one.ans", "MISC/" + name + ".MSG"});
    ASSERT_EQ(single.ExitCode, 0) << single.Err;
    // Compares every byte, the SAUCE title included. The single run passes "Top users - " and the
    // name itself, because --ans uses its title unchanged.
    EXPECT_EQ(ReadAll(folder / "one.ans"), ReadAll(folder / "ans" / (name + ".ANS"))) << name;
  }
  // And the exported file shows the page of its bulletin.
  const RunResult fromMsg = RunIn(folder, ViewBinary(), {"--text", "MISC/TOPKB.MSG"});
  const RunResult fromAns = RunIn(folder, ViewBinary(), {"--text", "ans/TOPKB.ANS"});
  EXPECT_EQ(fromAns.ExitCode, 0) << fromAns.Err;
  // Reading the exported ANSI file back must give the same characters as the bulletin it came
  // from.
  EXPECT_EQ(fromAns.Out, fromMsg.Out);
}

TEST(ViewCommand, TheIndexGivesTheLocalTimeWithItsOffsetFromUtc) {
  TempFolder folder;
  WriteAll(folder / "A.MSG", "@7|014Top\r\n");
  // A POSIX TZ value counts hours west of UTC, so "CET-1" is ahead and shows +01:00, and "EST5" is
  // behind and shows -05:00. 1798086600 is 04:30 UTC on 24 December and 1798759800 is 23:30 UTC on
  // 31 December, so the middle cases cross into the next year and the previous day. The last has
  // an offset that is not a whole hour.
  const struct {
    const char* Zone;
    std::time_t Written;
    std::string Shown;
  } cases[] = {
      {"CET-1", 1798086600, "2026-12-24T05:30:00+01:00\">2026-12-24 05:30"},
      {"CET-1", 1798759800, "2027-01-01T00:30:00+01:00\">2027-01-01 00:30"},  // a new year
      {"EST5", 1798086600, "2026-12-23T23:30:00-05:00\">2026-12-23 23:30"},   // the day before
      {"IST-5:30", 1798086600, "2026-12-24T10:00:00+05:30\">2026-12-24 10:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Zone);
    SetWritten(folder / "A.MSG", c.Written);
    // Each round exports into the same web folder, so the index read next has replaced that of the
    // zone before.
    const RunResult result = RunInZone(folder.Path(), {"--html-dir", "web", "A.MSG"}, c.Zone);
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    const std::string index = ReadAll(folder / "web" / "index.html");
    EXPECT_NE(index.find("<time datetime=\"" + c.Shown + "</time>"), std::string::npos) << index;
  }
}

TEST(ViewCommand, AnOutputFolderThatCannotBeMadeIsReportedAndNothingWritten) {
  TempFolder folder;
  WriteAll(folder / "A.MSG", "@7|014Top\r\n");
  // A plain file named web makes it impossible to create web/top beneath it.
  WriteAll(folder / "web", "a file where the folder would go");
  const RunResult result =
      RunIn(folder.Path(), ViewBinary(), {"--ans-dir", "ans", "--html-dir", "web/top", "A.MSG"});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Err, "rankora-view: Cannot make the folder web/top: Not a directory.\n");
  EXPECT_EQ(ReadAll(folder / "web"), "a file where the folder would go");
  // Folders are made one after the other, so ans may exist by the time web/top fails, but it must
  // hold no file.
  EXPECT_TRUE(!fs::exists(folder / "ans") || fs::is_empty(folder / "ans"));
}

TEST(ViewCommand, TheReadmePictureShowsTheSampleBulletinOfToday) {
  SampleBoardFolder board;
  const RunResult shown = RunIn(board.Folder.Path(), ViewBinary(), {"--text", "MISC/TOPKB.MSG"});
  ASSERT_EQ(shown.ExitCode, 0) << shown.Err;
  // The macro is a string literal and joins with the one after it into a single path. The
  // comparison is exact, so any change to the bulletin's text or layout shows up here.
  EXPECT_EQ(shown.Out, ReadAll(RANKORA_DOCS_DIR "/sample-bulletin.txt"))
      << "The sample board's TOPKB bulletin is no longer the one in docs/sample-bulletin.png and "
         "docs/sample-bulletin.txt: run docs/make-picture.sh to make them again.";
}

// Three attempts at the same page: refused on a read-only file, successful once it is writable,
// and refused where the folder is missing.
TEST(ViewCommand, OutputsAreReplacedWholeOrNotAtAll) {
  TempFolder folder;
  WriteAll(folder / "A.MSG", "@7|014new");
  WriteAll(folder / "page.html", "old page");
  ::chmod((folder / "page.html").c_str(), 0444);  // the sysop's read-only file
  RunResult result = RunIn(folder.Path(), ViewBinary(), {"--html", "page.html", "A.MSG"});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Err, "rankora-view: Cannot write page.html: it is read-only.\n");
  // The refusal must leave the old bytes, not an empty or half-written page.
  EXPECT_EQ(ReadAll(folder / "page.html"), "old page");
  ::chmod((folder / "page.html").c_str(), 0644);
  result = RunIn(folder.Path(), ViewBinary(), {"--html", "page.html", "A.MSG"});
  EXPECT_EQ(result.ExitCode, 0) << result.Err;
  // Colour 014 comes out as the class pair "fe b0": foreground 14, which is e in hexadecimal, on
  // background 0.
  EXPECT_NE(ReadAll(folder / "page.html").find("<span class=\"fe b0\">new</span>"),
            std::string::npos);
  EXPECT_EQ(FolderNames(folder.Path()), (std::vector<std::string>{"A.MSG", "page.html"}))
      << "no temporary file left";
  // --html does not make the folder of its file; only --html-dir and --ans-dir make theirs.
  result = RunIn(folder.Path(), ViewBinary(), {"--html", "gone/page.html", "A.MSG"});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Err,
            "rankora-view: Cannot write gone/page.html: its folder gone does not exist.\n");
}

// The page name drops the folder of the input, so a/X.MSG and X.MSG both lead to web/X.html, and
// the second would replace the first.
TEST(ViewCommand, TwoFilesOfOneNameAreRefused) {
  TempFolder folder;
  fs::create_directories(folder / "a");
  // Made beforehand so that the final check has a folder to list, and finds it empty.
  fs::create_directories(folder / "web");
  WriteAll(folder / "a" / "X.MSG", "@7a");
  WriteAll(folder / "X.MSG", "@7b");
  const RunResult result =
      RunIn(folder.Path(), ViewBinary(), {"--html-dir", "web", "a/X.MSG", "X.MSG"});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Err,
            "rankora-view: web/X.html: two outputs would be written to this one file\n");
  EXPECT_EQ(FolderNames(folder / "web"), std::vector<std::string>{});
}

}  // namespace

namespace {

TEST(ViewCommand, TheTitleGoesIntoTheSauceRecordInCodePage437) {
  TempFolder folder;
  WriteAll(folder / "A.MSG", "@7|015a");
  // Stored is the title as bytes of code page 437, without the padding. The first two cases show
  // that » has a place there at 0xAF and ☺ at 0x01, while ø has none and becomes a question mark.
  // A broken sequence costs one question mark and the text before it is kept.
  const struct {
    std::string Title, Stored;
  } cases[] = {
      {"Top » users", "Top \xAF users"},
      {"Tøp ☺", "T?p \x01"},                          // no ø in code page 437
      {"broken \xC3", "broken ?"},                    // a sequence cut short
      {"\xD3\x87 \xC0\x80", "? ?"},                   // U+04C7 and an overlong NUL: no bytes
      {std::string(40, 'x'), std::string(35, 'x')},  // the field's width
  };
  for (const auto& c : cases) {
    const RunResult result =
        RunIn(folder.Path(), ViewBinary(), {"--title", c.Title, "--ans", "A.ANS", "A.MSG"});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    const std::string file = ReadAll(folder / "A.ANS");
    // Without this, size() - 128 would wrap round to a huge position for a short file.
    ASSERT_GE(file.size(), 128u);
    // A SAUCE record is the last 128 bytes of a file. Its title starts at offset 7, after a
    // five-byte mark and a two-byte version, and is filled up with spaces to 35 bytes.
    EXPECT_EQ(file.substr(file.size() - 128 + 7, 35),
              c.Stored + std::string(35 - c.Stored.size(), ' '));
    // The date lies at offset 82, after the title and the two 20-byte fields for author and group
    // (7 + 35 + 20 + 20). The viewer uses the real clock, so only the form is checked: eight
    // digits starting with "20".
    const std::string date = file.substr(file.size() - 128 + 82, 8);
    EXPECT_EQ(date.find_first_not_of("0123456789"), std::string::npos) << date;
    EXPECT_EQ(date.substr(0, 2), "20");
  }
}

TEST(ViewCommand, RenegadeFormIsTheFileTheRunWritesAndDisplayFilesAreRead) {
  SampleBoardFolder board;
  const fs::path folder = board.Folder.Path();
  // A bulletin stacked on a blank page: nothing in column 80, which its .MSG leaves out.
  const RunResult made =
      RunIn(folder, ViewBinary(), {"--renegade", "--ans", "TOPUL.ANS", "MISC/TOPUL.MSG"});
  ASSERT_EQ(made.ExitCode, 0) << made.Err;
  // Keeps what comes before the 0x1A that ends the picture, so that differences in the SAUCE
  // record behind it, such as the title, do not count. A file without that byte is kept whole.
  const auto body = [](const std::string& file) { return file.substr(0, file.find('\x1a')); };
  // The sample board already holds this file beside the bulletin; the viewer's export went to the
  // top folder, so both can be compared.
  const std::string run = ReadAll(folder / "MISC" / "TOPUL.ANS");
  EXPECT_EQ(body(ReadAll(folder / "TOPUL.ANS")), body(run)) << "one writer for both";
  const RunResult plain = RunIn(folder, ViewBinary(), {"--ans", "PLAIN.ANS", "MISC/TOPUL.MSG"});
  ASSERT_EQ(plain.ExitCode, 0) << plain.Err;
  // Guards the check above: if --renegade changed nothing, both forms would be equal and that
  // check would prove little.
  EXPECT_NE(body(ReadAll(folder / "PLAIN.ANS")), body(run)) << "the plain form has no separators";

  // The text of the .MSG is the reference for both display files, which must give the same 25 rows
  // although each is decoded from a different format.
  const RunResult msg = RunIn(folder, ViewBinary(), {"--text", "MISC/TOPUL.MSG"});
  for (const char* shown : {"MISC/TOPUL.ANS", "MISC/TOPUL.ASC"}) {
    const RunResult result = RunIn(folder, ViewBinary(), {"--text", shown});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, msg.Out) << shown;
  }
}

}  // namespace
