/*
 * Emulates the radio's side of the link. Receive appends each chunk from the line to a pending
 * buffer and hands it to the handler of the current state (idle, programming or test mode); each
 * handler returns how many bytes it consumed, or 0 to wait for more. The handlers call BlockRead,
 * BlockWrite, Identify, Acknowledge and Serve, which count their frames and ask Due whether a
 * fault from the FaultPlan fires on that count, then push replies, with optional delays, into a
 * RadioOutput. After each chunk, NoteCalibration compares the calibration values with the last
 * ones and reports the changes.
 */
#include "sim/radio_emulator.h"

#include <algorithm>

#include "core/data/codecs.h"
#include "core/data/memory_map.h"
#include "core/data/models.h"
#include "core/link/frame_link.h"
#include "core/link/protocol.h"
#include "core/service/adjust_items.h"

namespace qtr::sim {

namespace {

const Bytes kProgram = HexToBytes(kProgramFrame);
const Bytes kTestWordGen1 = HexToBytes("48414C4255524E");  // HALBURN
const Bytes kTestWordGen2 = HexToBytes("4D4F5256414E45");  // MORVANE
const Bytes kWriteKey = HexToBytes(kWriteKeyBlock);
// Single-byte replies: kAck accepts a frame, kNak refuses it.
constexpr std::uint8_t kAck = 0x06;
constexpr std::uint8_t kNak = 0x15;

// Partial means the bytes so far are a prefix of the word that is still too short, so the caller
// waits for more input.
enum class Match { No, Partial, Whole };

// Whether the bytes so far can still become word.
Match MatchWord(const Bytes& in, const Bytes& word) {
  // Only as many bytes as both have are compared. For example, 4D 4F against MORVANE is Partial,
  // and input longer than the word that starts with the whole word is Whole.
  size_t n = std::min(in.size(), word.size());
  if (!std::equal(in.begin(), in.begin() + static_cast<long>(n), word.begin())) return Match::No;
  return n == word.size() ? Match::Whole : Match::Partial;
}

int ParseCount(const std::string& text) {
  // At most six digits, so stoi cannot overflow. Anything else, including empty text, gives -1,
  // which Add refuses as a count below 1.
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stoi(text);
}

// Every separator starts a new part, so "a::b" gives "a", "", "b" and "a:" gives "a", "".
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
  // The single words and model:XX are checked before the kind and target tables.
  if (fault == "silent") {
    silent = true;
    return true;
  }
  if (fault == "testmode") {
    leftInTest = true;
    return true;
  }
  if (fault == "echo") {
    echo = true;
    return true;
  }
  // model:XX accepts any two hex digits, stored upper-case; it changes only the identification
  // reply.
  if (parts.size() == 2 && parts[0] == "model") {
    if (parts[1].size() != 2 || !IsHexText(parts[1])) {
      error = "model fault needs two hex digits: " + fault;
      return false;
    }
    model = ToUpper(parts[1]);
    return true;
  }
  static const std::vector<std::pair<std::string, Fault::Kind>> kinds = {
      {"drop", Fault::Drop}, {"nak", Fault::Nak},       {"garble", Fault::Garble},
      {"late", Fault::Late}, {"hangup", Fault::Hangup}, {"corrupt", Fault::Corrupt}};
  static const std::vector<std::pair<std::string, Fault::On>> targets = {{"read", Fault::On::Read},
                                                                         {"write", Fault::On::Write},
                                                                         {"service", Fault::On::Service},
                                                                         {"ident", Fault::On::Ident},
                                                                         {"ack", Fault::On::Ack}};
  // Finds the table entry named by part number at; the size check turns a missing part into "not
  // found".
  auto named = [&parts](const auto& table, size_t at) {
    return std::find_if(table.begin(), table.end(),
                        [&](const auto& k) { return parts.size() > at && k.first == parts[at]; });
  };
  auto kind = named(kinds, 0);
  auto target = named(targets, 1);
  bool late = kind != kinds.end() && kind->second == Fault::Late;
  // Late takes four parts (kind, target, N, MS) and the other kinds three; for example,
  // late:read:3 and drop:read:3:5 are both refused.
  if (kind == kinds.end() || target == targets.end() || parts.size() != (late ? 4u : 3u)) {
    error = "unknown fault " + fault;
    return false;
  }
  Fault f;
  f.kind = kind->second;
  f.on = target->second;
  // Text that is not a count gives -1, which is refused just below.
  f.n = ParseCount(parts[2]);
  f.ms = late ? ParseCount(parts[3]) : 0;
  // What each kind of frame can suffer: a read is never refused, a write never garbled, and a service
  // frame is only dropped, refused or late.
  bool fits = f.on == Fault::On::Read      ? f.kind != Fault::Nak && f.kind != Fault::Corrupt
              : f.on == Fault::On::Write   ? f.kind != Fault::Garble
              : f.on == Fault::On::Service ? f.kind == Fault::Drop || f.kind == Fault::Nak || f.kind == Fault::Late
                                           : f.kind == Fault::Drop;
  // N counts from 1, so 0 is refused just as bad text is; MS may be 0.
  if (f.n < 1 || f.ms < 0 || !fits) {
    error = "unknown fault " + fault;
    return false;
  }
  // Faults keep the order they were added in; Due takes the first unused one whose target and
  // count match.
  faults.push_back(f);
  return true;
}

Bytes IdentReplyFor(const std::string& model) { return HexToBytes("5033313037" + ToUpper(model) + "0000"); }

RadioEmulator::RadioEmulator(RadioConfig config)
    : memory_(std::move(config.memory)),
      model_(ToUpper(config.model)),
      generation_(config.generation),
      faults_(std::move(config.faults)) {
  // An empty memory becomes the default image for this model and generation.
  if (memory_.empty()) memory_ = DefaultImage(model_, "", generation_);
  std::string& text = memory_.text();
  // The text is cut to kImageChars and, when still not whole, the missing tail is filled with 'F'
  // characters.
  text.resize(std::min(text.size(), static_cast<size_t>(kImageChars)));
  if (!memory_.IsWhole()) text += std::string(kImageChars - text.size(), 'F');
  // A band from the configuration overwrites whatever descriptor the memory held.
  if (!config.band.empty()) memory_.SetSpan(kBandDescriptorAddr, ToUpper(config.band));
  // The starting values, so that NoteCalibration reports only later changes.
  calibration_ = GetCalibration(memory_, generation_);
}

void RadioEmulator::Reset() {
  // Memory, the frame counters and the fault plan are kept, so fault counts go on across
  // connections.
  state_ = State::Idle;
  mode_ = -1;
  extra_ = false;
  awake_ = false;
  hungUp_ = false;
  sessionWrote_ = false;
  pending_.clear();
}

RadioOutput RadioEmulator::Receive(const Bytes& chunk) {
  RadioOutput out;
  // After a hang-up nothing is answered or kept until Reset.
  if (hungUp_) return out;
  // The cable's echo comes back even when the radio stays silent.
  if (faults_.echo) out.replies.push_back({chunk, 0});
  // A silent radio does not even keep the bytes, so no state changes while it is silent.
  if (faults_.silent) return out;
  pending_.insert(pending_.end(), chunk.begin(), chunk.end());
  // Frames are taken one after another while bytes remain. A handler may change the state, so the
  // next frame is read under the new state's rules.
  while (!pending_.empty() && !hungUp_) {
    size_t used = 0;
    switch (state_) {
      case State::Idle: used = IdleFrame(pending_, out); break;
      case State::Programming: used = ProgrammingFrame(pending_, out); break;
      case State::TestMode: used = TestFrame(pending_, out); break;
    }
    // 0 means the frame is not complete yet; its bytes stay pending and are joined with the next
    // chunk.
    if (used == 0) break;
    if (onFrame) onFrame(Bytes(pending_.begin(), pending_.begin() + static_cast<long>(used)), state_);
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(used));
  }
  // Checked once per chunk rather than per frame, so all changes made by one chunk are reported
  // together.
  NoteCalibration();
  return out;
}

size_t RadioEmulator::IdleFrame(const Bytes& in, RadioOutput& out) {
  // The wake-up byte is consumed in either generation but wakes only generation 1.
  if (in[0] == 0x02) {
    if (generation_ == Generation::One) awake_ = true;
    return 1;
  }
  Match m = MatchWord(in, kProgram);
  if (m == Match::Partial) return 0;
  // A byte that cannot start PROGRAM is dropped alone, so the search picks up again at the next
  // byte.
  if (m == Match::No) return 1;
  // A generation-1 radio sleeps until the wake-up byte; a generation-2 radio answers at once, and so
  // does a generation-1 radio left in test mode.
  if (generation_ == Generation::Two || awake_ || faults_.leftInTest) {
    state_ = State::Programming;
    sessionWrote_ = false;
    keyReceived_ = false;
    out.replies.push_back({{kAck}, 0});
  }
  // Cleared after every whole PROGRAM, answered or not, so a generation-1 radio needs a new
  // wake-up byte for each try.
  awake_ = false;
  return kProgram.size();
}

size_t RadioEmulator::ProgrammingFrame(const Bytes& in, RadioOutput& out) {
  switch (in[0]) {
    case 0x02: Identify(out); return 1;
    case 0x06: Acknowledge(out); return 1;
    case 0x45: EndSession(); return 1;
    case 0x52:
      // A read frame is four bytes: the code, the address high byte, the address low byte, and a
      // fourth byte not used here.
      if (in.size() < 4) return 0;
      BlockRead(in[1] << 8 | in[2], out);
      return 4;
    case 0x57: {
      // A write frame is four header bytes plus in[3] data bytes; for example, 57 00 08 08
      // followed by eight bytes is 12 bytes.
      if (in.size() < 4 || in.size() < 4u + in[3]) return 0;
      size_t len = 4u + in[3];
      BlockWrite(Bytes(in.begin(), in.begin() + static_cast<long>(len)), out);
      return len;
    }
    default: break;
  }
  // Only frames that start with a byte not handled above get here.
  const Bytes& testWord = generation_ == Generation::One ? kTestWordGen1 : kTestWordGen2;
  for (const Bytes* word : {&kProgram, &kTestWordGen1, &kTestWordGen2}) {
    Match m = MatchWord(in, *word);
    if (m == Match::Partial) return 0;
    if (m == Match::No) continue;
    if (word == &kProgram) {
      // PROGRAM again: a generation-2 radio starts a new session, a generation-1 radio falls asleep.
      if (generation_ == Generation::Two) {
        sessionWrote_ = false;
        keyReceived_ = false;
        out.replies.push_back({{kAck}, 0});
      } else {
        state_ = State::Idle;
        awake_ = false;
      }
    } else if (word == &testWord) {
      Serve(*word, out);
    }  // the other generation's word means nothing to this radio
    return word->size();
  }
  // No word can start with these bytes, so one byte is dropped.
  return 1;
}

size_t RadioEmulator::TestFrameLength(const Bytes& in) const {
  const size_t n = in.size();
  switch (in[0]) {
    case 0x06:
    case 0x02:
    case 0x45:
    case 0x6E: return 1;
    case 0x43: return 2;
    case 0x4B: return 3;
    // A write whose length byte has not come yet asks for four bytes, so TestFrame waits; after
    // that, the frame is 4 plus the data count.
    case 0x57: return n < 4 ? 4 : 4u + in[3];
    // A generation-1 radio also has the value codes 52 and 53: their frames are two bytes on the line,
    // a block read four and a signalling frame three.
    case 0x52: return generation_ == Generation::One && n == 2 ? 2 : 4;
    case 0x53: return generation_ == Generation::One && n == 2 ? 2 : 3;
    default: return 2;  // a value frame: value code and one byte
  }
}

size_t RadioEmulator::TestFrame(const Bytes& in, RadioOutput& out) {
  // PROGRAM starts a new session from idle: the test mode ends with it.
  if (in[0] == kProgram[0]) {
    state_ = State::Idle;
    awake_ = false;
    return IdleFrame(in, out);
  }
  const size_t len = TestFrameLength(in);
  // The frame waits in pending_ until all of its bytes have come.
  if (in.size() < len) return 0;
  const Bytes frame(in.begin(), in.begin() + static_cast<long>(len));
  switch (frame[0]) {
    case 0x06: Acknowledge(out); break;
    case 0x45: EndSession(); break;
    case 0x02: Identify(out); break;
    case 0x57: BlockWrite(frame, out); break;
    default:
      // On generation 1 a two-byte 52 frame is a value frame and goes to Serve, not to BlockRead.
      if (frame[0] == 0x52 && len == 4)
        BlockRead(frame[1] << 8 | frame[2], out);
      else
        Serve(frame, out);
  }
  return len;
}

void RadioEmulator::Serve(const Bytes& frame, RadioOutput& out) {
  // The count goes up for every service frame, dropped ones included, so N counts frames heard on
  // the line.
  Fault* f = Due(Fault::On::Service, ++services_);
  // A frame the radio did not hear, or refused, changes nothing.
  if (f && f->kind == Fault::Drop) return;
  if (f && f->kind == Fault::Nak) {
    out.replies.push_back({{kNak}, 0});
    return;
  }
  // A late reply still changes the state now; only the reply itself waits.
  Bytes reply = ServiceReply(frame);
  out.replies.push_back({reply, f && f->kind == Fault::Late ? f->ms : 0});
}

Bytes RadioEmulator::ServiceReply(const Bytes& frame) {
  const std::uint8_t code = frame[0];
  // Both test words have seven bytes, so any frame of that length handed here is taken as the
  // word. Entering test mode clears the selected mode and the 6E state.
  if (frame.size() == kTestWordGen1.size()) {
    state_ = State::TestMode;
    mode_ = -1;
    extra_ = false;
    return {kAck};
  }
  switch (code) {
    case 0x4B:
      // 4B 13 01 clears the 6E state before the mode is taken.
      if (frame[1] == 0x13 && frame[2] == 0x01) extra_ = false;  // the leave frames begin
      mode_ = frame[1];
      return {kAck};
    case 0x43: extra_ = false; return {kAck};
    case 0x6E: extra_ = true; return {kAck};
    default: break;
  }
  // Any other three-byte frame is acknowledged and changes nothing.
  if (frame.size() == 3) return {kAck};  // signalling
  return ValueFrame(code, frame[1]);
}

Bytes RadioEmulator::ValueFrame(std::uint8_t code, std::uint8_t value) {
  // The code as hex text, to match against the value codes of the item table.
  const std::string valueCode = IntToHex(code, 1);
  for (const auto& item : AdjustItems(generation_, "", "")) {
    if (item.valueCode != valueCode) continue;
    // A measured item is answered by Measurement and is not stored here.
    if (item.measured) return Measurement(item.index, value);
    // A stored item must match the mode last selected and the 6E state; otherwise the next item
    // with this code is tried.
    if (static_cast<int>(HexToInt(item.modeCode)) != mode_ || item.extraSelect != extra_) continue;
    // The frame carries the byte as the radio keeps it (inverted for items 7..9).
    memory_.SetByte(item.address, value);
    // Only the first matching item is written.
    break;
  }
  // Codes 42, 4D and 6D echo the value and its complement; for example, value 30 gives 06 30 CF.
  if (code == 0x42 || code == 0x4D || code == 0x6D) return {kAck, value, static_cast<std::uint8_t>(value ^ 0xFF)};
  return {kAck};
}

Bytes RadioEmulator::Measurement(int item, std::uint8_t command) {
  // The measured value creeps towards what the radio's circuit reads, so the technician sees it settle.
  static const int kTargets[] = {0xA0, 0x60};  // items 14 and 15
  const int address = CalibrationAddr(item, generation_);
  const int target = kTargets[item - 14];
  if (command == 0x0A) {
    // 0A starts a measurement from the stored byte; a byte that reads negative starts it at 0.
    measured_ = std::max(0, memory_.Byte(address));
    return {kAck};
  }
  if (command == 0x0B) {
    // Each 0B moves a quarter of the way to the target, and at least one step. From 0x20 towards
    // 0xA0 this gives 0x40, then 0x58, and so on; near the target it moves by one until it is
    // equal, then stays.
    int step = (target - measured_) / 4;
    measured_ += step != 0 ? step : (target > measured_) - (target < measured_);
    return {static_cast<std::uint8_t>(measured_)};
  }
  // Store keeps what was measured; any other byte is a value put back.
  memory_.SetByte(address, command == 0x06 ? measured_ : command);
  return {kAck};
}

void RadioEmulator::NoteCalibration() {
  std::vector<int> now = GetCalibration(memory_, generation_);
  if (now == calibration_) return;
  for (size_t i = 0; i < now.size(); ++i)
    if (now[i] != calibration_[i]) {
      // Any change marks the session as written, so a test session that only adjusted values still
      // calls onWriteSession when it ends with 45.
      sessionWrote_ = true;
      if (onCalibration) onCalibration(static_cast<int>(i), now[i]);
    }
  calibration_ = std::move(now);
}

Fault* RadioEmulator::Due(Fault::On on, int n) {
  for (auto& f : faults_.faults)
    if (!f.used && f.on == on && f.n == n) {
      f.used = true;
      return &f;
    }
  return nullptr;
}

void RadioEmulator::BlockRead(int address, RadioOutput& out) {
  Fault* f = Due(Fault::On::Read, ++reads_);
  Bytes reply = {0x57, static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address), 0x08};
  for (int i = 0; i < 8; ++i) {
    int b = memory_.Byte(address + i);
    // A byte that reads negative is sent as FF.
    reply.push_back(static_cast<std::uint8_t>(b < 0 ? 0xFF : b));
  }
  int delay = 0;
  // Drop and Hangup send nothing, Garble XORs every reply byte (header included) with 55, and Late
  // delays the whole reply. Add refuses Nak and Corrupt for reads, so those two pass unchanged.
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
      case Fault::Nak:
      case Fault::Corrupt: break;
    }
  out.replies.push_back({reply, delay});
}

void RadioEmulator::BlockWrite(const Bytes& frame, RadioOutput& out) {
  Fault* f = Due(Fault::On::Write, ++writes_);
  int delay = 0;
  if (f) switch (f->kind) {
      case Fault::Drop: return;
      case Fault::Hangup:
        hungUp_ = true;
        out.hangup = true;
        return;
      case Fault::Nak: out.replies.push_back({{kNak}, 0}); return;
      case Fault::Late: delay = f->ms; break;
      // Add refuses Garble for writes; here it would act as a plain write.
      case Fault::Garble: break;
      case Fault::Corrupt: break;
    }
  int address = frame[1] << 8 | frame[2];
  Bytes data(frame.begin() + 4, frame.end());
  // The first block of a write unlocks the memory; its pattern is not stored.
  bool key = address == 0 && data == kWriteKey;
  // A corrupted block is acknowledged as usual but stored with its first byte inverted; the key block
  // stores nothing, so there is nothing to corrupt.
  if (f && f->kind == Fault::Corrupt && !data.empty()) data[0] ^= 0xFF;
  if (key) {
    keyReceived_ = true;
  } else {
    // The data bytes go to consecutive addresses from the frame's address.
    for (size_t i = 0; i < data.size(); ++i) memory_.SetByte(address + static_cast<int>(i), data[i]);
  }
  // Any accepted write, the key block included, marks the session as written.
  sessionWrote_ = true;
  out.replies.push_back({{kAck}, delay});
}

void RadioEmulator::EndSession() {
  // Read before it is cleared, so the callback fires once per session, and a 45 with no writes
  // calls nothing.
  bool wrote = sessionWrote_;
  state_ = State::Idle;
  awake_ = false;
  sessionWrote_ = false;
  if (wrote && onWriteSession) onWriteSession(memory_);
}

void RadioEmulator::Identify(RadioOutput& out) {
  Fault* f = Due(Fault::On::Ident, ++idents_);
  // A planned ident fault only drops the reply.
  if (!f) out.replies.push_back({IdentReply(), 0});
}

void RadioEmulator::Acknowledge(RadioOutput& out) {
  Fault* f = Due(Fault::On::Ack, ++acks_);
  if (!f) out.replies.push_back({{kAck}, 0});
}

Bytes RadioEmulator::IdentReply() const { return IdentReplyFor(faults_.model.empty() ? model_ : faults_.model); }

}  // namespace qtr::sim
