// Refuse: the one way the program stops with a message and exit code 1, whichever run mode
// finds the reason.
#pragma once

#include <string_view>

#include "app/Program.h"

/// Writes message at the cursor in the attribute the console started with, then LF and CR LF;
/// returns ExitRefused for the caller to end with.
int Refuse(Program& program, std::string_view message);
