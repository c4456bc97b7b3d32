// Small boards for the end-to-end tests: a RANKORA.CFG, a RENEGADE.DAT and a USERS.DAT written
// byte by byte at the offsets the board uses, independent of the program's own readers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/ConfigRecord.h"
#include "testing/BoardBytes.h"
#include "testing/RunBinary.h"

struct FixtureUser {
  std::string Name;
  std::int32_t UploadKb = 0, DownloadKb = 0;
  std::uint16_t UploadFiles = 0, DownloadFiles = 0, Calls = 0, Posts = 0;
  std::uint16_t Flags = 0;
};

inline BoardUser AsBoardUser(const FixtureUser& user) {
  return {user.Name,       user.Flags,         user.UploadKb, user.DownloadKb,
          user.UploadFiles, user.DownloadFiles, user.Calls,    user.Posts};
}

/// One classic user record, from the tests' own table of the board's formats.
inline std::string UserBytes(const FixtureUser& user) {
  return UserRecordBytes(ClassicFormat, AsBoardUser(user));
}

/// USERS.DAT: two records the board keeps for itself (with large counters that must never be
/// ranked), then the users.
inline std::string UsersFile(const std::vector<FixtureUser>& users) {
  std::vector<BoardUser> board;
  for (const FixtureUser& user : users) board.push_back(AsBoardUser(user));
  return UsersDatBytes(ClassicFormat, board);
}

/// A classic RENEGADE.DAT naming the two folders, from the tests' own table of the formats.
inline std::string RenegadeFile(const std::string& userDir, const std::string& bulletinDir) {
  return RenegadeDatBytes(ClassicFormat, userDir, bulletinDir);
}

inline std::string ConfigFileBytes(const ConfigRecord& config) {
  const auto bytes = EncodeConfig(config);
  return std::string(bytes.begin(), bytes.end());
}

/// The record stored in a RANKORA.CFG; the test fails when the file is not one record long.
inline ConfigRecord ReadConfigFile(const std::filesystem::path& file) {
  const std::string stored = ReadAll(file);
  ConfigRecord config;
  EXPECT_EQ(stored.size(), ConfigRecordSize) << file;
  if (stored.size() != ConfigRecordSize) return config;
  DecodeConfig(std::span<const std::uint8_t, ConfigRecordSize>(
                   reinterpret_cast<const std::uint8_t*>(stored.data()), ConfigRecordSize),
               config);
  return config;
}

/// A board in folder: RENEGADE.DAT naming "DATA\" and "MISC\", the users, and config.
inline void WriteBoard(const std::filesystem::path& folder, const ConfigRecord& config,
                       const std::vector<FixtureUser>& users) {
  std::filesystem::create_directories(folder / "DATA");
  std::filesystem::create_directories(folder / "MISC");
  WriteAll(folder / "RENEGADE.DAT", RenegadeFile("DATA\\", "MISC\\"));
  WriteAll(folder / "DATA" / "USERS.DAT", UsersFile(users));
  WriteAll(folder / "RANKORA.CFG", ConfigFileBytes(config));
}

/// Defaults with RenegadePath set to the fixture's RENEGADE.DAT.
inline ConfigRecord FixtureConfig() {
  ConfigRecord config = DefaultConfig();
  config.RenegadePath.Assign("RENEGADE.DAT");
  return config;
}

/// What a refused run told the sysop when its standard output was not a terminal: the text after
/// the dated first line of the account on standard error. The test fails when standard output
/// holds anything or the first line is not that of the account.
inline std::string Refusal(const RunResult& run) {
  static const std::regex header("Rankora v" RANKORA_VERSION
                                 R"(, \d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}, settings in /[^\n]*\n)");
  EXPECT_EQ(run.Out, "");
  std::smatch first;
  if (!std::regex_search(run.Err, first, header, std::regex_constants::match_continuous)) {
    ADD_FAILURE() << "no dated first line: " << run.Err;
    return run.Err;
  }
  return first.suffix();
}

