// Every sequence lets the radio go, at the line rate: a failure at any frame past PROGRAM still sends
// 06 and 45 (qtrsim -v shows what the radio heard last), a write and a test-data write tell a partly
// written radio only when the radio took data, another program's lock and exclusive use are respected,
// and the test mode checks the generation before it starts.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>

#include <QCoreApplication>
#include <cstring>
#include <thread>

#include "core/data/memory_map.h"
#include "core/files/param_file.h"
#include "core/link/qt_serial_port.h"
#include "core/service/service_mode_session.h"
#include "e2e/link_e2e.h"

namespace {

// What qtrsim -v says the radio heard, frame by frame ("R:45 idle").
std::vector<std::string> Heard(const std::string& simErr) {
  std::vector<std::string> heard;
  std::istringstream in(simErr);
  for (std::string l; std::getline(in, l);)
    if (l.rfind("R:", 0) == 0) heard.push_back(l);
  return heard;
}

// The radio's last frames were 06 and 45, and it left programming (or test) mode.
::testing::AssertionResult LetGo(const std::string& simErr) {
  auto heard = Heard(simErr);
  if (heard.size() < 2) return ::testing::AssertionFailure() << "the radio heard too little:\n" << simErr;
  if (heard[heard.size() - 2].rfind("R:06 ", 0) != 0 || heard.back() != "R:45 idle")
    return ::testing::AssertionFailure() << "the radio's last frames: " << heard[heard.size() - 2] << " / "
                                         << heard.back();
  return ::testing::AssertionSuccess();
}

std::vector<std::string> Faults(const std::string& kind, int first, int count = 3) {
  std::vector<std::string> args;
  for (int n = first; n < first + count; ++n) args.insert(args.end(), {"--fault", kind + ":" + std::to_string(n)});
  return args;
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A service area whose every calibration item differs from the default image's.
qtr::RadioImage Calibrated(const std::string& model, qtr::Generation generation) {
  qtr::RadioImage image = qtr::DefaultImage(model, "", generation);
  for (int i = 0; i < qtr::kServiceDataBytes; ++i) image.SetByte(qtr::kServiceDataAddr + i, 0x30 + 3 * i);
  return image;
}

class Release : public LinkE2E {
 protected:
  // The messages qtrprog printed, in order.
  static std::vector<std::string> Messages(const std::string& err) {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string l; std::getline(in, l);)
      if (l.rfind("qtrprog: [", 0) == 0) lines.push_back(l.substr(9));
    return lines;
  }
};

TEST_F(Release, EveryFailurePastProgramLetsTheRadioGo) {
  ASSERT_EQ(qtr::SaveParameterFile(Path("mine.dat"), Distinct("F8")), 0);
  ASSERT_EQ(qtr::SaveParameterFile(Path("cal.dat"), Calibrated("F8", qtr::Generation::Two)), 0);
  struct Case {
    const char* what;
    std::vector<std::string> sim;
    std::vector<std::string> command;
    std::vector<std::string> messages;  // the beginnings of the messages, in order
  } cases[] = {
      {"no reply to the identification request", Faults("drop:ident", 1), {"ident"}, {"[3006]"}},
      {"no reply to the 06 before the block loop", Faults("drop:ack", 1), {"read", "-o", "out.dat"}, {"[3009]"}},
      {"no reply to the 06 after block 4", Faults("drop:ack", 5), {"read", "-o", "out.dat"}, {"[3009]"}},
      {"no reply to the 06 after a block read back",
       Faults("drop:ack", 11),
       {"write", "mine.dat", "--verify"},
       {"[3009]", "[3052]"}},
      {"the band descriptor of an FF radio unanswered",
       Join({"--model", "FF", "--band", "00006014000040179549FFFF01"}, Faults("drop:read", 1)),
       {"read", "-o", "out.dat"},
       {"[3009]"}},
      {"a test-data frame unanswered", Faults("drop:service", 30), {"testdata", "cal.dat"}, {"[3009]", "[3071]"}},
      {"an echoing cable", {"--fault", "echo"}, {"ident"}, {"[3009]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartSim(Join({"--pace", "-v"}, c.sim));
    std::vector<std::string> args = c.command;
    for (auto& a : args)
      if (a.find(".dat") != std::string::npos) a = Path(a);
    args.insert(args.begin() + 1, {"--port", Radio()});
    Outcome o = Qtrprog(args);
    EXPECT_NE(o.code, 0);
    auto messages = Messages(o.err);
    ASSERT_EQ(messages.size(), c.messages.size()) << o.err;
    for (size_t i = 0; i < messages.size(); ++i) EXPECT_EQ(messages[i].rfind(c.messages[i], 0), 0u) << messages[i];
    StopSim();
    EXPECT_TRUE(LetGo(Slurp(Path("sim.err"))));
  }
}

TEST_F(Release, APartlyWrittenRadioIsToldOnlyWhenItTookDataBlocks) {
  ASSERT_EQ(qtr::SaveParameterFile(Path("mine.dat"), Distinct("F8")), 0);
  struct Case {
    const char* what;
    std::vector<std::string> sim;
    std::string partly;  // the 3040 line, "" when there is none
  } cases[] = {
      {"the key block refused", {"--fault", "nak:write:1"}, ""},
      {"the key block unanswered three times", Faults("drop:write", 1), ""},
      {"the hang-up at the key block", {"--fault", "hangup:write:1"}, ""},
      {"the first data block refused", {"--fault", "nak:write:2"}, ""},
      {"block 61 refused", {"--fault", "nak:write:61"}, "[3040] The write stopped after block 60 of 123:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartSim(Join({"--pace"}, c.sim));
    Outcome o = Qtrprog({"write", "--port", Radio(), Path("mine.dat")});
    EXPECT_EQ(o.code, 1);
    auto messages = Messages(o.err);
    ASSERT_EQ(messages.size(), c.partly.empty() ? 1u : 2u) << o.err;
    if (!c.partly.empty()) {
      EXPECT_EQ(messages[1].rfind(c.partly, 0), 0u) << messages[1];
    }
    StopSim();
  }
}

// Another program's lock file in /var/lock, as minicom and UUCP write it or as the serial library
// writes it for a pseudo-terminal.
class PortLocks : public LinkE2E {
 protected:
  std::vector<std::string> made;
  void TearDown() override {
    for (const auto& f : made) unlink(f.c_str());
    LinkE2E::TearDown();
  }
  std::string LockPath(const std::string& device, bool libraryName) {
    std::string name =
        libraryName ? "pts_" + device.substr(device.rfind('/') + 1) : device.substr(device.rfind('/') + 1);
    std::string path = "/var/lock/LCK.." + name;
    made.push_back(path);
    return path;
  }
};

// A process that has ended, whose id is free.
pid_t GonePid() {
  pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

TEST_F(PortLocks, ALivingOwnersLockRefusesThePortAndADeadOnesIsTakenOver) {
  if (access("/var/lock", W_OK) != 0) GTEST_SKIP() << "/var/lock cannot be written here";
  struct Case {
    const char* what;
    bool libraryName;
    bool binary;
    bool living;
    bool old;  // written a minute ago
  } cases[] = {
      {"ASCII, ten digits and a newline", false, false, true, false},
      {"ASCII, a minute old", false, false, true, true},
      {"binary", false, true, true, false},
      {"the serial library's name", true, false, true, true},
      {"ASCII of a process that is gone", false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string device = StartSim({});
    std::string lock = LockPath(device, c.libraryName);
    pid_t owner = c.living ? getpid() : GonePid();
    {
      std::ofstream out(lock, std::ios::binary);
      if (c.binary) {
        int pid = owner;
        out.write(reinterpret_cast<const char*>(&pid), sizeof pid);
      } else {
        char text[16];
        std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(owner));
        out << text;
      }
    }
    if (c.old) {
      struct timespec times[2] = {{time(nullptr) - 60, 0}, {time(nullptr) - 60, 0}};
      utimensat(AT_FDCWD, lock.c_str(), times, 0);
    }
    std::string before = Slurp(lock);
    Outcome o = Qtrprog({"-v", "ident", "--port", Radio()});
    if (c.living) {
      EXPECT_EQ(o.code, 1) << o.err;
      EXPECT_NE(o.err.find("qtrprog: [3037] The serial port " + Radio() + " is in use by another program."),
                std::string::npos)
          << o.err;
      EXPECT_NE(o.err.find("locked by process " + std::to_string(owner)), std::string::npos) << o.err;
      EXPECT_EQ(Slurp(lock), before);  // left as it was
    } else {
      EXPECT_EQ(o.code, 0) << o.err;
      EXPECT_FALSE(fs::exists(lock));  // taken over, and given up again at the end
    }
    unlink(lock.c_str());
    StopSim();
  }
}

TEST_F(PortLocks, AnOpenPortIsHeldForExclusiveUse) {
  ASSERT_EQ(qtr::SaveParameterFile(Path("radio.dat"), Distinct("F8")), 0);
  std::string device = StartSim({"--pace", "--image", Path("radio.dat")});
  int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  int exclusive = -1;
  ASSERT_EQ(ioctl(fd, TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 0);
  // A read at line rate takes seconds: the device is looked at while it runs.
  pid_t reader = Spawn({"-v", "read", "--port", Radio(), "-o", Path("out.dat")}, "/dev/null", Path("reader.err"));
  for (int i = 0; i < 500 && Slurp(Path("reader.err")).find("S:52") == std::string::npos; ++i) usleep(10000);
  ASSERT_EQ(ioctl(fd, TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 1);
  EXPECT_EQ(qtr::test::WaitExit(reader), 0) << Slurp(Path("reader.err"));
  ASSERT_EQ(ioctl(fd, TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 0);  // given back with the port
  close(fd);
}

TEST_F(Release, CtrlCAtTheStartOfAWriteLeavesNoTemporaryFile) {
  ASSERT_EQ(qtr::SaveParameterFile(Path("mine.dat"), Distinct("F8")), 0);
  // The signal comes at every moment of the first 40 ms, while the backup of the image is being kept.
  for (int delayUs = 0; delayUs < 40000; delayUs += 1000) {
    pid_t pid = Spawn({"write", "--port", "/dev/qtr-no-such-tty", Path("mine.dat")}, "/dev/null", Path("stderr.txt"));
    usleep(static_cast<useconds_t>(delayUs));
    kill(pid, SIGINT);
    int code = qtr::test::WaitExit(pid);
    if (!fs::exists(Path("backups"))) continue;
    for (const auto& e : fs::directory_iterator(Path("backups")))
      EXPECT_EQ(e.path().extension(), ".dat") << "after " << delayUs << " us: " << e.path() << " (exit " << code << ")";
    fs::remove_all(Path("backups"));
  }
}

TEST_F(Release, APortThatCannotBeOpenedForAnotherReasonSaysWhy) {
  std::ofstream(Path("not-a-tty")) << "plain file";
  Outcome o = Qtrprog({"ident", "--port", Path("not-a-tty")});
  EXPECT_EQ(o.code, 1);
  std::string start = "qtrprog: [3030] Cannot open the serial port " + Path("not-a-tty") + " (";
  EXPECT_EQ(o.err.rfind(start, 0), 0u) << o.err;
  // The reason in brackets is the system's, not empty.
  EXPECT_GT(o.err.find(").", start.size()), start.size()) << o.err;
}

// The test mode in this process, on the real serial port, against a radio at the line rate.
class TestModeLine : public LinkE2E {
 protected:
  void SetUp() override {
    LinkE2E::SetUp();
    static int argc = 1;
    static char name[] = "e2e";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }
  qtr::TestModeSnapshot Snapshot(qtr::Generation generation) {
    qtr::TestModeSnapshot snap;
    snap.edition = "qtr20p";
    snap.modelCode = "F8";
    snap.image = qtr::DefaultImage("F8", "", generation);
    snap.band = qtr::NominalBand("F8");
    snap.generation = generation;
    return snap;
  }
  // Frames of the log that were sent more than once in a row, or went unanswered: a frame answered at
  // its first attempt every time leaves none.
  static std::vector<std::string> Repeated(const std::string& log) {
    std::vector<std::string> bad;
    std::istringstream in(log);
    std::string last;
    for (std::string l; std::getline(in, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      if (l == "R:" || l.rfind("# late", 0) == 0 || (l.rfind("S:", 0) == 0 && l == last)) bad.push_back(l);
      if (l.rfind("S:", 0) == 0) last = l;
    }
    return bad;
  }
};

TEST_F(TestModeLine, AFailureInTheTestModeLetsTheRadioGo) {
  // Start sends six service frames, Transmit three; the radio never answers the 4B1102 of Receive.
  StartSim(Join({"--pace", "-v"}, Faults("drop:service", 10)));
  qtr::QtSerialPort port(Radio());
  qtr::TestModeSession session(port, Snapshot(qtr::Generation::Two));
  ASSERT_EQ(session.Start(), 0);
  ASSERT_EQ(session.Transmit(), 0);
  EXPECT_EQ(session.Receive(), qtr::kMsgNoAnswer);
  EXPECT_EQ(session.phase(), qtr::TestPhase::Ended);
  EXPECT_FALSE(session.Exit().applied);
  StopSim();
  std::string said = Slurp(Path("sim.err"));
  EXPECT_NE(said.find("R:4B1101 test"), std::string::npos) << said;
  EXPECT_TRUE(LetGo(said));
}

TEST_F(TestModeLine, ARadioThatAnswersAsTheOtherGenerationIsRefused) {
  qtr::RadioImage image = Calibrated("F8", qtr::Generation::One);
  ASSERT_EQ(qtr::SaveParameterFile(Path("radio.dat"), image), 0);
  // A generation-1 radio left in test mode answers PROGRAM at once, as generation 2 would.
  StartSim({"--pace", "-v", "--generation", "1", "--image", Path("radio.dat"), "--fault", "testmode"});
  qtr::QtSerialPort port(Radio());
  qtr::TestModeSnapshot snap = Snapshot(qtr::Generation::One);
  snap.image = image;
  qtr::TestModeSession session(port, snap);
  EXPECT_EQ(session.Start(), qtr::kMsgTestModeOtherGeneration);
  EXPECT_TRUE(session.items().empty());
  qtr::TestModeResult r = session.Exit();
  EXPECT_FALSE(r.applied);
  EXPECT_EQ(r.message, qtr::kMsgTestModeOtherGeneration);
  EXPECT_EQ(r.messageArg, "2");
  StopSim();
  std::string said = Slurp(Path("sim.err"));
  EXPECT_TRUE(LetGo(said));
  EXPECT_EQ(said.find("calibration item"), std::string::npos) << said;  // nothing was changed
}

TEST_F(TestModeLine, RepliesOfEveryLengthAndTheLongLeaveWaitAreTakenAtTheFirstAttempt) {
  // Generation 1: the radio answers the last leave frame of the Store of item 0 (the 26th service frame)
  // 700 ms late, within the long wait that frame has in generation 1. Generation 2: the value frames of
  // the inverted item 7 are answered with three bytes.
  struct Case {
    qtr::Generation generation;
    int item;
    std::vector<std::string> sim;
  } cases[] = {
      {qtr::Generation::One, 0, {"--fault", "late:service:26:700"}},
      {qtr::Generation::Two, 7, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(qtr::GenerationNumber(c.generation));
    StartSim(Join({"--pace", "-v", "--generation", std::to_string(qtr::GenerationNumber(c.generation))}, c.sim));
    qtr::QtSerialPort port(Radio());
    std::string log;
    qtr::LinkCallbacks cb;
    cb.logLine = [&log](const std::string& l) { log += l + "\n"; };
    qtr::TestModeSession session(port, Snapshot(c.generation), cb);
    ASSERT_EQ(session.Start(), 0) << log;
    log.clear();  // a generation-1 radio leaves the first PROGRAM unanswered by design
    ASSERT_EQ(session.EnterAdjust(), 0) << log;
    ASSERT_EQ(session.Adjust(c.item), 0) << log;
    for (int v : {0x41, 0x42, 0x43}) ASSERT_EQ(session.SendValue(v), 0) << log;
    ASSERT_EQ(session.Store(0x44), 0) << log;
    ASSERT_EQ(session.Input(), 0) << log;
    qtr::TestModeResult r = session.Exit();
    EXPECT_TRUE(r.applied) << log;
    EXPECT_EQ(Repeated(log), std::vector<std::string>{}) << log;
    StopSim();
    std::string said = Slurp(Path("sim.err"));
    EXPECT_NE(said.find("calibration item " + std::to_string(c.item) + " = 68"), std::string::npos) << said;
  }
}

}  // namespace
