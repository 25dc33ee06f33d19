// The small port interface the link runs on: a real serial port, the built-in radio or a test double.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace qtr {

using Bytes = std::vector<std::uint8_t>;

// Line settings of an operation: always 9600 baud, no parity, 8 data bits; the stop bits vary.
struct LineSettings {
  int baud = 9600;
  int dataBits = 8;
  int stopBits = 2;
  // How long one byte takes on the line: start bit, data bits and stop bits, no parity.
  std::chrono::nanoseconds ByteTime() const {
    return std::chrono::nanoseconds(1'000'000'000LL * (1 + dataBits + stopBits) / baud);
  }
  bool operator==(const LineSettings&) const = default;
};

enum class PortStatus { Ok, TimedOut, Fault };

// Why a port could not be opened; each gets its own advice for the user.
enum class OpenFailure { Other, NoSuchPort, InUse, NoPermission };

// What opening a port found out: the kind of failure and the system's own words for it, or after a
// successful opening a remark on the line for the log ("" when there is none).
struct OpenReport {
  OpenFailure failure = OpenFailure::Other;
  std::string detail;
  std::string reason;  // after a failure: the system's short words for it ("Input/output error")
};

class ISerialPort {
 public:
  virtual ~ISerialPort() = default;
  // The name shown to the user (the stored port name, a device path or "sim").
  virtual std::string name() const = 0;
  // Opens with the given settings; false with the kind of failure and the system's reason in report.
  virtual bool Open(const LineSettings& settings, OpenReport& report) = 0;
  virtual bool IsOpen() const = 0;
  // Closing drains first: it returns only once every byte given to Write has left the line (waiting for
  // the driver to empty its queue and for the wire time of the last bytes), or the device is gone. The
  // settings the port had before come back on close, so the closing 06 and 45 must not still be on their
  // way. Every close path (Close, a new Open, the destructor) keeps this duty.
  virtual void Close() = 0;
  // Sends the bytes; false when the device failed or is gone.
  virtual bool Write(const Bytes& bytes) = 0;
  // Appends what has arrived to out, blocking up to ms for the first byte. Fault means the
  // device is gone (unplugged, hung up), which must not be mistaken for a silent radio.
  virtual PortStatus Read(Bytes& out, int ms) = 0;
  // Drops everything received and not yet read.
  virtual void DiscardInput() = 0;
};

}  // namespace qtr
