// The serial port on Windows, through the Win32 calls: blocking ReadFile and WriteFile under
// COMMTIMEOUTS on the operation's thread. QSerialPort's Windows side waits for bytes with
// WaitCommEvent, which not every driver serves (Wine's pseudo-terminal ports never report a byte);
// the link's timed, blocking exchange maps onto these calls directly.
#pragma once

#include <string>

#include "core/link/serial_port.h"

namespace qtr {

class WinSerialPort : public ISerialPort {
 public:
  // device: a system port name ("COM3") or a device path ("\\.\COM12"); display names it in messages.
  explicit WinSerialPort(std::string device, std::string display = "");
  ~WinSerialPort() override;

  std::string name() const override { return display_; }
  bool Open(const LineSettings& settings, OpenReport& report) override;
  bool IsOpen() const override { return handle_ != nullptr; }
  // Waits until the last frame has left (FlushFileBuffers), then closes.
  void Close() override;
  bool Write(const Bytes& bytes) override;
  PortStatus Read(Bytes& out, int ms) override;
  void DiscardInput() override;

 private:
  bool SetReadTimeout(int ms);

  std::string device_;
  std::string display_;
  void* handle_ = nullptr;  // the open port (a HANDLE); null when closed
  int readTimeoutMs_ = -1;  // the read timeout the port holds now
};

}  // namespace qtr
