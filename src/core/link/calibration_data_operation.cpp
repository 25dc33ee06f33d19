/*
 * Builds and runs the batch write of test data. PlanTestData takes a copied snapshot and pairs
 * each adjust item with its value from the image's calibration; on generation 1 it also copies the
 * service blocks. TestDataFrames turns that plan into the exact frame list, each frame counting
 * the values it carries. TestDataOperation::Run drives Steps inside RunSequence: identify, check
 * generation and model, acknowledge, then send the frames in order while counting what the radio
 * accepted.
 */
#include "core/link/calibration_data_operation.h"

#include "core/data/codecs.h"
#include "core/data/editions.h"
#include "core/data/memory_map.h"

namespace qtr {

namespace {

constexpr int kFirstTestChannel = 1;

}  // namespace

// The plan is rebuilt from the snapshot on every pass of Steps, so a restart after a confirmed
// mismatch plans exactly the same write.
TestDataPlan PlanTestData(const TestDataSnapshot& snapshot) {
  TestDataPlan plan;
  plan.generation = snapshot.generation;
  auto values = GetCalibration(snapshot.image, plan.generation);
  for (const auto& item : AdjustItems(plan.generation, snapshot.edition, snapshot.modelCode))
    plan.items.push_back({item, values[static_cast<size_t>(item.index)]});
  // Only generation 1 writes whole blocks; a generation 2 plan keeps blocks empty and reaches the
  // radio item by item.
  if (plan.generation == Generation::One)
    for (int address : kServiceBlockAddrs) plan.blocks.push_back({address, snapshot.image.Span(address, kBlockBytes)});
  return plan;
}

std::vector<ServiceFrame> TestDataFrames(const TestDataPlan& plan) {
  std::vector<ServiceFrame> frames;
  if (plan.generation == Generation::One) {
    for (const auto& block : plan.blocks) {
      ServiceFrame f{BlockWriteFrame(block.address, block.data)};
      for (const auto& entry : plan.items)
        f.values += entry.item.address >= block.address && entry.item.address < block.address + kBlockBytes;
      frames.push_back(f);
    }
    return frames;
  }
  // Of these frames only the value frames have values set to 1, so valuesTotal equals the number
  // of items that are not grey.
  frames.push_back({TestModeWord(plan.generation)});
  for (const auto& f : kEnterTestFrames) frames.push_back({f});
  for (const auto& [item, value] : plan.items) {
    // An item the model does not have is left alone, as the test mode leaves it.
    if (item.grey) continue;
    for (const auto& f : SelectFrames(item)) frames.push_back({f});
    // The value frame alone waits for its own reply length and expected bytes, and carries one
    // value for the progress counts.
    frames.push_back({ValueFrame(item, value), ValueReplyBytes(item), ValueReplyExpected(item), kServiceTimeoutMs, 1});
    for (const auto& f : kLeaveFrames) frames.push_back({f});
  }
  frames.push_back({ChannelFrame(kFirstTestChannel)});
  return frames;
}

TestDataOperation::TestDataOperation(ISerialPort& port, TestDataSnapshot snapshot, LinkCallbacks callbacks,
                                     MismatchQuestion ask)
    : port_(port), snap_(std::move(snapshot)), callbacks_(std::move(callbacks)), ask_(std::move(ask)) {}

TestDataResult TestDataOperation::Run() {
  TestDataResult result;
  auto steps = [&](FrameLink& comm, RadioIdentity& id) {
    bool checkModel = true;
    int msg;
    while ((msg = Steps(comm, id, result, checkModel)) == kRestart) checkModel = false;
    return msg;
  };
  result.message = RunSequence(port_, callbacks_, kTestSettings, steps, result.messageArg);
  return result;
}

int TestDataOperation::Steps(FrameLink& comm, RadioIdentity& id, TestDataResult& result, bool checkModel) {
  // A nonzero message from the handshake ends the sequence before the generation or model is
  // known.
  if (int msg = WakeAndIdentify(comm, id, kServiceTimeoutMs)) return msg;
  result.radioGeneration = id.generation;
  result.radioModel = id.model;
  TestDataPlan plan = PlanTestData(snap_);
  // The image's generation must match the radio's; the radio's generation number becomes the
  // message argument.
  if (id.generation != plan.generation) {
    result.messageArg = std::to_string(GenerationNumber(id.generation));
    return kMsgOtherGeneration;
  }
  std::string reply;
  // Calibration belongs to one model: the write's check, and its question where the edition asks.
  if (checkModel) {
    bool differs = false;
    if (int msg = CheckRadioModel(comm, id, snap_.modelCode, snap_.image, differs)) return msg;
    if (differs) {
      if (!EditionFor(snap_.edition).askOnWriteMismatch) return kMsgMismatch;
      // With no question given the write counts as declined.
      if (!ask_ || !ask_()) {
        result.declined = true;
        return kMsgMismatch;
      }
      // The radio leaves programming mode so that the new handshake finds it idle again.
      comm.Exchange({.frame = kEndFrame, .replyBytes = 0, .timeoutMs = kReplyTimeoutMs, .expected = kAnyReply}, reply);
      id.programming = false;
      return kRestart;
    }
  }
  // Every write starts with this acknowledge, which expects the single byte 06.
  if (!comm.Exchange({.frame = kAckFrame, .replyBytes = 1, .timeoutMs = kServiceTimeoutMs, .expected = "06"}, reply))
    return ExchangeFailureMessage(comm);
  auto frames = TestDataFrames(plan);
  const int count = static_cast<int>(frames.size());
  // The total is summed before any frame goes out, so partlyWritten can compare it with valuesSent
  // after a failure at any point.
  result.valuesTotal = 0;
  for (const auto& f : frames) result.valuesTotal += f.values;
  for (const auto& f : frames) {
    // Progress reports the frame about to go: the first of 12 frames shows 1 of 12.
    if (callbacks_.progress) callbacks_.progress(result.sent + 1, count);
    if (!comm.Exchange({.frame = f.frame, .replyBytes = f.replyBytes, .timeoutMs = f.timeoutMs, .expected = f.expected},
                       reply))
      return ExchangeFailureMessage(comm);
    ++result.sent;
    // Values count only once their frame was accepted, so a failed frame adds nothing.
    result.valuesSent += f.values;
  }
  return 0;
}

}  // namespace qtr
