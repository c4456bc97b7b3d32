// rankora-view: shows a bulletin, a ".BIN" screen or an ANSI file as callers see it, and
// exports it as an ANSI file or a web page. See ViewCommand.h for the command line.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/HostFileSystem.h"
#include "view/ViewCommand.h"

namespace {

std::string Today() {
  const auto day = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  const std::chrono::year_month_day date{day};
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  HostFileSystem files;
  ViewStreams streams;
  int code = RunView(args, files, Today(), streams);
  std::fwrite(streams.Out.data(), 1, streams.Out.size(), stdout);
  // A full disk shows at the write or only at the flush; either way the text is lost.
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    const int error = errno;
    streams.Err += "rankora-view: standard output could not be written (" +
                   std::string(std::strerror(error)) + ")\n";
    code = 1;
  }
  std::fwrite(streams.Err.data(), 1, streams.Err.size(), stderr);
  return code;
}
