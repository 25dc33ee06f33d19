// The frame primitives of the port wrapper against a scripted port.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>

#include "core/link/frame_link.h"
#include "core/link/port_choices.h"
#include "core/link/port_names.h"
#include "core/link/protocol.h"
#include "core/settings/profile.h"
#include "support/scripted_port.h"

namespace qtr {
namespace {

using Chunks = std::vector<Bytes>;
using Clock = std::chrono::steady_clock;

// A radio at the other end of a line: it answers every frame it gets, a few milliseconds after it, one
// reply behind the other (a reply never overtakes the one before it, and each byte takes a millisecond);
// the replies to the frames named in late (counted from 1) come that many milliseconds later.
struct LineRadio {
  std::function<Bytes(const Bytes& frame)> answer;
  std::map<int, int> late;
  ScriptedPort port{[this](const Bytes& frame) {
    Bytes reply = answer(frame);
    auto now = Clock::now();
    auto due = std::max(now + std::chrono::milliseconds(3 + late[++frames]), lineFree) +
               std::chrono::milliseconds(reply.size());
    lineFree = due;
    port.InjectLater(reply, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(due - now).count()));
    return Chunks{};
  }};
  int frames = 0;
  Clock::time_point lineFree;
};

TEST(LinkHex, DigitValuesAndByteConversion) {
  EXPECT_EQ(HexDigitValue('0'), 0);
  EXPECT_EQ(HexDigitValue('9'), 9);
  EXPECT_EQ(HexDigitValue('a'), 10);
  EXPECT_EQ(HexDigitValue('F'), 15);
  EXPECT_EQ(HexDigitValue('G'), -1);
  EXPECT_EQ(HexDigitValue(' '), -1);

  struct Case {
    std::string hex;
    Bytes bytes;
  } cases[] = {
      {"48481B9341303A", {0x48, 0x48, 0x1B, 0x93, 0x41, 0x30, 0x3A}},
      {"0a0B", {0x0A, 0x0B}},
      {"0102X304", {0x01, 0x02}},  // stops at the first pair that is not hex
      {"01020", {0x01, 0x02}},     // an unpaired last digit is dropped
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(HexToBytes(c.hex), c.bytes) << c.hex;
  EXPECT_EQ(BytesToHex({0x00, 0x5A, 0xFF}), "005AFF");
}

TEST(LinkHex, ModelCodeIsTheSixthByteFromF0Up) {
  EXPECT_EQ(ModelCodeFromId("5033313037F80000"), "F8");
  EXPECT_EQ(ModelCodeFromId("5033313037F00000"), "F0");
  EXPECT_EQ(ModelCodeFromId("5033313037EF0000"), "");  // below F0
  EXPECT_EQ(ModelCodeFromId("5033313037"), "");        // too short to hold it
  EXPECT_EQ(ModelCodeFromId(""), "");
}

#ifdef _WIN32
#define QTR_COM(n, linux) "COM" #n  // Windows opens the COM port by its own name
#else
#define QTR_COM(n, linux) linux
#endif

TEST(LinkPortNames, StoredNamesMapToDevices) {
  struct Case {
    std::string name;
    PortKind kind;
    std::string device;
  } cases[] = {
      {"com1", PortKind::Device, QTR_COM(1, "/dev/ttyS0")},
      {"COM3", PortKind::Device, QTR_COM(3, "/dev/ttyS2")},
      {"com16", PortKind::Device, QTR_COM(16, "/dev/ttyS15")},
      {"/dev/ttyUSB0", PortKind::Device, "/dev/ttyUSB0"},
      {"/dev/pts/7", PortKind::Device, "/dev/pts/7"},
      {"sim", PortKind::Simulated, ""},
      {"SIM", PortKind::Simulated, ""},
      {"com17", PortKind::Device, "com17"},  // not a numbered port: the system gets the name as it is
      {"", PortKind::None, ""},
  };
  for (const auto& c : cases) {
    PortTarget t = ResolvePortName(c.name);
    EXPECT_EQ(t.kind, c.kind) << c.name;
    EXPECT_EQ(t.device, c.device) << c.name;
  }
#ifdef _WIN32
  EXPECT_EQ(ResolvePortName("com3").display, "COM3");
#else
  EXPECT_EQ(ResolvePortName("com3").display, "COM3 (/dev/ttyS2)");
#endif
}

TEST(LinkPortNames, EveryChoiceResolvesToAPort) {
  auto choices = PortChoices();
  ASSERT_GE(choices.size(), 17u);
  EXPECT_EQ(choices.front().name, "com1");
  EXPECT_EQ(choices[15].name, "com16");
  EXPECT_EQ(choices.back().name, "sim");
  for (const auto& c : choices) EXPECT_NE(ResolvePortName(c.name).kind, PortKind::None) << c.name;
}

TEST(LinkPortNames, SystemPortsAreLabelledByKind) {
  struct Case {
    PortFacts facts;
    bool usb;
    std::string label;
  } cases[] = {
      {{"/dev/ttyUSB0", "FT232R USB UART", "FTDI", true, true, 0x0403, 0x6001},
       true,
       "/dev/ttyUSB0 - USB serial adapter 0403:6001: FT232R USB UART (FTDI)"},
      // Ids keep their leading zeros; the maker is not repeated when the description names it.
      {{"/dev/ttyUSB1", "Prolific USB-Serial", "Prolific", true, true, 0x067b, 0x0023},
       true,
       "/dev/ttyUSB1 - USB serial adapter 067b:0023: Prolific USB-Serial"},
      {{"/dev/ttyACM0", "", "", true, true, 0x1a86, 0x7523}, true, "/dev/ttyACM0 - USB serial adapter 1a86:7523"},
      {{"/dev/ttyACM1", "", "Maker", true, false, 0x10c4, 0}, true, "/dev/ttyACM1 - USB serial adapter 10c4: Maker"},
      // Without a vendor id a port is a plain serial port, whatever its description says.
      {{"/dev/ttyS0", "16550A", "", false, false, 0, 0}, false, "/dev/ttyS0 - serial port: 16550A"},
      {{"/dev/ttyS1", "USB Serial", "", false, true, 0, 0x6001}, false, "/dev/ttyS1 - serial port: USB Serial"},
      {{"/dev/ttyS2", "", "", false, false, 0, 0}, false, "/dev/ttyS2 - serial port"},
  };
  Profile texts(std::string(QTR_SOURCE_DIR) + "/res");
  texts.setTextBase(kEnglishBase);
  for (const auto& c : cases) {
    PortChoice choice = ChoiceFor(c.facts);
    EXPECT_EQ(choice.name, c.facts.location);
    EXPECT_EQ(choice.usb(), c.usb) << c.facts.location;
    EXPECT_EQ(PortLabel(choice, texts), c.label);
  }
  texts.setTextBase(kChineseBase);
  EXPECT_EQ(PortLabel(ChoiceFor(cases[0].facts), texts),
            "/dev/ttyUSB0 - USB 串口转接器 0403:6001：FT232R USB UART (FTDI)");
}

// The waits after a failed frame are counted in byte times: 11 bits a byte with two stop bits, 10 with one.
TEST(LinkSettings, TheTwoLinesAndTheirByteTimes) {
  EXPECT_EQ(kProgrammingSettings, (LineSettings{9600, 8, 2}));
  EXPECT_EQ(kTestSettings, (LineSettings{9600, 8, 1}));
  EXPECT_EQ(kProgrammingSettings.ByteTime(), std::chrono::nanoseconds(1'145'833));
  EXPECT_EQ(kTestSettings.ByteTime(), std::chrono::nanoseconds(1'041'666));
  EXPECT_EQ((LineSettings{19200, 7, 1}).ByteTime(), std::chrono::nanoseconds(468'750));
}

class Comm : public ::testing::Test {
 protected:
  Chunks reply;  // what the scripted radio answers to every frame
  ScriptedPort port{[this](const Bytes&) { return reply; }};
  FrameLink comm{port};

  void SetUp() override {
    comm.Configure(kTestSettings);
    ASSERT_TRUE(comm.OpenForOperation());
  }
  int SCount() const {
    int n = 0;
    const std::string& t = comm.log().text();
    for (size_t at = t.find("S:"); at != std::string::npos; at = t.find("S:", at + 1)) ++n;
    return n;
  }
};

TEST_F(Comm, OpeningSettlesOnlyWhenItReallyOpensAndDropsWaitingInput) {
  EXPECT_EQ(port.lastSettings.stopBits, 1);
  EXPECT_EQ(port.opens, 1);
  port.Inject({0x99});
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(comm.OpenForOperation());  // already open: reused, no second settle
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kSettleMs));
  EXPECT_EQ(port.opens, 1);
  std::string out;
  EXPECT_EQ(comm.ReceiveHex(out, 1, 10), LinkCode::Timeout);
  EXPECT_EQ(out, "");

  comm.Close();
  start = std::chrono::steady_clock::now();
  ASSERT_TRUE(comm.OpenForOperation());
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kSettleMs));
}

TEST_F(Comm, AnUnopenablePortSaysWhyAndLogsTheSystemsWords) {
  comm.Close();
  port.failOpen = true;
  port.openFailure = OpenFailure::InUse;
  EXPECT_FALSE(comm.OpenForOperation());
  EXPECT_EQ(comm.openFailure(), OpenFailure::InUse);
  EXPECT_EQ(comm.log().text(), "# test: No such file or directory\r\n");
  std::string r;
  EXPECT_EQ(comm.Transact("06", r, 1, 10), LinkCode::PortFault);
}

TEST_F(Comm, ReceiveJoinsChunksCutsLongRepliesAndKeepsPartialOnTimeout) {
  std::string out;
  EXPECT_EQ(comm.ReceiveHex(out, 0, 1000), LinkCode::Ok);  // nothing awaited: at once

  port.Inject({0x57, 0x00});
  port.Inject({0x10, 0x08, 0x01});
  EXPECT_EQ(comm.ReceiveHex(out, 4, 100), LinkCode::Ok);
  EXPECT_EQ(out, "57001008");

  port.Inject({0x06, 0x06, 0x06});
  EXPECT_EQ(comm.ReceiveHex(out, 1, 100), LinkCode::Ok);
  EXPECT_EQ(out, "06");

  port.Inject({0x57, 0x00});
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(comm.ReceiveHex(out, 12, 50), LinkCode::Timeout);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
  EXPECT_EQ(out, "5700");

  port.failRead = true;
  EXPECT_EQ(comm.ReceiveHex(out, 1, 1000), LinkCode::PortFault);
}

TEST_F(Comm, TransactRefusesOddCommandsAndReportsADeadDevice) {
  std::string r;
  EXPECT_EQ(comm.Transact("061", r, 1, 10), LinkCode::OddCommand);
  EXPECT_TRUE(port.written.empty());

  reply = {{0x06}};
  port.Inject({0x15});  // a stale byte from before the frame is not taken as its answer
  EXPECT_EQ(comm.Transact("06", r, 1, 10), LinkCode::Ok);
  EXPECT_EQ(r, "06");

  port.failWrite = true;
  EXPECT_EQ(comm.Transact("06", r, 1, 10), LinkCode::PortFault);
}

TEST_F(Comm, ExchangeRetriesAWrongReplyAndLogsEveryAttempt) {
  int calls = 0;
  ScriptedPort flaky([&](const Bytes&) { return Chunks{{++calls < 3 ? std::uint8_t{0x15} : std::uint8_t{0x06}}}; });
  FrameLink c(flaky);
  ASSERT_TRUE(c.OpenForOperation());
  std::string r;
  EXPECT_TRUE(c.Exchange({.frame = "06", .replyBytes = 1, .timeoutMs = 20, .expected = "06"}, r));
  EXPECT_EQ(c.log().text(), "S:06\r\nR:15\r\nS:06\r\nR:15\r\nS:06\r\nR:06\r\n");
}

TEST_F(Comm, ExchangeGivesUpAfterThreeAttempts) {
  struct Case {
    const char* what;
    std::string command;
    Chunks reply;
    bool heardNothing;
  } cases[] = {
      {"time-out", "06", {}, true},
      {"wrong reply", "06", {{0x15}}, false},
      {"odd command", "061", {{0x06}}, true},
  };
  for (const auto& c : cases) {
    reply = c.reply;
    ASSERT_TRUE(comm.OpenForOperation());
    port.written.clear();
    std::string r;
    EXPECT_FALSE(comm.Exchange({.frame = c.command, .replyBytes = 1, .timeoutMs = 20, .expected = "06"}, r)) << c.what;
    EXPECT_EQ(comm.lastFailure(), ExchangeFailure::Attempts) << c.what;
    EXPECT_EQ(comm.lastHeardNothing(), c.heardNothing) << c.what;
    // The sequence still owes the radio its closing frames.
    EXPECT_TRUE(comm.IsOpen()) << c.what;
    EXPECT_EQ(port.written.size(), c.command.size() % 2 ? 0u : 3u) << c.what;
  }
  EXPECT_EQ(SCount(), 9);
}

TEST_F(Comm, ExchangeStopsAtOnceOnAPortFaultOrACancel) {
  port.failWrite = true;
  std::string r;
  EXPECT_FALSE(comm.Exchange({.frame = "06", .replyBytes = 1, .timeoutMs = 20, .expected = "06"}, r));
  EXPECT_EQ(comm.lastFailure(), ExchangeFailure::PortFault);
  EXPECT_EQ(SCount(), 1);

  port.failWrite = false;
  comm.SetCancel([] { return true; });
  EXPECT_FALSE(comm.Exchange({.frame = "06", .replyBytes = 1, .timeoutMs = 20, .expected = "06"}, r));
  EXPECT_EQ(comm.lastFailure(), ExchangeFailure::Cancelled);
  EXPECT_EQ(SCount(), 1);
}

TEST(CommLine, AReplyOwedToAnEarlierAttemptIsNeverTakenForALaterFrame) {
  // The first block's acknowledge comes after its time-out; the radio then refuses the second block.
  // Taking the late 06 as the retry's reply would shift every later reply onto the wrong frame. Late
  // beyond the wait for it, it is taken for the retry's reply, and the retry's own is let go by.
  const std::string a = "S:57000808FFFFFFFFFFFFFFFF\r\n", b = "S:57001008FFFFFFFFFFFFFFFF\r\n";
  struct Case {
    int lateMs;
    std::string log;
  } cases[] = {
      {kBlockTimeoutMs + 50, a + "R:\r\n# late, ignored: 06\r\n" + a + "R:06\r\n" + b + "R:15\r\n"},
      {kLateReplyMs + 50, a + "R:\r\n" + a + "R:06\r\n# late, ignored: 06\r\n" + b + "R:15\r\n"},
  };
  for (const auto& c : cases) {
    LineRadio radio;
    radio.answer = [](const Bytes& frame) { return Bytes{frame[2] == 0x10 ? std::uint8_t{0x15} : std::uint8_t{0x06}}; };
    radio.late[1] = c.lateMs;
    FrameLink comm(radio.port);
    ASSERT_TRUE(comm.OpenForOperation());
    std::string first, second;
    EXPECT_EQ(BlockTransact(comm, "57000808FFFFFFFFFFFFFFFF", 1, first), 0);
    EXPECT_EQ(BlockTransact(comm, "57001008FFFFFFFFFFFFFFFF", 1, second), 0);
    EXPECT_EQ(first, "06") << c.lateMs;
    EXPECT_EQ(second, "15") << c.lateMs;
    EXPECT_EQ(comm.log().text(), c.log) << c.lateMs;
  }
}

TEST(CommLine, ALateBlockReplyIsSwallowedAndTheNextFrameGetsItsOwn) {
  // The radio answers every attempt; once the late reply has come, the replies to the other attempts
  // are still on their way and must not be taken for the acknowledge that follows the block.
  constexpr int kTimeout = 60;
  for (int lateMs : {kTimeout / 2 + 10, 2 * kTimeout + 20}) {
    LineRadio radio;
    radio.answer = [](const Bytes& frame) {
      return frame[0] == 0x52 ? Bytes{0x57, 0x00, 0x10, 0x08, 0x11, 0x22} : Bytes{0x06};
    };
    radio.late[1] = kTimeout + lateMs - 3;
    FrameLink comm(radio.port);
    ASSERT_TRUE(comm.OpenForOperation());
    std::string reply;
    ASSERT_TRUE(
        comm.Exchange({.frame = "52001002", .replyBytes = 6, .timeoutMs = kTimeout, .expected = "570010081122"}, reply))
        << lateMs;
    EXPECT_EQ(reply, "570010081122");
    EXPECT_TRUE(comm.Exchange({.frame = "06", .replyBytes = 1, .timeoutMs = kTimeout, .expected = "06"}, reply))
        << lateMs;
    const std::string& log = comm.log().text();
    EXPECT_EQ(log.substr(log.find("S:06")), "S:06\r\nR:06\r\n") << lateMs << "\n" << log;
  }
}

TEST_F(Comm, SendOnlySucceedsWhateverTheRadioDoes) {
  std::string r;
  EXPECT_TRUE(comm.Exchange({.frame = "45", .replyBytes = 0, .timeoutMs = kReplyTimeoutMs, .expected = kAnyReply}, r));
  EXPECT_EQ(r, "");
  EXPECT_EQ(port.written, std::vector<Bytes>{{0x45}});
}

TEST_F(Comm, TheLogIsClearedBeforeAnExchangeOnceItHoldsMoreThan8191Characters) {
  int cleared = 0;
  std::vector<std::string> lines;
  comm.log().onClear = [&] { ++cleared; };
  comm.log().onLine = [&](const std::string& l) { lines.push_back(l); };
  reply = {{0x06}};
  std::string r;
  // 8190 characters: "S:06\r\nR:06\r\n" is 12 per exchange.
  comm.log().Append(std::string(8188, 'x'));
  ASSERT_EQ(comm.log().text().size(), 8190u);
  ASSERT_TRUE(comm.Exchange({.frame = "06", .replyBytes = 1, .timeoutMs = 20, .expected = "06"}, r));
  EXPECT_EQ(cleared, 0);
  ASSERT_TRUE(comm.Exchange({.frame = "06", .replyBytes = 1, .timeoutMs = 20, .expected = "06"}, r));
  EXPECT_EQ(cleared, 1);
  EXPECT_EQ(comm.log().text(), "S:06\r\nR:06\r\n");
  EXPECT_EQ(lines.back(), "R:06");
}

// Find radio tries the system's ports, then the built-in radio, then a typed path not among them.
TEST(PortChoices, FindRadioTriesCablesBeforeTheBuiltInRadio) {
  using Ports = std::vector<std::string>;
  EXPECT_EQ(FindRadioCandidates({"/dev/ttyUSB0", "/dev/ttyS0"}, " /dev/pts/7 "),
            (Ports{"/dev/ttyUSB0", "/dev/ttyS0", "sim", "/dev/pts/7"}));
  EXPECT_EQ(FindRadioCandidates({"/dev/ttyUSB0"}, "/dev/ttyUSB0"), (Ports{"/dev/ttyUSB0", "sim"}));
  EXPECT_EQ(FindRadioCandidates({}, "sim"), (Ports{"sim"}));
  EXPECT_EQ(FindRadioCandidates({}, "  "), (Ports{"sim"}));
}

}  // namespace
}  // namespace qtr
