#include "app/Entry.h"

#include <algorithm>
#include <array>

#include "app/Generation.h"
#include "app/Refusal.h"
#include "app/SettingsCheck.h"
#include "app/Usage.h"
#include "data/ConfigFile.h"
#include "editor/ConfigEditor.h"
#include "platform/AsciiCase.h"

namespace {

char OptionCharacter(std::string_view parameter) {
  if (parameter.size() < 2) return '\0';
  return UpperCaseAscii(parameter[1]);
}

bool HoldsSwitchCharacter(std::string_view parameter) {
  return parameter.find_first_of("/-") != std::string_view::npos;
}

bool AsksForEditor(std::string_view parameter) {
  const char option = OptionCharacter(parameter);
  return option == 'C' || option == 'H' || option == '?';
}

bool AsksForVersion(std::string_view parameter) { return parameter == VersionOption; }
bool AsksForHelp(std::string_view parameter) { return parameter == HelpOption; }
bool AsksForCheck(std::string_view parameter) { return parameter == CheckOption; }

int RunEditor(RunContext& run) {
  EditorResult result = RunConfigEditor(run.Con, run.Config, run.Files, &run.Ini);
  run.FinalMessage = std::move(result.Message);
  // Once saved, a look at what the night will find: on the terminal once it is given back.
  if (result.ExitCode == ExitOk) run.ClosingText = CheckSavedSettings(run.Files, run.Config);
  return result.ExitCode;
}

/// Keys typed at a terminal while the screen goes into a file: the sysop would answer an editor
/// that nobody can see. Keys from a pipe are a script, and drive the editor as ever.
bool ScreenWouldBeInvisible(const RunContext& run) {
  const ConsoleBackend& backend = run.Con.Backend();
  return backend.ReadsFromTerminal() && !backend.WritesToTerminal();
}

int Inform(RunContext& run, std::string_view text, int exitCode = ExitOk) {
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    // Host text: the check names host paths as the host gives them.
    run.Con.WriteHostText(text.substr(start, end - start));
    run.Con.WriteLine();
    start = end + 1;
  }
  return exitCode;
}

std::string NoConfigMessage(RunContext& run) {
  return std::string(ConfigFileName) + " not found in " + run.Files.CurrentFolderPath() +
         ": run 'rankora /C' in the board's settings folder first";
}

// Loads RANKORA.CFG itself, since a missing one is no first run here: the check writes nothing
// at all. Each problem with the file is one line.
int CheckSettingsMode(RunContext& run) {
  const LoadResult load = LoadConfig(run.Files, run.Config);
  if (load.Status == LoadStatus::NotFound) return Inform(run, NoConfigMessage(run), ExitRefused);
  if (!load.Ok()) return Inform(run, load.Message, ExitRefused);
  std::string report;
  const int exitCode = CheckSettings(run, report);
  return Inform(run, report, exitCode);
}

int ShowVersion(RunContext& run) { return Inform(run, VersionText); }
int ShowHelp(RunContext& run) { return Inform(run, UsageText); }
int RefuseOption(RunContext& run) { return Refuse(run, UnknownOptionMessage); }

// The words after "Standard output failed (<reason>): " once standard output could not be
// written (a full disk).
constexpr std::string_view OutputLost = "the output is lost.";
// A generation run has written its bulletins by then: only its account is lost.
constexpr std::string_view AccountLost = "the account could not be written.";

// One row per mode, tried in order. Another mode is one more row above the last.
constexpr std::array<RunModeRow, 6> ModeTable{{
    // name       asked for by          config unattended screen  run            output lost
    {"version",    AsksForVersion,       false, false,     false, ShowVersion,   ExitRefused,
     OutputLost},
    {"help",       AsksForHelp,          false, false,     false, ShowHelp,      ExitRefused,
     OutputLost},
    {"check",      AsksForCheck,         false, false,     false, CheckSettingsMode,
     ExitRefused, OutputLost},
    {"editor",     AsksForEditor,        true,  false,     true,  RunEditor,     ExitRefused,
     OutputLost},
    {"refused",    HoldsSwitchCharacter, true,  false,     false, RefuseOption,  ExitRefused,
     OutputLost},
    {"generation", nullptr,              true,  true,      false, RunGeneration, ExitRunFailed,
     AccountLost},
}};

/// The mode, once RANKORA.CFG is loaded where it needs it (or the defaults written for a first
/// run, which opens the editor).
int RunInMode(RunContext& run, const RunModeRow& mode) {
  if (!mode.NeedsConfig) return mode.Run(run);

  const LoadResult load = LoadConfig(run.Files, run.Config);
  // Read with RANKORA.CFG, so that the editor keeps it too on a first run.
  const LoadResult ini = LoadIni(run.Files, run.Ini);
  if (!ini.Ok()) return Refuse(run, ini.Message);
  switch (load.Status) {
    case LoadStatus::Ok:
      if (mode.NeedsScreen && ScreenWouldBeInvisible(run)) {
        return Refuse(run, InvisibleEditorMessage);
      }
      return mode.Run(run);
    case LoadStatus::NotFound: {
      if (mode.RunsUnattended && !run.Con.Backend().ReadsFromTerminal()) {
        return Refuse(run, NoConfigMessage(run));
      }
      if (ScreenWouldBeInvisible(run)) {
        return Refuse(run, std::string(ConfigFileName) + " not found in " +
                               run.Files.CurrentFolderPath() +
                               ": run 'rankora /C' at a terminal to set it up");
      }
      // A first run: the defaults are on disk before the editor's first screen, whatever the
      // command line says.
      std::string message;
      if (!WriteDefaultConfig(run.Files, run.Config, message)) {
        return Refuse(run, message);
      }
      return RunEditor(run);
    }
    case LoadStatus::Unreadable:
    case LoadStatus::Damaged:
      break;
  }
  return Refuse(run, load.Message);
}

}  // namespace

const RunModeRow& ChooseMode(std::string_view firstParameter) {
  for (std::size_t i = 0; i + 1 < ModeTable.size(); ++i) {
    if (ModeTable[i].Matches(firstParameter)) return ModeTable[i];
  }
  return ModeTable.back();
}

int RunProgram(RunContext& run, const std::vector<std::string>& parameters) {
  const std::string_view first = parameters.empty() ? std::string_view{} : parameters.front();
  const RunModeRow& mode = ChooseMode(first);
  const int exitCode = RunInMode(run, mode);
  const std::string reason = run.Con.Backend().OutputFailure();
  if (reason.empty()) return exitCode;
  run.FinalMessage = "Standard output failed (" + reason + "): " + std::string(mode.OutputLost);
  return mode.OutputLostExit;
}
