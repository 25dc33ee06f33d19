/*
 * Starts the built programs with fork and execv, with no shell between them and the arguments. In
 * the child, Spawn sets up streams, folder, signals, environment and user in order before exec,
 * and any failing step exits with 127 or kChildCannotRun. Run waits and then reads the files the
 * output went to. StartSim reads the first stdout line of qtrsim through a pipe to learn its
 * device.
 */
#include "support/programs.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace qtr::test {

const char* const kQtrprog = QTRPROG_PATH;
const char* const kQtrsim = QTRSIM_PATH;

namespace {

// Exec wants writable C strings that end with a null pointer.
std::vector<char*> Argv(std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return argv;
}

// In the child: puts fd onto the standard stream target, or exits.
void Redirect(const std::string& path, int target) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || ::dup2(fd, target) < 0) ::_exit(127);
  ::close(fd);
}

}  // namespace

// argv is const, but Argv needs mutable strings, so a copy is made before the fork.
pid_t Spawn(const std::vector<std::string>& argv, const RunOptions& options) {
  std::vector<std::string> args = argv;
  pid_t pid = ::fork();
  if (pid == 0) {
    Redirect(options.outPath, 1);
    Redirect(options.errPath, 2);
    if (options.input >= 0 && ::dup2(options.input, 0) != 0) ::_exit(127);
    if (!options.workingDir.empty() && ::chdir(options.workingDir.c_str()) != 0) ::_exit(127);
    if (options.ignoreInterrupt) ::signal(SIGINT, SIG_IGN);
    for (const auto& name : options.unset) ::unsetenv(name.c_str());
    // The user switch comes after chdir and the redirects, so those are still done with the
    // caller's rights.
    if (options.ordinaryUser && !BecomeOrdinaryUser()) ::_exit(kChildCannotRun);
    ::execv(args[0].c_str(), Argv(args).data());
    ::_exit(127);
  }
  return pid;
}

// A fork that failed gives a negative pid, which lands here as -1.
int WaitExit(pid_t pid) {
  int status = 0;
  if (pid <= 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Outcome Run(const std::vector<std::string>& argv, const RunOptions& options) {
  Outcome o;
  o.code = WaitExit(Spawn(argv, options));
  o.out = Slurp(options.outPath);
  o.err = Slurp(options.errPath);
  return o;
}

SimProcess StartSim(const std::vector<std::string>& args, const std::string& errPath) {
  SimProcess sim;
  int out[2];
  if (::pipe(out) != 0) return sim;
  std::vector<std::string> argv = args;
  argv.insert(argv.begin(), kQtrsim);
  sim.pid = ::fork();
  if (sim.pid == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::close(out[1]);
    Redirect(errPath, 2);
    ::execv(kQtrsim, Argv(argv).data());
    ::_exit(127);
  }
  ::close(out[1]);
  char c;
  // Each byte is waited for for up to 5 s. Reading stops at a newline, at end of file, or at a
  // timeout, and device keeps what came before.
  pollfd p{out[0], POLLIN, 0};
  while (::poll(&p, 1, 5000) > 0 && ::read(out[0], &c, 1) == 1 && c != '\n') sim.device += c;
  ::close(out[0]);
  return sim;
}

int StopSim(SimProcess& sim) {
  if (sim.pid <= 0) return -1;
  ::kill(sim.pid, SIGTERM);
  int code = WaitExit(sim.pid);
  // Resetting sim gives pid -1, so a second StopSim returns -1 without signalling.
  sim = SimProcess{};
  return code;
}

}  // namespace qtr::test
