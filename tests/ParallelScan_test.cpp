// Ranking on several threads through the real binary: on boards of every generation with many
// ties, every bulletin and the plain account are byte for byte those of a run on one thread. The
// thread count is forced through RANKORA_SCAN_THREADS, the seam that only tests and benchmarks use.
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "data/ConfigRecord.h"
#include "testing/BoardBytes.h"
#include "tests/Fixtures.h"

namespace fs = std::filesystem;

namespace {

struct ThreadedRun {
  RunResult Result;
  std::string Account;  ///< the plain account without its first line, which gives the time
  std::map<std::string, std::string> Bulletins;  ///< by file name
};

ThreadedRun RunOnThreads(const fs::path& folder, int threads) {
  ::setenv("RANKORA_SCAN_THREADS", std::to_string(threads).c_str(), 1);
  ThreadedRun run{RunIn(folder, RankoraBinary(), {}), {}, {}};
  ::unsetenv("RANKORA_SCAN_THREADS");
  const std::size_t firstLineEnd = run.Result.Out.find('\n');
  EXPECT_EQ(run.Result.Out.rfind("Rankora v", 0), 0u) << run.Result.Out;
  if (firstLineEnd != std::string::npos) run.Account = run.Result.Out.substr(firstLineEnd + 1);
  for (const auto& entry : fs::directory_iterator(folder / "MISC")) {
    fs::path name = entry.path().filename();
    run.Bulletins[name.string()] = ReadAll(entry.path());
    fs::remove(entry.path());
  }
  return run;
}

TEST(ParallelScan, EveryBulletinIsThatOfTheOneThreadRunOnAnyNumberOfThreads) {
  const std::pair<const char*, const BoardFormat&> generations[] = {
      {"classic", ClassicFormat}, {"y2k", Y2KFormat}, {"1.2x", Release120Format}};
  for (const auto& [option, format] : generations) {
    SCOPED_TRACE(format.Label);
    TempFolder folder;
    const RunResult made = RunIn(folder.Path(), SampleBoardBinary(),
                                 {".", "--users", "1", "--generation", option});
    ASSERT_EQ(made.ExitCode, 0) << made.Out << made.Err;
    // Enough users for several blocks per thread at 8 threads in every generation's records.
    WriteAll(folder / "DATA" / "USERS.DAT", UsersDatBytes(format, TiedUsers(6200, 3)));
    ConfigRecord config = ReadConfigFile(folder / "RANKORA.CFG");
    config.UsersToList = {21, 1, 7, 21, 3, 20, 21};
    const auto encoded = EncodeConfig(config);
    WriteAll(folder / "RANKORA.CFG", std::string(encoded.begin(), encoded.end()));

    const ThreadedRun one = RunOnThreads(folder.Path(), 1);
    ASSERT_EQ(one.Result.ExitCode, 0) << one.Result.Out << one.Result.Err;
    ASSERT_EQ(one.Bulletins.size(), 21u) << "a .MSG, .ANS and .ASC of each";
    for (int threads : {2, 3, 8}) {
      const ThreadedRun many = RunOnThreads(folder.Path(), threads);
      EXPECT_EQ(many.Result.ExitCode, 0) << threads << " threads";
      EXPECT_EQ(many.Account, one.Account) << threads << " threads";
      EXPECT_EQ(many.Result.Err, one.Result.Err) << threads << " threads";
      EXPECT_EQ(many.Bulletins, one.Bulletins) << threads << " threads";
    }
  }
}

}  // namespace
