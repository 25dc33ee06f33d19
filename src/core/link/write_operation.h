// Writing the radio: wake-up, identification, the generation and model checks, the option-byte rule,
// the generation preparation of a working copy, and 123 acknowledged blocks of 8 bytes; plus the dry run.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/data/generation.h"
#include "core/data/models.h"
#include "core/data/radio_image.h"
#include "core/link/protocol.h"
#include "core/link/serial_port.h"

namespace qtr {

// What a write needs of the application, copied when it starts.
struct WriteSnapshot {
  std::string edition;
  RadioImage image;                         // image
  std::string modelCode;                    // modelCode
  Generation generation = Generation::Two;  // generation: the generation the image belongs to
  BandLimits band;                          // band limits of the current model (option-byte rule)
  bool verify = false;                      // read the written blocks back and compare them with what was sent
};

struct WriteResult {
  int message = 0;         // 0 success, else the number of the message to show
  std::string messageArg;  // %1 of the message (the port messages: the port)
  bool declined = false;   // the model question was answered No (message 3022, nothing to show)
  // image holds the application image after the option-byte rule; set only when the whole write went
  // through, so a failed or cancelled write leaves the application's image alone.
  bool optionByteApplied = false;
  RadioImage image;
  RadioImage sent;                            // the working copy the blocks were taken from
  std::optional<Generation> radioGeneration;  // none until the radio answered
  std::string radioModel;
  // Data blocks the radio acknowledged (block 1, the fixed key, carries no data), and the number of the
  // last of them (1..123; 0 while none was taken).
  int blocksTaken = 0;
  int lastBlockTaken = 0;
  bool blocksDone = false;   // the radio acknowledged every block
  bool verified = false;     // the blocks were read back and hold what was sent
  int firstDifference = -1;  // verify: address of the first byte that reads back otherwise
  int differingBytes = 0;    // verify: how many bytes of the written range read back otherwise
  bool ok() const { return message == 0; }
  // The write stopped once the radio had taken data blocks: its memory mixes old and new data.
  bool partlyWritten() const { return !ok() && blocksTaken > 0 && !blocksDone; }
  // The radio took every block, but they could not all be read back (a link failure or a cancel).
  bool verifyIncomplete() const { return !ok() && blocksDone && message != kMsgVerifyFailed; }
};

// The %1, %2, ... of a failed write's message.
std::vector<std::string> WriteMessageArgs(const WriteResult& result);

// A message that follows a failed write's own: 3040 when the radio is partly written, 3052 when every
// block was taken but not read back.
struct WriteNote {
  int message = 0;
  std::vector<std::string> args;
};
std::vector<WriteNote> WriteNotes(const WriteResult& result);

// Asked (on the operation's thread) when the radio's model or band differs from the data on an
// edition that allows writing anyway; true means write anyway.
using MismatchQuestion = std::function<bool()>;

constexpr int kWriteBlocks = kWriteEnd / kBlockBytes;  // 123
// The verified range: the first block carries the fixed key, which the radio does not store.
constexpr int kVerifyFrom = kBlockBytes;

// The write's model check: whether the radio's model differs from imageModel, or, both being the open
// code FF, its band descriptor (read from the radio) from the one of image. 0 with differs set, or the
// message of a failed band read.
int CheckRadioModel(FrameLink& comm, const RadioIdentity& id, const std::string& imageModel, const RadioImage& image,
                    bool& differs);

// A blocking write on one port; never changes application state. The port is closed afterwards.
class WriteOperation {
 public:
  WriteOperation(ISerialPort& port, WriteSnapshot snapshot, LinkCallbacks callbacks = {}, MismatchQuestion ask = {});
  WriteResult Run();

 private:
  enum class Pass { Done, Restart };
  Pass OnePass(FrameLink& comm, bool checkModel, RadioIdentity& id, WriteResult& result);
  int SendBlocks(FrameLink& comm, const RadioImage& working, WriteResult& result);
  int VerifyBlocks(FrameLink& comm, const RadioImage& working, WriteResult& result);
  int ProgressMaximum() const;

  ISerialPort& port_;
  WriteSnapshot snap_;
  LinkCallbacks callbacks_;
  MismatchQuestion ask_;
};

// The Test button: the frames of a write from the image after the option-byte rule, each logged with
// the reply 06; no port is touched and block 1 carries the image's own data.
WriteResult DryRunWrite(const WriteSnapshot& snapshot, const LinkCallbacks& callbacks = {});

// Bytes of two images that differ in [from, to), whatever the case of their hex digits.
struct ByteDifference {
  int first = -1;  // address of the first differing byte; -1 when none differs
  int count = 0;
};
ByteDifference CompareRange(const RadioImage& a, const RadioImage& b, int from, int to);

// Puts every used channel's receive and transmit frequency onto the channel-step grids of the
// generation and sets the channel's step flags to the grid used; the image keeps its length.
void PrepareForGeneration(RadioImage& image, Generation generation);

}  // namespace qtr
