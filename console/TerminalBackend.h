// TerminalBackend: the console back end on the process's own terminal, keys from standard
// input and the screen on standard output. Either may be a pipe or a file: keys are then read
// from the input's bytes, and output that is not a terminal gets plain text only, never an
// escape sequence. The terminal is put back as it was found on every way out: Finish, exit,
// Ctrl-C (exit code 130) and SIGINT, SIGTERM, SIGHUP (128 plus the signal's number).
//
// It lives with the terminal as full-screen programs do. The 80x25 page needs a window of that
// size: a smaller one shows a notice until it grows, and keys typed meanwhile are dropped (a run
// that reads no keys, started in a window too small, draws nothing and gives its plain account).
// A resize, and Ctrl-L while keys are read, draw the whole screen again. Ctrl-Z gives the
// terminal back and stops the program; after `fg` it takes the terminal again and redraws, and
// the keys typed before it are kept. Glyphs go out as UTF-8, or as their code page 437 bytes with
// RANKORA_CHARSET=cp437.
#pragma once

#include <memory>

#include "console/ConsoleBackend.h"

std::unique_ptr<ConsoleBackend> MakeTerminalBackend();
