// The batch write of test data against the in-process radio: both generations reach the radio's service
// bytes, a radio of the other generation is refused before anything is written, faults end the write.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/data/codecs.h"
#include "core/data/memory_map.h"
#include "core/data/models.h"
#include "core/link/calibration_data_operation.h"
#include "sim/sim_port.h"

namespace qtr {
namespace {

using sim::RadioConfig;
using sim::SharedRadio;
using sim::SimPort;

// An image whose service bytes 03E8..03FF hold 40, 41, .. 57.
RadioImage Calibrated(Generation generation, const std::string& model = "F8") {
  RadioImage image = DefaultImage(model, "", generation);
  // Byte i of the range gets 0x40 + i, so 03F2, which is 10 bytes in, holds 0x4A.
  for (int i = 0; i < kServiceDataBytes; ++i) image.SetByte(kServiceDataAddr + i, 0x40 + i);
  return image;
}

// Holds what one run leaves for the checks: the frames sent, in order, the radio's memory before
// and after, and the last progress call.
struct BatchRun {
  TestDataResult result;
  std::vector<std::string> sent;
  RadioImage before, after;  // the radio's memory
  int lastProgress = 0, progressMax = 0;
  bool has(const std::string& frame) const { return std::count(sent.begin(), sent.end(), frame) > 0; }
};

// Builds a shared in-process radio with the faults, connects a SimPort to it, and runs the
// test-data operation on the image. It collects sent frames from the log and keeps the last
// progress call. After every run the port must be closed again and set to one stop bit.
BatchRun Batch(Generation radioGeneration, const RadioImage& image, Generation imageGeneration,
               std::vector<std::string> faults = {}, const std::string& edition = "qtr20p",
               const std::string& model = "F8") {
  RadioConfig c;
  c.model = model;
  c.generation = radioGeneration;
  std::string error;
  for (const auto& f : faults) EXPECT_TRUE(c.faults.Add(f, error)) << error;
  auto radio = std::make_shared<SharedRadio>(c);
  SimPort port(radio);
  BatchRun run;
  run.before = radio->radio.memory();
  LinkCallbacks cb;
  cb.logLine = [&run](const std::string& l) {
    // rfind at 0 is a prefix test: only lines that start with S: are kept, with the marker cut
    // off.
    if (l.rfind("S:", 0) == 0) run.sent.push_back(l.substr(2));
  };
  cb.progress = [&run](int n, int max) {
    run.lastProgress = n;
    run.progressMax = max;
  };
  run.result = TestDataOperation(port, {edition, model, image, imageGeneration}, cb).Run();
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(port.settings().stopBits, 1);
  run.after = radio->radio.memory();
  return run;
}

TEST(TestData, GenerationOneWritesTheThreeServiceBlocks) {
  RadioImage image = Calibrated(Generation::One);
  BatchRun run = Batch(Generation::One, image, Generation::One);
  ASSERT_TRUE(run.result.ok()) << run.result.message;
  std::vector<std::string> blocks;
  // Frames that start with 57 are block writes: 57, a four-digit address, a length of 08 and eight
  // data bytes. The three frames cover 03E8, 03F0 and 03F8.
  std::copy_if(run.sent.begin(), run.sent.end(), std::back_inserter(blocks),
               [](const std::string& f) { return f.rfind("57", 0) == 0; });
  EXPECT_EQ(blocks, (std::vector<std::string>{"5703E8084041424344454647", "5703F00848494A4B4C4D4E4F",
                                              "5703F8085051525354555657"}));
  EXPECT_EQ(run.after.Span(kServiceDataAddr, kServiceDataBytes), image.Span(kServiceDataAddr, kServiceDataBytes));
  EXPECT_EQ(run.after.Span(0, kServiceDataAddr), run.before.Span(0, kServiceDataAddr));  // nothing else
  // Progress counts blocks, so a full run ends at 3 of 3.
  EXPECT_EQ(std::vector<std::string>(run.sent.end() - 2, run.sent.end()), (std::vector<std::string>{"06", "45"}));
  EXPECT_EQ(run.result.sent, 3);
  EXPECT_EQ(run.lastProgress, 3);
  EXPECT_EQ(run.progressMax, 3);
}

TEST(TestData, GenerationTwoSendsEachItemAsTheTestModeStoresIt) {
  RadioImage image = Calibrated(Generation::Two);
  BatchRun run = Batch(Generation::Two, image, Generation::Two);
  ASSERT_TRUE(run.result.ok()) << run.result.message;
  // Generation 2 is compared through the decoded calibration items rather than raw bytes, because
  // the radio stores each item through its test mode.
  EXPECT_EQ(GetCalibration(run.after, Generation::Two), GetCalibration(image, Generation::Two));
  // Bytes that are no item's (03E8..03EB, 03EE, 03EF, 03FF) keep the radio's own values.
  for (int address : {0x03E8, 0x03EB, 0x03EE, 0x03EF, 0x03FF})
    EXPECT_EQ(run.after.Byte(address), run.before.Byte(address)) << address;
  EXPECT_EQ(run.after.Span(0, kServiceDataAddr), run.before.Span(0, kServiceDataAddr));

  // Everything sent from the first 4D4F5256414E45 frame on; the positions below are counted within
  // this slice.
  std::vector<std::string> afterIdent(std::find(run.sent.begin(), run.sent.end(), "4D4F5256414E45"), run.sent.end());
  ASSERT_GE(afterIdent.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(afterIdent.begin(), afterIdent.begin() + 4),
            (std::vector<std::string>{"4D4F5256414E45", "4B1601", "4B1602", "4B1601"}));
  // Item 9 selected twice, item 12 after 6E, each value followed by the leave frames; 4301 at the end.
  auto at = [&](const std::string& frame) {
    return std::find(afterIdent.begin(), afterIdent.end(), frame) - afterIdent.begin();
  };
  // 03F2 holds 0x4A in Calibrated, so item 9's frame is 6D4A. The window runs from four frames
  // before it to four frames after it.
  long item9 = at("6D" + IntToHex(image.Byte(0x03F2), 1));
  // find returns the slice's end when the frame is absent, so this guards the slicing that
  // follows.
  ASSERT_LT(item9, static_cast<long>(afterIdent.size()));
  EXPECT_EQ(std::vector<std::string>(afterIdent.begin() + item9 - 4, afterIdent.begin() + item9 + 5),
            (std::vector<std::string>{"4B1201", "4B1202", "4B1201", "4B1202", "6D4A", "4B1301", "4B1701", "4B1302",
                                      "4B1702"}));
  // The item 12 frame is looked up as 5150 and must have 6E three frames before it.
  long item12 = at("5150");
  EXPECT_EQ(afterIdent[static_cast<size_t>(item12 - 3)], "6E");
  EXPECT_EQ(std::vector<std::string>(afterIdent.end() - 3, afterIdent.end()),
            (std::vector<std::string>{"4301", "06", "45"}));
  // Progress ends at its maximum, whatever the number of items.
  EXPECT_EQ(run.lastProgress, run.progressMax);
}

TEST(TestData, ARadioOfTheOtherGenerationIsRefusedBeforeAnythingIsWritten) {
  // Both mismatches are tried: a generation 1 radio with a generation 2 image, and the reverse.
  for (auto [radioGen, imageGen] : {std::pair{Generation::One, Generation::Two}, {Generation::Two, Generation::One}}) {
    SCOPED_TRACE(GenerationNumber(radioGen));
    BatchRun run = Batch(radioGen, Calibrated(imageGen), imageGen);
    EXPECT_EQ(run.result.message, kMsgOtherGeneration);
    // The message's argument is the radio's generation number, not the image's.
    EXPECT_EQ(run.result.messageArg, std::to_string(GenerationNumber(radioGen)));
    EXPECT_EQ(run.after, run.before);
    // No block write, no 4B frame and no 4D4F5256414E45 frame went out, so the refusal comes
    // before any write or test-mode step.
    EXPECT_FALSE(std::any_of(run.sent.begin(), run.sent.end(), [](const std::string& f) {
      return f.rfind("57", 0) == 0 || f.rfind("4B", 0) == 0 || f == "4D4F5256414E45";
    }));
    EXPECT_EQ(run.sent.back(), "45");  // the radio is let go
  }
}

TEST(TestData, GreyItemsAreLeftAlone) {
  // With model F9 and edition qtr20s1, items 1 to 3 keep the radio's own bytes, while item 4 takes
  // the image's.
  RadioImage image = Calibrated(Generation::Two, "F9");
  BatchRun run = Batch(Generation::Two, image, Generation::Two, {}, "qtr20s1", "F9");
  ASSERT_TRUE(run.result.ok());
  for (int item : {1, 2, 3}) {
    int address = CalibrationAddr(item, Generation::Two);
    EXPECT_EQ(run.after.Byte(address), run.before.Byte(address)) << item;
  }
  EXPECT_EQ(run.after.Byte(CalibrationAddr(4, Generation::Two)), image.Byte(CalibrationAddr(4, Generation::Two)));
}

TEST(TestData, RefusedFramesAreAskedForAgainUpToThreeTimes) {
  // One refused block write is repeated, and the service bytes still end up equal to the image's.
  BatchRun once = Batch(Generation::One, Calibrated(Generation::One), Generation::One, {"nak:write:2"});
  EXPECT_TRUE(once.result.ok());
  EXPECT_EQ(once.after.Span(kServiceDataAddr, kServiceDataBytes),
            Calibrated(Generation::One).Span(kServiceDataAddr, kServiceDataBytes));

  // With writes 2, 3 and 4 all refused, the run stops with no answer after only one block was
  // counted as sent.
  BatchRun failed = Batch(Generation::One, Calibrated(Generation::One), Generation::One,
                          {"nak:write:2", "nak:write:3", "nak:write:4"});
  EXPECT_EQ(failed.result.message, kMsgNoAnswer);
  EXPECT_EQ(failed.result.sent, 1);

  // Generation 2: the MORVANE word is the first service frame.
  BatchRun word = Batch(Generation::Two, Calibrated(Generation::Two), Generation::Two,
                        {"drop:service:1", "drop:service:2", "drop:service:3"});
  EXPECT_EQ(word.result.message, kMsgNoAnswer);
  // Three dropped service frames end the run with the radio's memory exactly as it was.
  EXPECT_EQ(word.after, word.before);
}

}  // namespace
}  // namespace qtr
