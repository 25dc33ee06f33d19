#include "sim/pty_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace qtr::sim {

namespace {

int BaudOf(speed_t s) {
  switch (s) {
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    default: return 9600;
  }
}

}  // namespace

PtyServer::PtyServer(RadioEmulator& radio, PtyOptions options) : radio_(radio), options_(std::move(options)) {}

PtyServer::~PtyServer() { CloseAll(); }

void PtyServer::CloseAll() {
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
  master_ = slave_ = -1;
  if (!options_.linkPath.empty()) {
    std::error_code ec;
    if (std::filesystem::is_symlink(options_.linkPath, ec)) std::filesystem::remove(options_.linkPath, ec);
  }
}

bool PtyServer::Open(std::string& error) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
    error = std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
    return false;
  }
  const char* name = ptsname(master_);
  if (!name) {
    error = "no pseudo-terminal name";
    return false;
  }
  path_ = name;
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  slave_ = open(path_.c_str(), O_RDWR | O_NOCTTY);
  if (slave_ < 0) {
    error = "cannot open " + path_ + ": " + std::strerror(errno);
    return false;
  }
  // Raw until the other side sets its own mode: no echo of the radio's own bytes.
  termios t{};
  tcgetattr(slave_, &t);
  cfmakeraw(&t);
  cfsetspeed(&t, B9600);
  t.c_cflag |= CSTOPB | CLOCAL | CREAD;
  tcsetattr(slave_, TCSANOW, &t);
  if (!options_.linkPath.empty()) {
    std::error_code ec;
    if (std::filesystem::is_symlink(options_.linkPath, ec)) std::filesystem::remove(options_.linkPath, ec);
    std::filesystem::create_symlink(path_, options_.linkPath, ec);
    if (ec) {
      error = "cannot make the link " + options_.linkPath + ": " + ec.message();
      return false;
    }
  }
  return true;
}

PtyServer::Clock::duration PtyServer::ByteTime() const {
  if (!options_.pace) return Clock::duration::zero();
  // The settings the other side put on the line decide how long a byte takes.
  termios t{};
  int bits = 11, baud = 9600;
  if (tcgetattr(slave_, &t) == 0) {
    int data = (t.c_cflag & CSIZE) == CS7 ? 7 : (t.c_cflag & CSIZE) == CS6 ? 6 : (t.c_cflag & CSIZE) == CS5 ? 5 : 8;
    bits = 1 + data + ((t.c_cflag & PARENB) ? 1 : 0) + ((t.c_cflag & CSTOPB) ? 2 : 1);
    baud = BaudOf(cfgetospeed(&t));
  }
  return std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(1'000'000'000LL * bits / baud));
}

void PtyServer::Received(const Bytes& chunk, Clock::time_point now) {
  const auto byteTime = ByteTime();
  // The frame is whole at the radio once its last byte has crossed the line.
  auto heard = std::max(now, lineFree_) + byteTime * static_cast<long>(chunk.size());
  lineFree_ = heard;
  RadioOutput out = radio_.Receive(chunk);
  for (const auto& reply : out.replies) {
    auto at = std::max(heard + std::chrono::milliseconds(reply.delayMs), lineFree_);
    for (std::uint8_t b : reply.bytes) {
      at += byteTime;
      out_.push_back({at, b});
    }
    lineFree_ = at;
  }
  if (out.hangup) CloseAll();
}

void PtyServer::SendDue(Clock::time_point now) {
  Bytes due;
  while (!out_.empty() && out_.front().at <= now) {
    due.push_back(out_.front().byte);
    out_.pop_front();
  }
  // Nobody listening is a quiet line: what cannot be written is lost, as on a real cable.
  if (!due.empty() && master_ >= 0 && write(master_, due.data(), due.size()) < 0 && errno != EAGAIN) return;
}

bool PtyServer::Serve(const std::atomic<bool>& stop) {
  // The default 50 us timer slack would stretch every paced byte; the schedule wants the real line rate.
  if (options_.pace) prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
  Bytes buf(4096);
  while (!stop && master_ >= 0) {
    auto now = Clock::now();
    SendDue(now);
    // Sleep until the next scheduled byte, or a while to look at the stop flag.
    auto wait = std::chrono::milliseconds(100) + Clock::duration::zero();
    if (!out_.empty()) wait = std::max(Clock::duration::zero(), std::min(wait, out_.front().at - now));
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
    timespec ts{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
    pollfd p{master_, POLLIN, 0};
    int ready = ppoll(&p, 1, &ts, nullptr);
    if (ready > 0 && (p.revents & POLLIN)) {
      ssize_t n = read(master_, buf.data(), buf.size());
      if (n > 0) Received(Bytes(buf.begin(), buf.begin() + n), Clock::now());
    }
  }
  return master_ < 0;
}

}  // namespace qtr::sim
