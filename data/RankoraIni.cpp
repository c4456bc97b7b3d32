/*
 * Turns the text of RANKORA.INI into settings and back, leaving alone the lines it has no need to
 * touch. ParseIni cuts the text into IniLine records and gives them in order to one Parser, which
 * notes what each line sets and carries the current section along. RenderIni hands the same
 * records to a Renderer, which edits them where new settings differ from the parsed ones and joins
 * them again. The Renderer finds lines by the Kind, Section, Valid and Value that the Parser left,
 * so a change to how these are set changes what a save does. Lines hold UTF-8 and settings code
 * page 437.
 */
#include "data/RankoraIni.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/AsciiCase.h"
#include "screen/Cp437.h"

namespace {

// Line ends are not listed: ParseIni takes them off before a line is trimmed.
constexpr std::string_view Blanks = " \t";
/// Bigger than any RANKORA.INI a sysop writes; a file of this size is read in part and warned of.
constexpr std::size_t MaxIniBytes = 1 << 20;

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(Blanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(Blanks);
  return text.substr(first, last - first + 1);
}

bool SameWord(std::string_view a, std::string_view b) { return UpperCase(a) == UpperCase(b); }

/// Where a comment starts: a ";" first on the line or after a blank; npos when there is none.
std::size_t CommentStart(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    // "PeriodLabel=a;b" keeps its ";" while "PeriodLabel=a ;b" is cut after the "a". Testing i ==
    // 0 first keeps line[i - 1] within the line.
    if (line[i] == ';' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return i;
  }
  return std::string_view::npos;
}

/// The code page 437 bytes of UTF-8 text; nothing when it is not UTF-8 or holds a character
/// the code page lacks.
std::optional<std::string> Utf8ToCp437(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const Utf8Character c = DecodeUtf8Character(text);
    // A Length of 0 has to end the loop here, because remove_prefix(0) would leave the same text
    // for ever.
    if (c.Length == 0 || c.Byte < 0) return std::nullopt;
    out.push_back(static_cast<char>(c.Byte));
    text.remove_prefix(c.Length);
  }
  return out;
}

std::string Cp437ToUtf8Text(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // char may be signed, and then bytes from 0x80 up would be negative and pass the ASCII test
    // below.
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 0x80) {
      out.push_back(c);
    } else {
      out.append(Cp437ToUtf8(byte));
    }
  }
  return out;
}

/// The section a header names: 1..7 for "Bulletin b", RankoraSection, or 0.
int SectionNumber(std::string_view name) {
  if (SameWord(name, "Rankora")) return RankoraSection;
  constexpr std::string_view Word = "BULLETIN";
  if (name.size() <= Word.size() || UpperCase(name.substr(0, Word.size())) != Word) return 0;
  // Blanks before the number are optional, so "Bulletin3" and "bulletin  3" both give 3. Exactly
  // one character may remain: "Bulletin 03" and "Bulletin 10" give 0.
  const std::string_view number = Trim(name.substr(Word.size()));
  if (number.size() != 1) return 0;
  const int b = number[0] - '0';
  return b >= 1 && b <= BulletinCount ? b : 0;
}

// The state that runs from line to line; the lines must therefore come in file order, with
// LineNumber raised before each.
struct Parser {
  RankoraIni& Ini;
  int LineNumber = 0;
  int Section = 0;
  // Section is 0 both before the first header and in an unknown section; this tells the two apart.
  // A key before any header is warned of, while one in an unknown section is passed over, since
  // the header already drew the warning.
  bool InUnknownSection = false;

  void Warn(const std::string& why) {
    Ini.Warnings.push_back(std::string(IniFileName) + " line " + std::to_string(LineNumber) + ": " +
                           why);
  }

  void Header(IniLine& line, std::string_view body) {
    // Line passes only a trimmed body that starts with '[', so back() exists. A lone "[" fails
    // this test too, which leaves at least two characters for the size() - 2 below.
    if (body.back() != ']') {
      Warn("a section line without its closing ']'; its keys are ignored");
      Section = 0;
      InUnknownSection = true;
      line.Section = 0;
      return;
    }
    const std::string_view name = Trim(body.substr(1, body.size() - 2));
    Section = SectionNumber(name);
    InUnknownSection = Section == 0;
    if (InUnknownSection) {
      Warn("unknown section [" + std::string(name) + "]; its keys are ignored");
    }
    // Replaces the number of the section before, which Line had filled in, so that a header
    // belongs to the section it opens.
    line.Section = Section;
  }

  void Period(IniLine& line, int b, std::string_view value) {
    int days = -1;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), days);
    // from_chars stops at the first character that is no digit, so the test on end is what refuses
    // "7 days". A number too large for an int comes back as an error.
    if (error != std::errc{} || end != value.data() + value.size() || days < 0 ||
        days > MaxPeriodDays) {
      Warn("Period=" + std::string(value) + " is not a number of days from 0 to " +
           std::to_string(MaxPeriodDays) + "; all time is ranked");
      return;
    }
    line.Valid = true;
    // The number is written out afresh, so "007" is held as "7" and compares equal to what a save
    // would write.
    line.Value = std::to_string(days);
    Ini.Settings.Periods[static_cast<std::size_t>(b - 1)].Days = days;
  }

  void Label(IniLine& line, int b, std::string_view value) {
    std::optional<std::string> text = Utf8ToCp437(value);
    if (!text) {
      Warn("PeriodLabel is not UTF-8 text of code page 437 characters; the default is used");
      return;
    }
    // The length is taken after conversion, when each character is one byte: an accented letter
    // that takes two bytes in UTF-8 counts once.
    if (text->size() > MaxPeriodLabel) {
      Warn("PeriodLabel is longer than " + std::to_string(MaxPeriodLabel) +
           " characters and is cut");
      text->resize(MaxPeriodLabel);
    }
    line.Valid = true;
    line.Value = *text;
    Ini.Settings.Periods[static_cast<std::size_t>(b - 1)].Label = *text;
  }

  void Exclude(IniLine& line, std::string_view value) {
    std::optional<std::string> name = Utf8ToCp437(value);
    if (!name) {
      Warn("Exclude=" + std::string(value) +
           " is not UTF-8 text of code page 437 characters; nobody is left out for it");
      return;
    }
    // A name too long is dropped rather than cut, since the cut name could be that of another
    // user. The line stays not Valid, so a save leaves it in place.
    if (name->size() > MaxExcludedName) {
      Warn("Exclude=" + std::string(value) + " is longer than the " +
           std::to_string(MaxExcludedName) + " characters of a user name; ignored");
      return;
    }
    line.Valid = true;
    line.Value = *name;
    Ini.Settings.Excluded.push_back(*name);
  }

  void Key(IniLine& line, std::string_view body) {
    // Only the first '=' divides the line: "PeriodLabel=a=b" sets the label "a=b".
    const std::size_t equals = body.find('=');
    if (equals == std::string_view::npos) {
      if (!InUnknownSection) Warn("\"" + std::string(body) + "\" has no '='; ignored");
      return;
    }
    const std::string_view key = Trim(body.substr(0, equals));
    const std::string_view value = Trim(body.substr(equals + 1));
    if (InUnknownSection) return;
    line.Section = Section;
    if (key.empty()) {
      Warn("no key before '='; ignored");
      return;
    }
    if (Section == 0) {
      Warn(std::string(key) + " stands before any section; ignored");
      return;
    }
    const bool bulletin = Section <= BulletinCount;
    if (bulletin && SameWord(key, "Period")) {
      line.Kind = IniLine::Role::Period;
    } else if (bulletin && SameWord(key, "PeriodLabel")) {
      line.Kind = IniLine::Role::PeriodLabel;
    } else if (!bulletin && SameWord(key, "Exclude")) {
      line.Kind = IniLine::Role::Exclude;
    } else {
      // Kept as it is at a save, but a misspelt key should not pass unseen.
      Warn("unknown key " + std::string(key) + "; ignored");
      return;
    }
    // Kind is already set here though Valid stays false. That lets a save find a bare "Period="
    // and fill it in instead of adding a second line.
    if (value.empty()) {
      Warn(std::string(key) + " has no value; ignored");
      return;
    }
    switch (line.Kind) {
      case IniLine::Role::Period:
        Period(line, Section, value);
        break;
      case IniLine::Role::PeriodLabel:
        Label(line, Section, value);
        break;
      case IniLine::Role::Exclude:
        Exclude(line, value);
        break;
      case IniLine::Role::Other:
        break;
    }
  }

  void Line(IniLine& line) {
    std::string_view body = line.Text;
    // The byte order mark is skipped in body only; line.Text keeps it, so a save writes it back.
    if (LineNumber == 1 && body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
    const std::size_t comment = CommentStart(body);
    if (comment != std::string_view::npos) body = body.substr(0, comment);
    body = Trim(body);
    // Blank and comment lines get a section as well, which AddToSection relies on to find where a
    // section ends.
    line.Section = InUnknownSection ? 0 : Section;
    if (body.empty()) return;
    if (body.front() == '[') {
      Header(line, body);
    } else {
      Key(line, body);
    }
  }
};

/// The part of a line after its value: the blanks before a comment and the comment.
std::string_view CommentTail(std::string_view line) {
  const std::size_t comment = CommentStart(line);
  if (comment == std::string_view::npos) return {};
  // For "Period=7  ; days" the value ends at index 7, so the tail is "  ; days" with both its
  // blanks.
  const std::size_t valueEnd = line.find_last_not_of(Blanks, comment == 0 ? 0 : comment - 1);
  return line.substr(valueEnd == std::string_view::npos ? comment : valueEnd + 1);
}

/// The line of key set to value, with the key as written there and its comment kept.
std::string Rewritten(std::string_view line, std::string_view value) {
  // "Period = 7 ; week" set to 14 becomes "Period =14 ; week": what stood between '=' and the old
  // value goes. The line must have its '=' before any comment, as a line with a Kind other than
  // Other does.
  const std::size_t equals = line.find('=');
  return std::string(line.substr(0, equals + 1)) + Cp437ToUtf8Text(value) +
         std::string(CommentTail(line));
}

// Collects edits and applies them in Text. Lines are rewritten in place but removed or inserted
// only by index, so Lines_ keeps its size and the indexes noted earlier stay right. Period and
// Excluded must be called before Text.
class Renderer {
 public:
  Renderer(const RankoraIni& ini) : Lines_(ini.Lines) {
    for (const IniLine& line : Lines_) {
      if (!line.Ending.empty()) {
        Ending_ = line.Ending;
        break;
      }
    }
  }

  /// Only what changed from was is written: the lines of a setting that stays are kept as they
  /// are, damaged ones included.
  void Period(int b, const BulletinPeriod& period, const BulletinPeriod& was) {
    if (period.Days != was.Days) {
      SetKey(b, IniLine::Role::Period, "Period", std::to_string(period.Days), "0");
    }
    if (period.Label != was.Label) {
      SetKey(b, IniLine::Role::PeriodLabel, "PeriodLabel", period.Label, "");
    }
  }

  void Excluded(const std::vector<std::string>& names, const std::vector<std::string>& were) {
    if (names == were) return;
    // Pairs names with lines one to one, so a name listed twice needs two lines. From GUEST, SYSOP
    // to SYSOP, BOB, the GUEST line is removed, SYSOP's is kept and BOB goes in after it. A mere
    // change of order edits nothing.
    std::vector<bool> placed(names.size(), false);
    int last = -1;
    for (std::size_t i = 0; i < Lines_.size(); ++i) {
      IniLine& line = Lines_[i];
      if (line.Kind != IniLine::Role::Exclude || line.Section != RankoraSection) continue;
      if (!line.Valid) continue;
      bool kept = false;
      for (std::size_t n = 0; n < names.size(); ++n) {
        if (!placed[n] && names[n] == line.Value) {
          placed[n] = kept = true;
          break;
        }
      }
      if (kept) {
        last = static_cast<int>(i);
      } else {
        Removed_.push_back(i);
      }
    }
    for (std::size_t n = 0; n < names.size(); ++n) {
      if (placed[n]) continue;
      const std::string text = "Exclude=" + Cp437ToUtf8Text(names[n]);
      if (last >= 0) {
        Insert(static_cast<std::size_t>(last), text);
      } else {
        AddToSection(RankoraSection, text);
      }
    }
  }

  std::string Text() const {
    std::string out;
    for (std::size_t i = 0; i < Lines_.size(); ++i) {
      const bool removed = std::find(Removed_.begin(), Removed_.end(), i) != Removed_.end();
      if (!removed) {
        out += Lines_[i].Text;
        out += Lines_[i].Ending;
      }
      // Insertions are written even when line i itself was removed: with every old name dropped, a
      // new one may hang on the line of a dropped one. Several at one index come out in the order
      // they were added.
      for (const auto& [after, text] : Inserted_) {
        if (after != i) continue;
        // The last line of a file may have no line end; without this the new text would run on
        // from it.
        if (!out.empty() && !out.ends_with('\n')) out += Ending_;
        out += text + Ending_;
      }
    }
    for (const std::string& text : Appended_) {
      if (!out.empty() && !out.ends_with('\n')) out += Ending_;
      out += text + Ending_;
    }
    return out;
  }

 private:
  /// The last line of role kind in [Bulletin b], or -1.
  int LastOf(int b, IniLine::Role kind) const {
    // The last line is the one to edit, because a later valid line overrides an earlier one when
    // the file is parsed.
    int found = -1;
    for (std::size_t i = 0; i < Lines_.size(); ++i) {
      if (Lines_[i].Kind == kind && Lines_[i].Section == b) found = static_cast<int>(i);
    }
    return found;
  }

  /// Sets the key of role kind in [Bulletin b] to value. A value equal to fallback is the
  /// default: a line that says so is kept, other lines of the key go and none is added.
  void SetKey(int b, IniLine::Role kind, std::string_view key, const std::string& value,
              std::string_view fallback) {
    const int at = LastOf(b, kind);
    if (at < 0) {
      if (value != fallback) AddToSection(b, std::string(key) + "=" + Cp437ToUtf8Text(value));
      return;
    }
    IniLine& line = Lines_[static_cast<std::size_t>(at)];
    if (line.Valid && line.Value == value) return;
    if (value.empty()) {
      // "Key=" would be a damaged line: the default is no line at all.
      for (std::size_t i = 0; i < Lines_.size(); ++i) {
        // All lines of the key go, not just the last, or an earlier one would take effect at the
        // next read.
        if (Lines_[i].Kind == kind && Lines_[i].Section == b) Removed_.push_back(i);
      }
      return;
    }
    line.Text = Rewritten(line.Text, value);
  }

  void Insert(std::size_t after, std::string text) {
    Inserted_.emplace_back(after, std::move(text));
  }

  /// After the last line of the section that is not blank, or a new section at the end.
  void AddToSection(int section, std::string text) {
    int header = -1;
    int last = -1;
    for (std::size_t i = 0; i < Lines_.size(); ++i) {
      const IniLine& line = Lines_[i];
      if (line.Section != section) continue;
      if (header < 0) header = static_cast<int>(i);
      if (!Trim(line.Text).empty()) last = static_cast<int>(i);
    }
    // A section's first line is its header, which is never blank, so last is set whenever header
    // is. If the section occurs twice, the text goes into the later part. Blank lines that close
    // the section stay below the new text.
    if (header >= 0) {
      Insert(static_cast<std::size_t>(last), std::move(text));
      return;
    }
    // A period and a label for the same missing section share one header this way.
    for (auto& [number, lines] : NewSections_) {
      if (number == section) {
        lines.push_back(std::move(text));
        Rebuild();
        return;
      }
    }
    NewSections_.push_back({section, {std::move(text)}});
    Rebuild();
  }

  // Builds Appended_ anew each time, since a later key may belong to a new section already listed.
  // In an empty file, a period of 7 for bulletin 1 and the name GUEST give "[Bulletin 1]",
  // "Period=7", a blank line, "[Rankora]", "Exclude=GUEST".
  void Rebuild() {
    Appended_.clear();
    const bool anyText = std::any_of(Lines_.begin(), Lines_.end(),
                                     [](const IniLine& l) { return !Trim(l.Text).empty(); });
    bool first = true;
    for (const auto& [number, lines] : NewSections_) {
      if (anyText || !first) Appended_.push_back("");
      first = false;
      Appended_.push_back(number == RankoraSection ? "[Rankora]"
                                                   : "[Bulletin " + std::to_string(number) + "]");
      for (const std::string& text : lines) Appended_.push_back(text);
    }
  }

  std::vector<IniLine> Lines_;
  std::string Ending_ = "\r\n";
  // Indexes into Lines_; the same index may be in here more than once.
  std::vector<std::size_t> Removed_;
  std::vector<std::pair<std::size_t, std::string>> Inserted_;
  std::vector<std::pair<int, std::vector<std::string>>> NewSections_;
  std::vector<std::string> Appended_;
};

}  // namespace

// Days is not tested, so without a label a bulletin over all time would read "(last 0 days)"; ask
// only when Days is above 0.
std::string PeriodLabelText(const BulletinPeriod& period) {
  if (!period.Label.empty()) return period.Label;
  return "(last " + std::to_string(period.Days) + " days)";
}

int LongestPeriod(const IniSettings& settings) {
  int longest = 0;
  for (const BulletinPeriod& period : settings.Periods) longest = std::max(longest, period.Days);
  return longest;
}

RankoraIni ParseIni(std::string_view text) {
  RankoraIni ini;
  ini.Exists = true;
  Parser parser{ini};
  // A newline at the very end starts no further line. Text and Ending of all lines, joined in
  // order, give back exactly the bytes read, which is why a save without changes alters nothing.
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t newline = text.find('\n', start);
    IniLine line;
    std::string_view body;
    if (newline == std::string_view::npos) {
      body = text.substr(start);
      start = text.size();
    } else {
      body = text.substr(start, newline - start);
      start = newline + 1;
      line.Ending = "\n";
      if (body.ends_with('\r')) {
        body.remove_suffix(1);
        line.Ending = "\r\n";
      }
    }
    line.Text = std::string(body);
    ++parser.LineNumber;
    parser.Line(line);
    ini.Lines.push_back(std::move(line));
  }
  return ini;
}

std::string RenderIni(const RankoraIni& ini, const IniSettings& settings) {
  Renderer renderer(ini);
  for (int b = 1; b <= BulletinCount; ++b) {
    const auto i = static_cast<std::size_t>(b - 1);
    renderer.Period(b, settings.Periods[i], ini.Settings.Periods[i]);
  }
  renderer.Excluded(settings.Excluded, ini.Settings.Excluded);
  return renderer.Text();
}

LoadResult LoadIni(FileSystem& files, RankoraIni& ini) {
  // Clears what an earlier load left, so that the early returns below hand back defaults.
  ini = RankoraIni{};
  std::string hostPath;
  std::string message;
  if (!files.ResolveExisting(IniFileName, hostPath, message)) return {};
  std::string bytes;
  // Asks for one byte more than is kept: a file of exactly 1048576 bytes is then not taken for a
  // longer one.
  if (!ReadFileStart(files, hostPath, MaxIniBytes + 1, bytes, message)) {
    return LoadResult::Failed(LoadStatus::Unreadable, message);
  }
  const bool cut = bytes.size() > MaxIniBytes;
  if (cut) bytes.resize(MaxIniBytes);
  ini = ParseIni(bytes);
  if (cut) {
    // Has to follow ParseIni, whose result replaces ini along with its warnings.
    ini.Warnings.push_back(std::string(IniFileName) + " is longer than " +
                           std::to_string(MaxIniBytes) + " bytes; only its start is read");
  }
  return {};
}
