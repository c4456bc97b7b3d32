/*
 * Runs the whole command in memory first and touches the disk last. RunView parses the arguments
 * into Options, has Run read and decode each FILE into an Input, then lets Plan render the
 * requested files as path and bytes in Outputs_. Only when every input decoded and no two outputs
 * share a path are folders made and files written. Failures become lines in ViewStreams::Err and a
 * false return, which RunView turns into the exit code. Terminal and plain text are collected in
 * ViewStreams::Out, so nothing here prints.
 */
#include "view/ViewCommand.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <span>

#include "screen/Cp437.h"
#include "gen/AnsFile.h"
#include "view/HtmlExport.h"
#include "view/PageTitle.h"
#include "view/ScreenFile.h"
#include "view/TerminalView.h"

namespace {

constexpr std::string_view Program = "rankora-view";
constexpr std::string_view Usage =
    "usage: rankora-view [--text] [--ans OUT] [--html OUT] [--ans-dir DIR] [--html-dir DIR]\n"
    "                    [--title TEXT] [--ice] [--renegade] FILE...\n";

constexpr std::string_view VersionText = "rankora-view " RANKORA_VERSION "\n";
constexpr std::string_view HelpText =
    "Usage: rankora-view [OPTION]... FILE...\n"
    "Shows a bulletin (.MSG), a 4000-byte screen (.BIN), an ANSI file or a .ASC file\n"
    "as a Renegade board's callers see it, and exports it for other BBS programs and\n"
    "for the web.\n"
    "\n"
    "  (no output option)  each page drawn on the terminal in colour\n"
    "  --text              each page as plain text\n"
    "  --ans OUT           the page as a code page 437 ANSI file (one FILE only)\n"
    "  --html OUT          the page as a self-contained web page (one FILE only)\n"
    "  --ans-dir DIR       DIR/<NAME>.ANS for each FILE\n"
    "  --html-dir DIR      DIR/<NAME>.html for each FILE, and DIR/index.html\n"
    "  --title TEXT        the title of the web page or index and of the SAUCE record\n"
    "  --ice               bit 7 of an attribute is a bright background, not blink\n"
    "  --renegade          the ANSI files in the form a Renegade board shows as drawn\n"
    "  --version           prints the version\n"
    "  --help              prints this text\n"
    "\n"
    "Every FILE is read before anything is written: a bad one leaves every output as\n"
    "it was. A missing DIR is made.\n"
    "\n"
    "Exit codes: 0 done; 1 a file could not be read or written; 2 a wrong command\n"
    "line.\n"
    "\n"
    "See rankora-view(1).\n";

struct Options {
  bool Text = false;
  bool Ice = false;
  bool Renegade = false;
  std::optional<std::string> Ans, Html, AnsDir, HtmlDir, Title;
  std::vector<std::string> Files;
  // Empty means an ordinary run. Otherwise it views one of the constant texts above, so nothing
  // needs to own or free it.
  std::string_view Answer;  ///< the text of --version or --help, which ends the parse
};

struct Input {
  std::string Path;
  std::string Name;  ///< the file name without folder and extension
  ScreenPage Page;
  std::int64_t Written = 0;  ///< when the file was last written (FileInfo::ModifiedTime)
};

// One finished file waiting to be written. Holding all its bytes here is what lets a later input
// or a name clash still stop the run with no file changed.
struct Output {
  std::string Path;
  std::string Bytes;
};

// One pass from left to right; false means error holds the reason. The first mistake ends it, so
// "--bogus --version" is an error while "--version --bogus" prints the version.
bool ParseArguments(const std::vector<std::string>& args, Options& options, std::string& error) {
  // Maps each option that takes a value to the Options member it fills, so that one branch below
  // serves all five.
  const std::map<std::string_view, std::optional<std::string> Options::*> valued = {
      {"--ans", &Options::Ans},
      {"--html", &Options::Html},
      {"--ans-dir", &Options::AnsDir},
      {"--html-dir", &Options::HtmlDir},
      {"--title", &Options::Title}};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--version" || arg == "--help") {
      options.Answer = arg == "--version" ? VersionText : HelpText;
      // Returns before the checks on the number of files, so "--version" needs no FILE.
      return true;
    }
    if (arg == "--text") {
      options.Text = true;
    } else if (arg == "--ice") {
      options.Ice = true;
    } else if (arg == "--renegade") {
      options.Renegade = true;
    } else if (const auto found = valued.find(arg); found != valued.end()) {
      // Must come before args[++i], which would otherwise read past the end: with "--ans" alone, i
      // is 0 and the size is 1.
      if (i + 1 == args.size()) {
        error = arg + " needs a value";
        return false;
      }
      // Takes the next argument whatever it looks like, so "--ans --help" names a file "--help".
      // The increment keeps the loop from reading the value again as a FILE. A repeated option
      // keeps its last value.
      options.*(found->second) = args[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      error = "unknown option " + arg;
      return false;
    } else {
      // A lone "-" ends up here too, as the option test asks for more than one character.
      options.Files.push_back(arg);
    }
  }
  if (options.Files.empty()) {
    error = "no file to show";
    return false;
  }
  // Plan relies on this when it uses inputs[0] for these two options.
  if ((options.Ans || options.Html) && options.Files.size() != 1) {
    error = "--ans and --html take one FILE; for several use --ans-dir and --html-dir";
    return false;
  }
  return true;
}

/// A file name as a relative link: bytes other than letters, digits and "._-" as %XX.
std::string LinkTo(std::string_view name) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string link;
  for (char c : name) {
    // Taken as unsigned so that a byte above 127 gives a table index from 0 to 15, not a negative
    // one. Byte 0xC3 becomes "%C3", a space "%20".
    const auto byte = static_cast<unsigned char>(c);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
        c == '_' || c == '-') {
      link += c;
    } else {
      link += '%';
      link += Digits[byte >> 4];
      link += Digits[byte & 15];
    }
  }
  return link;
}

/// A time of a file, in seconds since 1970, in the local time of this machine.
/// A time of a file, in seconds since 1970, in the local time of this machine: as a reader reads
/// it ("2026-12-24 04:30"), and as an ISO 8601 time with its offset from UTC
/// ("2026-12-24T04:30:00+01:00"). The offset is worked out here, since not every C library's
/// strftime gives it.
void LocalTime(std::int64_t seconds, std::string& shown, std::string& iso) {
  const auto time = static_cast<std::time_t>(seconds);
  const std::tm* localNow = std::localtime(&time);
  // On failure both strings stay as the caller passed them.
  if (localNow == nullptr) return;
  // Copied at once, because localtime and gmtime may return the same static buffer and the second
  // call would then overwrite the first result.
  const std::tm local = *localNow;
  const std::tm* utcNow = std::gmtime(&time);
  if (utcNow == nullptr) return;
  const std::tm utc = *utcNow;
  // Local time and UTC lie less than a day apart.
  int days = local.tm_yday - utc.tm_yday;
  // Day numbers restart at New Year, so their difference is useless across it. For local 1 January
  // 00:30 and UTC 31 December 23:30 it would be -364; the year makes it 1, and (24 + 0 - 23) * 60
  // gives 60 minutes, "+01:00".
  if (local.tm_year != utc.tm_year) days = local.tm_year > utc.tm_year ? 1 : -1;
  const int offset = ((days * 24 + local.tm_hour - utc.tm_hour) * 60 + local.tm_min - utc.tm_min);
  char text[40] = "";
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  shown = text;
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  // The sign is split off first, since / and % would carry it into both parts. An offset of -300
  // gives 300, so 5 and 0, printed as "-05:00".
  const int magnitude = offset < 0 ? -offset : offset;
  char zone[8] = "";
  std::snprintf(zone, sizeof zone, "%c%02d:%02d", offset < 0 ? '-' : '+', magnitude / 60 % 100,
                magnitude % 60);
  iso = std::string(text) + zone;
}

/// A UTF-8 title in code page 437 for the SAUCE record: '?' for a character it lacks or a
/// broken sequence, cut to the field.
std::string SauceTitle(std::string_view utf8) {
  // Cut after the conversion, when each character is one byte; cutting the UTF-8 could split a
  // sequence and would count bytes the field never holds.
  return Utf8TextToCp437(utf8).substr(0, SauceTitleWidth);
}

// The steps of one run, to be called in this order: Read for each FILE, Plan, OutputsDistinct,
// MakeFolders, WriteAll. It keeps references to the file system, the date and the streams, which
// must outlive it.
class Run {
 public:
  Run(FileSystem& files, const std::string& today, ViewStreams& streams)
      : Files_(files), Today_(today), Streams_(streams) {}

  bool Read(const std::string& path, Input& input) {
    std::string bytes, message;
    // Asks for one byte more than the limit, so that a file of exactly the limit can be told from
    // a longer one without reading all of the latter.
    if (!ReadFileStart(Files_, path, MaxScreenFileBytes + 1, bytes, message)) {
      return Fail(message);
    }
    if (bytes.size() > MaxScreenFileBytes) return Fail(path + ": longer than any screen file");
    const std::filesystem::path asPath(path);
    std::string reason;
    if (!DecodeScreenFile(asPath.filename().string(), bytes, input.Page, reason)) {
      return Fail(path + ": " + reason);
    }
    input.Path = path;
    input.Written = Files_.Stat(path).ModifiedTime;
    input.Name = asPath.stem().string();
    if (input.Name.empty()) input.Name = asPath.filename().string();
    return true;
  }

  // Renders every requested file into Outputs_ and leaves the disk alone. Needs inputs that were
  // all read, in command-line order.
  void Plan(const Options& options, const std::vector<Input>& inputs) {
    const BitSeven bitSeven = options.Ice ? BitSeven::BrightBackground : BitSeven::Blink;
    // With the title "Top users", MISC/TOPKB.MSG gives "Top users" for --ans and --html but "Top
    // users - TOPKB" for the folder options; without a title it gives "TOPKB.MSG" and "TOPKB". The
    // option decides this, not the number of files, so --ans-dir with one FILE still adds the
    // name.
    const auto titleOf = [&](const Input& input, bool ofSeveral) {
      if (!options.Title)
        return ofSeveral ? input.Name : std::filesystem::path(input.Path).filename().string();
      return ofSeveral ? *options.Title + " - " + input.Name : *options.Title;
    };
    const auto ansOf = [&](const Input& input, bool ofSeveral) {
      return EncodeAns(input.Page, SauceInfo{.Title = SauceTitle(titleOf(input, ofSeveral)),
                                             .Date = Today_,
                                             .IceColours = options.Ice},
                       options.Renegade ? AnsForm::Renegade : AnsForm::Plain);
    };
    if (options.Ans) Outputs_.push_back({*options.Ans, ansOf(inputs[0], false)});
    if (options.Html) {
      Outputs_.push_back(
          {*options.Html, RenderHtml(inputs[0].Page, titleOf(inputs[0], false), bitSeven)});
    }
    if (options.AnsDir) {
      for (const Input& input : inputs) {
        Outputs_.push_back(
            {(std::filesystem::path(*options.AnsDir) / (input.Name + ".ANS")).string(),
             ansOf(input, true)});
      }
    }
    if (options.HtmlDir) {
      std::vector<IndexEntry> entries;
      for (const Input& input : inputs) {
        const std::string file = input.Name + ".html";
        Outputs_.push_back({(std::filesystem::path(*options.HtmlDir) / file).string(),
                            RenderHtml(input.Page, titleOf(input, true), bitSeven)});
        // The index shows the title found in the page itself; --title names only the index as a
        // whole.
        IndexEntry entry{.Link = LinkTo(file), .Label = input.Name, .Title = PageTitle(input.Page),
                         .Written = {}, .WrittenIso = {}};
        // Zero stands for an unknown time and leaves both time strings empty, rather than showing
        // 1970.
        if (input.Written != 0) {
          LocalTime(input.Written, entry.Written, entry.WrittenIso);
        }
        entries.push_back(std::move(entry));
      }
      // The index is an output like the others, so an input index.MSG, whose page is also
      // index.html, is caught by OutputsDistinct.
      Outputs_.push_back({(std::filesystem::path(*options.HtmlDir) / "index.html").string(),
                          RenderHtmlIndex(options.Title.value_or("Bulletins"), entries)});
    }
  }

  /// The folders of --ans-dir and --html-dir, made when missing; false, with the reason, when
  /// one cannot be made, and then nothing is written.
  bool MakeFolders(const Options& options) {
    // The folders are made in turn, so the first may already exist when the second fails.
    for (const auto& folder : {options.AnsDir, options.HtmlDir}) {
      std::string message;
      if (folder && !Files_.MakeFolders(*folder, message)) return Fail(message);
    }
    return true;
  }

  /// Two outputs of one name would leave only the later: refused before anything is written.
  bool OutputsDistinct() {
    std::map<std::string, const Output*> seen;
    for (const Output& output : Outputs_) {
      if (!seen.emplace(output.Path, &output).second) {
        return Fail(output.Path + ": two outputs would be written to this one file");
      }
    }
    return true;
  }

  // Goes on after a failure, so that each output that cannot be written gets its own line and the
  // others are still written. With no outputs it succeeds, which is the case for --text alone.
  bool WriteAll() {
    bool ok = true;
    for (const Output& output : Outputs_) {
      std::string message;
      const auto* data = reinterpret_cast<const std::uint8_t*>(output.Bytes.data());
      if (!Files_.ReplaceFile(output.Path, std::span(data, output.Bytes.size()), message)) {
        ok = Fail(message);
      }
    }
    return ok;
  }

  // Returns false so that a caller can report and give up in one statement.
  bool Fail(const std::string& message) {
    Streams_.Err += std::string(Program) + ": " + message + "\n";
    return false;
  }

 private:
  FileSystem& Files_;
  const std::string& Today_;
  ViewStreams& Streams_;
  std::vector<Output> Outputs_;
};

}  // namespace

int RunView(const std::vector<std::string>& args, FileSystem& files, const std::string& today,
            ViewStreams& streams) {
  Options options;
  std::string error;
  if (!ParseArguments(args, options, error)) {
    streams.Err += std::string(Program) + ": " + error + "\n" + std::string(Usage);
    return ViewUsage;
  }
  // Answered before any file is looked at.
  if (!options.Answer.empty()) {
    streams.Out += options.Answer;
    return ViewOk;
  }
  Run run(files, today, streams);
  std::vector<Input> inputs(options.Files.size());
  // Read stands to the left of && so that it runs for every file even after a failure, and one run
  // reports all the bad ones.
  bool allRead = true;
  for (std::size_t i = 0; i < inputs.size(); ++i)
    allRead = run.Read(options.Files[i], inputs[i]) && allRead;
  if (!allRead) return ViewBadInput;

  run.Plan(options, inputs);
  // The name check comes first, so a clash does not leave new folders behind.
  if (!run.OutputsDistinct() || !run.MakeFolders(options)) return ViewBadInput;
  // Only the output options turn the terminal drawing off; --ice, --renegade and --title do not.
  // --text can be combined with file outputs.
  const bool toTerminal =
      !options.Text && !options.Ans && !options.Html && !options.AnsDir && !options.HtmlDir;
  for (const Input& input : inputs) {
    if (options.Text) streams.Out += RenderPlainText(input.Page);
    if (toTerminal) {
      streams.Out +=
          RenderForTerminal(input.Page, options.Ice ? BitSeven::BrightBackground : BitSeven::Blink);
    }
  }
  return run.WriteAll() ? ViewOk : ViewBadInput;
}
