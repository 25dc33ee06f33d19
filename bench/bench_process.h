// Starting qtrprog and qtrsim from the programs in bench/: a run with its times, and the simulator with
// the pty path it prints.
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

// Starts qtrsim with args (its path first), stderr to errPath; its pid and the pty path it prints, or -1.
inline pid_t StartSim(std::vector<std::string> args, std::string& device, const std::string& errPath = "/dev/null") {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(err, 2);
    dup2(out[1], 1);
    execv(args[0].c_str(), Argv(args).data());
    _exit(127);
  }
  close(out[1]);
  device.clear();
  char c;
  pollfd p{out[0], POLLIN, 0};
  while (poll(&p, 1, 5000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') device += c;
  close(out[0]);
  if (device.empty()) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
  }
  return pid;
}

}  // namespace qtr::bench
