// The batch write of test data: the calibration values of an image go into a radio of the same
// generation, as service blocks (generation 1) or as the test mode's own frames (generation 2).
#pragma once

#include <string>
#include <vector>

#include "core/data/generation.h"
#include "core/data/radio_image.h"
#include "core/link/protocol.h"
#include "core/link/serial_port.h"
#include "core/link/write_operation.h"
#include "core/service/adjust_items.h"

namespace qtr {

// What the batch write needs of the application, copied when it starts.
struct TestDataSnapshot {
  std::string edition;
  std::string modelCode;
  RadioImage image;
  Generation generation = Generation::Two;  // the generation the image belongs to; the radio must be of the same
};

// One calibration item of the image: its name, service address and plain value.
struct TestDataItem {
  AdjustItem item;
  int value = 0;
};
// One service block of a generation-1 write.
struct TestDataBlock {
  int address = 0;
  std::string data;  // 8 bytes as hex
};
// Everything the batch write takes into the radio, for its grid and for the write itself.
struct TestDataPlan {
  Generation generation = Generation::Two;
  std::vector<TestDataItem> items;    // every item of the generation in order (grey ones are not sent)
  std::vector<TestDataBlock> blocks;  // generation 1: the service blocks; generation 2: none
};
TestDataPlan PlanTestData(const TestDataSnapshot& snapshot);

// A service frame and the reply that accepts it.
struct ServiceFrame {
  std::string frame;
  int replyBytes = 1;
  std::string expected = "06";  // "" takes any reply of the length
  int timeoutMs = kServiceTimeoutMs;
  int values = 0;  // calibration values the radio holds anew once it took the frame
};
// The frames that take the plan into the radio after its identification and acknowledge. Generation 1:
// a write-block frame for each service block. Generation 2: the test-mode word, entering test, then for
// each item that is not grey its extra select, mode-select pair(s), value frame and the leave frames, as
// the test mode sends them when the item is stored; last the channel frame of test channel 1.
std::vector<ServiceFrame> TestDataFrames(const TestDataPlan& plan);

struct TestDataResult {
  int message = 0;         // 0 success, else the number of the message to show
  std::string messageArg;  // %1: the port for the port messages, the radio's generation for 3042
  std::optional<Generation> radioGeneration;
  std::string radioModel;
  int sent = 0;           // frames of TestDataFrames the radio accepted
  int valuesSent = 0;     // calibration values in the frames the radio accepted
  int valuesTotal = 0;    // calibration values the frames carry in all
  bool declined = false;  // the model question was answered No (message 3022)
  bool ok() const { return message == 0; }
  // The write stopped after the radio had taken some of the values: its calibration mixes old and new.
  bool partlyWritten() const { return !ok() && valuesSent > 0 && valuesSent < valuesTotal; }
};

// A blocking batch write on one port (9600,n,8,1, 300 ms for every frame). Before anything is written
// it refuses a radio of the other generation (3042) and applies the write's model check: another model
// (or band) is refused with 3022, or, on the editions that ask, written only when ask says yes. It lets
// the radio go (06, 45) in every case once PROGRAM went out. It never changes application state; the
// port is closed afterwards.
class TestDataOperation {
 public:
  TestDataOperation(ISerialPort& port, TestDataSnapshot snapshot, LinkCallbacks callbacks = {},
                    MismatchQuestion ask = {});
  TestDataResult Run();

 private:
  static constexpr int kRestart = -1;  // a confirmed mismatch: again from the handshake, without the check
  int Steps(FrameLink& comm, RadioIdentity& id, TestDataResult& result, bool checkModel);

  ISerialPort& port_;
  TestDataSnapshot snap_;
  LinkCallbacks callbacks_;
  MismatchQuestion ask_;
};

}  // namespace qtr
