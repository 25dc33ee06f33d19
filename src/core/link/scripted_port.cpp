/*
 * A test port whose responder turns each write into reply chunks. Each write is recorded, and its
 * chunks are queued. Each read hands back one chunk. Public flags make open, write or read fail,
 * and counters record opens and closes.
 */
#include "core/link/scripted_port.h"

#include "core/data/codecs.h"

namespace qtr {

ScriptedPort::ScriptedPort(Responder responder, std::string name)
    : responder_(std::move(responder)), name_(std::move(name)) {}

bool ScriptedPort::Open(const LineSettings& settings, std::string& error) {
  if (failOpen) {
    error = openError;
    return false;
  }
  lastSettings = settings;
  open_ = true;
  ++opens;
  return true;
}

void ScriptedPort::Close() {
  // Only closing an open port counts, so a repeated close is not counted twice.
  if (open_) ++closes;
  open_ = false;
}

bool ScriptedPort::Write(const Bytes& bytes) {
  if (!open_ || failWrite) return false;
  written.push_back(bytes);
  if (responder_)
    for (auto& chunk : responder_(bytes)) input_.push_back(std::move(chunk));
  return true;
}

PortStatus ScriptedPort::Read(Bytes& out, int ms) {
  if (!open_ || failRead) return PortStatus::Fault;
  if (input_.empty()) {
    // A real port blocks for the whole wait when nothing comes.
    DelayMs(ms);
    return PortStatus::TimedOut;
  }
  // One chunk goes out per read, so a reply split into chunks reaches the link as separate
  // arrivals.
  out.insert(out.end(), input_.front().begin(), input_.front().end());
  input_.pop_front();
  return PortStatus::Ok;
}

void ScriptedPort::DiscardInput() { input_.clear(); }

}  // namespace qtr
