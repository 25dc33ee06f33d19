// A test double of the port: replies come from a function of each written frame, everything written
// is recorded, and opening, writing and reading can be made to fail.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/link/serial_port.h"

namespace qtr {

class ScriptedPort : public ISerialPort {
 public:
  // The chunks the other side sends back after a frame; each chunk arrives with a separate read.
  using Responder = std::function<std::vector<Bytes>(const Bytes& frame)>;

  explicit ScriptedPort(Responder responder = {}, std::string name = "test");

  std::string name() const override { return name_; }
  bool Open(const LineSettings& settings, OpenReport& report) override;
  bool IsOpen() const override { return open_; }
  void Close() override;
  bool Write(const Bytes& bytes) override;
  PortStatus Read(Bytes& out, int ms) override;
  void DiscardInput() override;

  // Bytes waiting in the input as if they had arrived unasked.
  void Inject(const Bytes& bytes) { InjectLater(bytes, 0); }
  // Bytes that arrive ms from now: a responder calls it for a reply that comes late.
  void InjectLater(const Bytes& bytes, int ms);

  bool failOpen = false;  // Open refuses with openFailure and openError
  OpenFailure openFailure = OpenFailure::NoSuchPort;
  std::string openError = "No such file or directory";
  bool failWrite = false;  // Write reports a dead device
  bool failRead = false;   // Read reports a dead device

  std::vector<Bytes> written;  // every frame sent, in order
  LineSettings lastSettings;
  int opens = 0;
  int closes = 0;

 private:
  Responder responder_;
  std::string name_;
  bool open_ = false;
  using Clock = std::chrono::steady_clock;
  struct Chunk {
    Clock::time_point due;
    Bytes bytes;
  };
  std::deque<Chunk> input_;  // in the order of arrival
};

}  // namespace qtr
