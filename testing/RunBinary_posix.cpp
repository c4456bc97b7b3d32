// RunIn on POSIX: fork, exec and pipes polled together.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "testing/RunBinary.h"

namespace {

/// RunIn, with standard output into the file outputPath instead of the pipe when it is given.
RunResult Run(const std::filesystem::path& folder, const std::string& program,
              const std::vector<std::string>& args, const std::string& input,
              int timeoutSeconds, const std::filesystem::path& outputPath) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    if (!outputPath.empty()) {
      // Opened before the chdir, so a relative outputPath counts from the test's own current
      // folder. Exit codes 125, 126 and 127 stand for a failed open, chdir and exec.
      const int file = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (file < 0) _exit(125);
      dup2(file, 1);
      close(file);
    }
    dup2(err[1], 2);
    // The child must drop its copy of in[1] as well, or its standard input would never reach the
    // end.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    if (chdir(folder.c_str()) != 0) _exit(126);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // No PATH search is made, and a relative program path is looked up from folder, since the
    // chdir is already done.
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // While the parent held the write ends of out and err, its reads would never see their end.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  // A child that exits without reading its input then makes write fail instead of killing the test
  // process. The setting stays for the whole process.
  signal(SIGPIPE, SIG_IGN);
  // Feed the input and drain both outputs together, so no pipe can fill up and block the child.
  RunResult result;
  std::size_t written = 0;
  if (input.empty()) close(in[1]);
  bool inOpen = !input.empty(), outOpen = true, errOpen = true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  // Runs until both outputs are closed, not until the child exits.
  while (outOpen || errOpen) {
    std::vector<pollfd> fds;
    if (inOpen) fds.push_back({in[1], POLLOUT, 0});
    if (outOpen) fds.push_back({out[0], POLLIN, 0});
    if (errOpen) fds.push_back({err[0], POLLIN, 0});
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      break;
    }
    // The 200 ms limit brings the loop back to the deadline check when the child is silent.
    if (poll(fds.data(), fds.size(), 200) <= 0) continue;
    for (const pollfd& p : fds) {
      if (p.revents == 0) continue;
      if (p.fd == in[1]) {
        // A write may take only part of the input; written remembers where to go on.
        const ssize_t n = write(in[1], input.data() + written, input.size() - written);
        if (n > 0) written += static_cast<std::size_t>(n);
        if (n < 0 || written == input.size()) {
          close(in[1]);
          inOpen = false;
        }
        continue;
      }
      char buffer[4096];
      const ssize_t n = read(p.fd, buffer, sizeof buffer);
      std::string& target = p.fd == out[0] ? result.Out : result.Err;
      if (n > 0) {
        target.append(buffer, static_cast<std::size_t>(n));
      } else {
        close(p.fd);
        (p.fd == out[0] ? outOpen : errOpen) = false;
      }
    }
  }
  if (inOpen) close(in[1]);
  if (outOpen) close(out[0]);
  if (errOpen) close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // Death by signal n gives 128 + n, so a run killed at the deadline by SIGKILL (9) reports 137.
  result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace

RunResult RunIn(const std::filesystem::path& folder, const std::string& program,
                const std::vector<std::string>& args, const std::string& input,
                int timeoutSeconds) {
  return Run(folder, program, args, input, timeoutSeconds, {});
}

RunResult RunWithOutputTo(const std::filesystem::path& folder, const std::string& program,
                          const std::vector<std::string>& args,
                          const std::filesystem::path& output) {
  return Run(folder, program, args, {}, 30, output);
}
