// Starts qtrsim as a child process on a pseudo-terminal and stops it, for the tests and the benchmark
// that talk to it through the real serial-port code.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace qtr::test {

// The argv of execv for args (which must outlive it).
inline std::vector<char*> Argv(std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return argv;
}

// Runs program with args; device gets the pseudo-terminal it prints as its first line ("" when none
// came within 5 s). Its stderr goes to errPath, or stays ours when that is empty. The pid, -1 on failure.
inline pid_t StartSimProcess(const std::string& program, std::vector<std::string> args, std::string& device,
                             const std::string& errPath = "") {
  int out[2];
  if (pipe(out) != 0) return -1;
  args.insert(args.begin(), program);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    if (!errPath.empty()) dup2(open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    execv(program.c_str(), Argv(args).data());
    _exit(127);
  }
  close(out[1]);
  device.clear();
  char c;
  pollfd p{out[0], POLLIN, 0};
  while (poll(&p, 1, 5000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') device += c;
  close(out[0]);
  return pid;
}

// Ends it with SIGTERM (qtrsim saves its memory with --save) and gives its exit status, -1 when killed.
inline int StopSimProcess(pid_t pid) {
  if (pid <= 0) return -1;
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace qtr::test
