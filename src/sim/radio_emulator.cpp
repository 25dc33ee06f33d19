#include "sim/radio_emulator.h"

#include <algorithm>

#include "core/data/codecs.h"
#include "core/data/memory_map.h"
#include "core/data/models.h"
#include "core/link/frame_link.h"
#include "core/link/protocol.h"

namespace qtr::sim {

namespace {

const Bytes kProgram = HexToBytes(kProgramFrame);
const Bytes kTestWordGen1 = HexToBytes("48414C4255524E");  // HALBURN
const Bytes kTestWordGen2 = HexToBytes("4D4F5256414E45");  // MORVANE
const Bytes kWriteKey = HexToBytes(kWriteKeyBlock);
constexpr std::uint8_t kAck = 0x06;
constexpr std::uint8_t kNak = 0x15;

enum class Match { No, Partial, Whole };

// Whether the bytes so far can still become word.
Match MatchWord(const Bytes& in, const Bytes& word) {
  size_t n = std::min(in.size(), word.size());
  if (!std::equal(in.begin(), in.begin() + static_cast<long>(n), word.begin())) return Match::No;
  return n == word.size() ? Match::Whole : Match::Partial;
}

int ParseCount(const std::string& text) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stoi(text);
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at; (at = s.find(sep, start)) != std::string::npos; start = at + 1)
    parts.push_back(s.substr(start, at - start));
  parts.push_back(s.substr(start));
  return parts;
}

}  // namespace

bool FaultPlan::Add(const std::string& fault, std::string& error) {
  auto parts = Split(fault, ':');
  if (fault == "silent") {
    silent = true;
    return true;
  }
  if (parts.size() == 2 && parts[0] == "model") {
    if (parts[1].size() != 2 || !IsHexText(parts[1])) {
      error = "model fault needs two hex digits: " + fault;
      return false;
    }
    model = ToUpper(parts[1]);
    return true;
  }
  static const std::vector<std::pair<std::string, Fault::Kind>> kinds = {{"drop", Fault::Drop},
                                                                         {"nak", Fault::Nak},
                                                                         {"garble", Fault::Garble},
                                                                         {"late", Fault::Late},
                                                                         {"hangup", Fault::Hangup}};
  auto kind =
      std::find_if(kinds.begin(), kinds.end(), [&](const auto& k) { return !parts.empty() && k.first == parts[0]; });
  bool late = kind != kinds.end() && kind->second == Fault::Late;
  if (kind == kinds.end() || parts.size() != (late ? 4u : 3u) || (parts[1] != "read" && parts[1] != "write")) {
    error = "unknown fault " + fault;
    return false;
  }
  Fault f;
  f.kind = kind->second;
  f.onWrite = parts[1] == "write";
  f.n = ParseCount(parts[2]);
  f.ms = late ? ParseCount(parts[3]) : 0;
  if (f.n < 1 || f.ms < 0 || (f.kind == Fault::Nak && !f.onWrite) || (f.kind == Fault::Garble && f.onWrite)) {
    error = "unknown fault " + fault;
    return false;
  }
  faults.push_back(f);
  return true;
}

Bytes IdentReplyFor(const std::string& model) { return HexToBytes("5033313037" + ToUpper(model) + "0000"); }

RadioEmulator::RadioEmulator(RadioConfig config)
    : memory_(std::move(config.memory)),
      model_(ToUpper(config.model)),
      generation_(config.generation == 1 ? 1 : 2),
      faults_(std::move(config.faults)) {
  if (memory_.empty()) memory_ = DefaultImage(model_, "", generation_);
  std::string& text = memory_.text();
  text.resize(std::min(text.size(), static_cast<size_t>(kImageChars)));
  if (!memory_.IsWhole()) text += std::string(kImageChars - text.size(), 'F');
  if (!config.band.empty()) memory_.SetSpan(kBandDescriptorAddr, ToUpper(config.band));
}

void RadioEmulator::Reset() {
  state_ = State::Idle;
  awake_ = false;
  hungUp_ = false;
  sessionWrote_ = false;
  pending_.clear();
}

RadioOutput RadioEmulator::Receive(const Bytes& chunk) {
  RadioOutput out;
  if (hungUp_ || faults_.silent) return out;
  pending_.insert(pending_.end(), chunk.begin(), chunk.end());
  while (!pending_.empty() && !hungUp_) {
    size_t used = 0;
    switch (state_) {
      case State::Idle: used = IdleFrame(pending_, out); break;
      case State::Programming: used = ProgrammingFrame(pending_, out); break;
      case State::TestMode: used = TestFrame(pending_, out); break;
    }
    if (used == 0) break;
    if (onFrame) onFrame(Bytes(pending_.begin(), pending_.begin() + static_cast<long>(used)), state_);
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(used));
  }
  // Test-mode frames are told apart by their length on the line, so nothing carries over to the next read.
  if (state_ == State::TestMode) pending_.clear();
  return out;
}

size_t RadioEmulator::IdleFrame(const Bytes& in, RadioOutput& out) {
  if (in[0] == 0x02) {
    if (generation_ == 1) awake_ = true;
    return 1;
  }
  Match m = MatchWord(in, kProgram);
  if (m == Match::Partial) return 0;
  if (m == Match::No) return 1;
  // A generation-1 radio sleeps until the wake-up byte; a generation-2 radio answers at once.
  if (generation_ == 2 || awake_) {
    state_ = State::Programming;
    sessionWrote_ = false;
    keyReceived_ = false;
    out.replies.push_back({{kAck}, 0});
  }
  awake_ = false;
  return kProgram.size();
}

size_t RadioEmulator::ProgrammingFrame(const Bytes& in, RadioOutput& out) {
  switch (in[0]) {
    case 0x02: out.replies.push_back({IdentReply(), 0}); return 1;
    case 0x06: out.replies.push_back({{kAck}, 0}); return 1;
    case 0x45: EndSession(); return 1;
    case 0x52:
      if (in.size() < 4) return 0;
      BlockRead(in[1] << 8 | in[2], out);
      return 4;
    case 0x57: {
      if (in.size() < 4 || in.size() < 4u + in[3]) return 0;
      size_t len = 4u + in[3];
      BlockWrite(Bytes(in.begin(), in.begin() + static_cast<long>(len)), out);
      return len;
    }
    default: break;
  }
  for (const Bytes* word : {&kProgram, &kTestWordGen1, &kTestWordGen2}) {
    Match m = MatchWord(in, *word);
    if (m == Match::Partial) return 0;
    if (m == Match::No) continue;
    if (word == &kProgram) {
      // PROGRAM again: a generation-2 radio starts a new session, a generation-1 radio falls asleep.
      if (generation_ == 2) {
        sessionWrote_ = false;
        keyReceived_ = false;
        out.replies.push_back({{kAck}, 0});
      } else {
        state_ = State::Idle;
        awake_ = false;
      }
    } else {
      state_ = State::TestMode;
      out.replies.push_back({{kAck}, 0});
    }
    return word->size();
  }
  return 1;
}

size_t RadioEmulator::TestFrame(const Bytes& in, RadioOutput& out) {
  const size_t n = in.size();
  const std::uint8_t code = in[0];
  auto ack = [&out] { out.replies.push_back({{kAck}, 0}); };
  switch (code) {
    case 0x4B: ack(); return std::min<size_t>(3, n);
    case 0x43: ack(); return std::min<size_t>(2, n);
    case 0x06:
    case 0x6E: ack(); return 1;
    case 0x45: EndSession(); return 1;
    case 0x02: out.replies.push_back({IdentReply(), 0}); return 1;
    default: break;
  }
  if (code == 0x52 && n >= 4) {
    BlockRead(in[1] << 8 | in[2], out);
    return 4;
  }
  if (code == 0x53 && n >= 3) {
    ack();
    return 3;
  }
  if (code == 0x57 && n >= 4 && n >= 4u + in[3]) {
    BlockWrite(Bytes(in.begin(), in.begin() + 4 + in[3]), out);
    return 4u + in[3];
  }
  if (n < 2) return 1;
  // A value frame: value code and one byte.
  const std::uint8_t value = in[1];
  if (code == 0x42 || code == 0x4D || code == 0x6D) {
    out.replies.push_back({{kAck, value, static_cast<std::uint8_t>(value ^ 0xFF)}, 0});
  } else if (generation_ == 1 && (code == 0x74 || code == 0x75) && value == 0x0B) {
    // The automatic measurement of a generation-1 radio answers with the measured value.
    int b = memory_.Byte(code == 0x74 ? kMeasuredRxAddr : kMeasuredTxAddr);
    out.replies.push_back({{static_cast<std::uint8_t>(b < 0 ? 0 : b)}, 0});
  } else {
    ack();
  }
  return 2;
}

Fault* RadioEmulator::Due(bool onWrite, int n) {
  for (auto& f : faults_.faults)
    if (!f.used && f.onWrite == onWrite && f.n == n) {
      f.used = true;
      return &f;
    }
  return nullptr;
}

void RadioEmulator::BlockRead(int address, RadioOutput& out) {
  Fault* f = Due(false, ++reads_);
  Bytes reply = {0x57, static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address), 0x08};
  for (int i = 0; i < 8; ++i) {
    int b = memory_.Byte(address + i);
    reply.push_back(static_cast<std::uint8_t>(b < 0 ? 0xFF : b));
  }
  int delay = 0;
  if (f) switch (f->kind) {
      case Fault::Drop: return;
      case Fault::Hangup:
        hungUp_ = true;
        out.hangup = true;
        return;
      case Fault::Garble:
        for (auto& b : reply) b ^= 0x55;
        break;
      case Fault::Late: delay = f->ms; break;
      case Fault::Nak: break;
    }
  out.replies.push_back({reply, delay});
}

void RadioEmulator::BlockWrite(const Bytes& frame, RadioOutput& out) {
  Fault* f = Due(true, ++writes_);
  int delay = 0;
  if (f) switch (f->kind) {
      case Fault::Drop: return;
      case Fault::Hangup:
        hungUp_ = true;
        out.hangup = true;
        return;
      case Fault::Nak: out.replies.push_back({{kNak}, 0}); return;
      case Fault::Late: delay = f->ms; break;
      case Fault::Garble: break;
    }
  int address = frame[1] << 8 | frame[2];
  Bytes data(frame.begin() + 4, frame.end());
  // The first block of a write unlocks the memory; its pattern is not stored.
  if (address == 0 && data == kWriteKey) {
    keyReceived_ = true;
  } else {
    for (size_t i = 0; i < data.size(); ++i) memory_.SetByte(address + static_cast<int>(i), data[i]);
  }
  sessionWrote_ = true;
  out.replies.push_back({{kAck}, delay});
}

void RadioEmulator::EndSession() {
  bool wrote = sessionWrote_;
  state_ = State::Idle;
  awake_ = false;
  sessionWrote_ = false;
  if (wrote && onWriteSession) onWriteSession(memory_);
}

Bytes RadioEmulator::IdentReply() const { return IdentReplyFor(faults_.model.empty() ? model_ : faults_.model); }

}  // namespace qtr::sim
