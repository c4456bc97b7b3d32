// Program entry: answers "--version" and "--help" at once; otherwise loads RANKORA.CFG (or writes
// the defaults and opens the editor), then lets the first command-line parameter pick the run
// mode.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/RunContext.h"

enum class RunMode { Generation, Editor, Refused, Version, Help };

/// The mode the first parameter asks for ("" when there is none): exactly "--version" or
/// "--help" asks for that text; otherwise its second character, upper-cased, 'C', 'H' or '?'
/// opens the editor, and a '/' or '-' anywhere is refused.
RunMode ChooseMode(std::string_view firstParameter);

inline constexpr std::string_view UnknownOptionMessage =
    "Option NOT recognized - Type 'RANKORA /C' to configure.";

/// The whole program after the console is up: returns the exit code. parameters are the words
/// after the program's name.
int RunProgram(RunContext& run, const std::vector<std::string>& parameters);
