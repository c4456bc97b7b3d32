// The part of a generation run that serves the bulletins with a period: RANKORA.HIS read (a
// damaged one kept aside as RANKORA.HIS.bad), the period lists ranked, and the history to store
// made. Held by the run until its files are written in one batch.
#pragma once

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "data/ConfigRecord.h"
#include "data/HistoryFile.h"
#include "data/RankoraIni.h"
#include "gen/PeriodLists.h"
#include "gen/ScanExtras.h"
#include "platform/FileSystem.h"

struct PeriodStep {
  PeriodStep() = default;
  PeriodStep(const PeriodStep&) = delete;
  PeriodStep& operator=(const PeriodStep&) = delete;
  ~PeriodStep() { FinishHistory(); }

  bool Ranked = false;  ///< the period lists hold; otherwise Failure says why not
  std::string Failure;  ///< naming RANKORA.HIS and why; the period bulletins are not written
  std::vector<std::string> Warnings;
  PeriodOutcome Outcome;
  bool StoreHistory = false;  ///< HistoryBytes go to HistoryPath with the bulletins
  std::string HistoryPath;
  /// Encoded on a thread of their own while the bulletins are drawn: FinishHistory first.
  std::vector<std::uint8_t> HistoryBytes;
  std::thread Encoder;

  /// Waits for HistoryBytes.
  void FinishHistory() {
    if (Encoder.joinable()) Encoder.join();
  }
};

/// RANKORA.HIS as LoadHistory read it: on a thread of its own while USERS.DAT is scanned.
struct HistoryRead {
  HistoryLoad Load;
  HistoryData Data;
};

/// The periods of every bulletin of settings, ranked from users as of today against history
/// (RANKORA.HIS as read), which this consumes.
void PreparePeriods(FileSystem& files, const IniSettings& settings, const ConfigRecord& config,
                    std::int32_t today, const UserCapture& users, HistoryRead& history,
                    PeriodStep& step);
/// The ranking of a period of days, or nullptr when none was made.
const PeriodRanking* RankingFor(const PeriodStep& step, int days);
