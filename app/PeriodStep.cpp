#include "app/PeriodStep.h"

#include <system_error>

#include "data/CivilDate.h"
#include "data/HistoryFile.h"

namespace {

std::span<const std::uint8_t> AsBytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

/// Keeps the damaged file as RANKORA.HIS.bad; false with why when it cannot.
bool KeepAside(FileSystem& files, const std::string& bytes, std::string& why) {
  std::string badPath;
  return files.ResolveForWrite(DamagedHistoryFileName, badPath, why) &&
         files.ReplaceFile(badPath, AsBytes(bytes), why);
}

}  // namespace

void PreparePeriods(FileSystem& files, const IniSettings& settings, const ConfigRecord& config,
                    std::int32_t today, const UserCapture& users, HistoryRead& history,
                    PeriodStep& step) {
  std::vector<int> days;
  for (const BulletinPeriod& period : settings.Periods) {
    if (period.Days > 0) days.push_back(period.Days);
  }
  HistoryData& data = history.Data;
  const HistoryLoad& load = history.Load;
  std::string name = load.HostPath.empty() ? std::string(HistoryFileName) : load.HostPath;
  std::string damage;
  switch (load.Result) {
    case HistoryLoad::Outcome::Missing:
    case HistoryLoad::Outcome::Read:
      break;
    case HistoryLoad::Outcome::Damaged:
      damage = load.Why;
      break;
    case HistoryLoad::Outcome::Unreadable:
      // Nothing of it can be kept aside, so it is left as it is for the sysop.
      step.Failure = load.Why + "; the history is left as it is";
      return;
  }
  std::string why;
  if (damage.empty() &&
      !RankPeriods(std::move(data), today, days, users, config, step.Outcome, why)) {
    damage = why;
  }
  if (!damage.empty()) {
    std::string kept;
    // A file found damaged only once read whole is still in data.
    const std::string original =
        load.Bytes.empty() ? std::string(data.File.begin(), data.File.end()) : load.Bytes;
    if (!KeepAside(files, original, kept)) {
      step.Failure = name + " is damaged (" + damage + ") and could not be kept aside: " + kept +
                     "; it is left as it is";
      return;
    }
    step.Failure = name + " is damaged (" + damage + "); kept aside as " + DamagedHistoryFileName +
                   ", a new history starts today";
    RankPeriods(HistoryData{}, today, days, users, config, step.Outcome, why);
  } else {
    step.Ranked = true;
  }
  if (step.Outcome.FutureSnapshots > 0) {
    step.Warnings.push_back(name + ": " + std::to_string(step.Outcome.FutureSnapshots) +
                            " snapshot(s) dated after today (from " +
                            IsoDateText(step.Outcome.FirstFutureDay) +
                            ") dropped; was the clock set back?");
  }
  std::string message;
  if (!files.ResolveForWrite(HistoryFileName, step.HistoryPath, message)) {
    step.Ranked = false;
    if (step.Failure.empty()) step.Failure = message;
    return;
  }
  step.StoreHistory = true;
  // The history is encoded beside the drawing of the bulletins; its changes may lie in the file
  // read, which the run keeps until the bulletins are written.
  auto encode = [&step] {
    step.HistoryBytes = EncodeHistory(step.Outcome.History);
    step.Outcome.History = HistoryData{};
  };
  try {
    step.Encoder = std::thread(encode);
  } catch (const std::system_error&) {
    encode();
  }
}

const PeriodRanking* RankingFor(const PeriodStep& step, int days) {
  if (!step.Ranked) return nullptr;
  for (const PeriodRanking& ranking : step.Outcome.Periods) {
    if (ranking.Days == days) return &ranking;
  }
  return nullptr;
}
