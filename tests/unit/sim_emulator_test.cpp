// The simulated radio at byte level: sessions of both generations, memory, test-mode frames, faults.
#include <gtest/gtest.h>

#include "core/data/codecs.h"
#include "core/data/models.h"
#include "core/link/frame_link.h"
#include "sim/radio_emulator.h"

namespace qtr::sim {
namespace {

// Every reply of one chunk, joined, as hex.
std::string Answer(RadioEmulator& r, const std::string& hex) {
  std::string all;
  // Replies are joined in order, so a chunk that completes no frame gives "".
  for (const auto& reply : r.Receive(HexToBytes(hex)).replies) all += BytesToHex(reply.bytes);
  return all;
}

TEST(SimEmulator, GenerationTwoSessionReadsAndWritesMemory) {
  RadioEmulator r({});
  bool saved = false;
  r.onWriteSession = [&](const RadioImage&) { saved = true; };
  EXPECT_EQ(Answer(r, "48481B9341303A"), "06");
  // The sixth byte of this 8-byte reply is the model code: F8 by default, EF under model:EF below.
  EXPECT_EQ(Answer(r, "02"), "5033313037F80000");
  EXPECT_EQ(Answer(r, "06"), "06");
  // A read frame is 52, a two-byte address and a length. The reply repeats that header with 57 and
  // adds the bytes.
  EXPECT_EQ(Answer(r,
                   "520010"
                   "08"),
            "57001008" + r.memory().Span(0x0010, 8));
  EXPECT_EQ(Answer(r,
                   "5703FC08"
                   "0102030405060708"),
            "06");  // runs past the end: only 03FC..03FF kept
  // Memory ends at 0x03FF, so an 8-byte write at 0x03FC keeps its first four bytes.
  EXPECT_EQ(r.memory().Span(0x03FC, 4), "01020304");
  // An 8-byte write at address 0 is acknowledged and marks the key received, yet those bytes are
  // not stored at 0.
  EXPECT_EQ(Answer(r, "570000085A1C9E3B5A1C9E3B"), "06");
  EXPECT_TRUE(r.keyReceived());
  EXPECT_NE(r.memory().Span(0, 8), "5A1C9E3B5A1C9E3B");
  EXPECT_TRUE(r.memory().IsWhole());
  // The closing frames end the session: onWriteSession runs with the memory and the state returns
  // to Idle.
  EXPECT_EQ(Answer(r,
                   "06"
                   "45"),
            "06");
  EXPECT_TRUE(saved);
  EXPECT_EQ(r.state(), RadioEmulator::State::Idle);
}

// Partial frames are buffered. The write header waits until its eight data bytes arrive, then one
// 06 answers the whole frame.
TEST(SimEmulator, FramesSplitOverSeveralReadsAreJoined) {
  RadioEmulator r({});
  EXPECT_EQ(Answer(r, "4848"), "");
  EXPECT_EQ(Answer(r, "1B9341303A"), "06");
  EXPECT_EQ(Answer(r, "5700"), "");
  EXPECT_EQ(Answer(r, "1008"), "");
  EXPECT_EQ(Answer(r, "1122334455667788"), "06");
  EXPECT_EQ(r.memory().Span(0x0010, 8), "1122334455667788");
}

// A Generation One radio ignores the greeting until it has seen 02, and 02 itself gets no reply.
TEST(SimEmulator, GenerationOneSleepsUntilTheWakeUpByte) {
  RadioConfig c;
  c.generation = Generation::One;
  RadioEmulator r(c);
  EXPECT_EQ(Answer(r, "48481B9341303A"), "");
  EXPECT_EQ(Answer(r, "02"), "");
  EXPECT_EQ(Answer(r, "48481B9341303A"), "06");
  // PROGRAM inside a session puts it back to sleep.
  EXPECT_EQ(Answer(r, "48481B9341303A"), "");
  EXPECT_EQ(r.state(), RadioEmulator::State::Idle);
  // The emulator's memory is built to match its configured generation.
  EXPECT_EQ(GenerationOfImage(r.memory()), Generation::One);
}

TEST(SimEmulator, TestModeFramesAreAnsweredAsTheDesktopExpects) {
  RadioConfig c;
  c.generation = Generation::One;
  RadioEmulator r(c);
  Answer(r, "02");
  Answer(r, "48481B9341303A");
  EXPECT_EQ(Answer(r, "48414C4255524E"), "06");  // HALBURN
  ASSERT_EQ(r.state(), RadioEmulator::State::TestMode);
  struct Case {
    std::string frame, reply;
  } cases[] = {
      {"4B1601", "06"},
      {"4301", "06"},
      {"530670", "06"},
      {"6E", "06"},
      {"5280", "06"},                                         // value code 52
      {"5203F808", "5703F808" + r.memory().Span(0x03F8, 8)},  // block read
      {"4280", "06807F"},
      {"740A", "06"},
  };
  // 4280 is answered with 06, then 80 and its complement 7F (0x80 XOR 0xFF). The other frames get
  // a plain 06, except the block read.
  for (const auto& k : cases) EXPECT_EQ(Answer(r, k.frame), k.reply) << k.frame;
  EXPECT_EQ(Answer(r, "45"), "");
  EXPECT_EQ(r.state(), RadioEmulator::State::Idle);
}

// A radio of the generation in its test mode.
RadioEmulator InTestMode(Generation generation) {
  RadioConfig c;
  c.generation = generation;
  RadioEmulator r(c);
  // Generation One needs the 02 wake-up first, and each generation has its own test-mode word.
  if (generation == Generation::One) Answer(r, "02");
  Answer(r, "48481B9341303A");
  Answer(r, generation == Generation::One ? "48414C4255524E" : "4D4F5256414E45");
  EXPECT_EQ(r.state(), RadioEmulator::State::TestMode);
  return r;
}

// The 4B frames select the item and the 51 frame or 6D frame sets it. The memory keeps the wire
// byte 0x10 at 0x03F2, while onCalibration reports 0xEF for item 9.
TEST(SimEmulator, ValueFramesSetTheItemThatModeAndExtraSelectName) {
  RadioEmulator r = InTestMode(Generation::Two);
  std::vector<std::pair<int, int>> changes;
  r.onCalibration = [&](int item, int value) { changes.emplace_back(item, value); };
  struct Step {
    std::string frame, reply;
  } steps[] = {
      {"4B1401", "06"}, {"4B1402", "06"}, {"5133", "06"},                        // item 10
      {"4B1301", "06"}, {"6E", "06"},     {"4B1401", "06"}, {"5144", "06"},      // item 12
      {"4B1301", "06"}, {"4B1201", "06"}, {"4B1202", "06"}, {"6D10", "0610EF"},  // item 9, inverted on the wire
      {"4301", "06"},   {"530670", "06"},  // channel and signalling change nothing
  };
  for (const auto& s : steps) EXPECT_EQ(Answer(r, s.frame), s.reply) << s.frame;
  EXPECT_EQ(r.memory().Byte(0x03F4), 0x33);
  EXPECT_EQ(r.memory().Byte(0x03F8), 0x44);
  EXPECT_EQ(r.memory().Byte(0x03F2), 0x10);
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{10, 0x33}, {12, 0x44}, {9, 0xEF}}));
  // A normal read shows them; PROGRAM ends the test mode.
  EXPECT_EQ(Answer(r, "48481B9341303A"), "06");
  EXPECT_EQ(r.state(), RadioEmulator::State::Programming);
  // substr(8) drops the 4-byte header. Byte 0x03F2 reads 10 and 0x03F4 reads 33, the values just
  // set.
  EXPECT_EQ(Answer(r, "5203F008").substr(8), "8080108033808080");
}

// For Generation One, 52 or 53 with one data byte is a value code, and 52 with three bytes is a
// block read. The two-byte 53 frame is signalling and leaves 0x03F3 at 0x66.
TEST(SimEmulator, GenerationOneTellsValueCodesFromBlockReadsByLength) {
  RadioEmulator r = InTestMode(Generation::One);
  Answer(r, "4B1101");
  Answer(r, "4B1102");
  EXPECT_EQ(Answer(r, "5277"), "06");  // item 2
  EXPECT_EQ(Answer(r, "5366"), "06");  // item 3
  EXPECT_EQ(r.memory().Byte(0x03FA), 0x77);
  EXPECT_EQ(r.memory().Byte(0x03F3), 0x66);
  EXPECT_EQ(Answer(r, "5203F808"), "5703F808" + r.memory().Span(0x03F8, 8));
  EXPECT_EQ(Answer(r, "53FFFF"), "06");  // signalling
  EXPECT_EQ(r.memory().Byte(0x03F3), 0x66);

  // The other generation's word opens nothing.
  RadioConfig c;
  // A default RadioConfig is Generation Two, which does not accept the other generation's word. It
  // gives no reply and stays in Programming.
  RadioEmulator two(c);
  Answer(two, "48481B9341303A");
  EXPECT_EQ(Answer(two, "48414C4255524E"), "");
  EXPECT_EQ(two.state(), RadioEmulator::State::Programming);
}

// 750A starts a measurement. Each 750B poll returns a byte no farther from 0x60 than the previous
// one, and within 30 polls it reaches 0x60. 7506 stores it at 0x03EF.
TEST(SimEmulator, MeasurementDriftsTowardsItsTargetAndIsStored) {
  RadioEmulator r = InTestMode(Generation::One);
  EXPECT_EQ(Answer(r, "750A"), "06");
  int last = r.memory().Byte(0x03EF);
  for (int poll = 0; poll < 30; ++poll) {
    int now = static_cast<int>(HexToInt(Answer(r, "750B")));
    EXPECT_LE(std::abs(0x60 - now), std::abs(0x60 - last));
    last = now;
  }
  EXPECT_EQ(last, 0x60);
  EXPECT_EQ(Answer(r, "7506"), "06");
  EXPECT_EQ(r.memory().Byte(0x03EF), 0x60);
}

TEST(SimEmulator, ServiceFaultsFireOnTheirFrame) {
  RadioConfig c;
  std::string e;
  // Service frames are counted from the test-mode word as frame 1: frame 2 gets NAK 15, frame 3 no
  // reply and frame 4 one reply delayed 60 ms.
  for (const char* f : {"nak:service:2", "drop:service:3", "late:service:4:60"}) ASSERT_TRUE(c.faults.Add(f, e));
  RadioEmulator r(c);
  Answer(r, "48481B9341303A");
  EXPECT_EQ(Answer(r, "4D4F5256414E45"), "06");  // service frame 1
  EXPECT_EQ(Answer(r, "4B1401"), "15");
  EXPECT_EQ(Answer(r, "4B1401"), "");
  auto late = r.Receive(HexToBytes("4B1401"));
  ASSERT_EQ(late.replies.size(), 1u);
  EXPECT_EQ(late.replies[0].delayMs, 60);
  EXPECT_EQ(Answer(r, "52000008").substr(0, 8), "57000008");  // block reads are not service frames
  EXPECT_EQ(Answer(r, "4B1402"), "06");
  // The block read is not counted, so the last 4B1402 is frame 5 and gets a normal 06.
  EXPECT_EQ(r.serviceFrames(), 5);
}

// A fault is kind:direction:count, and late also takes a delay in ms; silent and model:XX set
// fields instead of adding faults. Count 0, a missing part, a one-character model and a kind
// paired with a direction it does not allow are all refused. The allowed pairs are nak on write or
// service, garble on read, corrupt on write, and hangup not on service.
TEST(SimEmulator, FaultPlanGrammar) {
  FaultPlan plan;
  std::string error;
  for (const char* good :
       {"silent", "drop:read:3", "drop:write:1", "nak:write:2", "garble:read:4", "late:read:5:250", "hangup:read:9",
        "model:F1", "drop:service:1", "nak:service:2", "late:service:3:40", "corrupt:write:7"})
    EXPECT_TRUE(plan.Add(good, error)) << good << ": " << error;
  EXPECT_TRUE(plan.silent);
  EXPECT_EQ(plan.model, "F1");
  // Ten of the twelve good entries are faults, so faults[4] is late:read:5:250 and faults[8]
  // late:service:3:40.
  ASSERT_EQ(plan.faults.size(), 10u);
  EXPECT_EQ(plan.faults[4].ms, 250);
  EXPECT_EQ(plan.faults[8].on, Fault::On::Service);
  EXPECT_EQ(plan.faults[8].ms, 40);
  EXPECT_EQ(plan.faults[9].kind, Fault::Corrupt);
  for (const char* bad : {"drop", "drop:read", "drop:read:0", "drop:read:x", "nak:read:1", "garble:write:1",
                          "late:read:5", "model:F", "hangup:sideways:1", "noise", "garble:service:1",
                          "hangup:service:1", "late:service:1", "corrupt:read:1", "corrupt:service:1"})
    EXPECT_FALSE(plan.Add(bad, error)) << bad;
}

TEST(SimEmulator, FaultsFireOnceAtTheirBlock) {
  RadioConfig c;
  std::string e;
  for (const char* f : {"drop:read:1", "garble:read:2", "late:read:3:80", "nak:write:1", "hangup:read:4", "model:EF"})
    ASSERT_TRUE(c.faults.Add(f, e));
  RadioEmulator r(c);
  Answer(r, "48481B9341303A");
  // Reads and writes are counted apart. Read 1 is dropped, read 2 garbled, read 3 delayed 80 ms
  // and read 4 hangs up, while write 1 is refused and write 2 stored.
  EXPECT_EQ(Answer(r, "02"), "5033313037EF0000");
  EXPECT_EQ(Answer(r, "52000008"), "");                       // dropped
  EXPECT_NE(Answer(r, "52000008").substr(0, 8), "57000008");  // garbled
  auto late = r.Receive(HexToBytes("52000008"));
  ASSERT_EQ(late.replies.size(), 1u);
  EXPECT_EQ(late.replies[0].delayMs, 80);
  EXPECT_EQ(Answer(r,
                   "57001008"
                   "0000000000000000"),
            "15");
  EXPECT_EQ(r.memory().Span(0x0010, 1), DefaultImage("F8").Span(0x0010, 1));  // a refused block is not stored
  EXPECT_EQ(Answer(r,
                   "57001008"
                   "0000000000000000"),
            "06");
  EXPECT_TRUE(r.Receive(HexToBytes("52000008")).hangup);
  EXPECT_EQ(Answer(r, "06"), "");  // gone

  RadioConfig quiet;
  // A silent radio answers nothing, not even the greeting.
  quiet.faults.silent = true;
  RadioEmulator s(quiet);
  EXPECT_EQ(Answer(s, "48481B9341303A"), "");
}

TEST(SimEmulator, ACorruptedBlockIsAcknowledgedButStoredWithOneByteChanged) {
  RadioConfig c;
  std::string e;
  ASSERT_TRUE(c.faults.Add("corrupt:write:1", e));  // the key block: nothing stored, nothing to corrupt
  ASSERT_TRUE(c.faults.Add("corrupt:write:3", e));
  RadioEmulator r(c);
  Answer(r, "48481B9341303A");
  // The first write is the key block, so corrupt:write:1 finds nothing stored to change; the third
  // write gets the fault.
  EXPECT_EQ(Answer(r, "570000085A1C9E3B5A1C9E3B"), "06");
  EXPECT_TRUE(r.keyReceived());
  EXPECT_EQ(Answer(r, "570008081122334455667788"), "06");
  EXPECT_EQ(Answer(r, "570010081122334455667788"), "06");
  EXPECT_EQ(Answer(r, "570018081122334455667788"), "06");
  EXPECT_EQ(r.memory().Span(0x0008, 8), "1122334455667788");
  // The corrupted write is acknowledged, but its first byte is stored changed, here 0x11 to 0xEE.
  EXPECT_EQ(r.memory().Span(0x0010, 8), "EE22334455667788");
  EXPECT_EQ(r.memory().Span(0x0018, 8), "1122334455667788");  // once only
}

}  // namespace
}  // namespace qtr::sim
