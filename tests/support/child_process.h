// Runs part of a test in a child process: as an ordinary user where file permissions matter (root
// ignores them), or under an alarm where the code under test might block or run away.
#pragma once

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#if defined(__has_feature)
#define QTR_HAS_ADDRESS_SANITIZER __has_feature(address_sanitizer)
#else
#define QTR_HAS_ADDRESS_SANITIZER 0
#endif

namespace qtr::test {

constexpr uid_t kNobody = 65534;
// Exit code of a child that could not set itself up (the test is skipped).
constexpr int kChildCannotRun = 77;

// Drops root to the user nobody; an ordinary user stays who it is. False when root cannot switch.
inline bool BecomeOrdinaryUser() {
  if (::geteuid() != 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 && ::geteuid() != 0;
}

// The user a child runs as after BecomeOrdinaryUser (to hand it the folders it must write).
inline uid_t OrdinaryUserId() { return ::geteuid() == 0 ? kNobody : ::geteuid(); }

struct ChildOptions {
  bool ordinaryUser = false;
  unsigned alarmSeconds = 20;                   // a child that hangs is killed
  unsigned long long memoryLimit = 1ULL << 30;  // a child that reads without end fails soon
};

// fn's result from a child process; kChildCannotRun when it could not switch user, -1 when it was
// killed (a hang or a crash).
inline int RunInChild(const std::function<int()>& fn, ChildOptions options = {}) {
  pid_t pid = ::fork();
  if (pid < 0) return kChildCannotRun;
  if (pid == 0) {
    if (options.ordinaryUser && !BecomeOrdinaryUser()) ::_exit(kChildCannotRun);
      // AddressSanitizer reserves terabytes of address space for its shadow memory: under it only the
      // alarm stops a runaway child.
#if !defined(__SANITIZE_ADDRESS__) && !QTR_HAS_ADDRESS_SANITIZER
    struct rlimit limit {
      options.memoryLimit, options.memoryLimit
    };
    ::setrlimit(RLIMIT_AS, &limit);
#endif
    ::alarm(options.alarmSeconds);
    ::_exit(fn());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace qtr::test
