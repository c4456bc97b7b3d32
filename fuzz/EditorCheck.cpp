/*
 * Turns one fuzz input into a configuration, an optional companion file and a key stream, runs the
 * editor on them in memory and judges the files left behind. It loads the configuration itself
 * first, to learn how the run ought to start, and copies the file set before the run as the
 * yardstick for later comparisons. After the run the possible endings are taken in turn: a refused
 * start, keys that ran out or a save that had to fail, then a completed save. Each ending returns,
 * so later steps rely on the earlier ones being ruled out. A completed save is compared field by
 * field, with the typed bytes deciding which fields the editor could have reached.
 */
#include "fuzz/EditorCheck.h"

#include <array>
#include <map>
#include <string_view>

#include "app/Entry.h"
#include "data/ConfigFile.h"
#include "data/ConfigRecord.h"
#include "data/RankoraIni.h"
#include "data/ShortString.h"
#include "fuzz/FuzzInput.h"
#include "testing/MemoryFileSystem.h"

namespace {

enum Flag : std::uint8_t {
  NoConfig = 1 << 0,
  WithCompanion = 1 << 1,
  ConfigReadOnly = 1 << 2,
  DiskFull = 1 << 3,
  FolderReadOnly = 1 << 4,
};

/// A stored field: offset and width in RANKORA.CFG; a string is its length byte and Width - 1
/// characters.
struct Field {
  std::size_t Offset;
  std::size_t Width;
  bool IsString;
};

// The companion file is split evenly: 28 bytes over seven bulletins gives four bytes each, two for
// F and two for G.
constexpr std::size_t CompanionBytesPerBulletin = CompanionFileSize / BulletinCount;  // F, G

template <std::size_t N>
constexpr Field StringField(std::size_t offset) {
  return {offset, ShortString<N>::StoredSize, true};
}
constexpr Field ByteField(std::size_t offset, std::size_t width = 1) {
  return {offset, width, false};
}

// b counts from 1, as the digit keys do. The coordinate pairs stand side by side, so one field
// starting at pair 1 covers them all.
std::array<Field, 6> BulletinFields(int b) {
  using namespace ConfigLayout;
  const std::size_t i = static_cast<std::size_t>(b);
  return {{ByteField(ActiveAt(i)), StringField<8>(BulletinFilenameAt(i)), ByteField(ContentsAt(i)),
           ByteField(BackgroundAt(i)), ByteField(CoordinateAt(i, 1), 2 * StoredPairs),
           StringField<8>(BinFilenameAt(i))}};
}

std::array<Field, 2> SubBulletinFields(int s) {
  using namespace ConfigLayout;
  const std::size_t i = static_cast<std::size_t>(s);
  return {{StringField<30>(TitleAt(i)), ByteField(UsersToListAt(i))}};
}

// The path, then the four colours and the header number, side by side.
constexpr std::array<Field, 2> GlobalFields{
    {StringField<40>(ConfigLayout::RenegadePathAt),
     ByteField(ConfigLayout::RankColorAt,
               ConfigLayout::HeaderNumberAt + 1 - ConfigLayout::RankColorAt)}};

/// Empty when the saved bytes of field equal the original ones.
std::string CompareField(const Field& field, std::string_view original, std::string_view saved,
                         const std::string& name) {
  std::size_t from = 0;
  // The saved length must be the original one capped at the character count. With a Width of 9, a
  // stored length of 200 must come back as 8, while a stored 5 must stay 5.
  if (field.IsString) {
    const std::size_t width = field.Width - 1;
    const std::size_t length = static_cast<std::uint8_t>(original[field.Offset]);
    if (static_cast<std::uint8_t>(saved[field.Offset]) != std::min(length, width)) {
      return name + ": length byte at offset " + std::to_string(field.Offset) + " changed";
    }
    // The length byte is settled above; comparing it again below would reject a length that was
    // rightly capped.
    from = 1;
  }
  // The comparison runs to the full width, not to the string's length, so leftover bytes behind a
  // short string must survive a save too.
  for (std::size_t k = from; k < field.Width; ++k) {
    if (saved[field.Offset + k] != original[field.Offset + k]) {
      return name + ": byte at offset " + std::to_string(field.Offset + k) + " changed";
    }
  }
  return {};
}

// Cuts longer input and fills shorter input with zeros, so that substr at any bulletin's offset
// stays within the result.
std::string Padded(std::string_view bytes, std::size_t size) {
  std::string padded(bytes.substr(0, size));
  padded.resize(size, '\0');
  return padded;
}

std::string Encoded(const ConfigRecord& config) {
  const auto bytes = EncodeConfig(config);
  return std::string(bytes.begin(), bytes.end());
}

// Works from which bytes were typed, not from which dialogs opened. A digit typed inside a text
// also exempts its bulletin, so the check may skip a field that was not edited but does not blame
// one that could have been.
std::string CheckUntouchedFields(const std::array<bool, 256>& typed, std::string_view original,
                                 std::string_view saved, std::string_view originalXY,
                                 std::string_view savedXY) {
  auto typedKey = [&](char c) { return typed[static_cast<std::uint8_t>(c)]; };
  for (int b = 1; b <= BulletinCount; ++b) {
    if (typedKey(static_cast<char>('0' + b))) continue;
    const std::string name = "bulletin " + std::to_string(b) + " (digit never typed)";
    for (const Field& field : BulletinFields(b)) {
      if (std::string problem = CompareField(field, original, saved, name); !problem.empty()) {
        return problem;
      }
    }
    // Bulletin 3 owns bytes 8 to 11: four bytes times the two bulletins before it.
    const std::size_t at = CompanionBytesPerBulletin * static_cast<std::size_t>(b - 1);
    if (savedXY.substr(at, CompanionBytesPerBulletin) !=
        originalXY.substr(at, CompanionBytesPerBulletin)) {
      return name + ": its F/G pairs in RANKORA.XY changed";
    }
  }
  // A sub-bulletin is reachable only through S, so its letter alone does not exempt it. Adding 32
  // turns the ASCII capital into its small letter.
  const bool subMenuOpened = typedKey('S') || typedKey('s');
  for (int s = 1; s <= SubBulletinCount; ++s) {
    const char letter = static_cast<char>('A' + s - 1);
    if (subMenuOpened && (typedKey(letter) || typedKey(static_cast<char>(letter + 32)))) continue;
    const std::string name = std::string("sub-bulletin ") + letter + " (never opened)";
    for (const Field& field : SubBulletinFields(s)) {
      if (std::string problem = CompareField(field, original, saved, name); !problem.empty()) {
        return problem;
      }
    }
  }
  if (!typedKey('G') && !typedKey('g')) {
    for (const Field& field : GlobalFields) {
      if (std::string problem = CompareField(field, original, saved, "global setup (G never typed)");
          !problem.empty()) {
        return problem;
      }
    }
  }
  return {};
}

}  // namespace

std::string CheckEditorInput(const std::uint8_t* data, std::size_t size) {
  ByteReader input(data, size);
  // The reads must keep this order, since each one starts where the last stopped. Input that is
  // too short yields zeros and shorter parts, so any byte string is a valid case.
  const std::uint8_t flags = input.Byte();
  const std::string_view configBytes = input.Take(input.Word());
  std::string_view companionBytes;
  if (flags & WithCompanion) companionBytes = input.Take(input.Byte());
  const std::string_view keyBytes = input.Rest();

  MemoryFileSystem files;
  const bool hadConfig = !(flags & NoConfig);
  if (hadConfig) files.AddFile(ConfigFileName, configBytes, (flags & ConfigReadOnly) != 0);
  if (flags & WithCompanion) files.AddFile(CompanionFileName, companionBytes);
  if (flags & DiskFull) files.InjectFault(FileFault::Write);
  if (flags & FolderReadOnly) files.SetFolderReadOnly("", true);
  ConfigRecord loaded{};
  // Only the status is used: it tells which ending to expect from the program, which loads the
  // file again for itself.
  const LoadStatus status = LoadConfig(files, loaded).Status;
  // Copied before the program runs, so defaults that it writes at startup count as a change
  // against this map.
  const std::map<std::string, MemoryFileSystem::File> before = files.Files();

  std::vector<int> keys = KeysFromBytes(keyBytes);
  // The added Q lets a run that is back at the main menu finish. If a dialog swallows it instead,
  // the keys run out. It is not marked as typed, because the marks below come from the input bytes
  // alone.
  keys.push_back('Q');
  std::array<bool, 256> typed{};
  for (char c : keyBytes) typed[static_cast<std::uint8_t>(c)] = true;

  CursorCheckingBackend backend(std::move(keys));
  Console con(backend);
  RunContext run(con, files);
  // Stays -1 when the keys run out, as RunProgram then throws instead of returning; inputEnded
  // must be tested before the code is judged.
  int exitCode = -1;
  bool inputEnded = false;
  try {
    exitCode = RunProgram(run, {"/C"});
  } catch (const InputEnded&) {
    inputEnded = true;
  }
  if (!backend.Problem.empty()) return backend.Problem;

  const bool periodsOpened = typed['P'] || typed['p'];
  for (const auto& [path, file] : files.Files()) {
    // Without a typed P this branch is skipped, and a RANKORA.INI then counts as a stray file
    // below.
    if (path == IniFileName && periodsOpened) {
      // Written only by the dialog, which takes only what a line of the file holds as it is.
      const RankoraIni ini = ParseIni(file.Bytes);
      if (!ini.Warnings.empty()) return "the saved RANKORA.INI warns: " + ini.Warnings.front();
      continue;
    }
    if (path != ConfigFileName && path != CompanionFileName &&
        (before.count(path) == 0 || before.at(path).Bytes != file.Bytes)) {
      return "the editor wrote " + path;
    }
  }
  // The read-only bit counts only with a configuration present, since otherwise no file was added
  // that could carry it.
  const bool saveRefused =
      (flags & (DiskFull | FolderReadOnly)) != 0 || (hadConfig && (flags & ConfigReadOnly) != 0);
  const std::string savedConfig = files.Bytes(ConfigFileName);
  // A missing companion means zero pairs: the program writes one only once a pair is not zero.
  const bool xyExists = files.HasFile(CompanionFileName);
  const std::string savedXY =
      xyExists ? files.Bytes(CompanionFileName) : std::string(CompanionFileSize, '\0');
  auto unchanged = [&] {
    // Equal counts rule out added files; the loop then catches removed or altered ones.
    if (files.Files().size() != before.size()) return false;
    for (const auto& [path, file] : before) {
      if (!files.HasFile(path) || files.Bytes(path) != file.Bytes) return false;
    }
    return true;
  };

  if (status == LoadStatus::Damaged || status == LoadStatus::Unreadable) {
    if (inputEnded || exitCode != 1) return "a RANKORA.CFG that does not load did not refuse";
    return unchanged() ? std::string{} : "a refused run changed a file";
  }
  // What the files hold when the editor starts: the stored ones, or the defaults just written.
  std::string original(configBytes.substr(0, ConfigRecordSize));
  // The stored companion may have any length up to 255 bytes, so it is brought to the full size
  // before pairs are compared.
  std::string originalXY = Padded(companionBytes, CompanionFileSize);
  // With no configuration the program writes defaults before editing. They become the starting
  // point, and the pairs start from zero even if the input supplied a companion file.
  if (status == LoadStatus::NotFound) {
    if (saveRefused) {
      if (inputEnded || exitCode != 1) return "defaults that could not be written did not refuse";
      return unchanged() ? std::string{} : "defaults that could not be written changed a file";
    }
    original = Encoded(DefaultConfig());
    originalXY = std::string(CompanionFileSize, '\0');
  }

  // A refused save without a configuration has already returned above, so a refusal here concerns
  // a configuration that loaded. When the keys ran out there is no exit code or message to judge.
  if (inputEnded || (saveRefused && status == LoadStatus::Ok)) {
    if (!inputEnded && exitCode == 0) return "a save that could not succeed ended with exit code 0";
    if (!inputEnded && run.FinalMessage.empty()) return "a failed save gave no message";
    if (status == LoadStatus::Ok) {
      return unchanged() ? std::string{} : "files changed without a save";
    }
    // The copy taken before the run lacks the defaults, so unchanged() would fail here; the bytes
    // are compared with the encoded defaults instead.
    if (savedConfig != original || savedXY != originalXY) {
      return "the defaults on disk changed without a save";
    }
    return {};
  }

  if (exitCode != 0) return "a save ended with exit code " + std::to_string(exitCode);
  if (savedConfig.size() != ConfigRecordSize) {
    return "saved RANKORA.CFG has " + std::to_string(savedConfig.size()) + " bytes";
  }
  if (savedXY.size() != CompanionFileSize) {
    return "saved RANKORA.XY has " + std::to_string(savedXY.size()) + " bytes";
  }
  // savedXY is then a stand-by of zeros and would pass the size test by itself, so the pairs in
  // memory are asked whether a file was needed. Indexes 5 and 6 are F and G.
  if (!xyExists) {
    if (before.count(CompanionFileName) != 0) return "the save removed RANKORA.XY";
    for (const auto& pairs : run.Config.Coordinates) {
      if (pairs[5] != XYPair{} || pairs[6] != XYPair{}) return "F and G pairs were not saved";
    }
  }
  ConfigRecord reread{};
  // The span has a fixed extent, so the size test above must come first; a shorter file would be
  // read past its end.
  DecodeConfig(std::span<const std::uint8_t, ConfigRecordSize>(
                   reinterpret_cast<const std::uint8_t*>(savedConfig.data()), ConfigRecordSize),
               reread);
  if (Encoded(reread) != savedConfig) return "the saved record does not encode to itself";
  return CheckUntouchedFields(typed, original, savedConfig, originalXY, savedXY);
}
