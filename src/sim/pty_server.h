// Serves a simulated radio on a pseudo-terminal, optionally at the line rate of the settings the
// other side chose (9600 baud, 11 bits a byte at 8N2, 10 at 8N1).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>

#include "sim/radio_emulator.h"

namespace qtr::sim {

struct PtyOptions {
  bool pace = false;
  std::string linkPath;  // a symlink to the device, made while serving
};

class PtyServer {
 public:
  PtyServer(RadioEmulator& radio, PtyOptions options);
  ~PtyServer();

  // Creates the pseudo-terminal; false with the reason.
  bool Open(std::string& error);
  // The device path the other side opens ("/dev/pts/N").
  const std::string& path() const { return path_; }
  // Answers until stop is set or a fault hangs up the line; true after a hang-up.
  bool Serve(const std::atomic<bool>& stop);

 private:
  using Clock = std::chrono::steady_clock;
  struct Scheduled {
    Clock::time_point at;
    std::uint8_t byte;
  };

  void Received(const Bytes& chunk, Clock::time_point now);
  void SendDue(Clock::time_point now);
  Clock::duration ByteTime() const;
  void CloseAll();

  RadioEmulator& radio_;
  PtyOptions options_;
  int master_ = -1;
  int slave_ = -1;  // kept open so the line never hangs up between the other side's sessions
  std::string path_;
  std::deque<Scheduled> out_;
  Clock::time_point lineFree_{};
};

}  // namespace qtr::sim
