// Time for the link fuzz target: every sleep returns at once and moves the monotonic clock (the one
// std::chrono::steady_clock reads) on by its length, so a run full of time-outs and late replies takes
// microseconds while the link sees the same time passing. Other clocks are the system's.
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<long long> skippedNs{0};

long long Ns(const timespec& t) { return t.tv_sec * 1'000'000'000LL + t.tv_nsec; }

timespec Timespec(long long ns) {
  return {static_cast<time_t>(ns / 1'000'000'000LL), static_cast<long>(ns % 1'000'000'000LL)};
}

long long SystemClock(clockid_t id) {
  timespec t{};
  syscall(SYS_clock_gettime, id, &t);
  return Ns(t);
}

}  // namespace

extern "C" int clock_gettime(clockid_t id, timespec* tp) {
  if (id != CLOCK_MONOTONIC) return static_cast<int>(syscall(SYS_clock_gettime, id, tp));
  *tp = Timespec(SystemClock(CLOCK_MONOTONIC) + skippedNs.load());
  return 0;
}

extern "C" int nanosleep(const timespec* request, timespec* remaining) {
  if (request->tv_sec > 0 || request->tv_nsec > 0) skippedNs += Ns(*request);
  if (remaining) *remaining = {0, 0};
  return 0;
}

extern "C" int clock_nanosleep(clockid_t id, int flags, const timespec* request, timespec* remaining) {
  long long ns = Ns(*request);
  if (flags & TIMER_ABSTIME) {
    timespec now{};
    clock_gettime(id, &now);
    ns -= Ns(now);
  }
  if (ns > 0) skippedNs += ns;
  if (remaining) *remaining = {0, 0};
  return 0;
}
