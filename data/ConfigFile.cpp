#include "data/ConfigFile.h"

#include <algorithm>
#include <array>

#include "data/RankoraIni.h"
#include "data/SettingsLock.h"

namespace {

// RANKORA.XY: for bulletin b = 1..7 the four bytes X, Y of F, then X, Y of G.
constexpr std::size_t FirstCompanionPair = 5;  // F, counted from 0
constexpr std::size_t CompanionPairs = 2;      // F and G

std::array<std::uint8_t, CompanionFileSize> EncodeCompanion(const ConfigRecord& config) {
  std::array<std::uint8_t, CompanionFileSize> bytes{};
  std::size_t at = 0;
  for (const auto& pairs : config.Coordinates) {
    for (std::size_t s = FirstCompanionPair; s < FirstCompanionPair + CompanionPairs; ++s) {
      bytes[at++] = pairs[s].X;
      bytes[at++] = pairs[s].Y;
    }
  }
  return bytes;
}

/// A shorter companion gives its pairs as far as it goes; the missing ones are 0.
void DecodeCompanion(std::string_view bytes, ConfigRecord& config) {
  auto byteAt = [&](std::size_t at) {
    return at < bytes.size() ? static_cast<std::uint8_t>(bytes[at]) : std::uint8_t{0};
  };
  std::size_t at = 0;
  for (auto& pairs : config.Coordinates) {
    for (std::size_t s = FirstCompanionPair; s < FirstCompanionPair + CompanionPairs; ++s) {
      pairs[s] = {byteAt(at), byteAt(at + 1)};
      at += 2;
    }
  }
}

std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

/// One line: what went wrong, then what became of the settings.
std::string WithOutcome(std::string reason, std::string_view outcome) {
  if (!reason.empty() && reason.back() == '.') reason.pop_back();
  return reason + "; " + std::string(outcome);
}

std::string NotSaved(std::string reason) {
  return WithOutcome(std::move(reason), "the settings were not saved.");
}

/// A file that exists and is read-only, or is a folder, cannot be replaced; empty when it can.
std::string WhyNotReplaceable(FileSystem& files, const std::string& hostPath) {
  const FileInfo info = files.Stat(hostPath);
  if (!info.Exists) return {};
  if (info.IsFolder) return "Cannot write " + hostPath + ": it is a folder";
  if (!info.OwnerWritable) return "Cannot write " + hostPath + ": it is read-only";
  return {};
}

}  // namespace

LoadResult LoadConfig(FileSystem& files, ConfigRecord& config) {
  std::string hostPath;
  std::string message;
  if (!files.ResolveExisting(ConfigFileName, hostPath, message)) {
    return LoadResult::Failed(LoadStatus::NotFound, std::string(ConfigFileName) +
                                                        " was not found in the current folder.");
  }
  std::string bytes;
  if (!ReadFileStart(files, hostPath, ConfigRecordSize, bytes, message)) {
    return LoadResult::Failed(LoadStatus::Unreadable, message);
  }
  if (bytes.size() < ConfigRecordSize) {
    // One line of the screen, even with the name in another case and a count of three digits.
    return LoadResult::Failed(LoadStatus::Damaged,
                              hostPath + " is damaged (" + std::to_string(bytes.size()) + " of " +
                                  std::to_string(ConfigRecordSize) +
                                  " bytes); delete it to use the defaults.");
  }
  ConfigRecord loaded = config;
  DecodeConfig(AsBytes(bytes).first<ConfigRecordSize>(), loaded);

  std::string companion;
  std::string companionPath;
  if (files.ResolveExisting(CompanionFileName, companionPath, message) &&
      !ReadFileStart(files, companionPath, CompanionFileSize, companion, message)) {
    // Going on with zero pairs would lose the stored ones at the next save.
    return LoadResult::Failed(LoadStatus::Unreadable, message);
  }
  DecodeCompanion(companion, loaded);
  config = loaded;
  return {};
}

void RemoveSettingsLeftovers(FileSystem& files) {
  std::array<std::string, 3> paths;
  std::size_t count = 0;
  std::string message;
  for (const char* name : {ConfigFileName, CompanionFileName, IniFileName}) {
    if (files.ResolveForWrite(name, paths[count], message)) ++count;
  }
  files.RemoveLeftoverTemps(std::span(paths.data(), count));
}

bool SaveConfig(FileSystem& files, const ConfigRecord& config, std::string& message,
                bool lockHeld, const std::string* iniText) {
  std::unique_ptr<FileLock> lock;
  if (!lockHeld && !LockSettings(files, SettingsLockSeconds, lock, message)) {
    message = NotSaved(message);
    return false;
  }
  RemoveSettingsLeftovers(files);
  std::string configPath;
  std::string companionPath;
  if (!files.ResolveForWrite(ConfigFileName, configPath, message) ||
      !files.ResolveForWrite(CompanionFileName, companionPath, message)) {
    message = NotSaved(message);
    return false;
  }
  std::string iniPath;
  if (iniText != nullptr && !files.ResolveForWrite(IniFileName, iniPath, message)) {
    message = NotSaved(message);
    return false;
  }
  // All are checked before any is written, so that a refusal leaves them as they were.
  for (const std::string* path : {&configPath, &companionPath, &iniPath}) {
    if (path->empty()) continue;
    const std::string why = WhyNotReplaceable(files, *path);
    if (!why.empty()) {
      message = NotSaved(why);
      return false;
    }
  }
  const auto record = EncodeConfig(config);
  const auto companion = EncodeCompanion(config);
  if (!files.ReplaceFile(configPath, record, message)) {
    message = NotSaved(message);
    return false;
  }
  // A missing companion means zero pairs, so a board that places no F or G gets no extra file.
  const bool companionNeeded =
      files.Stat(companionPath).Exists ||
      std::any_of(companion.begin(), companion.end(), [](std::uint8_t b) { return b != 0; });
  if (companionNeeded && !files.ReplaceFile(companionPath, companion, message)) {
    // RANKORA.CFG is already the new one: say so rather than that nothing was saved.
    message = WithOutcome(message, configPath + " was saved, the F and G positions were not.");
    return false;
  }
  if (iniText != nullptr &&
      !files.ReplaceFile(iniPath, AsBytes(*iniText), message)) {
    message = WithOutcome(message, configPath + " was saved, " + IniFileName + " was not.");
    return false;
  }
  return true;
}

bool WriteDefaultConfig(FileSystem& files, ConfigRecord& config, std::string& message) {
  config = DefaultConfig();
  return SaveConfig(files, config, message);
}
