// ViewCommand: the command line of rankora-view, from the arguments to the exit code.
//   rankora-view [options] FILE...
//     (no output option)  each page drawn for the terminal in colour
//     --text              each page as plain text
//     --ans OUT           the page as a code page 437 ANSI file (one FILE only)
//     --html OUT          the page as a self-contained web page (one FILE only)
//     --ans-dir DIR       DIR/<NAME>.ANS for each FILE
//     --html-dir DIR      DIR/<NAME>.html for each FILE, and DIR/index.html linking them
//     --title TEXT        the title of the web page or index and of the SAUCE record
//     --ice               bit 7 of an attribute is a bright background, not blink
//     --renegade          the ANSI files in the form a Renegade board shows as drawn
//     --version, --help   the version or the usage, and nothing else done
// Every FILE is read and laid out before anything is written, so a bad one leaves every output
// as it was; each output is replaced atomically.
#pragma once

#include <string>
#include <vector>

#include "platform/FileSystem.h"

inline constexpr int ViewOk = 0;
inline constexpr int ViewBadInput = 1;  ///< a file unreadable or of no known kind, or unwritable
inline constexpr int ViewUsage = 2;     ///< the command line itself is wrong

struct ViewStreams {
  std::string Out;  ///< for standard output
  std::string Err;  ///< for standard error: one line per failure
};

/// Runs the command; args exclude the program name. today is "CCYYMMDD" for SAUCE records.
int RunView(const std::vector<std::string>& args, FileSystem& files, const std::string& today,
            ViewStreams& streams);
