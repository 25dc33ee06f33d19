// The real serial port, through QSerialPort's blocking calls (no event loop needed).
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "core/link/serial_port.h"

class QSerialPort;

namespace qtr {

class QtSerialPort : public ISerialPort {
 public:
  // device: a path ("/dev/ttyUSB0") or a system port name ("COM3", "ttyS0"); display names it in messages.
  explicit QtSerialPort(std::string device, std::string display = "");
  ~QtSerialPort() override;

  std::string name() const override { return display_; }
  // On Linux it also asks the driver for low-latency mode (undone on Close); the report's remark says
  // whether the driver granted it. On POSIX systems a lock file of a living process refuses the port
  // (InUse), one whose process is gone is taken over, and the opened device is kept for exclusive use.
  bool Open(const LineSettings& settings, OpenReport& report) override;
  bool IsOpen() const override;
  // Drains the output first (see ISerialPort::Close).
  void Close() override;
  bool Write(const Bytes& bytes) override;
  PortStatus Read(Bytes& out, int ms) override;
  void DiscardInput() override;

 private:
  std::string device_;
  std::string display_;
  // Made on Open and destroyed on Close, so it always belongs to the thread that runs the operation.
  std::unique_ptr<QSerialPort> port_;
  bool lowLatencySet_ = false;  // this opening turned low-latency mode on
  using Clock = std::chrono::steady_clock;
  Clock::duration byteTime_{};    // one byte on the line at the opening's settings
  Clock::time_point lineFreeAt_;  // when the bytes written so far will all have crossed the line

  void Drain();
};

// The process id in the text of a lock file: ASCII digits (padded or not, perhaps followed by more
// lines), or the four bytes of a binary int as older programs write it; 0 when it holds neither.
long LockFileOwner(const std::string& text);

}  // namespace qtr
