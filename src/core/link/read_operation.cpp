#include "core/link/read_operation.h"

#include "core/data/codecs.h"
#include "core/data/editions.h"
#include "core/data/models.h"

namespace qtr {

ReadOperation::ReadOperation(ISerialPort& port, std::string edition, RadioImage currentImage, LinkCallbacks callbacks)
    : port_(port), edition_(std::move(edition)), current_(std::move(currentImage)), callbacks_(std::move(callbacks)) {}

ReadResult ReadOperation::Run() {
  FrameLink comm(port_);
  Attach(comm, callbacks_);
  comm.Configure(kProgrammingSettings);
  ReadResult result;
  RadioIdentity id;
  result.message = Steps(comm, id, result);
  if (IsPortOpenMessage(result.message)) result.messageArg = PortOpenArgument(comm);
  if (!result.ok()) result.image = RadioImage();
  // Whether the read ended, failed or was cancelled, a radio in programming mode is let go.
  if (id.programming) LeaveProgramming(comm);
  comm.Close();
  return result;
}

int ReadOperation::Steps(FrameLink& comm, RadioIdentity& id, ReadResult& result) {
  if (int msg = WakeAndIdentify(comm, id)) return msg;
  result.generation = id.generation;
  result.modelCode = id.model;

  std::string band;
  if (NeedsBandForRead(edition_, id.model))
    if (int msg = ReadBandDescriptor(comm, band)) return msg;
  std::string imageBand = current_.Span(kBandDescriptorAddr, kBandDescriptorBytes);
  if (int msg = ReadAcceptanceMessage(edition_, id.model, band, imageBand)) return msg;

  std::string reply;
  if (!comm.Exchange(kAckFrame, reply, 1, 500, "06", true)) return ExchangeFailureMessage(comm);

  std::string memory;
  memory.reserve(kImageChars);
  for (int n = 1; n <= kReadBlocks; ++n) {
    if (callbacks_.progress) callbacks_.progress(n, kReadBlocks);
    std::string address = IntToHex((n - 1) * kBlockBytes, 2);
    std::string frame = "52" + address + "08";
    // Without a checksum, the echoed header is the one sign that the reply belongs to this frame.
    std::string header = "57" + address + "08";
    auto sameBlock = [&header](const std::string& r) { return r.compare(0, header.size(), header) == 0; };
    if (int msg = BlockTransact(comm, frame, kBlockReplyBytes, reply, sameBlock)) return msg;
    memory += reply.substr(8);
    if (!comm.Exchange(kAckFrame, reply, 1, 300, "06", true)) return ExchangeFailureMessage(comm);
  }
  result.image = RadioImage(memory);
  return 0;
}

}  // namespace qtr
