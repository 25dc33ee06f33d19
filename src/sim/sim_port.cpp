/*
 * Connects an in-process RadioEmulator to the serial-port interface. Write feeds the bytes to the
 * shared radio under its mutex and queues each reply with the time it becomes readable. Read hands
 * out every reply already due and otherwise sleeps until the next one or the deadline. Open resets
 * the radio to idle, while its memory stays in SharedRadio between ports.
 */
#include "sim/sim_port.h"

#include <algorithm>
#include <thread>

namespace qtr::sim {

SimPort::SimPort(std::shared_ptr<SharedRadio> radio, std::string name)
    : radio_(std::move(radio)), name_(std::move(name)) {}

bool SimPort::Open(const LineSettings& settings, OpenReport& report) {
  std::lock_guard lock(radio_->mutex);
  radio_->radio.Reset();
  settings_ = settings;
  open_ = true;
  hungUp_ = false;
  pending_.clear();
  report = {};
  return true;
}

void SimPort::Close() {
  open_ = false;
  pending_.clear();
}

bool SimPort::Write(const Bytes& bytes) {
  if (!open_ || hungUp_) return false;
  RadioOutput out;
  {
    std::lock_guard lock(radio_->mutex);
    out = radio_->radio.Receive(bytes);
  }
  auto now = Clock::now();
  for (auto& r : out.replies) {
    // One line: a reply cannot overtake the one the radio is still sending.
    auto due = now + std::chrono::milliseconds(r.delayMs);
    // Example: a reply delayed 200 ms followed by an immediate ACK puts the ACK at the 200 ms mark
    // too.
    if (!pending_.empty()) due = std::max(due, pending_.back().due);
    pending_.push_back({due, std::move(r.bytes)});
  }
  if (out.hangup) hungUp_ = true;
  return true;
}

PortStatus SimPort::Read(Bytes& out, int ms) {
  if (!open_) return PortStatus::Fault;
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  bool got = false;
  for (;;) {
    auto now = Clock::now();
    // All replies that are due are joined in one read.
    while (!pending_.empty() && pending_.front().due <= now) {
      out.insert(out.end(), pending_.front().bytes.begin(), pending_.front().bytes.end());
      pending_.pop_front();
      got = true;
    }
    if (got) return PortStatus::Ok;
    // After a hang-up, a read with nothing due fails at once instead of waiting.
    if (hungUp_) return PortStatus::Fault;
    if (now >= deadline) return PortStatus::TimedOut;
    auto wake = pending_.empty() ? deadline : std::min(deadline, pending_.front().due);
    std::this_thread::sleep_until(wake);
  }
}

void SimPort::DiscardInput() {
  auto now = Clock::now();
  while (!pending_.empty() && pending_.front().due <= now) pending_.pop_front();
}

}  // namespace qtr::sim
