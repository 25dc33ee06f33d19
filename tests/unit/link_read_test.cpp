// The read sequence against the in-process simulated radio: generations, the acceptance rules of the
// editions, retries, faults and cancel. A failed read never yields an image.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

#include "core/app/link_state.h"
#include "core/data/models.h"
#include "core/link/ident_operation.h"
#include "core/link/read_operation.h"
#include "core/messages.h"
#include "sim/radio_emulator.h"
#include "sim/sim_port.h"
#include "support/radio_fixtures.h"
#include "support/scripted_port.h"

namespace qtr {
namespace {

using sim::RadioConfig;
using sim::SharedRadio;
using sim::SimPort;

using test::kBand146;
using test::kBand350;
using test::SimRadio;

struct ReadRun {
  ReadResult result;
  std::vector<std::string> log;
  int lastProgress = 0;
  bool portOpenAfter = true;
  int stopBits = 0;
  int count(const std::string& line) const { return test::CountLines(log, line); }
  // Occurrences before the block loop starts at 0000 (the loop reads 0250 and 0258 again).
  int countBeforeBlocks(const std::string& line) const {
    auto end = std::find(log.begin(), log.end(), "S:52000008");
    return static_cast<int>(std::count(log.begin(), end, line));
  }
};

ReadRun Read(const RadioConfig& config, const std::string& edition = "qtr20p",
             const RadioImage& current = DefaultImage("F8"), std::function<bool()> cancelled = {}) {
  auto radio = std::make_shared<SharedRadio>(config);
  SimPort port(radio);
  ReadRun run;
  LinkCallbacks cb;
  cb.logLine = [&](const std::string& l) { run.log.push_back(l); };
  cb.progress = [&](int pos, int max) {
    EXPECT_EQ(max, kReadBlocks);
    run.lastProgress = pos;
  };
  cb.cancelled = std::move(cancelled);
  run.result = ReadOperation(port, edition, current, cb).Run();
  run.portOpenAfter = port.IsOpen();
  run.stopBits = port.settings().stopBits;
  if (run.result.ok()) {
    EXPECT_EQ(run.result.image, radio->radio.memory());
  }
  return run;
}

TEST(LinkRead, GenerationTwoRadioIsReadWhole) {
  ReadRun run = Read(SimRadio("F8"));
  ASSERT_EQ(run.result.message, 0);
  EXPECT_EQ(run.result.generation, Generation::Two);
  EXPECT_EQ(run.result.modelCode, "F8");
  EXPECT_EQ(run.stopBits, 2);
  EXPECT_EQ(run.result.image.text().size(), static_cast<size_t>(kImageChars));
  EXPECT_EQ(run.lastProgress, kReadBlocks);
  EXPECT_EQ(run.count("S:48481B9341303A"), 1);
  EXPECT_EQ(run.count("S:52000008"), 1);
  EXPECT_EQ(run.count("S:5203F808"), 1);
  ASSERT_GE(run.log.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(run.log.end() - 4, run.log.end()),
            (std::vector<std::string>{"S:06", "R:", "S:45", "R:"}));
  EXPECT_FALSE(run.portOpenAfter);
}

TEST(LinkRead, GenerationOneRadioNeedsTheWakeUp) {
  ReadRun run = Read(SimRadio("F8", Generation::One));
  ASSERT_EQ(run.result.message, 0);
  EXPECT_EQ(run.result.generation, Generation::One);
  EXPECT_EQ(run.count("S:48481B9341303A"), 4);  // three unanswered, one after the wake-up
  EXPECT_EQ(run.count("S:02"), 2);              // wake-up and identification
}

TEST(LinkRead, EditionsAcceptOrRefuseTheRadio) {
  RadioImage current146 = DefaultImage("FF", "146-174"), current350 = DefaultImage("FF", "350-390");
  struct Case {
    std::string edition, model, band;
    RadioImage current;
    int message;
    bool readsBand;
  } cases[] = {
      {"qtr20s", "F9", "", current146, 0, false},         {"qtr20s1", "FC", "", current146, 0, false},
      {"qtr20s", "F8", "", current146, 3023, false},      {"qtr20p", "F8", "", current146, 0, false},
      {"qtr20p", "FA", "", current146, 3023, false},      {"qtr20p", "FF", kBand146, current350, 0, true},
      {"qtr20p", "FF", kBand350, current350, 3023, true}, {"qtr668", "FF", kBand350, current146, 0, true},
      {"qtr23", "F4", "", current146, 3023, false},       {"qtr23a", "F1", "", current146, 3023, false},
      {"qtr23a", "F4", "", current146, 0, false},         {"qtr668", "F8", "", current146, 3023, false},
      {"dalvo5100", "F7", "", current146, 3023, false},   {"ord20", "F8", "", current146, 3023, false},
      {"ZB", "FF", kBand146, current146, 0, true},        {"m7-446", "FF", kBand350, current146, 3022, true},
      {"qtr20-all", "F1", "", current146, 0, false},      {"qtr20repair", "FF", kBand350, current146, 0, false},
  };
  for (const auto& c : cases) {
    ReadRun run = Read(SimRadio(c.model, Generation::Two, c.band), c.edition, c.current);
    std::string what = c.edition + " " + c.model + " " + c.band;
    EXPECT_EQ(run.result.message, c.message) << what;
    EXPECT_EQ(run.countBeforeBlocks("S:52025008") + run.countBeforeBlocks("S:52025808"), c.readsBand ? 2 : 0) << what;
    EXPECT_EQ(run.result.image.empty(), c.message != 0) << what;
    EXPECT_FALSE(run.portOpenAfter) << what;
  }
}

TEST(LinkRead, BlockRetriesRecover) {
  // Block 5 is at 0020: its frame goes out once more for each fault.
  for (const char* fault : {"drop:read:5", "garble:read:5", "late:read:5:250"}) {
    ReadRun run = Read(SimRadio("F8", Generation::Two, "", {fault}));
    EXPECT_EQ(run.result.message, 0) << fault;
    EXPECT_EQ(run.count("S:52002008"), 2) << fault;
  }
  ReadRun slow = Read(SimRadio("F8", Generation::Two, "", {"late:read:5:100"}));
  EXPECT_EQ(slow.result.message, 0);
  EXPECT_EQ(slow.count("S:52002008"), 1);
}

TEST(LinkRead, FailuresEndWithTheirMessageAndNoImage) {
  struct Case {
    const char* what;
    RadioConfig radio;
    int message;
  } cases[] = {
      {"three drops", SimRadio("F8", Generation::Two, "", {"drop:read:5", "drop:read:6", "drop:read:7"}), kMsgNoAnswer},
      {"hang-up", SimRadio("F8", Generation::Two, "", {"hangup:read:40"}), kMsgNoIdent},
      {"model code below F0", SimRadio("F8", Generation::Two, "", {"model:EF"}), kMsgNoIdent},
      {"silent", SimRadio("F8", Generation::Two, "", {"silent"}), kMsgSilent},
  };
  for (const auto& c : cases) {
    ReadRun run = Read(c.radio);
    EXPECT_EQ(run.result.message, c.message) << c.what;
    EXPECT_TRUE(run.result.image.empty()) << c.what;
    EXPECT_FALSE(run.portOpenAfter) << c.what;
  }
}

TEST(LinkRead, AWrongAnswerToTheHandshakeIsNotASilentRadio) {
  ScriptedPort port([](const Bytes&) { return std::vector<Bytes>{{0x15}}; });
  ReadResult r = ReadOperation(port, "qtr20p", DefaultImage("F8")).Run();
  EXPECT_EQ(r.message, kMsgNoAnswer);
}

TEST(LinkRead, APortThatCannotBeOpenedIsNamedWithItsOwnAdvice) {
  struct Case {
    OpenFailure failure;
    int message;
  } cases[] = {
      {OpenFailure::NoSuchPort, 3036},
      {OpenFailure::InUse, 3037},
      {OpenFailure::NoPermission, 3038},
      {OpenFailure::Other, 3030},
  };
  for (const auto& c : cases) {
    ScriptedPort port({}, "/dev/ttyUSB7");
    port.failOpen = true;
    port.openFailure = c.failure;
    port.openError = "cannot open: the system's words";
    std::vector<std::string> log;
    LinkCallbacks cb;
    cb.logLine = [&log](const std::string& line) { log.push_back(line); };
    ReadResult r = ReadOperation(port, "qtr20p", DefaultImage("F8"), cb).Run();
    EXPECT_EQ(r.message, c.message);
    // The system's words go to the log only; the message names the port.
    EXPECT_EQ(r.messageArg, "/dev/ttyUSB7") << c.message;
    EXPECT_EQ(log, std::vector<std::string>{"# /dev/ttyUSB7: cannot open: the system's words"}) << c.message;
    EXPECT_TRUE(port.written.empty());
  }
}

TEST(LinkRead, CancelStopsBetweenFrames) {
  int blocks = 0;
  auto radio = std::make_shared<SharedRadio>(SimRadio("F8"));
  SimPort port(radio);
  LinkCallbacks cb;
  cb.progress = [&](int pos, int) { blocks = pos; };
  cb.cancelled = [&] { return blocks >= 10; };
  ReadResult r = ReadOperation(port, "qtr20p", DefaultImage("F8"), cb).Run();
  EXPECT_EQ(r.message, kMsgCancelled);
  EXPECT_TRUE(r.image.empty());
  EXPECT_EQ(radio->radio.blockReads(), 9);
  EXPECT_FALSE(port.IsOpen());
}

TEST(LinkRead, TheModelCodeIsTheOneTheRadioIdentifiesItselfWith) {
  // The memory's identity block names F8; the radio identifies itself as F4.
  RadioConfig c = SimRadio("F8", Generation::Two, "", {"model:F4"});
  c.memory = DefaultImage("F8");
  auto radio = std::make_shared<SharedRadio>(c);
  SimPort port(radio);
  AppState state;
  state.SetImage(DefaultImage("F1"), Generation::Two, "old.dat", false);
  ReadResult r = ReadOperation(port, "qtr20p", state.image).Run();
  ASSERT_TRUE(r.ok());
  ApplyReadResult(state, r);
  EXPECT_EQ(state.modelCode, "F4");
  EXPECT_EQ(state.image, c.memory);  // the memory itself is kept as read
  state.RefreshModel();              // as every view refresh does
  EXPECT_EQ(state.modelCode, "F4");
  EXPECT_EQ(state.band.low, Frequency::MHz(400));  // the band still comes from the memory's descriptor
}

TEST(LinkRead, ASuccessfulReadIsTakenOverWhole) {
  AppState state;
  state.SetImage(DefaultImage("F8"), Generation::One, "old.dat", false);
  // The service tools tune a radio's own values: a file's image is refused, a read one taken.
  EXPECT_EQ(ServiceToolRefusal(state), kMsgServiceNeedsRead);
  RadioConfig c = SimRadio("F4");
  auto radio = std::make_shared<SharedRadio>(c);
  SimPort port(radio);
  ReadResult r = ReadOperation(port, "qtr20p", state.image).Run();
  ASSERT_TRUE(r.ok());
  ApplyReadResult(state, r);
  EXPECT_EQ(state.image, radio->radio.memory());
  EXPECT_EQ(state.savedImage, state.image);
  EXPECT_EQ(ServiceToolRefusal(state), 0);
  EXPECT_EQ(state.generation, Generation::Two);
  EXPECT_EQ(state.filePath, "");
  EXPECT_TRUE(state.fromRadio);
  EXPECT_EQ(state.modelCode, "F4");
}

TEST(LinkIdent, ReportsModelAndGeneration) {
  auto radio = std::make_shared<SharedRadio>(SimRadio("F3", Generation::One));
  SimPort port(radio);
  IdentResult r = IdentifyRadio(port);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.modelCode, "F3");
  EXPECT_EQ(r.generation, Generation::One);
  EXPECT_EQ(radio->radio.state(), sim::RadioEmulator::State::Idle);  // let go with 06 and 45
  EXPECT_FALSE(port.IsOpen());
}

}  // namespace
}  // namespace qtr

namespace qtr {
namespace {

// A generation-2 radio played by a script: PROGRAM, identification, acknowledges and block reads
// from memory; reply(frame, count) may put other bytes in the place of a block reply.
struct ScriptedRadio {
  RadioImage memory = DefaultImage("F8");
  std::map<std::string, int> seen;  // how often each frame came
  std::function<std::optional<std::vector<Bytes>>(const std::string& frame, int count)> instead;

  ScriptedPort::Responder Responder() {
    return [this](const Bytes& frame) -> std::vector<Bytes> {
      std::string hex = BytesToHex(frame);
      int count = ++seen[hex];
      if (instead)
        if (auto other = instead(hex, count)) return *other;
      if (hex == kProgramFrame || hex == "06") return {{0x06}};
      if (hex == "02") return {sim::IdentReplyFor("F8")};
      if (frame.size() == 4 && frame[0] == 0x52)
        return {HexToBytes("57" + hex.substr(2, 6) + memory.Span(frame[1] << 8 | frame[2], 8))};
      return {};
    };
  }
};

TEST(LinkRead, ABlockReplyIsTakenOnlyWithItsOwnAddress) {
  // The reply to the read of 0018 first comes with the header and data of 0010, as an answer left
  // over from the block before would: it must be asked for again, not stored at 0018.
  ScriptedRadio radio;
  for (int i = 0; i < 16; ++i) radio.memory.SetByte(0x0010 + i, 0xA0 + i);
  radio.instead = [&radio](const std::string& frame, int count) -> std::optional<std::vector<Bytes>> {
    if (frame == "52001808" && count == 1)
      return std::vector<Bytes>{HexToBytes("57001008" + radio.memory.Span(0x0010, 8))};
    return std::nullopt;
  };
  ScriptedPort port(radio.Responder());
  std::vector<std::string> log;
  LinkCallbacks cb;
  cb.logLine = [&log](const std::string& l) { log.push_back(l); };
  ReadResult r = ReadOperation(port, "qtr20p", DefaultImage("F8"), cb).Run();
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(r.image, radio.memory);
  EXPECT_EQ(test::CountLines(log, "S:52001808"), 2);
}

TEST(LinkRead, ALateAnswerToProgramMeansTheRadioIsThere) {
  // The third PROGRAM is acknowledged 400 ms late, after its wait; nothing answers afterwards. The
  // radio spoke, so it is told as answering wrongly, not as silent.
  ScriptedRadio radio;
  ScriptedPort port(radio.Responder());
  radio.instead = [&port](const std::string& frame, int count) -> std::optional<std::vector<Bytes>> {
    if (frame != kProgramFrame) return std::nullopt;
    if (count == 3) port.InjectLater({0x06}, 400);
    return std::vector<Bytes>{};
  };
  IdentResult r = IdentifyRadio(port);
  EXPECT_EQ(r.message, kMsgNoAnswer);
}

}  // namespace
}  // namespace qtr
