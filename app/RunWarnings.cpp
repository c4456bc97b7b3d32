/*
 * Turns settings and load results into lines of text; nothing here prints, so callers choose where
 * the lines go. The Add functions append to the caller's list and keep what it holds, so the order
 * of calls is the order of the lines. Bulletins count from 1 and the config arrays from 0: b must
 * lie in 1 to BulletinCount.
 */
#include "app/RunWarnings.h"

#include "gen/BulletinFile.h"
#include "gen/PageFit.h"
#include "platform/HostText.h"

std::string BulletinLabel(int b) { return "Bulletin " + std::to_string(b); }

std::string BulletinWarning(int b, std::string_view what) {
  return BulletinLabel(b) + " warning: " + std::string(what);
}

std::string BulletinFileDosName(const RenegadeDatRecord& bbs, const ConfigRecord& config, int b) {
  return BulletinDosName(bbs.BulletinDir.View(), config.BulletinFilename[b - 1].View());
}

LoadResult ReadConfiguredRenegadeDat(FileSystem& files, const ConfigRecord& config,
                                     RenegadeDatRecord& bbs) {
  // Returns before bbs is touched, so the caller's record keeps what it held.
  if (config.RenegadePath.Length == 0) {
    return LoadResult::Failed(
        LoadStatus::NotFound,
        "No RENEGADE.DAT path is set: run 'RANKORA /C' and enter it in the global setup.");
  }
  return ReadRenegadeDat(files, config.RenegadePath.View(), bbs);
}

WarningLines RenegadeDatRefusal(const LoadResult& result) {
  if (result.Status == LoadStatus::Damaged) return {result.Message};
  return {std::string(RenegadeNotFoundMessage), result.Message};
}

void AddFitWarnings(const ConfigRecord& config, int b, WarningLines& lines) {
  Misfits misfits;
  const int count = FindMisfits(config, b, misfits);
  // Only the first count entries of misfits are filled; with none, lines stays as it was.
  for (int i = 0; i < count; ++i) {
    const Misfit& misfit = misfits[static_cast<std::size_t>(i)];
    lines.push_back(BulletinWarning(b, std::string("sub-bulletin ") + misfit.Letter + " " +
                                           misfit.Reason));
  }
}

// "C:\RG\MISC" gives "C:\RG\MISCTOPUL.MSG": that is how the board's files read, so it stays, and
// the sysop is told with the first name so made.
void AddFolderWarnings(const RenegadeDatRecord& bbs, const ConfigRecord& config, int b,
                       WarningLines& lines) {
  const std::string_view folder = bbs.BulletinDir.View();
  // No folder means the current one, so no separator is missing.
  if (folder.empty()) return;
  const char last = folder.back();
  // A colon is a valid end too: "C:" and "TOPUL" join to "C:TOPUL", a file in that drive's current
  // folder.
  if (last == '\\' || last == '/' || last == ':') return;
  lines.push_back(BulletinWarning(
      b, "the file name made is " + Quoted(DosText(BulletinFileDosName(bbs, config, b)))));
  lines.push_back("  end the bulletin folder in RENEGADE.DAT with \\: " +
                  Quoted(DosText(folder) + "\\"));
}

std::string SharedFileWarning(int b, int earlier, std::string_view hostPath) {
  return BulletinWarning(b, "same file as bulletin " + std::to_string(earlier) +
                                ", which is lost: " + std::string(hostPath));
}
