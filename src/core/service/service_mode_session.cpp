/*
 * Runs one test-mode session with a radio over a serial port as a phase machine. Start moves from
 * NotStarted to Normal, EnterAdjust to Adjust, and Adjust(item) to Adjusting; Store and Restore go
 * back to Adjust through FinishItem, and any failure or Exit leads to Ended. Every exchange goes
 * through Frame or End, so after any false result the caller returns message_. Start reads the
 * calibration values into values_. The adjusting calls move live_ and values_, and Exit reads back
 * and writes values_ into a copy of the snapshot image. NewestValue holds only the latest value
 * that arrives while a send is busy.
 */
#include "core/service/service_mode_session.h"

#include <exception>

#include "core/data/codecs.h"
#include "core/data/editions.h"
#include "core/data/memory_map.h"
#include "core/service/service_channels.h"

namespace qtr {

namespace {

// The calibration read of the start-up: the channel area (read as the radio expects, not used) and the
// service data.
struct ReadRange {
  int first;
  int end;
};
constexpr ReadRange kCalibrationReads[] = {{kChannelTableAddr, kTestModeChannelReadEnd},
                                           {kServiceDataAddr, kServiceDataAddr + kServiceDataBytes}};
// Counts the blocks of both ranges, so progress runs 1..21 across the whole read.
constexpr int kCalibrationReadBlocks =
    (kTestModeChannelReadEnd - kChannelTableAddr + kServiceDataBytes) / kBlockBytes;  // 21

}  // namespace

TestModeSession::TestModeSession(ISerialPort& port, TestModeSnapshot snapshot, LinkCallbacks callbacks)
    : snap_(std::move(snapshot)), callbacks_(std::move(callbacks)), comm_(port) {
  Attach(comm_, callbacks_);
  comm_.Configure(kTestSettings);
}

// The port is closed even when the session never reached End.
TestModeSession::~TestModeSession() { comm_.Close(); }

bool TestModeSession::Frame(const std::string& frame, int replyBytes, const std::string& expected, int timeoutMs) {
  std::string reply;
  if (comm_.Exchange({.frame = frame, .replyBytes = replyBytes, .timeoutMs = timeoutMs, .expected = expected}, reply))
    return true;
  // Ending here leaves the reason in message_ for every caller that sees false.
  End(ExchangeFailureMessage(comm_));
  return false;
}

bool TestModeSession::ValueFrameOf(const AdjustItem& item, int value) {
  return Frame(ValueFrame(item, value), ValueReplyBytes(item), ValueReplyExpected(item));
}

bool TestModeSession::Frames(const std::vector<std::string>& frames) {
  for (const auto& f : frames)
    if (!Frame(f)) return false;
  return true;
}

// End records the message, clears the item and measuring state, closes the port, and returns the
// message so callers can return it directly. Exit passes 0, which skips the leave sequence.
int TestModeSession::End(int message) {
  message_ = message;
  phase_ = TestPhase::Ended;
  measuring_ = false;
  item_ = -1;
  // A failure must not leave the radio in test mode, perhaps transmitting: 06 and 45 let it go.
  if (message != 0 && programming_) LeaveProgramming(comm_);
  programming_ = false;
  comm_.Close();
  return message;
}

// A call made in the wrong phase returns 0. Once the session has ended, it returns the end message
// again.
int TestModeSession::Ignored() { return phase_ == TestPhase::Ended ? message_ : 0; }

int TestModeSession::Start() {
  if (phase_ != TestPhase::NotStarted) return Ignored();
  auto rows = GetTestChannels(snap_.image);
  for (size_t k = 0; k < rows.size(); ++k)
    if (rows[k].rx) channels_.push_back({static_cast<int>(k) + 1, *rows[k].rx, rows[k].tx});
  if (channels_.empty()) return End(kMsgNoTestChannel);
  try {
    // StartSteps may have ended the session already through Frame, and then message_ is returned
    // as it stands. Otherwise End is called with its message. Any exception also ends the session,
    // with kMsgTestModeError.
    if (int msg = StartSteps()) return phase_ == TestPhase::Ended ? message_ : End(msg);
  } catch (const std::exception&) {
    return End(kMsgTestModeError);
  }
  phase_ = TestPhase::Normal;
  return 0;
}

int TestModeSession::StartSteps() {
  RadioIdentity id;
  int msg = WakeAndIdentify(comm_, id, kServiceTimeoutMs);
  // Set before any later step can fail, so End knows to send the leave sequence.
  programming_ = id.programming;
  // The handshake tells the generation even when the identification then fails.
  if (id.answered) generation_ = id.generation;
  if (msg) {
    if (IsPortOpenMessage(msg)) messageArg_ = PortOpenArgument(comm_);
    return msg;
  }
  // The items, their addresses and the exit's layout follow the generation: a radio that answers as the
  // other one would be tuned and stored with the wrong list.
  if (generation_ != snap_.generation) {
    // messageArg_ carries the generation number the radio answered with.
    messageArg_ = std::to_string(GenerationNumber(*generation_));
    return End(kMsgTestModeOtherGeneration);
  }
  items_ = AdjustItems(*generation_, snap_.edition, snap_.modelCode);
  // Start order: ack, calibration read, test-mode word, the entry frames, the first listed
  // channel, then signalling entry 0 (off).
  if (!Frame(kAckFrame)) return message_;
  if (int msg = ReadCalibration()) return msg;
  if (!Frame(TestModeWord(*generation_)) || !Frames(kEnterTestFrames)) return message_;
  if (!Frame(ChannelFrame(channels_[0].number)) || !Frame(SignallingFrame(0))) return message_;
  return 0;
}

int TestModeSession::ReadCalibration() {
  // The radio's service bytes, laid over a copy of the image, give the values in item order.
  RadioImage radio = snap_.image.IsWhole() ? snap_.image : RadioImage::Filled();
  int block = 0;
  for (const auto& range : kCalibrationReads) {
    for (int address = range.first; address < range.end; address += kBlockBytes) {
      if (callbacks_.progress) callbacks_.progress(++block, kCalibrationReadBlocks);
      std::string reply;
      if (!comm_.Exchange({.frame = BlockReadFrame(address),
                           .replyBytes = kBlockReplyBytes,
                           .timeoutMs = kServiceTimeoutMs,
                           .expected = kAnyReply},
                          reply))
        return End(ExchangeFailureMessage(comm_));
      // Only service-data blocks are kept, without the reply's first eight characters. The channel
      // area is read and discarded.
      if (address >= kServiceDataAddr) radio.SetSpan(address, reply.substr(8));
      // Each block is acknowledged before the next is read.
      if (!Frame(kAckFrame)) return message_;
    }
  }
  values_ = GetCalibration(radio, *generation_);
  // Kept for Exit, which copies generation 2's unused calibration bytes from it.
  radio_ = radio;
  return 0;
}

int TestModeSession::SendChannelAndSignalling() {
  if (!Frame(ChannelFrame(channels_[static_cast<size_t>(channelIndex_)].number))) return message_;
  if (!Frame(SignallingFrame(signalling_))) return message_;
  return 0;
}

int TestModeSession::Input() {
  if (phase_ != TestPhase::Normal) return Ignored();
  // receiving_ is set only once channel, signalling and transmit-off have all been sent.
  if (SendChannelAndSignalling() || !Frame(kTransmitOffFrame)) return message_;
  // The radio receives now, whatever it did before.
  receiving_ = true;
  return 0;
}

int TestModeSession::Transmit() {
  // Allowed only while receiving. The flag is cleared before sending, and a failed send ends the
  // session anyway.
  if (phase_ != TestPhase::Normal || !receiving_) return Ignored();
  receiving_ = false;
  if (SendChannelAndSignalling() || !Frame(kTransmitOnFrame)) return message_;
  return 0;
}

int TestModeSession::Receive() {
  if (phase_ != TestPhase::Normal || receiving_) return Ignored();
  receiving_ = true;
  return Frame(kTransmitOffFrame) ? 0 : message_;
}

int TestModeSession::ToggleTransmit() {
  if (phase_ != TestPhase::Normal) return Ignored();
  if (receiving_) {
    // Channel and signalling are resent only when switching to transmit.
    if (SendChannelAndSignalling() || !Frame(kTransmitOnFrame)) return message_;
  } else if (!Frame(kTransmitOffFrame)) {
    return message_;
  }
  receiving_ = !receiving_;
  return 0;
}

int TestModeSession::EnterAdjust() {
  if (phase_ != TestPhase::Normal) return Ignored();
  if (SendChannelAndSignalling()) return message_;
  phase_ = TestPhase::Adjust;
  return 0;
}

void TestModeSession::LeaveAdjust() {
  if (phase_ == TestPhase::Adjust) phase_ = TestPhase::Normal;
}

void TestModeSession::ChooseChannelFor(int item) {
  int index = TestChannelIndexFor(snap_.edition, item);
  // A rule that names a channel the image does not list keeps the current one.
  if (index >= 0 && index < static_cast<int>(channels_.size())) channelIndex_ = index;
}

int TestModeSession::Adjust(int item) {
  if (phase_ != TestPhase::Adjust) return Ignored();
  // An out-of-range item returns a message but does not end the session. A grey item returns 0 and
  // stays in Adjust.
  if (item < 0 || item >= static_cast<int>(items_.size())) return kMsgSelectItem;
  const AdjustItem& it = items_[static_cast<size_t>(item)];
  if (it.grey) return 0;
  if (it.measured) {
    // A measured item sends only its value code with 0A, with no channel or select frames.
    if (!Frame(it.valueCode + kMeasureStart)) return message_;
  } else {
    if (generation_ == Generation::Two) ChooseChannelFor(item);
    // Regular order: channel and signalling, the channel again, the leave frames, the select
    // frames, then the stored value. Generation 2 first picks the item's channel.
    if (SendChannelAndSignalling() || !Frame(ChannelFrame(channels_[static_cast<size_t>(channelIndex_)].number)) ||
        !Frames(kLeaveFrames) || !Frames(SelectFrames(it)) || !ValueFrameOf(it, values_[static_cast<size_t>(item)]))
      return message_;
    // Items outside 1..6 get nullopt, which clears any earlier test frequency.
    if (generation_ == Generation::One) testTransmit_ = TestTransmitFrequency(item, snap_.band);
  }
  measuring_ = false;
  item_ = item;
  // The live value starts at the stored one.
  live_ = values_[static_cast<size_t>(item)];
  phase_ = TestPhase::Adjusting;
  return 0;
}

const AdjustItem* TestModeSession::Adjusted() const {
  if (phase_ != TestPhase::Adjusting || item_ < 0) return nullptr;
  return &items_[static_cast<size_t>(item_)];
}

int TestModeSession::SendValue(int value) {
  const AdjustItem* it = Adjusted();
  // Sends the live value without storing it. Measured items are ignored here because their live
  // value comes from Poll.
  if (!it || it->measured) return Ignored();
  live_ = LimitValue(value);
  return ValueFrameOf(*it, live_) ? 0 : message_;
}

int TestModeSession::Store(int value) {
  const AdjustItem* it = Adjusted();
  // Store is refused while measuring, so measuring must be switched off first.
  if (!it || measuring_) return Ignored();
  int v = LimitValue(value);
  if (it->measured) {
    // For a measured item the radio stores its own result. values_ keeps the value passed in.
    if (!Frame(it->valueCode + kMeasureStore)) return message_;
    values_[static_cast<size_t>(item_)] = v;
    return FinishItem();
  }
  values_[static_cast<size_t>(item_)] = v;
  live_ = v;
  if (!ValueFrameOf(*it, v)) return message_;
  if (int msg = FinishItem()) return msg;
  // Transmit goes off only after the item has finished.
  return Frame(kTransmitOffFrame) ? 0 : message_;
}

int TestModeSession::Restore() {
  const AdjustItem* it = Adjusted();
  if (!it) return Ignored();
  measuring_ = false;
  // Sends the stored value back, dropping the live one. Only generation 2 also sends transmit-off.
  int stored = values_[static_cast<size_t>(item_)];
  live_ = stored;
  if (!ValueFrameOf(*it, stored)) return message_;
  if (int msg = FinishItem()) return msg;
  if (generation_ == Generation::Two && !Frame(kTransmitOffFrame)) return message_;
  return 0;
}

int TestModeSession::FinishItem() {
  const AdjustItem& it = items_[static_cast<size_t>(item_)];
  if (!it.measured) {
    for (const auto& f : kLeaveFrames) {
      // The last frame is found by address against back(). In generation 1 it gets the longer 1000
      // ms timeout.
      bool last = &f == &kLeaveFrames.back();
      int timeout = last && generation_ == Generation::One ? kLeaveTimeoutGen1Ms : kServiceTimeoutMs;
      if (!Frame(f, 1, "06", timeout)) return message_;
    }
    // Measured items skip both the leave frames and the channel frame.
    if (!Frame(ChannelFrame(channels_[static_cast<size_t>(channelIndex_)].number))) return message_;
  }
  testTransmit_.reset();
  measuring_ = false;
  item_ = -1;
  phase_ = TestPhase::Adjust;
  return 0;
}

void TestModeSession::SetMeasuring(bool on) {
  const AdjustItem* it = Adjusted();
  if (it && it->measured) measuring_ = on;
}

int TestModeSession::Poll() {
  const AdjustItem* it = Adjusted();
  if (!it || !measuring_) return Ignored();
  std::string reply;
  if (!comm_.Exchange({.frame = it->valueCode + kMeasurePoll,
                       .replyBytes = 1,
                       .timeoutMs = kServiceTimeoutMs,
                       .expected = kAnyReply},
                      reply))
    return End(ExchangeFailureMessage(comm_));
  // The reply is hex text for one byte: "7F" gives 127.
  live_ = static_cast<int>(HexToInt(reply));
  return 0;
}

TestModeResult TestModeSession::Exit() {
  TestModeResult result;
  result.image = snap_.image;
  result.generation = generation_;
  if (running()) {
    std::string reply;
    // The read-back and its ack must both succeed before values_ goes into the result image and
    // applied is set. If the read fails, the session ends with its message and the image stays the
    // snapshot's.
    if (!comm_.Exchange({.frame = BlockReadFrame(kServiceReadBackAddr),
                         .replyBytes = kBlockReplyBytes,
                         .timeoutMs = kServiceTimeoutMs,
                         .expected = kAnyReply},
                        reply)) {
      End(ExchangeFailureMessage(comm_));
    } else if (Frame(kAckFrame)) {
      SetCalibration(result.image, *generation_, values_);
      if (generation_ == Generation::Two)
        for (int address : kCalibrationUnusedGen2) result.image.SetByte(address, radio_.Byte(address));
      result.applied = true;
    }
  }
  // A normal exit ends with message 0, so no leave sequence is sent.
  if (phase_ != TestPhase::Ended) End(0);
  result.message = message_;
  result.messageArg = messageArg_;
  return result;
}

void TestModeSession::SelectChannel(int index) {
  // The selection takes effect on the next SendChannelAndSignalling.
  if (phase_ == TestPhase::Normal && index >= 0 && index < static_cast<int>(channels_.size())) channelIndex_ = index;
}

void TestModeSession::SelectSignalling(int entry) {
  if (phase_ == TestPhase::Normal && entry >= 0 && entry < kSignallingEntries) signalling_ = entry;
}

void TestModeSession::ClearLog() { comm_.log().Clear(); }

std::optional<Frequency> TestModeSession::receiveFrequency() const {
  if (channels_.empty()) return std::nullopt;
  return channels_[static_cast<size_t>(channelIndex_)].rx;
}

std::optional<Frequency> TestModeSession::transmitFrequency() const {
  // While a generation-1 item 1..6 is adjusted, its test frequency replaces the channel's transmit
  // frequency.
  if (testTransmit_) return testTransmit_;
  return channels_.empty() ? std::nullopt : channels_[static_cast<size_t>(channelIndex_)].tx;
}

// The first offer is accepted and marks the value busy. Later offers overwrite waiting_, so only
// the newest waits. Example: Offer(10) gives true, Offer(11) and Offer(12) give false, Completed
// gives 12 and stays busy, and a second Completed gives nullopt and goes idle.
bool NewestValue::Offer(int value) {
  if (!busy_) {
    busy_ = true;
    return true;
  }
  waiting_ = value;
  return false;
}

std::optional<int> NewestValue::Completed() {
  std::optional<int> next = waiting_;
  waiting_.reset();
  busy_ = next.has_value();
  return next;
}

}  // namespace qtr
