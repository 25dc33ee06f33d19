// Reading the radio: wake-up, identification, the edition's acceptance rules and 128 blocks of 8 bytes.
#pragma once

#include <string>

#include "core/data/generation.h"
#include "core/data/radio_image.h"
#include "core/link/protocol.h"
#include "core/link/serial_port.h"

namespace qtr {

struct ReadResult {
  int message = 0;                          // 0 success, else the number of the message to show
  std::string messageArg;                   // %1 of the message (the port messages: the port)
  RadioImage image;                         // the whole memory, 1024 bytes; only on success
  Generation generation = Generation::Two;  // the radio's generation found by the handshake
  std::string modelCode;                    // the radio's model code, once identified
  bool ok() const { return message == 0; }
};

// A blocking read on one port. It never changes application state: the caller applies a successful
// result (ApplyReadResult); a failed or cancelled read leaves everything as it was and the port closed.
class ReadOperation {
 public:
  // edition decides which radios are accepted; currentImage gives the band some editions compare with.
  ReadOperation(ISerialPort& port, std::string edition, RadioImage currentImage, LinkCallbacks callbacks = {});
  ReadResult Run();

 private:
  int Steps(FrameLink& comm, RadioIdentity& id, ReadResult& result);

  ISerialPort& port_;
  std::string edition_;
  RadioImage current_;
  LinkCallbacks callbacks_;
};

constexpr int kReadBlocks = kImageBytes / kBlockBytes;  // 128

}  // namespace qtr
