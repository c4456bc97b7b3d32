// Refuse: the one way the program stops with a message and exit code 1, whichever run mode
// finds the reason.
#pragma once

#include <string_view>

#include "app/RunContext.h"

/// Writes message at the cursor in the attribute the console started with, then LF and CR LF;
/// returns ExitRefused for the caller to end with.
int Refuse(RunContext& run, std::string_view message);
