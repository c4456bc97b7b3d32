/*
 * Builds a small board from the input, runs one generation over it in memory and checks the
 * history file it leaves. While the user records are encoded, a map of the expected snapshot is
 * built beside them, without asking the program. The settings text is tested by itself before the
 * run. Afterwards the written paths are checked first, then the copy of a damaged history, and
 * last the new history, which is decoded and compared with the map.
 */
#include "fuzz/HistoryCheck.h"

#include <map>

#include "app/Entry.h"
#include "data/CivilDate.h"
#include "data/ConfigFile.h"
#include "data/HistoryFile.h"
#include "data/RankoraIni.h"
#include "data/UsersDat.h"
#include "fuzz/FuzzInput.h"
#include "testing/MemoryFileSystem.h"

namespace {

enum Flag : std::uint8_t { NoIni = 1 << 0, NoHistory = 1 << 1, NoTerminal = 1 << 2 };

constexpr std::size_t UserBytes = 8;
// Holds near misses on purpose: names that differ in case, a trailing space, a byte above 127 and
// an empty name. The table needs eight entries because three bits index it. The hex escape ends
// before the r, which is not a hex digit.
const char* const Names[8] = {"Alice", "Bob", "ALICE", "Carol ", "J\x81rgen", "", "Dave", "Eve"};

std::string_view AsText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

/// Other settings than ini's own, of text that a line can hold.
IniSettings OtherSettings(const IniSettings& settings) {
  IniSettings other = settings;
  for (std::size_t b = 0; b < other.Periods.size(); ++b) {
    // The remainder keeps the days within 0 to MaxPeriodDays. For the first period the maximum
    // wraps to 0; for the third, 0 becomes 3.
    other.Periods[b].Days =
        (settings.Periods[b].Days + 1 + static_cast<int>(b)) % (MaxPeriodDays + 1);
    other.Periods[b].Label = b % 2 == 0 ? "" : "week " + std::to_string(b);
  }
  // Adding to an empty list or dropping the last name makes the list differ in either case.
  if (other.Excluded.empty()) {
    other.Excluded.push_back("Guest User");
  } else {
    other.Excluded.pop_back();
  }
  return other;
}

std::string CheckIni(std::string_view text) {
  const RankoraIni ini = ParseIni(text);
  // The first round trip compares text, so comments, spacing and unknown lines must survive. The
  // second compares settings, since the text has to change with them.
  if (RenderIni(ini, ini.Settings) != text) return "RANKORA.INI does not render back to itself";
  const IniSettings other = OtherSettings(ini.Settings);
  const RankoraIni back = ParseIni(RenderIni(ini, other));
  if (!(back.Settings == other))
    return "RANKORA.INI rendered with other settings reads back otherwise";
  return {};
}

}  // namespace

std::string CheckHistoryInput(const std::uint8_t* data, std::size_t size) {
  ByteReader input(data, size);
  const std::uint8_t flags = input.Byte();
  // The byte adds 0 to 255 days, enough to cross the end of a year and of a February.
  const std::int32_t today = DayOf(2026, 11, 1) + input.Byte();
  // Both lengths stand before both texts, so they are read before either text is taken.
  const std::size_t iniLength = input.Word();
  const std::size_t historyLength = input.Word();
  const std::string_view iniText = input.Take(iniLength);
  const std::string_view historyBytes = input.Take(historyLength);
  const std::string_view userBytes = input.Rest();

  if (!(flags & NoIni)) {
    const std::string problem = CheckIni(iniText);
    if (!problem.empty()) return problem;
  }

  // The users, and what today's snapshot must hold: the first live record of each name.
  std::string users(FirstRankedUser * UserRecordSize, '\0');
  std::map<std::string, Counters> expected;
  // A tail shorter than eight bytes is dropped: 20 bytes make two users.
  for (std::size_t at = 0; at + UserBytes <= userBytes.size(); at += UserBytes) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(userBytes[at + i]); };
    UserRecord user;
    user.Name.Assign(Names[byte(0) & 7]);
    user.UserFlags = (byte(1) & 1) != 0 ? 0x0002 : 0;
    // The upper five bits give a factor of 1 to 32, so a counter reaches at most 255 * 32 = 8160.
    // A name byte of 18 picks "ALICE" (18 & 7 = 2) with factor 3.
    const int scale = (byte(0) >> 3) + 1;
    user.UploadKb = byte(2) * scale;
    user.DownloadKb = byte(3) * scale;
    user.UploadFiles = byte(4) * scale;
    user.DownloadFiles = byte(5) * scale;
    user.Posts = byte(6) * scale;
    user.Calls = byte(7) * scale;
    std::string record(UserRecordSize, '\0');
    EncodeUser(
        ClassicUserLayout, user,
        std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(record.data()), UserRecordSize));
    users += record;
    if (!user.Excluded()) {
      // emplace leaves an existing name alone, so the first live record wins. For a deleted Bob,
      // then Bob with 5 posts, then Bob with 9, the map holds 5. The deleted one is still in the
      // users file.
      expected.emplace(std::string(user.Name.View()),
                       Counters{user.UploadKb, user.DownloadKb, user.UploadFiles,
                                user.DownloadFiles, user.Posts, user.Calls});
    }
  }

  MemoryFileSystem files;
  ConfigRecord config = DefaultConfig();
  config.RenegadePath.Assign("RENEGADE.DAT");
  for (int b = 1; b <= BulletinCount; ++b) {
    const auto i = static_cast<std::size_t>(b - 1);
    config.Active[i] = 1;
    config.BulletinFilename[i].Assign("B" + std::to_string(b));
    // Shifts of 1 to 7 give 2 to 128, so the last bulletin's bit still fits in the byte.
    config.Contents[i] = static_cast<std::uint8_t>(1 << b);
    config.UsersToList[i] = 5;
  }
  const auto cfg = EncodeConfig(config);
  files.AddFile(ConfigFileName, AsText(cfg));
  files.AddFile("RENEGADE.DAT", std::string(82, '\0'));
  files.AddFile("USERS.DAT", users);
  if (!(flags & NoIni)) files.AddFile(IniFileName, iniText);
  if (!(flags & NoHistory)) files.AddFile(HistoryFileName, historyBytes);

  ScriptedBackend backend;
  backend.DrawsScreen = !(flags & NoTerminal);
  Console con(backend);
  RunContext run(con, files);
  // The date is set from the input, so a failing input replays alike on any day.
  run.Today = IsoDateText(today);
  const int exitCode = RunProgram(run, {});
  if (exitCode != 0 && exitCode != 2) return "exit code " + std::to_string(exitCode);

  for (const std::string& path : files.Replaced()) {
    const std::string extension = path.size() > 4 ? path.substr(path.size() - 4) : "";
    const bool bulletin = extension == ".MSG" || extension == ".ANS" || extension == ".ASC";
    if (!bulletin && path != HistoryFileName && path != DamagedHistoryFileName) {
      return path + " was written";
    }
  }
  // Taken from the settings the run itself loaded, so it can be asked only after RunProgram.
  const bool period = LongestPeriod(run.Ini.Settings) > 0;
  if (files.HasFile(DamagedHistoryFileName)) {
    if (files.Bytes(DamagedHistoryFileName) != historyBytes) {
      return "RANKORA.HIS.bad does not hold the RANKORA.HIS given";
    }
    if (period && exitCode != 2) return "a damaged history gave exit code 0";
  }
  // A history that is absent or byte for byte the given one leaves no new snapshot to judge.
  if (!files.HasFile(HistoryFileName) || files.Bytes(HistoryFileName) == historyBytes) return {};
  if (!period) return "RANKORA.HIS was written without a period";
  const std::string stored = files.Bytes(HistoryFileName);
  HistoryData history;
  std::string why;
  if (!DecodeHistory(AsBytes(stored), history, why))
    return "the RANKORA.HIS written is damaged: " + why;
  if (history.Days.empty() || history.Days.back() != today) {
    return "the RANKORA.HIS written does not end with today";
  }
  for (std::size_t k = 1; k < history.Days.size(); ++k) {
    // Equal neighbours fail as well, so a day may not be stored twice.
    if (history.Days[k] <= history.Days[k - 1]) return "the days of RANKORA.HIS do not rise";
  }
  std::map<std::string, Counters> newest;
  for (const HistoryEntry& entry : history.Newest.Entries()) {
    // An entry holds an index into the name table, not the name. Both maps sort by name, so the
    // order of entries in the file does not matter.
    newest.emplace(std::string(history.Names[entry.Name].View()), entry.Values);
  }
  if (newest != expected) return "today's snapshot is not the first live record of each name";
  return {};
}
