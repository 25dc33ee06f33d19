// The programming protocol's fixed frames and the steps every sequence shares: wake-up handshake,
// identification, band-descriptor read, leaving programming mode, block frames with retries.
#pragma once

#include <functional>
#include <string>

#include "core/data/generation.h"
#include "core/link/frame_link.h"
#include "core/messages.h"

namespace qtr {

constexpr const char* kProgramFrame = "48481B9341303A";  // the word PROGRAM
constexpr const char* kWakeFrame = "02";                 // wake-up, or identification request
constexpr const char* kAckFrame = "06";
constexpr const char* kEndFrame = "45";
constexpr const char* kWriteKeyBlock = "5A1C9E3B5A1C9E3B";  // data of the first block of every write
constexpr int kIdentReplyBytes = 8;
constexpr int kBlockReplyBytes = 12;  // 57 A_hi A_lo 08 and 8 data bytes
constexpr int kBlockTimeoutMs = 200;
constexpr int kReplyTimeoutMs = 300;    // the handshake's frames, 06 and 45
constexpr int kReadAckTimeoutMs = 500;  // the 06 before the blocks of a read and of the band descriptor
// The line of reading, writing and identification: 9600 baud, 8 data bits, no parity, 2 stop bits.
constexpr LineSettings kProgrammingSettings{.baud = 9600, .dataBits = 8, .stopBits = 2};
// The test mode and the batch write of test data use 1 stop bit.
constexpr LineSettings kTestSettings{.baud = 9600, .dataBits = 8, .stopBits = 1};

// Progress, frame log and cancel of an operation; every member may be empty.
struct LinkCallbacks {
  std::function<void(int position, int maximum)> progress;
  std::function<void(const std::string& line)> logLine;  // "S:<hex>", "R:<hex>" or a "# " remark
  std::function<void()> logCleared;
  std::function<bool()> cancelled;  // polled between frames
};

// Connects a FrameLink's log and cancel to the callbacks.
void Attach(FrameLink& comm, const LinkCallbacks& callbacks);

// What the wake-up and identification found out.
struct RadioIdentity {
  Generation generation = Generation::Two;  // Two: PROGRAM acknowledged at once; One: only after the wake-up byte
  // PROGRAM went out: the radio may be in programming mode (it may have answered behind an echo or too
  // late) and waits for frames until it is let go.
  bool programming = false;
  bool answered = false;  // PROGRAM was acknowledged: generation holds the radio's
  std::string reply;      // the 8-byte identification reply as hex
  std::string model;      // its model code
};

// Whether the message is one of a port that could not be opened.
bool IsPortOpenMessage(int message);
// The message for a port that could not be opened, by the kind of failure.
int PortOpenMessage(const FrameLink& comm);
// %1 of the port messages: the port's name; for 3030, which has no advice of its own, followed by the
// system's short reason in brackets (the whole words are in the log).
std::string PortOpenArgument(const FrameLink& comm);
// The message for a failed exchange: 3006 when the device failed, 3031 when cancelled, else fallback.
int ExchangeFailureMessage(const FrameLink& comm, int fallback = kMsgNoAnswer);
// Opens the port with the settings configured, wakes the radio and identifies it. 0, or the message
// number; a port message (IsPortOpenMessage) when the port could not be opened. The service side waits
// 300 ms for the identification, reading and writing 500 ms.
int WakeAndIdentify(FrameLink& comm, RadioIdentity& identity, int identTimeoutMs = 500);
// Reads the radio's 26-digit band descriptor (two block reads, each after an acknowledge).
int ReadBandDescriptor(FrameLink& comm, std::string& descriptor);
// Sends 06 and 45 once each without waiting for a reply, leaving programming (and test) mode; best
// effort after any failure or a cancel, and nothing when the port is closed.
void LeaveProgramming(FrameLink& comm);
// Ends a sequence: a radio that may be in programming mode is let go, then the port is closed (which
// drains the closing frames onto the line first).
void EndSequence(FrameLink& comm, RadioIdentity& identity);
// Runs a sequence on a fresh link with the line settings: steps wakes the radio (through identity) and
// does its work. Afterwards a radio that may be in programming mode is let go, whatever happened, and
// the port is closed. The message of steps; portArg gets the port's name for a port message.
int RunSequence(ISerialPort& port, const LinkCallbacks& callbacks, const LineSettings& settings,
                const std::function<int(FrameLink&, RadioIdentity&)>& steps, std::string& portArg);
// One block frame of the main loops, logged: retried up to three attempts on a time-out or a reply
// that fails accept, then 3009; a port fault gives 3006 at once, a cancel 3031.
int BlockTransact(FrameLink& comm, const std::string& frame, int replyBytes, std::string& reply,
                  const std::function<bool(const std::string&)>& accept = {});
// Block frames: 52 A_hi A_lo 08 reads the 8 bytes at address; 57 A_hi A_lo 08 and the data writes them (and
// heads the reply of a read).
std::string BlockReadFrame(int address);
std::string BlockWriteFrame(int address, const std::string& data = "");
// One block read of the main loops: the 8 bytes at address as hex, then the acknowledge the radio waits
// for before the next frame. 0, or the message number.
int ReadBlock(FrameLink& comm, int address, std::string& data);

}  // namespace qtr
