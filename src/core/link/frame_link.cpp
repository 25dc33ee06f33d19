#include "core/link/frame_link.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "core/data/codecs.h"

namespace qtr {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

Bytes HexToBytes(const std::string& hex) {
  Bytes bytes;
  bytes.reserve(hex.size() / 2);
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    int hi = HexDigitValue(hex[i]), lo = HexDigitValue(hex[i + 1]);
    if (hi < 0 || lo < 0) break;
    bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
  }
  return bytes;
}

std::string BytesToHex(const Bytes& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 0x0F];
  }
  return hex;
}

std::string ModelCodeFromId(const std::string& reply) {
  if (reply.size() < 12) return "";
  std::string code = reply.substr(10, 2);
  int hi = HexDigitValue(code[0]), lo = HexDigitValue(code[1]);
  if (hi < 0 || lo < 0 || hi * 16 + lo < 0xF0) return "";
  return code;
}

FrameLink::FrameLink(ISerialPort& port) : port_(port) {}

FrameLink::Clock::duration FrameLink::ByteTime() const {
  return std::chrono::duration_cast<Clock::duration>(settings_.ByteTime());
}

bool FrameLink::OpenForOperation() {
  openFailure_ = OpenFailure::Other;
  openReason_.clear();
  if (!port_.IsOpen()) {
    OpenReport report;
    bool opened = port_.Open(settings_, report);
    // The system's own words are for the log; the user gets a numbered message for the kind of failure.
    if (!report.detail.empty()) log_.Append("# " + port_.name() + ": " + report.detail);
    if (!opened) {
      openFailure_ = report.failure;
      openReason_ = report.reason;
      return false;
    }
    debt_ = {};
    DelayMs(kSettleMs);
  }
  port_.DiscardInput();
  return true;
}

void FrameLink::Close() {
  debt_ = {};
  if (port_.IsOpen()) port_.Close();
}

LinkCode FrameLink::SendHex(const std::string& hex) {
  return port_.Write(HexToBytes(hex)) ? LinkCode::Ok : LinkCode::PortFault;
}

LinkCode FrameLink::ReceiveHex(std::string& out, int n, int timeoutMs) {
  out.clear();
  if (n <= 0) return LinkCode::Ok;
  Bytes got;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left < 0) left = 0;
    PortStatus status = port_.Read(got, static_cast<int>(left));
    if (static_cast<int>(got.size()) >= n) {
      got.resize(static_cast<size_t>(n));
      out = BytesToHex(got);
      return LinkCode::Ok;
    }
    if (status == PortStatus::Fault) {
      out = BytesToHex(got);
      return LinkCode::PortFault;
    }
    if (Clock::now() >= deadline) break;
    // The rest of a reply cannot cross the line sooner: sleep through all but its last byte instead of
    // waking for every byte. The last one is still waited for on the port, so no latency is added.
    if (!got.empty()) {
      auto rest = ByteTime() * (n - static_cast<int>(got.size()) - 1);
      if (rest > Clock::duration::zero()) std::this_thread::sleep_until(std::min(deadline, Clock::now() + rest));
    }
  }
  out = BytesToHex(got);
  return LinkCode::Timeout;
}

LinkCode FrameLink::Transact(const std::string& command, std::string& reply, int n, int timeoutMs) {
  reply.clear();
  if (command.size() % 2 != 0) return LinkCode::OddCommand;
  if (!port_.IsOpen()) return LinkCode::PortFault;
  AwaitQuietLine();
  // Half duplex: anything waiting before we speak is a late answer to an earlier frame.
  port_.DiscardInput();
  if (SendHex(command) != LinkCode::Ok) return LinkCode::PortFault;
  const auto sent = Clock::now();
  LinkCode code = ReceiveHex(reply, n, timeoutMs);
  if (code == LinkCode::Timeout) {
    // The radio may still be answering, or answer late: what it owes must not become the next reply.
    auto lateEnd = sent + std::chrono::milliseconds(std::max(timeoutMs, kLateReplyMs));
    debt_ = {true, true, n - static_cast<int>(reply.size() / 2), lateEnd, Clock::now()};
  }
  return code;
}

LinkCode FrameLink::Attempt(const std::string& command, std::string& reply, int n, int timeoutMs,
                            const std::function<bool(const std::string&)>& accept) {
  const bool afterFailure = debt_.pending && debt_.failed;
  // Before the frame is logged, so that the log shows late bytes where they came.
  AwaitQuietLine();
  log_.Append("S:" + command);
  LinkCode code = Transact(command, reply, n, timeoutMs);
  log_.Append("R:" + reply);
  if (!reply.empty()) lastHeardNothing_ = false;
  if (code != LinkCode::Ok) return code;
  bool accepted = !accept || accept(reply);
  // A reply that was not this frame's may have its frame's own right behind it. So may one that came
  // after a failure: it can be the earlier attempt's, later than any wait for it, and the line is let go
  // quiet before the next frame.
  if (!accepted || afterFailure) {
    auto now = Clock::now();
    debt_ = {true, !accepted, 0, now, now};
  }
  return accepted ? LinkCode::Ok : LinkCode::Refused;
}

void FrameLink::AwaitQuietLine() {
  if (!debt_.pending) return;
  Debt debt = debt_;
  debt_ = {};
  // A line that never goes quiet is given up on; the next reply is judged as usual.
  const auto giveUp = Clock::now() + std::chrono::milliseconds(4 * kLateReplyMs);
  Bytes late;
  for (;;) {
    auto until = debt.lastHeard + std::chrono::milliseconds(kQuietMs);
    if (debt.bytes > 0) until = std::max(until, debt.lateEnd);
    until = std::min(until, giveUp);
    auto now = Clock::now();
    if (now >= until) break;
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
    size_t before = late.size();
    PortStatus status = port_.Read(late, static_cast<int>(ms));
    if (late.size() > before) {
      debt.bytes -= static_cast<int>(late.size() - before);
      debt.lastHeard = Clock::now();
    }
    if (status == PortStatus::Fault) break;
  }
  if (late.empty()) return;
  lastHeardNothing_ = false;
  log_.Append("# late, ignored: " + BytesToHex(late));
}

bool FrameLink::Exchange(const ExchangeRequest& request, std::string& reply) {
  const std::string& expected = request.expected;
  log_.ClearIfOver(kLogLimit);
  lastFailure_ = ExchangeFailure::None;
  lastHeardNothing_ = true;
  std::function<bool(const std::string&)> accept;
  if (!expected.empty()) accept = [&expected](const std::string& r) { return r == expected; };
  for (int attempt = 1; attempt <= kExchangeAttempts; ++attempt) {
    if (Cancelled()) {
      lastFailure_ = ExchangeFailure::Cancelled;
      return false;
    }
    LinkCode code = Attempt(request.frame, reply, request.replyBytes, request.timeoutMs, accept);
    if (code == LinkCode::Ok) return true;
    if (code == LinkCode::PortFault) {
      lastFailure_ = ExchangeFailure::PortFault;
      return false;
    }
  }
  lastFailure_ = ExchangeFailure::Attempts;
  return false;
}

}  // namespace qtr
