// Program entry: the table of run modes, one row per mode, and the run that loads RANKORA.CFG (or
// writes the defaults and opens the editor) for the modes that need it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/RunContext.h"

/// One run mode: which first parameter asks for it, what it needs of RANKORA.CFG, and what runs
/// it.
struct RunModeRow {
  std::string_view Name;
  /// Whether the first parameter ("" when there is none) asks for this mode; rows are tried in
  /// order, and the last row, with no matcher, takes every parameter the others leave.
  bool (*Matches)(std::string_view firstParameter);
  /// Loaded before Run; a missing file is a first run: the defaults are written and the editor
  /// opens instead. Without it the mode never creates the file, and reads it only itself.
  bool NeedsConfig;
  /// A mode that a nightly event runs: without RANKORA.CFG and without a terminal it is refused,
  /// since nobody is there to answer the editor.
  bool RunsUnattended;
  /// A mode whose screen is its whole output (the editor): refused when keys come from a
  /// terminal but the screen goes elsewhere (a file), since nobody could see what is answered.
  bool NeedsScreen;
  int (*Run)(RunContext& run);
  /// The exit code once standard output could not be written (a full disk), and what the
  /// one-line message on standard error says is lost.
  int OutputLostExit;
  std::string_view OutputLost;
};

/// The row the first parameter asks for: exactly "--version" or "--help" asks for that text,
/// exactly "--check" for the settings check;
/// otherwise its second character, upper-cased, 'C', 'H' or '?' opens the editor, a '/' or '-'
/// anywhere is refused, and anything else (nothing included) is a generation run.
const RunModeRow& ChooseMode(std::string_view firstParameter);

inline constexpr std::string_view UnknownOptionMessage =
    "Option NOT recognized - Type 'RANKORA /C' to configure.";

inline constexpr std::string_view InvisibleEditorMessage =
    "The editor needs a terminal for its screen: run 'rankora /C' at a terminal.";

/// The whole program after the console is up: returns the exit code. parameters are the words
/// after the program's name; only the first one counts.
int RunProgram(RunContext& run, const std::vector<std::string>& parameters);
