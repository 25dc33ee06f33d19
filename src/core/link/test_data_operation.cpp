/*
 * Sends the calibration values of an image to a radio. PlanTestData takes from the snapshot the
 * generation, each adjust item with its value and, for generation 1, the service blocks.
 * TestDataFrames turns that plan into exchange frames. Run passes Steps to RunSequence, which
 * wakes and identifies the radio, refuses a radio of another generation, and sends the frames in
 * order while counting each one answered.
 */
#include "core/link/test_data_operation.h"

#include "core/data/codecs.h"
#include "core/data/memory_map.h"

namespace qtr {

namespace {

constexpr int kFirstTestChannel = 1;

}  // namespace

TestDataPlan PlanTestData(const TestDataSnapshot& snapshot) {
  TestDataPlan plan;
  // Any generation other than 1 is planned as 2.
  plan.generation = snapshot.generation == 1 ? 1 : 2;
  auto values = GetCalibration(snapshot.image, plan.generation);
  for (const auto& item : AdjustItems(plan.generation, snapshot.edition, snapshot.modelCode))
    plan.items.push_back({item, values[static_cast<size_t>(item.index)]});
  if (plan.generation == 1)
    for (int address : kServiceBlockAddrs) plan.blocks.push_back({address, snapshot.image.Span(address, kBlockBytes)});
  return plan;
}

std::vector<ServiceFrame> TestDataFrames(const TestDataPlan& plan) {
  std::vector<ServiceFrame> frames;
  // Generation 1 gets its data only as whole block writes, with no test-mode word, item frames or
  // channel frame.
  if (plan.generation == 1) {
    for (const auto& block : plan.blocks) frames.push_back({BlockWriteFrame(block.address, block.data)});
    return frames;
  }
  frames.push_back({TestModeWord(plan.generation)});
  for (const auto& f : kEnterTestFrames) frames.push_back({f});
  for (const auto& [item, value] : plan.items) {
    // An item the model does not have is left alone, as the test mode leaves it.
    if (item.grey) continue;
    for (const auto& f : SelectFrames(item)) frames.push_back({f});
    frames.push_back({ValueFrame(item, value), ValueReplyBytes(item), ValueReplyExpected(item)});
    for (const auto& f : kLeaveFrames) frames.push_back({f});
  }
  frames.push_back({ChannelFrame(kFirstTestChannel)});
  return frames;
}

TestDataOperation::TestDataOperation(ISerialPort& port, TestDataSnapshot snapshot, LinkCallbacks callbacks)
    : port_(port), snap_(std::move(snapshot)), callbacks_(std::move(callbacks)) {}

TestDataResult TestDataOperation::Run() {
  TestDataResult result;
  auto steps = [&](FrameLink& comm, RadioIdentity& id) { return Steps(comm, id, result); };
  result.message = RunSequence(port_, callbacks_, kTestSettings, steps, result.messageArg);
  return result;
}

int TestDataOperation::Steps(FrameLink& comm, RadioIdentity& id, TestDataResult& result) {
  if (int msg = WakeAndIdentify(comm, id, kServiceTimeoutMs)) return msg;
  result.radioGeneration = id.generation;
  result.radioModel = id.model;
  TestDataPlan plan = PlanTestData(snap_);
  // A radio of the other generation is refused before any frame goes out, and its generation
  // becomes %1 of the message.
  if (id.generation != plan.generation) {
    result.messageArg = std::to_string(id.generation);
    return kMsgOtherGeneration;
  }
  std::string reply;
  if (!comm.Exchange(kAckFrame, reply, 1, kServiceTimeoutMs, "06", true)) return ExchangeFailureMessage(comm);
  auto frames = TestDataFrames(plan);
  const int count = static_cast<int>(frames.size());
  for (const auto& f : frames) {
    // Progress names the frame about to go, so the first frame shows as 1 of count. sent grows
    // only after an exchange succeeds, so on a failure it holds the number of frames already
    // answered.
    if (callbacks_.progress) callbacks_.progress(result.sent + 1, count);
    if (!comm.Exchange(f.frame, reply, f.replyBytes, f.timeoutMs, f.expected, true))
      return ExchangeFailureMessage(comm);
    ++result.sent;
  }
  return 0;
}

}  // namespace qtr
