// The built-in radio as a port: the emulator answers in-process, at once unless a fault delays it.
#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "core/link/serial_port.h"
#include "sim/radio_emulator.h"

namespace qtr::sim {

// An emulator shared by the ports that reach it, so its memory outlives one operation.
struct SharedRadio {
  explicit SharedRadio(RadioConfig config) : radio(std::move(config)) {}
  std::mutex mutex;
  RadioEmulator radio;
};

class SimPort : public ISerialPort {
 public:
  explicit SimPort(std::shared_ptr<SharedRadio> radio, std::string name = "sim");

  std::string name() const override { return name_; }
  // Opening is a fresh connection: the radio starts from idle.
  bool Open(const LineSettings& settings, OpenReport& report) override;
  bool IsOpen() const override { return open_; }
  void Close() override;
  bool Write(const Bytes& bytes) override;
  PortStatus Read(Bytes& out, int ms) override;
  void DiscardInput() override;

  const LineSettings& settings() const { return settings_; }

 private:
  using Clock = std::chrono::steady_clock;
  struct Pending {
    Clock::time_point due;
    Bytes bytes;
  };

  std::shared_ptr<SharedRadio> radio_;
  std::string name_;
  LineSettings settings_;
  bool open_ = false;
  bool hungUp_ = false;
  std::deque<Pending> pending_;
};

}  // namespace qtr::sim
