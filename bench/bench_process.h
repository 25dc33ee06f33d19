// A run of a program from bench/ with its times, its peak memory and a time limit.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace qtr::bench {

inline std::vector<char*> Argv(std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return argv;
}

struct Finished {
  int code = -1;      // exit code; -1 when killed by a signal
  bool hung = false;  // still running at the time limit, then killed
  double wallS = 0;
  double cpuS = 0;  // the child's own user and system time
  long maxRssKb = 0;
};

// Runs a program with stdout to outPath and stderr to errPath, killed after limitS seconds.
inline Finished RunProgram(std::vector<std::string> args, const std::string& outPath, const std::string& errPath,
                           double limitS = 120) {
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    execv(args[0].c_str(), Argv(args).data());
    _exit(127);
  }
  Finished f;
  int status = 0;
  rusage ru{};
  auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  while (wait4(pid, &status, WNOHANG, &ru) == 0) {
    if (elapsed() > limitS) {
      f.hung = true;
      kill(pid, SIGKILL);
      wait4(pid, &status, 0, &ru);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  f.wallS = elapsed();
  f.cpuS = ru.ru_utime.tv_sec + ru.ru_utime.tv_usec / 1e6 + ru.ru_stime.tv_sec + ru.ru_stime.tv_usec / 1e6;
  f.maxRssKb = ru.ru_maxrss;
  f.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return f;
}

}  // namespace qtr::bench
