#include "core/link/protocol.h"

#include "core/data/codecs.h"
#include "core/data/memory_map.h"

namespace qtr {

void Attach(FrameLink& comm, const LinkCallbacks& callbacks) {
  comm.log().onLine = callbacks.logLine;
  comm.log().onClear = callbacks.logCleared;
  comm.SetCancel(callbacks.cancelled);
}

bool IsPortOpenMessage(int message) {
  return message == kMsgPortOpen || message == kMsgPortMissing || message == kMsgPortInUse || message == kMsgPortDenied;
}

int PortOpenMessage(const FrameLink& comm) {
  switch (comm.openFailure()) {
    case OpenFailure::NoSuchPort: return kMsgPortMissing;
    case OpenFailure::InUse: return kMsgPortInUse;
    case OpenFailure::NoPermission: return kMsgPortDenied;
    default: return kMsgPortOpen;
  }
}

std::string PortOpenArgument(const FrameLink& comm) {
  if (PortOpenMessage(comm) != kMsgPortOpen || comm.openReason().empty()) return comm.portName();
  return comm.portName() + " (" + comm.openReason() + ")";
}

int ExchangeFailureMessage(const FrameLink& comm, int fallback) {
  switch (comm.lastFailure()) {
    case ExchangeFailure::PortFault: return kMsgNoIdent;
    case ExchangeFailure::Cancelled: return kMsgCancelled;
    default: return fallback;
  }
}

int WakeAndIdentify(FrameLink& comm, RadioIdentity& identity, int identTimeoutMs) {
  if (!comm.OpenForOperation()) return PortOpenMessage(comm);
  std::string reply;
  identity = RadioIdentity{};
  if (comm.Cancelled()) return kMsgCancelled;
  // From here on the radio may be listening, whatever the replies say: it is let go in every case.
  identity.programming = true;
  if (!comm.Exchange({.frame = kProgramFrame, .replyBytes = 1, .timeoutMs = kReplyTimeoutMs, .expected = "06"},
                     reply)) {
    if (comm.lastFailure() != ExchangeFailure::Attempts) return ExchangeFailureMessage(comm);
    bool heardNothing = comm.lastHeardNothing();
    if (!comm.Exchange({.frame = kWakeFrame, .replyBytes = 0, .timeoutMs = kReplyTimeoutMs, .expected = kAnyReply},
                       reply))
      return ExchangeFailureMessage(comm);
    heardNothing = heardNothing && comm.lastHeardNothing();  // a late answer to PROGRAM counts
    DelayMs(40);
    if (!comm.Exchange({.frame = kProgramFrame, .replyBytes = 1, .timeoutMs = kReplyTimeoutMs, .expected = "06"},
                       reply)) {
      // A radio that never sent a single byte is reported as not answering, not as answering wrongly.
      bool silent = heardNothing && comm.lastHeardNothing();
      return ExchangeFailureMessage(comm, silent ? kMsgSilent : kMsgNoAnswer);
    }
    identity.generation = Generation::One;
  }
  identity.answered = true;
  if (!comm.Exchange(
          {.frame = kWakeFrame, .replyBytes = kIdentReplyBytes, .timeoutMs = identTimeoutMs, .expected = kAnyReply},
          reply))
    return ExchangeFailureMessage(comm, kMsgNoIdent);
  identity.reply = reply;
  identity.model = ModelCodeFromId(reply);
  return identity.model.empty() ? kMsgNoIdent : 0;
}

int ReadBandDescriptor(FrameLink& comm, std::string& descriptor) {
  descriptor.clear();
  std::string data, reply;
  for (int address = kBandDescriptorAddr; address < kBandDescriptorAddr + kBandDescriptorBytes;
       address += kBlockBytes) {
    if (!comm.Exchange({.frame = kAckFrame, .replyBytes = 1, .timeoutMs = kReadAckTimeoutMs, .expected = "06"}, reply))
      return ExchangeFailureMessage(comm);
    if (!comm.Exchange({.frame = BlockReadFrame(address),
                        .replyBytes = kBlockReplyBytes,
                        .timeoutMs = kReplyTimeoutMs,
                        .expected = kAnyReply},
                       reply))
      return ExchangeFailureMessage(comm);
    data += reply.substr(8, 2 * kBlockBytes);
  }
  descriptor = data.substr(0, 2 * kBandDescriptorBytes);
  return 0;
}

void LeaveProgramming(FrameLink& comm) {
  if (!comm.IsOpen()) return;
  // A cancel ends the sequence, not its closing frames: without them the radio stays in programming mode.
  comm.SetCancel({});
  std::string reply;
  // Send only: each goes out once, after the line has gone quiet, and a failed 06 does not keep back the 45.
  comm.Exchange({.frame = kAckFrame, .replyBytes = 0, .timeoutMs = kReplyTimeoutMs, .expected = kAnyReply}, reply);
  comm.Exchange({.frame = kEndFrame, .replyBytes = 0, .timeoutMs = kReplyTimeoutMs, .expected = kAnyReply}, reply);
}

void EndSequence(FrameLink& comm, RadioIdentity& identity) {
  if (identity.programming) LeaveProgramming(comm);
  identity.programming = false;
  comm.Close();
}

int RunSequence(ISerialPort& port, const LinkCallbacks& callbacks, const LineSettings& settings,
                const std::function<int(FrameLink&, RadioIdentity&)>& steps, std::string& portArg) {
  FrameLink comm(port);
  Attach(comm, callbacks);
  comm.Configure(settings);
  RadioIdentity id;
  int message = steps(comm, id);
  if (IsPortOpenMessage(message)) portArg = PortOpenArgument(comm);
  // Whether the sequence ended, failed or was cancelled, a radio in programming mode is let go.
  EndSequence(comm, id);
  return message;
}

int BlockTransact(FrameLink& comm, const std::string& frame, int replyBytes, std::string& reply,
                  const std::function<bool(const std::string&)>& accept) {
  for (int attempt = 1; attempt <= kExchangeAttempts; ++attempt) {
    if (comm.Cancelled()) return kMsgCancelled;
    LinkCode code = comm.Attempt(frame, reply, replyBytes, kBlockTimeoutMs, accept);
    if (code == LinkCode::Ok) return 0;
    if (code != LinkCode::Timeout && code != LinkCode::Refused) return kMsgNoIdent;
  }
  return kMsgNoAnswer;
}

std::string BlockReadFrame(int address) { return "52" + IntToHex(address, 2) + "08"; }

std::string BlockWriteFrame(int address, const std::string& data) { return "57" + IntToHex(address, 2) + "08" + data; }

int ReadBlock(FrameLink& comm, int address, std::string& data) {
  std::string reply;
  // Without a checksum, the echoed header is the one sign that the reply belongs to this frame.
  std::string header = BlockWriteFrame(address);
  auto sameBlock = [&header](const std::string& r) { return r.compare(0, header.size(), header) == 0; };
  if (int msg = BlockTransact(comm, BlockReadFrame(address), kBlockReplyBytes, reply, sameBlock)) return msg;
  data = reply.substr(8);
  if (!comm.Exchange({.frame = kAckFrame, .replyBytes = 1, .timeoutMs = kReplyTimeoutMs, .expected = "06"}, reply))
    return ExchangeFailureMessage(comm);
  return 0;
}

}  // namespace qtr
