// The port wrapper of the link: line settings, opening for an operation, and the frame primitives
// (SendHex, ReceiveHex, Transact, Exchange) on which every radio sequence is built.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "core/link/link_log.h"
#include "core/link/serial_port.h"

namespace qtr {

// What a send, a receive or a transaction came to. The numbers are the ones the frame log's readers know.
enum class LinkCode {
  Ok = 0,
  PortFault = -1,    // the device failed or is gone
  OddCommand = -20,  // a frame of an odd number of hex digits; nothing was sent
  Timeout = 99,      // the reply did not come whole in time
  Refused = -30,     // Attempt: a whole reply came but was not accepted
};

constexpr int kSettleMs = 100;  // after opening, before the first frame
constexpr int kExchangeAttempts = 3;
// A reply that has not come this long after its frame is taken as lost. Radios answer a block a few
// byte times after it, but now and then up to 450 ms late: longer than the 200 ms a block waits.
constexpr int kLateReplyMs = 500;
// A line silent this long has nothing more to deliver: 26 byte times at 9600 baud, and more than the
// 16 ms a USB serial adapter may hold bytes back.
constexpr int kQuietMs = 30;

// 0..15 for "0".."9", "A".."F", "a".."f"; -1 for any other character.
int HexDigitValue(char c);
// One byte per pair of hex digits; stops at the first pair that is not hex and at an unpaired last digit.
Bytes HexToBytes(const std::string& hex);
// Each byte as "%02X".
std::string BytesToHex(const Bytes& bytes);
// The model code of an identification reply (its sixth byte) when it lies in F0..FF, else "".
std::string ModelCodeFromId(const std::string& reply);

// One logged exchange: the frame, the whole reply it waits for (replyBytes; expected is the only reply
// taken, "" takes any) and how long each attempt waits for it.
constexpr const char* kAnyReply = "";
struct ExchangeRequest {
  std::string frame;
  int replyBytes = 0;
  int timeoutMs = 0;
  std::string expected;
};

// Why the last Exchange failed.
enum class ExchangeFailure { None, Attempts, PortFault, Cancelled };

class FrameLink {
 public:
  explicit FrameLink(ISerialPort& port);

  // Line settings for the next opening.
  void Configure(const LineSettings& settings) { settings_ = settings; }
  // Opens the port unless it is open (then waits the settle time), and drops waiting input.
  // False when the port cannot be opened: openFailure() says why, the log has the system's reason.
  bool OpenForOperation();
  void Close();
  bool IsOpen() const { return port_.IsOpen(); }
  OpenFailure openFailure() const { return openFailure_; }
  // The system's short words for the last failed opening ("" when it gave none).
  const std::string& openReason() const { return openReason_; }
  std::string portName() const { return port_.name(); }

  // Polled before every frame; a true answer stops the sequence between frames.
  void SetCancel(std::function<bool()> cancelled) { cancelled_ = std::move(cancelled); }
  bool Cancelled() const { return cancelled_ && cancelled_(); }

  LinkLog& log() { return log_; }
  const LinkLog& log() const { return log_; }

  // Sends a frame given as hex text: Ok, or PortFault.
  LinkCode SendHex(const std::string& hex);
  // Waits for n bytes: Ok when they came (out cut to 2n digits), Timeout (out keeps what came), or
  // PortFault. n = 0 gives Ok at once.
  LinkCode ReceiveHex(std::string& out, int n, int timeoutMs);
  // Sends a frame and waits for its reply: OddCommand (nothing sent), PortFault, Timeout, or Ok. After a failed attempt
  // it first lets the line go quiet, so that a late reply to an earlier frame is never taken for the reply to this one.
  LinkCode Transact(const std::string& command, std::string& reply, int n, int timeoutMs);
  // One logged attempt: the frame and its reply go to the log, and a reply that accept refuses (empty
  // accepts any) cannot belong to the frame: Refused, and the line is let go quiet before the next
  // frame. Else the code of Transact.
  LinkCode Attempt(const std::string& command, std::string& reply, int n, int timeoutMs,
                   const std::function<bool(const std::string&)>& accept);
  // The logged exchange: up to three attempts until the whole reply the request takes comes. A port
  // fault or a cancel ends at once. A failure leaves the port open: the sequence still owes the radio
  // its closing frames. The caller reports lastFailure().
  bool Exchange(const ExchangeRequest& request, std::string& reply);
  ExchangeFailure lastFailure() const { return lastFailure_; }
  // True when no byte at all came back in any attempt of the last failed exchange.
  bool lastHeardNothing() const { return lastHeardNothing_; }

 private:
  using Clock = std::chrono::steady_clock;
  // What an attempt leaves on the line: reply bytes still owed to its frame, until when they may come,
  // and when the line was last heard. failed: the attempt failed (else its reply may have been an
  // earlier attempt's).
  struct Debt {
    bool pending = false;
    bool failed = false;
    int bytes = 0;
    Clock::time_point lateEnd;
    Clock::time_point lastHeard;
  };

  // How long one byte takes on the line with the configured settings.
  Clock::duration ByteTime() const;
  // After a failed attempt: swallows what its frame is still owed (logged as ignored) and waits until
  // the line is quiet; else nothing.
  void AwaitQuietLine();

  ISerialPort& port_;
  LineSettings settings_;
  OpenFailure openFailure_ = OpenFailure::Other;
  std::string openReason_;
  Debt debt_;
  std::function<bool()> cancelled_;
  LinkLog log_;
  ExchangeFailure lastFailure_ = ExchangeFailure::None;
  bool lastHeardNothing_ = false;
};

}  // namespace qtr
