#include "app/Entry.h"

#include <algorithm>
#include <array>

#include "app/Generation.h"
#include "app/Refusal.h"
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

struct ModeRule {
  bool (*Matches)(std::string_view parameter);
  RunMode Mode;
};

// The first rule that matches the first parameter decides; a parameter that none matches (none
// at all included) asks for a generation run.
constexpr std::array<ModeRule, 4> ModeTable{{
    {AsksForVersion, RunMode::Version},
    {AsksForHelp, RunMode::Help},
    {AsksForEditor, RunMode::Editor},
    {HoldsSwitchCharacter, RunMode::Refused},
}};

int RunEditor(RunContext& run) {
  EditorResult result = RunConfigEditor(run.Con, run.Config, run.Files);
  run.FinalMessage = std::move(result.Message);
  return result.ExitCode;
}

int Inform(RunContext& run, std::string_view text) {
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    run.Con.WriteLine(text.substr(start, end - start));
    start = end + 1;
  }
  return ExitOk;
}

}  // namespace

RunMode ChooseMode(std::string_view firstParameter) {
  for (const ModeRule& rule : ModeTable) {
    if (rule.Matches(firstParameter)) return rule.Mode;
  }
  return RunMode::Generation;
}

int RunProgram(RunContext& run, const std::vector<std::string>& parameters) {
  const std::string_view first = parameters.empty() ? std::string_view{} : parameters.front();
  const RunMode mode = ChooseMode(first);
  // Answered before RANKORA.CFG is looked at: neither reads nor creates a file.
  if (mode == RunMode::Version) return Inform(run, VersionText);
  if (mode == RunMode::Help) return Inform(run, UsageText);

  const LoadResult load = LoadConfig(run.Files, run.Config);
  switch (load.Status) {
    case LoadStatus::Ok:
      break;
    case LoadStatus::NotFound: {
      // A scheduled generation run has nobody to answer the editor: writing the defaults would
      // only leave a settings file that nobody chose.
      if (!run.Con.Backend().ReadsFromTerminal() && mode == RunMode::Generation) {
        return Refuse(run, std::string(ConfigFileName) + " not found in " +
                               run.Files.CurrentFolderPath() +
                               ": run 'rankora /C' in the board's settings folder first");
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
      return Refuse(run, load.Message);
  }

  switch (mode) {
    case RunMode::Editor:
      return RunEditor(run);
    case RunMode::Refused:
      return Refuse(run, UnknownOptionMessage);
    case RunMode::Generation:
    case RunMode::Version:
    case RunMode::Help:
      break;
  }
  return RunGeneration(run);
}
