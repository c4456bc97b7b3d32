// Refuse: the one way the program stops with a message and exit code 1, whichever run mode
// finds the reason.
#pragma once

#include <string_view>

#include "app/RunContext.h"

/// On a terminal: writes message at the cursor in the attribute the console started with, then
/// LF and CR LF, then the detail line, if any. When standard output is not a terminal (a
/// scheduled event, whose output may be thrown away): the dated first line of the plain account,
/// the message and the detail go to standard error instead, one line each. Returns ExitRefused
/// for the caller to end with.
int Refuse(RunContext& run, std::string_view message, std::string_view detail = {});
