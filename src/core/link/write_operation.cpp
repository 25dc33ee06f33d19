/*
 * Writes an image to a radio over a FrameLink and optionally reads it back, or only simulates the
 * write. Run repeats OnePass, which covers wake-up and identification, the generation and model
 * checks, the acknowledgement frame, the option-byte rule and step snapping on a working copy, and
 * then SendBlocks and, with verify, VerifyBlocks. A confirmed model mismatch restarts the pass
 * without the check. WriteMessageArgs and WriteNotes turn a WriteResult into message arguments.
 * DryRunWrite logs the block frames without touching a port.
 */
#include "core/link/write_operation.h"

#include "core/data/codecs.h"
#include "core/data/editions.h"
#include "core/data/memory_map.h"
#include "core/data/steps.h"

namespace qtr {

namespace {

// Snaps a frequency with its step flag; one that does not decode, or whose snapped value the record
// cannot hold, is left alone.
void SnapField(Frequency& f, int& flag, Generation generation) {
  // A frequency that is not above the default Frequency() value is left alone, and so is one whose
  // snapped value gives no BCD encoding.
  if (f <= Frequency()) return;
  SnappedFrequency s = SnapToStep(f, generation);
  if (s.frequency.ToBcd().empty()) return;
  f = s.frequency;
  flag = s.flag;
}

}  // namespace

std::vector<std::string> WriteMessageArgs(const WriteResult& result) {
  // A verify failure reports the first differing address in hex and the count of differing bytes;
  // every other message takes only messageArg.
  if (result.message == kMsgVerifyFailed)
    return {IntToHex(result.firstDifference, 2), std::to_string(result.differingBytes)};
  return {result.messageArg};
}

std::vector<WriteNote> WriteNotes(const WriteResult& result) {
  std::vector<WriteNote> notes;
  if (result.partlyWritten()) notes.push_back({kMsgPartlyWritten, {std::to_string(result.lastBlockTaken)}});
  if (result.verifyIncomplete()) notes.push_back({kMsgNotVerified, {}});
  return notes;
}

void PrepareForGeneration(RadioImage& image, Generation generation) {
  // Channels for which GetChannel gives no value are skipped. A channel without a transmit
  // frequency snaps only its receive frequency before it is stored back.
  for (int n = 1; n <= kChannelCount; ++n) {
    auto c = GetChannel(image, n);
    if (!c) continue;
    SnapField(c->rx, c->rxStep, generation);
    if (c->tx) SnapField(*c->tx, c->txStep, generation);
    SetChannelFrequencies(image, n, *c);
  }
}

int CheckRadioModel(FrameLink& comm, const RadioIdentity& id, const std::string& imageModel, const RadioImage& image,
                    bool& differs) {
  differs = id.model != imageModel;
  // The band descriptor is read from the radio only when both model codes match and are the
  // generation-two open code; otherwise differs rests on the codes alone.
  if (differs || id.model != OpenCodeFor(Generation::Two)) return 0;
  std::string band;
  if (int msg = ReadBandDescriptor(comm, band)) return msg;
  differs = !SameHex(band, image.Span(kBandDescriptorAddr, kBandDescriptorBytes));
  return 0;
}

WriteOperation::WriteOperation(ISerialPort& port, WriteSnapshot snapshot, LinkCallbacks callbacks, MismatchQuestion ask)
    : port_(port), snap_(std::move(snapshot)), callbacks_(std::move(callbacks)), ask_(std::move(ask)) {}

WriteResult WriteOperation::Run() {
  FrameLink comm(port_);
  Attach(comm, callbacks_);
  comm.Configure(kProgrammingSettings);
  WriteResult result;
  RadioIdentity id;
  bool checkModel = true;
  // A confirmed mismatch starts the write again from the handshake, this time without the check.
  while (OnePass(comm, checkModel, id, result) == Pass::Restart) checkModel = false;
  if (IsPortOpenMessage(result.message)) result.messageArg = PortOpenArgument(comm);
  // Whether the write ended, failed or was cancelled, a radio in programming mode is let go.
  EndSequence(comm, id);
  return result;
}

WriteOperation::Pass WriteOperation::OnePass(FrameLink& comm, bool checkModel, RadioIdentity& id, WriteResult& result) {
  // Each pass starts from a fresh copy of the snapshot, so a restart works from the unchanged
  // image again.
  RadioImage working = snap_.image;
  std::string imageModel = snap_.modelCode;
  const Edition& edition = EditionFor(snap_.edition);

  if ((result.message = WakeAndIdentify(comm, id))) return Pass::Done;
  result.radioGeneration = id.generation;
  result.radioModel = id.model;

  if (snap_.generation == Generation::Two && id.generation == Generation::One) {
    if (!edition.writeGen2ImageToGen1) {
      result.message = kMsgNotServed;
      return Pass::Done;
    }
    // When a generation-two image goes to a generation-one radio and holds generation two's open
    // code, it takes generation one's open code, both in the working copy's model byte and for the
    // model check.
    if (imageModel == OpenCodeFor(Generation::Two)) {
      imageModel = OpenCodeFor(Generation::One);
      working.SetByte(kModelCodeAddr, static_cast<int>(HexToInt(imageModel)));
    }
  }

  if (checkModel) {
    bool differs = false;
    // The band descriptor is compared with the snapshot's own image, not with the working copy.
    if ((result.message = CheckRadioModel(comm, id, imageModel, snap_.image, differs))) return Pass::Done;
    if (differs) {
      result.message = kMsgMismatch;
      if (!edition.askOnWriteMismatch) return Pass::Done;
      // With no question callback, the mismatch counts as declined.
      if (!ask_ || !ask_()) {
        result.declined = true;
        return Pass::Done;
      }
      result.message = 0;
      // The radio leaves programming mode so that the new handshake finds it idle again.
      std::string reply;
      comm.Exchange({.frame = kEndFrame, .replyBytes = 0, .timeoutMs = kReplyTimeoutMs, .expected = kAnyReply}, reply);
      id.programming = false;
      return Pass::Restart;
    }
  }

  std::string reply;
  if (!comm.Exchange({.frame = kAckFrame, .replyBytes = 1, .timeoutMs = kReplyTimeoutMs, .expected = "06"}, reply)) {
    result.message = ExchangeFailureMessage(comm);
    return Pass::Done;
  }

  // The option byte goes into this write and, with the same rule, into the application image once the
  // write has gone through.
  ApplyOptionByteRule(working, snap_.edition, snap_.band);
  // Steps are snapped for the radio's generation as identified, which may differ from the image's
  // generation.
  PrepareForGeneration(working, id.generation);
  result.sent = working;

  // result.image and optionByteApplied are set only after every block was taken and, with verify,
  // read back equal. Any earlier return leaves them at their defaults.
  if ((result.message = SendBlocks(comm, working, result))) return Pass::Done;
  result.blocksDone = true;
  if (snap_.verify && (result.message = VerifyBlocks(comm, working, result))) return Pass::Done;
  result.image = snap_.image;
  result.optionByteApplied = ApplyOptionByteRule(result.image, snap_.edition, snap_.band);
  return Pass::Done;
}

int WriteOperation::SendBlocks(FrameLink& comm, const RadioImage& working, WriteResult& result) {
  std::string reply;
  for (int n = 1; n <= kWriteBlocks; ++n) {
    if (callbacks_.progress) callbacks_.progress(n, ProgressMaximum());
    if (comm.Cancelled()) return kMsgCancelled;
    int address = (n - 1) * kBlockBytes;
    // Block 1 carries the fixed key instead of image data. Block n starts at (n-1)*8, so block 2
    // writes addresses 8 to 15.
    std::string data = n == 1 ? std::string(kWriteKeyBlock) : working.Span(address, kBlockBytes);
    if (int msg = BlockTransact(comm, BlockWriteFrame(address, data), 1, reply)) return msg;
    if (reply != "06") return kMsgNotAcked;
    // Only an acknowledged data block changed the radio's memory; the key block carries none.
    if (n > 1) {
      ++result.blocksTaken;
      result.lastBlockTaken = n;
    }
  }
  return 0;
}

int WriteOperation::VerifyBlocks(FrameLink& comm, const RadioImage& working, WriteResult& result) {
  RadioImage readBack = working;
  std::string data;
  for (int address = kVerifyFrom; address < kWriteEnd; address += kBlockBytes) {
    // Progress continues after the write: address 8 is step 124, and the last block, at 976, is
    // step 245, which is 2*123-1.
    if (callbacks_.progress) callbacks_.progress(kWriteBlocks + address / kBlockBytes, ProgressMaximum());
    if (int msg = ReadBlock(comm, address, data)) return msg;
    readBack.SetSpan(address, data);
  }
  ByteDifference d = CompareRange(working, readBack, kVerifyFrom, kWriteEnd);
  result.firstDifference = d.first;
  result.differingBytes = d.count;
  result.verified = d.count == 0;
  return result.verified ? 0 : kMsgVerifyFailed;
}

// The blocks written, then, with verify, the blocks read back.
int WriteOperation::ProgressMaximum() const { return snap_.verify ? 2 * kWriteBlocks - 1 : kWriteBlocks; }

// Counts the differing bytes in [from, to) and keeps the first; when none differ, first stays -1.
ByteDifference CompareRange(const RadioImage& a, const RadioImage& b, int from, int to) {
  ByteDifference d;
  for (int address = from; address < to; ++address) {
    if (a.Byte(address) == b.Byte(address)) continue;
    if (d.first < 0) d.first = address;
    ++d.count;
  }
  return d;
}

WriteResult DryRunWrite(const WriteSnapshot& snapshot, const LinkCallbacks& callbacks) {
  WriteResult result;
  result.image = snapshot.image;
  result.optionByteApplied = ApplyOptionByteRule(result.image, snapshot.edition, snapshot.band);
  result.sent = result.image;
  LinkLog log;
  log.onLine = callbacks.logLine;
  log.onClear = callbacks.logCleared;
  // There is no key block or step snapping here: block 1 shows the image's own data, and every
  // frame is logged as answered with 06.
  for (int n = 1; n <= kWriteBlocks; ++n) {
    if (callbacks.progress) callbacks.progress(n, kWriteBlocks);
    int address = (n - 1) * kBlockBytes;
    log.Append("S:" + BlockWriteFrame(address, result.image.Span(address, kBlockBytes)));
    log.Append("R:06");
  }
  return result;
}

}  // namespace qtr
