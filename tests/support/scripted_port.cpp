/*
 * Plays the other end of a serial link in memory. Each accepted Write records the frame and, when
 * a responder is set, queues its reply chunks as due now, while InjectLater queues chunks due
 * later. The input queue stays sorted by due time, and Read hands out one chunk per call, sleeping
 * until that chunk is due or for the whole wait. Write and Read do nothing until Open succeeds,
 * and Close counts only when the port was open.
 */
#include "support/scripted_port.h"

#include <algorithm>
#include <thread>

namespace qtr {

ScriptedPort::ScriptedPort(Responder responder, std::string name)
    : responder_(std::move(responder)), name_(std::move(name)) {}

bool ScriptedPort::Open(const LineSettings& settings, OpenReport& report) {
  if (failOpen) {
    // A refused open leaves the port closed and opens uncounted, and the report carries the
    // failure and text set on the fields.
    report = {openFailure, openError, {}};
    return false;
  }
  report = {};
  lastSettings = settings;
  open_ = true;
  ++opens;
  return true;
}

void ScriptedPort::Close() {
  if (open_) ++closes;
  open_ = false;
}

bool ScriptedPort::Write(const Bytes& bytes) {
  if (!open_ || failWrite) return false;
  written.push_back(bytes);
  if (responder_)
    for (auto& chunk : responder_(bytes)) Inject(chunk);
  return true;
}

void ScriptedPort::InjectLater(const Bytes& bytes, int ms) {
  Chunk chunk{Clock::now() + std::chrono::milliseconds(ms), bytes};
  // upper_bound puts the chunk after any with the same due time, so two chunks due at once come
  // out in the order they were injected.
  auto at = std::upper_bound(input_.begin(), input_.end(), chunk.due,
                             [](Clock::time_point due, const Chunk& c) { return due < c.due; });
  input_.insert(at, std::move(chunk));
}

PortStatus ScriptedPort::Read(Bytes& out, int ms) {
  if (!open_ || failRead) return PortStatus::Fault;
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  if (input_.empty() || input_.front().due > deadline) {
    // A real port blocks for the whole wait when nothing comes.
    std::this_thread::sleep_until(deadline);
    return PortStatus::TimedOut;
  }
  // A chunk due within the wait is delivered whole at its due time, even if more chunks are due by
  // then; each waits for its own Read.
  std::this_thread::sleep_until(input_.front().due);
  out.insert(out.end(), input_.front().bytes.begin(), input_.front().bytes.end());
  input_.pop_front();
  return PortStatus::Ok;
}

void ScriptedPort::DiscardInput() {
  // Only what has arrived can be dropped; a late chunk is still on its way.
  auto now = Clock::now();
  while (!input_.empty() && input_.front().due <= now) input_.pop_front();
}

}  // namespace qtr
