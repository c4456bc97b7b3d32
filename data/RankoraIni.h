// RANKORA.INI: the settings that the 487-byte RANKORA.CFG has no room for, in a text file the
// sysop may also edit by hand.
//
//   [Bulletin 1]            ; sections Bulletin 1 to Bulletin 7, and Rankora
//   Period=7                ; days, 1 to 366; 0 or absent: all time
//   PeriodLabel=this week   ; after each list title of the bulletin; up to 20 characters
//   [Rankora]
//   Exclude=GUEST           ; one name a line, left out of every list
//
// Lines end in CR LF or LF. Sections and keys compare without regard to case; blanks around "="
// and at the ends of a value do not count. ";" at the start of a line or after a blank starts a
// comment. The text is UTF-8; labels and names are kept in code page 437, the board's own.
// A line that cannot be used is a warning naming its line number, and its setting keeps its
// default: the file is never refused for its contents.
//
// A save rewrites only the lines of the settings that changed and adds the missing ones; every
// other line (comments, blank lines, unknown keys and sections, damaged lines) stays as it was.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/ConfigRecord.h"
#include "platform/FileSystem.h"
#include "platform/LoadResult.h"

inline constexpr const char* IniFileName = "RANKORA.INI";
inline constexpr int MaxPeriodDays = 366;
inline constexpr std::size_t MaxPeriodLabel = 20;
/// A user name holds at most this many characters, so a longer excluded name matches nobody.
inline constexpr std::size_t MaxExcludedName = 36;

struct BulletinPeriod {
  int Days = 0;       ///< 0: all time
  std::string Label;  ///< code page 437, at most MaxPeriodLabel; empty: the default label
  friend bool operator==(const BulletinPeriod&, const BulletinPeriod&) = default;
};

struct IniSettings {
  std::array<BulletinPeriod, BulletinCount> Periods{};  ///< bulletin b is [b - 1]
  std::vector<std::string> Excluded;                    ///< code page 437, as written
  friend bool operator==(const IniSettings&, const IniSettings&) = default;
};

/// The label drawn after the titles of a bulletin with a period: its own, or "(last N days)".
std::string PeriodLabelText(const BulletinPeriod& period);
/// The longest period of any bulletin, 0 when none has one.
int LongestPeriod(const IniSettings& settings);

/// One line of the file as it stands, and what it sets.
struct IniLine {
  enum class Role { Other, Period, PeriodLabel, Exclude };
  std::string Text;    ///< without its line end
  std::string Ending;  ///< "\r\n", "\n", or "" for a last line without one
  Role Kind = Role::Other;
  int Section = 0;  ///< 1..7 for [Bulletin b], 8 for [Rankora], 0 for none or an unknown one
  bool Valid = false;
  std::string Value;  ///< what a valid line sets, in code page 437
};

inline constexpr int RankoraSection = BulletinCount + 1;

/// The file read: its settings, its warnings and its lines, so that a save can keep them.
struct RankoraIni {
  bool Exists = false;
  IniSettings Settings;
  std::vector<std::string> Warnings;  ///< "RANKORA.INI line 4: ..."
  std::vector<IniLine> Lines;
};

/// Reads the text of a RANKORA.INI.
RankoraIni ParseIni(std::string_view text);
/// The text of ini with settings in place of its own: the lines of changed settings rewritten
/// (a trailing comment kept), lines of dropped ones removed, new ones added at the end of their
/// section (a missing section at the end of the file). New lines end like the file's first
/// line, CR LF in a new file. Empty when there is nothing to write.
std::string RenderIni(const RankoraIni& ini, const IniSettings& settings);

/// Reads RANKORA.INI of the current folder into ini. A missing file is no error (ini stays
/// empty, Exists false); Unreadable when it is there but cannot be read.
LoadResult LoadIni(FileSystem& files, RankoraIni& ini);
