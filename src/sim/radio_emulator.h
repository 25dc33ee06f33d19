// A simulated radio: the protocol state machine of either generation and any model code, with its
// memory, and a plan of faults to misbehave on purpose. It knows bytes, not ports or time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/data/generation.h"
#include "core/data/radio_image.h"
#include "core/link/serial_port.h"

namespace qtr::sim {

// One planned misbehaviour; N counts the block reads (or writes, or service frames) the radio has served
// since it started, from 1, including the band-descriptor reads. Service frames are the test-mode word and
// every test-mode frame but block reads and acknowledges.
struct Fault {
  enum Kind { Drop, Nak, Garble, Late, Hangup, Corrupt } kind = Drop;
  // Ident counts the identification requests (02 in programming mode), Ack every 06 the radio hears in
  // programming or test mode, the closing one included.
  enum class On { Read, Write, Service, Ident, Ack } on = On::Read;
  int n = 0;
  int ms = 0;  // Late: how much later the reply comes
  bool used = false;
};

struct FaultPlan {
  bool silent = false;  // never answers anything
  // A generation-1 radio left in test mode: it answers PROGRAM at once, as a generation-2 radio does.
  bool leftInTest = false;
  bool echo = false;  // the cable echoes every byte the computer sends, ahead of the radio's replies
  std::string model;  // identification reports this code instead of the radio's own
  std::vector<Fault> faults;
  // Adds one fault: silent, drop:read:N, drop:write:N, nak:write:N, garble:read:N, late:read:N:MS,
  // late:write:N:MS, hangup:read:N, drop:service:N, nak:service:N, late:service:N:MS, corrupt:write:N,
  // drop:ident:N, drop:ack:N, testmode, echo, model:XX. False
  // with the reason when it is not one of these.
  bool Add(const std::string& fault, std::string& error);
};

struct RadioConfig {
  std::string model = "F8";
  Generation generation = Generation::Two;
  RadioImage memory;  // empty: the model's default image
  std::string band;   // 26 hex digits stored as the band descriptor; "" keeps the memory's
  FaultPlan faults;
};

struct RadioReply {
  Bytes bytes;
  int delayMs = 0;  // beyond the normal turn-around
};

struct RadioOutput {
  std::vector<RadioReply> replies;
  bool hangup = false;  // the radio drops the line now
};

class RadioEmulator {
 public:
  enum class State { Idle, Programming, TestMode };

  explicit RadioEmulator(RadioConfig config);

  // Bytes from the computer, as one read of the line delivered them.
  RadioOutput Receive(const Bytes& chunk);
  // The line was closed: back to idle, memory kept.
  void Reset();
  // Plans one more fault while the radio runs (the forms of FaultPlan::Add); N counts on from what the
  // radio has served so far.
  bool AddFault(const std::string& fault, std::string& error) { return faults_.Add(fault, error); }

  const RadioImage& memory() const { return memory_; }
  const std::string& model() const { return model_; }
  Generation generation() const { return generation_; }
  State state() const { return state_; }
  int blockReads() const { return reads_; }
  int blockWrites() const { return writes_; }
  // The last write session began with the fixed key block at 0000 (which is not stored).
  bool keyReceived() const { return keyReceived_; }
  // Called when a session that wrote blocks ends with 45.
  std::function<void(const RadioImage& memory)> onWriteSession;
  // Called for every frame taken from the line, with the state it left the radio in.
  std::function<void(const Bytes& frame, State after)> onFrame;
  // Called when a calibration item's value changes (plain value, whatever changed it).
  std::function<void(int item, int value)> onCalibration;
  int serviceFrames() const { return services_; }

 private:
  size_t ProgrammingFrame(const Bytes& in, RadioOutput& out);
  size_t IdleFrame(const Bytes& in, RadioOutput& out);
  size_t TestFrame(const Bytes& in, RadioOutput& out);
  size_t TestFrameLength(const Bytes& in) const;
  Bytes ServiceReply(const Bytes& frame);
  Bytes ValueFrame(std::uint8_t code, std::uint8_t value);
  Bytes Measurement(int item, std::uint8_t command);
  void Serve(const Bytes& frame, RadioOutput& out);
  void NoteCalibration();
  void BlockRead(int address, RadioOutput& out);
  void BlockWrite(const Bytes& frame, RadioOutput& out);
  void EndSession();
  Fault* Due(Fault::On on, int n);
  Bytes IdentReply() const;
  void Identify(RadioOutput& out);
  void Acknowledge(RadioOutput& out);

  RadioImage memory_;
  std::string model_;
  Generation generation_;
  FaultPlan faults_;
  State state_ = State::Idle;
  bool awake_ = false;  // generation 1: the wake-up byte came
  bool hungUp_ = false;
  bool sessionWrote_ = false;
  bool keyReceived_ = false;
  int reads_ = 0;
  int writes_ = 0;
  int services_ = 0;
  int idents_ = 0;
  int acks_ = 0;
  Bytes pending_;
  // Test mode: the mode last selected (4B <mode> 01/02), 6E since the last leave or channel frame, and the
  // radio's own measurement of a generation-1 item.
  int mode_ = -1;
  bool extra_ = false;
  int measured_ = 0;
  std::vector<int> calibration_;  // values last reported through onCalibration
};

// The identification reply of a model: its identity text, the model code, two zero bytes.
Bytes IdentReplyFor(const std::string& model);

}  // namespace qtr::sim
