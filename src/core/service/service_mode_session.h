// The test mode without a window: a service technician's session with a radio in its test mode, holding
// every rule of the mode (start-up, channel and signalling, transmit, the adjust mode with its items,
// live values, store and restore, the radio's own measurement, and the exit that hands back the tuned
// calibration values).
//
// Use from a dialog:
// - Make the session with a snapshot of the application (SnapshotForTestMode) and the callbacks that
//   receive the frame log ("S:"/"R:" lines), the start-up progress and the cancel question.
// - Every call that sends frames blocks until the radio has answered; run it on a worker thread (a
//   QThread for a real serial port) and keep the window responsive meanwhile. One call at a time: the
//   session is not thread-safe, and its state (phase(), values(), ...) is read only while no call runs.
//   The callbacks run on the calling (worker) thread.
// - The calls without frames (SelectChannel, SelectSignalling, LeaveAdjust, SetMeasuring, ClearLog)
//   only change state; they too must not overlap a running call.
// - Each call returns 0 or the number of a message to show. Only 6825 (no item chosen) leaves the
//   session running; any other message means the session has ended (phase() is Ended, the port is
//   closed): a frame failed after its three attempts, the port failed or the caller cancelled. A call
//   made in a phase where it has no meaning sends nothing and returns 0.
// - Live values: while a value frame is under way, keep only the newest value the slider or edit
//   offers (NewestValue) and send it with SendValue when the call completes; stale values are never
//   queued.
// - Leave with Exit(): only a normal exit yields the image with the tuned values in its service data;
//   after a failure the result carries no image change and the application's image stays as it was.
//   Esc while an item is adjusted means Restore, then Exit; the session does not restore by itself.
// - Keys that only change numbers use the helpers of adjust_items.h: NudgeValue (Left/Right with their
//   wrap), StepSignalling (Up/Down in the signalling number), LimitValue (a typed value).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/data/generation.h"
#include "core/data/models.h"
#include "core/data/radio_image.h"
#include "core/link/frame_link.h"
#include "core/link/protocol.h"
#include "core/messages.h"
#include "core/service/adjust_items.h"

namespace qtr {

// What the test mode needs of the application, copied when it opens.
struct TestModeSnapshot {
  std::string edition;
  std::string modelCode;
  RadioImage image;  // its test channels are offered; its service data receive the values on exit
  BandLimits band;   // band limits of the current model (generation 1 test transmit frequencies)
  Generation generation = Generation::Two;  // the generation the image belongs to; the radio must answer as the same
};

// A set test channel of the image, as the channel box lists it.
struct TestModeChannel {
  int number = 0;  // 1..16, the record of the test-channel table
  Frequency rx;
  std::optional<Frequency> tx;  // none when the record has no transmit frequency
};

enum class TestPhase {
  NotStarted,
  Normal,     // channel, signalling, receive/transmit
  Adjust,     // the item list is active
  Adjusting,  // an item's value is shown and sent live
  Ended,      // after Exit or a failure; the port is closed
};

// The outcome of Exit.
struct TestModeResult {
  int message = 0;  // 0, or why the session ended without its values
  std::string messageArg;
  bool applied = false;                  // a normal exit: image holds the tuned values in its service data
  RadioImage image;                      // the snapshot's image, with the values when applied
  std::optional<Generation> generation;  // the radio's generation, once the handshake found it
};

class TestModeSession {
 public:
  TestModeSession(ISerialPort& port, TestModeSnapshot snapshot, LinkCallbacks callbacks = {});
  ~TestModeSession();
  TestModeSession(const TestModeSession&) = delete;
  TestModeSession& operator=(const TestModeSession&) = delete;

  // --- Calls that send frames (blocking).

  // Opens the port (9600,n,8,1), wakes and identifies the radio (its generation decides the items),
  // reads its calibration (21 blocks, progress n of 21), enters the test mode on the first test channel
  // with signalling off. 6835 before any frame when the image has no set test channel; 3070 (%1 the
  // radio's generation, %2 the image's) when the radio answers as the other generation, before anything
  // is read: a generation-1 radio left in test mode answers like a generation-2 one.
  int Start();
  // Normal phase. Input: channel, signalling, receive.
  int Input();
  // Normal phase, radio button Transmit / Receive (each only when the state differs).
  int Transmit();
  int Receive();
  // Normal phase, the receive/transmit button: transmit when receiving, else receive; the state flips
  // when the radio took the last frame.
  int ToggleTransmit();
  // Normal phase: channel and signalling, then the adjust phase with the item list.
  int EnterAdjust();
  // Adjust phase: starts adjusting item (-1: none chosen, 6825). A grey item sends nothing and stays
  // in the adjust phase. Generation 2 first moves to the test channel the edition uses for the item.
  // Generation-1 items 14 and 15 start the radio's measurement instead of selecting a mode.
  int Adjust(int item);
  // Adjusting phase (not for measured items): sends value (limited to 0..255) to the radio at once.
  int SendValue(int value);
  // Adjusting phase: value (limited to 0..255) becomes the item's stored value and the radio keeps it;
  // back to the adjust phase. Refused while the measurement runs.
  int Store(int value);
  // Adjusting phase: the radio gets the item's stored value back; back to the adjust phase.
  int Restore();
  // While the measurement runs (once a second): the radio's measured value becomes liveValue().
  int Poll();
  // Leaves the test mode: reads back the last service block and, when the radio answered, hands back
  // the snapshot's image with the values in its service data: values read from the radio or stored by
  // the user, and the radio's own bytes where a generation-2 radio keeps no item. Ends the session in
  // every case; a session that failed has already let the radio go (06, 45).
  TestModeResult Exit();

  // --- State changes without frames.

  // Normal phase: the channel box's entry (index into channels()).
  void SelectChannel(int index);
  // Normal phase: the signalling entry (0 off, 1..38 tones, 39 D023N).
  void SelectSignalling(int entry);
  // Adjust phase: back to the normal phase; nothing is sent.
  void LeaveAdjust();
  // Adjusting a measured item: starts or stops the measurement polls.
  void SetMeasuring(bool on);
  // Empties the frame log (the log callbacks are told).
  void ClearLog();

  // --- State.

  TestPhase phase() const { return phase_; }
  bool running() const { return phase_ != TestPhase::NotStarted && phase_ != TestPhase::Ended; }
  int message() const { return message_; }  // what ended the session; 0 while it runs
  std::optional<Generation> generation() const { return generation_; }
  const std::vector<TestModeChannel>& channels() const { return channels_; }
  int channelIndex() const { return channelIndex_; }
  int signalling() const { return signalling_; }
  bool receiving() const { return receiving_; }
  // The items of the radio's generation (known after Start) and their stored values.
  const std::vector<AdjustItem>& items() const { return items_; }
  const std::vector<int>& values() const { return values_; }
  int adjustedItem() const { return item_; }  // -1 outside the adjusting phase
  bool measuring() const { return measuring_; }
  int liveValue() const { return live_; }  // the value the slider shows while adjusting
  // Frequencies of the chosen channel's labels; generation-1 items 1..6 show their own transmit frequency.
  std::optional<Frequency> receiveFrequency() const;
  std::optional<Frequency> transmitFrequency() const;
  const LinkLog& log() const { return comm_.log(); }

 private:
  bool Frame(const std::string& frame, int replyBytes = 1, const std::string& expected = "06",
             int timeoutMs = kServiceTimeoutMs);
  bool Frames(const std::vector<std::string>& frames);
  bool ValueFrameOf(const AdjustItem& item, int value);
  int StartSteps();
  int ReadCalibration();
  int End(int message);  // ends the session with message (0: a normal exit)
  int Ignored();         // a call out of its phase: 0, or the message that ended the session
  int SendChannelAndSignalling();
  void ChooseChannelFor(int item);
  int FinishItem();
  const AdjustItem* Adjusted() const;

  TestModeSnapshot snap_;
  LinkCallbacks callbacks_;
  FrameLink comm_;
  TestPhase phase_ = TestPhase::NotStarted;
  int message_ = 0;
  std::string messageArg_;
  std::optional<Generation> generation_;  // known once the radio answered PROGRAM
  std::vector<TestModeChannel> channels_;
  int channelIndex_ = 0;
  int signalling_ = 0;
  bool receiving_ = true;
  std::vector<AdjustItem> items_;
  std::vector<int> values_;
  int item_ = -1;
  bool measuring_ = false;
  int live_ = 0;
  std::optional<Frequency> testTransmit_;  // generation 1, items 1..6 while adjusted
  bool programming_ = false;               // PROGRAM went out: a failure lets the radio go
  RadioImage radio_;                       // the service bytes as read from the radio
};

// The live value of a slider while its frames are under way: a value offered while one is being sent
// waits, and a newer offer replaces it, so only the newest value follows the frame under way. Used on
// the window's thread only.
class NewestValue {
 public:
  // True: send value now (nothing was under way; now it is). False: it waits for the frame under way.
  bool Offer(int value);
  // The frame under way has completed: the waiting value, which is now under way, or nothing.
  std::optional<int> Completed();
  bool busy() const { return busy_; }

 private:
  bool busy_ = false;
  std::optional<int> waiting_;
};

}  // namespace qtr
