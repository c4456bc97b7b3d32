// TerminalBackend: the console back end on the process's own terminal, keys from standard
// input and the screen on standard output. Either may be a pipe or a file: keys are then read
// from the input's bytes, and output that is not a terminal gets plain text only, never an
// escape sequence. The terminal is put back as it was found on every way out: Finish, exit,
// Ctrl-C (exit code 130) and SIGINT, SIGTERM, SIGHUP (128 plus the signal's number).
#pragma once

#include <memory>

#include "console/ConsoleBackend.h"

std::unique_ptr<ConsoleBackend> MakeTerminalBackend();
