/*
 * Reads the radio's whole memory inside RunSequence, so the port is closed and a radio in
 * programming mode is let go whatever the steps return. Steps wakes and identifies the radio,
 * applies the edition's acceptance rules, then reads the blocks in address order into one image.
 */
#include "core/link/read_operation.h"

#include "core/data/codecs.h"
#include "core/data/editions.h"
#include "core/data/models.h"

namespace qtr {

ReadOperation::ReadOperation(ISerialPort& port, std::string edition, RadioImage currentImage, LinkCallbacks callbacks)
    : port_(port), edition_(std::move(edition)), current_(std::move(currentImage)), callbacks_(std::move(callbacks)) {}

ReadResult ReadOperation::Run() {
  ReadResult result;
  auto steps = [&](FrameLink& comm, RadioIdentity& id) { return Steps(comm, id, result); };
  result.message = RunSequence(port_, callbacks_, kProgrammingSettings, steps, result.messageArg);
  // A failed or cancelled read returns no partial image, though the generation and model code
  // already found stay set.
  if (!result.ok()) result.image = RadioImage();
  return result;
}

int ReadOperation::Steps(FrameLink& comm, RadioIdentity& id, ReadResult& result) {
  if (int msg = WakeAndIdentify(comm, id)) return msg;
  result.generation = id.generation;
  result.modelCode = id.model;

  std::string band;
  if (NeedsBandForRead(edition_, id.model))
    if (int msg = ReadBandDescriptor(comm, band)) return msg;
  // The band is left empty when the edition needs no band for this model.
  std::string imageBand = current_.Span(kBandDescriptorAddr, kBandDescriptorBytes);
  if (int msg = ReadAcceptanceMessage(edition_, id.model, band, imageBand)) return msg;

  std::string reply;
  if (!comm.Exchange({.frame = kAckFrame, .replyBytes = 1, .timeoutMs = kReadAckTimeoutMs, .expected = "06"}, reply))
    return ExchangeFailureMessage(comm);

  std::string memory, data;
  memory.reserve(kImageChars);
  for (int n = 1; n <= kReadBlocks; ++n) {
    if (callbacks_.progress) callbacks_.progress(n, kReadBlocks);
    // Block n starts at (n-1)*8, so block 1 reads address 0 and block 128 reads 1016.
    if (int msg = ReadBlock(comm, (n - 1) * kBlockBytes, data)) return msg;
    memory += data;
  }
  result.image = RadioImage(memory);
  return 0;
}

}  // namespace qtr
