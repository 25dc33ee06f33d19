// Read, identification and write against the in-process radio, ended in every way but success: each
// lets the radio go with 06 and 45 (a cancel included), and a write says how far it got.
#include <gtest/gtest.h>

#include "core/data/models.h"
#include "core/link/ident_operation.h"
#include "core/link/read_operation.h"
#include "core/link/write_operation.h"
#include "core/messages.h"
#include "sim/sim_port.h"

namespace qtr {
namespace {

enum class Op { Read, Ident, Write };

TEST(LinkStop, EverySequenceLetsTheRadioGoAndAWriteSaysHowFarItGot) {
  struct Case {
    const char* what;
    Op op;
    std::string edition;
    std::vector<std::string> faults;
    int cancelAtBlock;  // 0: never
    int message;
    int lastTaken;  // writes only: the last data block the radio acknowledged (block 1 is the key)
  } cases[] = {
      {"read cancelled at block 10", Op::Read, "qtr20p", {}, 10, kMsgCancelled, 0},
      {"read of a model the edition refuses", Op::Read, "qtr20s", {}, 0, kMsgNotServed, 0},
      {"read of three lost blocks",
       Op::Read,
       "qtr20p",
       {"drop:read:5", "drop:read:6", "drop:read:7"},
       0,
       kMsgNoAnswer,
       0},
      {"identification without a model code", Op::Ident, "qtr20p", {"model:EF"}, 0, kMsgNoIdent, 0},
      {"whole write", Op::Write, "qtr20p", {}, 0, 0, kWriteBlocks},
      {"write cancelled before the first block", Op::Write, "qtr20p", {}, 1, kMsgCancelled, 0},
      {"write cancelled at block 20", Op::Write, "qtr20p", {}, 20, kMsgCancelled, 19},
      {"written block 7 refused", Op::Write, "qtr20p", {"nak:write:7"}, 0, kMsgNotAcked, 6},
      {"written block 7 unanswered",
       Op::Write,
       "qtr20p",
       {"drop:write:7", "drop:write:8", "drop:write:9"},
       0,
       kMsgNoAnswer,
       6},
      {"key block refused", Op::Write, "qtr20p", {"nak:write:1"}, 0, kMsgNotAcked, 0},
      {"first data block refused", Op::Write, "qtr20p", {"nak:write:2"}, 0, kMsgNotAcked, 0},
  };
  for (const auto& c : cases) {
    sim::RadioConfig config;
    std::string error;
    for (const auto& f : c.faults) ASSERT_TRUE(config.faults.Add(f, error)) << error;
    auto radio = std::make_shared<sim::SharedRadio>(config);
    sim::SimPort port(radio);
    std::vector<std::string> log;
    int block = 0;
    LinkCallbacks cb;
    // Notes on bytes let go by ("# late, ignored") are not frames.
    cb.logLine = [&](const std::string& l) {
      if (l.rfind("#", 0) != 0) log.push_back(l);
    };
    cb.progress = [&](int pos, int) { block = pos; };
    cb.cancelled = [&] { return c.cancelAtBlock && block >= c.cancelAtBlock; };
    int message = 0;
    if (c.op == Op::Read) message = ReadOperation(port, c.edition, DefaultImage("F8"), cb).Run().message;
    if (c.op == Op::Ident) message = IdentifyRadio(port, cb).message;
    if (c.op == Op::Write) {
      WriteSnapshot snap{c.edition, DefaultImage("F8"), "F8", Generation::Two, NominalBand("F8")};
      WriteResult r = WriteOperation(port, snap, cb).Run();
      message = r.message;
      EXPECT_EQ(r.lastBlockTaken, c.lastTaken) << c.what;
      EXPECT_EQ(r.blocksTaken, std::max(0, c.lastTaken - 1)) << c.what;
      EXPECT_EQ(r.partlyWritten(), r.message != 0 && c.lastTaken > 1) << c.what;
      // The application image takes the option byte only from a whole write.
      EXPECT_EQ(r.optionByteApplied, r.message == 0) << c.what;
    }
    EXPECT_EQ(message, c.message) << c.what;
    ASSERT_GE(log.size(), 4u) << c.what;
    EXPECT_EQ(std::vector<std::string>(log.end() - 4, log.end()),
              (std::vector<std::string>{"S:06", "R:", "S:45", "R:"}))
        << c.what;
    EXPECT_EQ(radio->radio.state(), sim::RadioEmulator::State::Idle) << c.what;
    EXPECT_FALSE(port.IsOpen()) << c.what;
  }
}

}  // namespace
}  // namespace qtr
