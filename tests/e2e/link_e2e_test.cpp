// qtrprog ident/read/write against qtrsim on a pseudo-terminal: the real serial port, every fault of the
// plan ending with its message and exit code, and an existing output file never touched by a failure.
#include "e2e/link_e2e.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "core/data/codecs.h"
#include "core/data/memory_map.h"
#include "core/data/models.h"
#include "core/files/param_file.h"
#include "support/programs.h"
#include "support/temp_dir_test.h"

namespace fs = std::filesystem;

namespace {

using qtr::test::Outcome;
using qtr::test::Slurp;

TEST_F(LinkE2E, IdentReportsModelAndGeneration) {
  struct Case {
    std::vector<std::string> sim;
    std::string out;
  } cases[] = {
      {{"--model", "F8"}, "model F8 generation 2\n"},
      {{"--model", "F4", "--generation", "1"}, "model F4 generation 1\n"},
  };
  for (const auto& c : cases) {
    // StartSim returns the device the simulator listens on. Checking that it starts with
    // "/dev/pts/" confirms the test really talks over a pseudo-terminal and not some other path.
    std::string device = StartSim(c.sim);
    ASSERT_EQ(device.rfind("/dev/pts/", 0), 0u) << device;
    Outcome o = Qtrprog({"ident", "--port", device});
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.out, c.out);
    // Each case stops its simulator, so the next case starts a fresh one with its own options.
    StopSim();
  }
}

TEST_F(LinkE2E, WithoutPortOptionTheStoredPortIsUsed) {
  StartSim({"--model", "F3"});
  // The stored port is a CRLF-terminated "com=" entry under [computer] in system.ini. Because the
  // command below has no --port, success shows the port was taken from this file.
  std::ofstream(Path("system.ini")) << "[computer]\r\ncom=" << Radio() << "\r\n";
  Outcome o = Qtrprog({"ident"});
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.out, "model F3 generation 2\n");
}

TEST_F(LinkE2E, ReadGetsTheRadiosMemoryAndVerboseShowsTheFrames) {
  qtr::RadioImage memory = Distinct("F8");
  ASSERT_EQ(qtr::SaveParameterFile(Path("radio.dat"), memory), 0);
  StartSim({"--image", Path("radio.dat")});
  Outcome o = Qtrprog({"-v", "read", "--port", Radio(), "-o", Path("out.dat")});
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(Slurp(Path("out.dat")), memory.text());
  std::istringstream lines(o.err);
  // Block read frames begin "S:52" and their replies "R:57" in the -v log on stderr. Counting 128
  // of each proves every block was asked for once and answered once, with no repeats.
  int blockFrames = 0, replies = 0;
  for (std::string l; std::getline(lines, l);) {
    blockFrames += l.rfind("S:52", 0) == 0;
    replies += l.rfind("R:57", 0) == 0;
  }
  EXPECT_EQ(blockFrames, 128);
  EXPECT_EQ(replies, 128);
  // A pseudo-terminal has no low-latency setting: the log says so and the read goes on.
  EXPECT_EQ(o.err.rfind("# " + Radio() + ": low-latency mode not available: ", 0), 0u) << o.err;
}

TEST_F(LinkE2E, ADroppedReplyIsAskedForAgain) {
  // drop:read:7 makes the simulator swallow its seventh read reply, so qtrprog must send that
  // request again.
  StartSim({"--fault", "drop:read:7"});
  Outcome o = Qtrprog({"-v", "read", "--port", Radio(), "-o", Path("out.dat")});
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(Slurp(Path("out.dat")), qtr::DefaultImage("F8").text());
  // The seventh block frame appears twice in the log when it is resent. At 8 bytes a block, the
  // seventh block starts at 6 * 8 = 0x30, hence "S:52003008". The second search starts one
  // character past the first match.
  size_t first = o.err.find("S:52003008"), second = o.err.find("S:52003008", first + 1);
  EXPECT_NE(second, std::string::npos);
}

TEST_F(LinkE2E, AFailedReadLeavesTheOutputFileAlone) {
  struct Case {
    const char* what;
    std::vector<std::string> sim;
    int code;
    std::string message;
  } cases[] = {
      {"reply dropped three times",
       {"--fault", "drop:read:7", "--fault", "drop:read:8", "--fault", "drop:read:9"},
       1,
       "qtrprog: [3009]"},
      {"silent radio", {"--fault", "silent"}, 1, "qtrprog: [3032]"},
      {"hangs up in the middle", {"--fault", "hangup:read:60"}, 1, "qtrprog: [3006]"},
      {"model not served", {"--model", "F9"}, 4, "qtrprog: [3023]"},
      {"no valid model code", {"--fault", "model:EF"}, 1, "qtrprog: [3006]"},
  };
  // Each case first rewrites out.dat with this text. A failed read must leave it byte for byte,
  // whatever exit code the case expects (4 for the unserved model, 1 otherwise).
  const std::string precious = "my old configuration\n";
  for (const auto& c : cases) {
    std::ofstream(Path("out.dat"), std::ios::binary) << precious;
    StartSim(c.sim);
    Outcome o = Qtrprog({"read", "--port", Radio(), "-o", Path("out.dat")});
    EXPECT_EQ(o.code, c.code) << c.what << "\n" << o.err;
    EXPECT_EQ(o.err.rfind(c.message, 0), 0u) << c.what << "\n" << o.err;
    EXPECT_EQ(Slurp(Path("out.dat")), precious) << c.what;
    // Any name containing "out.dat." would be a sibling such as a temporary file beside the
    // output. out.dat itself lacks the trailing dot, so it is not matched.
    for (const auto& e : fs::directory_iterator(dir))  // no temporary file left behind
      EXPECT_EQ(e.path().filename().string().find("out.dat."), std::string::npos) << e.path();
    StopSim();
  }
}

TEST_F(LinkE2E, APortThatCannotBeOpenedIsNamed) {
  std::ofstream(Path("out.dat")) << "keep";
  // The device does not exist. The whole of stderr must be this one message, and the existing file
  // stays "keep".
  Outcome o = Qtrprog({"read", "--port", "/dev/qtr-no-such-tty", "-o", Path("out.dat")});
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.err,
            "qtrprog: [3036] There is no serial port /dev/qtr-no-such-tty. Check the port name, and that the "
            "cable is plugged in.\n");
  EXPECT_EQ(Slurp(Path("out.dat")), "keep");
}

TEST_F(LinkE2E, APortInUseByAnotherProgramIsToldApartAndLeftAlone) {
  qtr::RadioImage memory = Distinct("F8");
  ASSERT_EQ(qtr::SaveParameterFile(Path("radio.dat"), memory), 0);
  // --pace makes the simulator answer at line rate, so the first read runs long enough for a
  // second program to arrive during it.
  StartSim({"--pace", "--image", Path("radio.dat")});
  // The first program reads at line rate, which takes seconds; the second comes while it is at it.
  pid_t first = Spawn({"-v", "read", "--port", Radio(), "-o", Path("first.dat")}, "/dev/null", Path("first.err"));
  // Polls first.err up to 500 times at 10 ms, about 5 s, until the first block frame shows the
  // first program is inside its block loop. If it never appears, the test goes on anyway.
  for (int i = 0; i < 500 && Slurp(Path("first.err")).find("S:52") == std::string::npos; ++i) usleep(10000);
  Outcome second = Qtrprog({"-v", "ident", "--port", Radio()});
  EXPECT_EQ(second.code, 1);
  EXPECT_NE(second.err.find("qtrprog: [3037] The serial port " + Radio() + " is in use by another program."),
            std::string::npos)
      << second.err;
  // A busy port must not suggest group membership; only the permission case mentions dialout.
  EXPECT_EQ(second.err.find("dialout"), std::string::npos);
  // With -v, stderr starts with a log line carrying the system's own reason, ahead of the qtrprog
  // message.
  EXPECT_EQ(second.err.rfind("# " + Radio() + ": cannot open: ", 0), 0u) << second.err;  // the system's words
  // The first program must finish its read undisturbed and produce the radio's full memory.
  EXPECT_EQ(qtr::test::WaitExit(first), 0) << Slurp(Path("first.err"));
  EXPECT_EQ(Slurp(Path("first.dat")), memory.text());
}

TEST_F(LinkE2E, AnOrdinaryUserIsToldWhetherThePortIsBusyOrForbidden) {
  // Root ignores both the device's mode and another program's exclusive use: qtrprog runs as nobody.
  if (geteuid() == 0 && !getpwnam("nobody")) GTEST_SKIP() << "no user nobody to run qtrprog as";
  struct Case {
    const char* what;
    mode_t mode;
    bool exclusive;  // another program holds the device open with exclusive use
    std::string message;
    bool dialout;
  } cases[] = {
      {"held exclusively", 0666, true, "[3037] The serial port %1 is in use by another program.", false},
      {"no permission", 0000, false, "[3038] You have no permission to use the serial port %1.", true},
  };
  for (const auto& c : cases) {
    std::string device = StartSim({});
    // Mode 0666 leaves the device open to all, so only the exclusive hold below can refuse the
    // open. Mode 0000 makes permission the only obstacle.
    ASSERT_EQ(chmod(device.c_str(), c.mode), 0) << c.what;
    int holder = -1;
    if (c.exclusive) {
      holder = open(device.c_str(), O_RDWR | O_NOCTTY);
      ASSERT_GE(holder, 0);
      // TIOCEXCL on the holder's descriptor makes later opens of the same terminal fail for anyone
      // but root.
      ASSERT_EQ(ioctl(holder, TIOCEXCL), 0);
    }
    Outcome o = Qtrprog({"ident", "--port", device}, true);
    std::string message = c.message;
    // The expected text carries the device path in place of "%1".
    message.replace(message.find("%1"), 2, device);
    EXPECT_EQ(o.code, 1) << c.what;
    EXPECT_EQ(o.err.rfind("qtrprog: " + message, 0), 0u) << c.what << "\n" << o.err;
    EXPECT_EQ(o.err.find("dialout") != std::string::npos, c.dialout) << c.what;
    // The holder lets go before the simulator is stopped, so the next case starts with no
    // exclusive hold.
    if (holder >= 0) close(holder);
    StopSim();
  }
}

TEST_F(LinkE2E, WriteReachesTheRadio) {
  qtr::RadioImage image = Distinct("F8");
  ASSERT_EQ(qtr::SaveParameterFile(Path("mine.dat"), image), 0);
  // --save makes the simulator store its memory in saved.dat when it stops. StopSim's return value
  // is the simulator's exit code.
  StartSim({"--model", "F8", "--save", Path("saved.dat")});
  Outcome o = Qtrprog({"write", "--port", Radio(), Path("mine.dat")});
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(StopSim(), 0);
  qtr::RadioImage saved(Slurp(Path("saved.dat")));
  // The 256 bytes of the channel table in the radio must equal those of the written image, and bit
  // 4 of the option byte must read 1 afterwards.
  EXPECT_EQ(saved.Span(qtr::kChannelTableAddr, 256), image.Span(qtr::kChannelTableAddr, 256));
  EXPECT_EQ(saved.Bit(qtr::kOptionByteAddr, 4), 1);
}

TEST_F(LinkE2E, WriteAndTestDataToAnotherModelNeedYes) {
  // The test data take the write's model check: calibration belongs to one model.
  qtr::RadioImage image = Distinct("F8");
  // Fills the service area with 0x30 + 3*i (0x30, 0x33, 0x36, ...), so every byte differs from its
  // neighbours. A written calibration is then easy to tell from one left alone.
  for (int i = 0; i < qtr::kServiceDataBytes; ++i) image.SetByte(qtr::kServiceDataAddr + i, 0x30 + 3 * i);
  ASSERT_EQ(qtr::SaveParameterFile(Path("mine.dat"), image), 0);
  struct Case {
    std::string command;
    std::string edition;
    bool yes;
    int code;
  } cases[] = {
      {"write", "qtr20p", true, 4},      // this edition never writes another model
      {"write", "qtr20-all", false, 4},  // asked, and the command line answers No
      {"write", "qtr20-all", true, 0},     {"testdata", "qtr20p", true, 4},
      {"testdata", "qtr20-all", false, 4}, {"testdata", "qtr20-all", true, 0},
  };
  for (const auto& c : cases) {
    // Labels every failure with its case, e.g. "testdata qtr20-all --yes".
    SCOPED_TRACE(c.command + " " + c.edition + (c.yes ? " --yes" : ""));
    // The radio is an F4 and the file is for an F8, so every case meets the model check.
    StartSim({"--model", "F4", "--save", Path("saved.dat")});
    std::vector<std::string> args = {"--edition", c.edition, c.command, "--port", Radio(), Path("mine.dat")};
    if (c.yes) args.push_back("--yes");
    Outcome o = Qtrprog(args);
    EXPECT_EQ(o.code, c.code) << o.err;
    if (c.code) {
      // Both kinds of refusal, the edition's and the declined question, begin with [3022].
      EXPECT_EQ(o.err.rfind("qtrprog: [3022]", 0), 0u) << o.err;
    }
    StopSim();
    qtr::RadioImage saved(Slurp(Path("saved.dat")));
    // A write is judged by the channel table and test data by the generation-2 calibration. The
    // radio must hold the new data exactly when the exit code was 0.
    bool written =
        c.command == "write"
            ? saved.Span(qtr::kChannelTableAddr, 256) == image.Span(qtr::kChannelTableAddr, 256)
            : qtr::GetCalibration(saved, qtr::Generation::Two) == qtr::GetCalibration(image, qtr::Generation::Two);
    EXPECT_EQ(written, c.code == 0);
  }
}

TEST_F(LinkE2E, ALateBlockReplyAtLineRateIsAskedForAgain) {
  // At 190 ms the reply is half way in when the block times out; at 450 ms it comes after two attempts.
  qtr::RadioImage memory = Distinct("F8");
  ASSERT_EQ(qtr::SaveParameterFile(Path("radio.dat"), memory), 0);
  // The fault text is late:read:<block>:<milliseconds>. Block 20's reply comes that many
  // milliseconds late.
  for (const char* late : {"late:read:20:190", "late:read:20:450"}) {
    StartSim({"--pace", "--image", Path("radio.dat"), "--fault", late});
    Outcome o = Qtrprog({"-v", "read", "--port", Radio(), "-o", Path("out.dat")});
    EXPECT_EQ(o.code, 0) << late << "\n" << o.err;
    EXPECT_EQ(Slurp(Path("out.dat")), memory.text()) << late;
    StopSim();
  }
}

TEST_F(LinkE2E, ALateAcknowledgeDoesNotHideARefusedBlock) {
  // Block 5's acknowledge comes after its time-out (at 550 ms even after the wait for it); the radio
  // later refuses its 124th block write (the block at 03D0, counting the repeated fifth). The refusal
  // must end the write, against the frame the radio refused: the 124th block frame sent.
  ASSERT_EQ(qtr::SaveParameterFile(Path("mine.dat"), Distinct("F8")), 0);
  for (const char* late : {"late:write:5:250", "late:write:5:550"}) {
    StartSim({"--pace", "--fault", late, "--fault", "nak:write:124"});
    Outcome o = Qtrprog({"-v", "write", "--port", Radio(), Path("mine.dat")});
    EXPECT_EQ(o.code, 1) << late;
    EXPECT_NE(o.err.find("qtrprog: [3013]"), std::string::npos) << late << "\n" << o.err;
    // The block frames sent, in order, and the one answered with the refusal.
    std::vector<std::string> frames;
    // refused holds how many "S:57" frames had been sent when "R:15" arrived, i.e. the 1-based
    // position of the refused frame.
    size_t refused = 0;
    std::istringstream lines(o.err);
    for (std::string l; std::getline(lines, l);) {
      if (l.rfind("S:57", 0) == 0) frames.push_back(l);
      if (l == "R:15") refused = frames.size();
    }
    EXPECT_EQ(refused, 124u) << late << "\n" << o.err;
    // If the write ended at the refusal, the refused frame is also the last block frame sent.
    EXPECT_EQ(frames.size(), refused) << late;  // nothing was written after it
    // With the late block as the only one sent twice, the refused frame is the one for 03D0.
    int repeats = 0;
    // Counts frames identical to the one just before. The resent late block shows up as one such
    // pair.
    for (size_t i = 1; i < frames.size(); ++i) repeats += frames[i] == frames[i - 1];
    if (refused == 124u && repeats == 1) {
      // With exactly 124 frames and one repeat, the 124th frame (index 123) is the 123rd distinct
      // block, and it must be the frame for 03D0.
      EXPECT_EQ(frames[123].substr(0, 10), "S:5703D008") << late;
    }
    StopSim();
  }
}

TEST_F(LinkE2E, ARefusedBlockStopsTheWrite) {
  ASSERT_EQ(qtr::SaveParameterFile(Path("mine.dat"), qtr::DefaultImage("F8")), 0);
  // The radio refuses the fifth block write. The write must stop with exit 1 and [3013].
  StartSim({"--fault", "nak:write:5"});
  Outcome o = Qtrprog({"write", "--port", Radio(), Path("mine.dat")});
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.err.rfind("qtrprog: [3013]", 0), 0u) << o.err;
}

}  // namespace

namespace {

TEST_F(LinkE2E, CtrlCStopsBetweenFramesAndLetsTheRadioGo) {
  qtr::RadioImage image = Distinct("F8");
  ASSERT_EQ(qtr::SaveParameterFile(Path("mine.dat"), image), 0);
  struct Case {
    const char* what;
    bool write;
    bool ignoreInterrupt;
    int code;
    std::vector<std::string> messages;
  } cases[] = {
      {"write", true, false, 130, {"[3031]", "[3040] The write stopped after block "}},
      {"write with SIGINT ignored", true, true, 0, {}},
      {"read", false, false, 130, {"[3031]"}},
  };
  for (const auto& c : cases) {
    // out.dat is removed first, so the check after an interrupted read shows the read did not
    // create it.
    fs::remove(Path("out.dat"));
    StartSim({"--model", "F8", "--pace", "-v", "--save", Path("saved.dat")});
    std::vector<std::string> args = {"-v", "read", "--port", Radio(), "-o", Path("out.dat")};
    if (c.write) args = {"-v", "write", "--port", Radio(), Path("mine.dat")};
    fs::remove(Path("stdout.txt"));
    fs::remove(Path("stderr.txt"));
    pid_t pid = Spawn(args, Path("stdout.txt"), Path("stderr.txt"), c.ignoreInterrupt);
    // At line rate a whole write takes about 2 s: the signal comes in the middle of the blocks.
    bool started = WaitForLines("stderr.txt", c.write ? "S:57" : "S:52", 20);
    kill(pid, SIGINT);
    // The signal is sent and the child reaped before any assertion, so a failed start cannot leave
    // the process running.
    Outcome o = Wait(pid);
    ASSERT_TRUE(started) << c.what << "\n" << o.err;
    EXPECT_EQ(o.code, c.code) << c.what << "\n" << o.err;
    // Keeps only qtrprog's own message lines. Their number and beginnings must match the case.
    std::vector<std::string> messages = Lines("stderr.txt", "qtrprog: ");
    ASSERT_EQ(messages.size(), c.messages.size()) << c.what << "\n" << o.err;
    for (size_t i = 0; i < messages.size(); ++i)
      EXPECT_EQ(messages[i].rfind("qtrprog: " + c.messages[i], 0), 0u) << c.what << "\n" << messages[i];
    StopSim();
    // The radio heard the closing 06 and 45 last, and left programming mode.
    std::vector<std::string> heard = Lines("sim.err", "R:");
    ASSERT_GE(heard.size(), 2u) << c.what;
    EXPECT_EQ(heard[heard.size() - 2], "R:06 programming") << c.what;
    EXPECT_EQ(heard.back(), "R:45 idle") << c.what;
    // Block frames the radio heard. A completed write has 123; an interrupted one must stop short
    // of 123 writes or 128 reads.
    size_t blocks = Lines("sim.err", c.write ? "R:57" : "R:52").size();
    if (c.code == 0) {
      EXPECT_EQ(blocks, 123u) << c.what;
      continue;
    }
    EXPECT_LT(blocks, c.write ? 123u : 128u) << c.what;
    EXPECT_FALSE(fs::exists(Path("out.dat"))) << c.what;
    // The block count in the message is the number of blocks the radio was sent.
    if (c.write) {
      // The number in the [3040] message must equal the number of block frames the simulator
      // actually received.
      EXPECT_NE(messages[1].find("block " + std::to_string(blocks) + " of 123"), std::string::npos) << messages[1];
    }
  }
}

}  // namespace

// A service area whose every calibration item differs from the default image's.
qtr::RadioImage CalibratedImage(qtr::Generation generation) {
  // The default F8 image of the requested generation, with the same 0x30 + 3*i service-area
  // pattern as above.
  qtr::RadioImage image = qtr::DefaultImage("F8", "", generation);
  for (int i = 0; i < qtr::kServiceDataBytes; ++i) image.SetByte(qtr::kServiceDataAddr + i, 0x30 + 3 * i);
  return image;
}

TEST_F(LinkE2E, TestDataReachesARadioOfEitherGenerationAtLineRate) {
  for (qtr::Generation generation : {qtr::Generation::One, qtr::Generation::Two}) {
    SCOPED_TRACE(qtr::GenerationNumber(generation));
    qtr::RadioImage image = CalibratedImage(generation);
    ASSERT_EQ(qtr::SaveParameterFile(Path("mine.dat"), image), 0);
    // The simulator takes the generation as its number, and paces its replies at line rate.
    StartSim({"--generation", std::to_string(qtr::GenerationNumber(generation)), "--pace", "-v"});
    Outcome o = Qtrprog({"-v", "testdata", "--port", Radio(), Path("mine.dat")});
    ASSERT_EQ(o.code, 0) << o.err;
    // Generation 1 must carry the test data as an ordinary block write of the 8 bytes at 03F8.
    // Generation 2 must send S:4D4F5256414E45 and get R:06 right after it.
    EXPECT_NE(o.err.find(generation == qtr::Generation::One ? "S:5703F808" + image.Span(0x03F8, 8)
                                                            : "S:4D4F5256414E45\nR:06"),
              std::string::npos)
        << o.err;
    // A normal read afterwards finds the values in the radio's service bytes.
    o = Qtrprog({"read", "--port", Radio(), "-o", Path("back.dat")});
    ASSERT_EQ(o.code, 0) << o.err;
    qtr::RadioImage back(Slurp(Path("back.dat")));
    EXPECT_EQ(qtr::GetCalibration(back, generation), qtr::GetCalibration(image, generation));
    if (generation == qtr::Generation::One) {
      EXPECT_EQ(back.Span(qtr::kServiceDataAddr, qtr::kServiceDataBytes),
                image.Span(qtr::kServiceDataAddr, qtr::kServiceDataBytes));
    }
    StopSim();
    // qtrsim -v told the new values as they came.
    std::string said = Slurp(Path("sim.err"));
    // The simulator's verbose log must name item 1 with the value of the image byte at 03FB.
    EXPECT_NE(said.find("calibration item 1 = " + std::to_string(image.Byte(0x03FB))), std::string::npos) << said;
  }
}

TEST_F(LinkE2E, TestDataRefusesTheOtherGenerationAndFailsOnASilentServiceFrame) {
  struct Case {
    std::vector<std::string> sim;
    int code;
    std::string message;
  } cases[] = {
      {{"--generation", "1"}, 4, "[3042]"},
      {{"--fault", "drop:service:1", "--fault", "drop:service:2", "--fault", "drop:service:3"}, 1, "[3009]"},
  };
  ASSERT_EQ(qtr::SaveParameterFile(Path("mine.dat"), CalibratedImage(qtr::Generation::Two)), 0);
  for (const auto& c : cases) {
    std::vector<std::string> sim = c.sim;
    // Every case also saves the radio's memory, to show afterwards that no calibration reached it.
    sim.insert(sim.end(), {"--save", Path("saved.dat")});
    StartSim(sim);
    Outcome o = Qtrprog({"testdata", "--port", Radio(), Path("mine.dat")});
    EXPECT_EQ(o.code, c.code) << o.err;
    EXPECT_EQ(o.err.rfind("qtrprog: " + c.message, 0), 0u) << o.err;
    StopSim();
    qtr::RadioImage saved(Slurp(Path("saved.dat")));
    // After either failure the radio's generation-2 calibration still differs from the file's.
    EXPECT_NE(qtr::GetCalibration(saved, qtr::Generation::Two),
              qtr::GetCalibration(CalibratedImage(qtr::Generation::Two), qtr::Generation::Two));
  }
}
namespace {

TEST_F(LinkE2E, VerifyCatchesABlockTheRadioStoredOtherwise) {
  ASSERT_EQ(qtr::SaveParameterFile(Path("mine.dat"), Distinct("F8")), 0);
  struct Case {
    const char* what;
    std::vector<std::string> sim;
    bool verify;
    int code;
    std::string out, err;
  } cases[] = {
      {"clean, verified", {}, true, 0, "verified\n", ""},
      {"corrupted, verified",
       {"--fault", "corrupt:write:40"},
       true,
       1,
       "",
       "qtrprog: [3051] Verification failed: the radio holds other data than was written (first difference at "
       "address 0138, differing bytes: 1). Write it again before using it.\n"},
      {"corrupted, not verified", {"--fault", "corrupt:write:40"}, false, 0, "", ""},
  };
  for (const auto& c : cases) {
    StartSim(c.sim);
    std::vector<std::string> args = {"write", "--port", Radio(), Path("mine.dat")};
    if (c.verify) args.push_back("--verify");
    Outcome o = Qtrprog(args);
    EXPECT_EQ(o.code, c.code) << c.what << "\n" << o.err;
    EXPECT_EQ(o.out, c.out) << c.what;
    // Success with --verify writes "verified" to stdout and nothing to stderr.
    EXPECT_EQ(o.err, c.err) << c.what;
    StopSim();
  }
}

TEST_F(LinkE2E, ReadsAndWritesKeepBackupsAndGoOnWhenTheyCannot) {
  qtr::RadioImage memory = Distinct("F3");
  ASSERT_EQ(qtr::SaveParameterFile(Path("radio.dat"), memory), 0);
  ASSERT_EQ(qtr::SaveParameterFile(Path("mine.dat"), Distinct("F8")), 0);
  for (bool blocked : {false, true}) {
    fs::remove_all(Path("backups"));
    // A plain file named backups keeps the backup folder from being made. Both operations must
    // still succeed, each printing only the [3050] warning.
    if (blocked) std::ofstream(Path("backups")) << "not a folder";
    StartSim({"--model", "F3", "--image", Path("radio.dat")});
    Outcome read = Qtrprog({"read", "--port", Radio(), "-o", Path("out.dat")});
    // The radio is an F3 and the file an F8, so the write needs the qtr20-all edition and --yes.
    Outcome write = Qtrprog({"--edition", "qtr20-all", "write", "--port", Radio(), Path("mine.dat"), "--yes"});
    StopSim();
    EXPECT_EQ(read.code, 0) << read.err;
    EXPECT_EQ(write.code, 0) << write.err;
    EXPECT_EQ(Slurp(Path("out.dat")), memory.text());
    if (blocked) {
      std::string warning =
          "qtrprog: [3050] No backup could be kept in " + Path("backups") + "; the operation goes on without one.\n";
      EXPECT_EQ(read.err, warning);
      EXPECT_EQ(write.err, warning);
      continue;
    }
    std::map<std::string, std::string> kept;  // kind and model -> contents
    for (const auto& e : fs::directory_iterator(Path("backups"))) {
      std::string name = e.path().filename().string();
      // Backup names are date-time-kind-model.dat. substr(16) drops the 8 digits, dash, 6 digits
      // and dash (8+1+6+1 = 16), leaving e.g. "read-F3.dat".
      ASSERT_TRUE(std::regex_match(name, std::regex(R"(\d{8}-\d{6}-(read-F3|write-F8)\.dat)"))) << name;
      kept[name.substr(16)] = Slurp(e.path());
    }
    // Exactly one backup per operation: the radio's memory from the read and the file from the
    // write.
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept["read-F3.dat"], memory.text());
    EXPECT_EQ(kept["write-F8.dat"], Distinct("F8").text());
  }
}

// Programming a batch: qtrprog's standard input is a pipe the test answers the prompts through, and a
// different radio is put on the line before each answer.
class BatchE2E : public LinkE2E {
 protected:
  // input[0] becomes qtrprog's standard input. The test keeps input[1] to type answers into.
  int input[2] = {-1, -1};
  pid_t program = -1;

  // Closing the write end gives qtrprog end of input. A program still running is then killed and
  // reaped, so no child outlives the test.
  void TearDown() override {
    if (input[1] >= 0) close(input[1]);
    if (program > 0) {
      kill(program, SIGKILL);
      waitpid(program, nullptr, 0);
    }
    LinkE2E::TearDown();
  }
  void Start(std::vector<std::string> args) {
    // O_CLOEXEC keeps both ends from passing through exec into other programs the test starts,
    // such as a later simulator. A stray write end there would keep end of input from ever
    // reaching qtrprog.
    ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
    fs::remove(Path("stdout.txt"));
    fs::remove(Path("stderr.txt"));
    program = Spawn(std::move(args), Path("stdout.txt"), Path("stderr.txt"), false, false, input[0]);
    // After Spawn the test drops its read end, so only qtrprog holds it.
    close(input[0]);
  }
  // Waits up to 30 s until the program has asked for the next radio count times.
  bool WaitForPrompt(size_t count) const {
    const std::string prompt = "Connect the next radio and press Enter (q to stop): ";
    // 3000 polls of 10 ms give the 30 s limit.
    for (int i = 0; i < 3000; ++i) {
      std::string err = Slurp(Path("stderr.txt"));
      size_t seen = 0;
      // Counts every occurrence of the prompt; searching again from one past each match finds the
      // next.
      for (size_t at = err.find(prompt); at != std::string::npos; at = err.find(prompt, at + 1)) ++seen;
      if (seen >= count) return true;
      usleep(10000);
    }
    return false;
  }
  // The answer must go out in one write of all its bytes, or the test fails.
  void Answer(const std::string& line) { ASSERT_EQ(write(input[1], line.data(), line.size()), (ssize_t)line.size()); }
  Outcome Finish() {
    // Closing the write end is what lets a program waiting at the prompt see end of input.
    // input[1] and program are reset so TearDown does nothing more.
    close(input[1]);
    input[1] = -1;
    Outcome o = Wait(program);
    program = -1;
    return o;
  }
};

TEST_F(BatchE2E, RadiosAtLineRateOneFailingVerifyWithAReport) {
  qtr::RadioImage image = Distinct("F8");
  ASSERT_EQ(qtr::SaveParameterFile(Path("mine.dat"), image), 0);
  StartSim({"--pace", "--save", Path("first.dat")});
  Start({"write", "--port", Radio(), Path("mine.dat"), "--repeat", "--verify", "--report", Path("report.csv")});
  ASSERT_TRUE(WaitForPrompt(1)) << Slurp(Path("stderr.txt"));
  // While qtrprog waits at the prompt the first radio is taken away, and a radio that stores block
  // 60 otherwise is put on the line.
  StopSim();
  // The next radio stores one block otherwise.
  StartSim({"--pace", "--fault", "corrupt:write:60", "--save", Path("second.dat")});
  Answer("\n");
  ASSERT_TRUE(WaitForPrompt(2)) << Slurp(Path("stderr.txt"));
  // The terminal asks for the next radio after a failed one too: what follows is a radio of its own.
  Answer("\n");
  ASSERT_TRUE(WaitForPrompt(3)) << Slurp(Path("stderr.txt"));
  Answer("q\n");
  Outcome o = Finish();
  StopSim();

  // One failed radio makes the batch exit 1, although the other two were verified.
  EXPECT_EQ(o.code, 1) << o.err;
  EXPECT_EQ(o.out,
            "Radio 1: verified\nRadio 2: failed\nRadio 3: verified\nRadios written: 2, verified: 2, failed: 1\n");
  EXPECT_NE(o.err.find("qtrprog: [3051] "), std::string::npos) << o.err;
  EXPECT_EQ(qtr::RadioImage(Slurp(Path("first.dat"))).Span(qtr::kChannelTableAddr, 256),
            image.Span(qtr::kChannelTableAddr, 256));
  // One row per radio after the header, with what the radio said about itself.
  std::vector<std::string> rows;
  std::istringstream report(Slurp(Path("report.csv")));
  for (std::string l; std::getline(report, l);) rows.push_back(l);
  ASSERT_EQ(rows.size(), 4u) << Slurp(Path("report.csv"));
  // The report ends lines with CRLF, and getline splits only at '\n', so every row keeps its '\r'.
  EXPECT_EQ(rows[0], "time,port,model,generation,result,message\r");
  // substr(19) skips the first 19 characters, the time field, and compares the rest of the row.
  EXPECT_EQ(rows[1].substr(19), "," + Radio() + ",F8,2,verified,\r");
  std::string failed = "," + Radio() + ",F8,2,failed,\"[3051] Verification failed";
  EXPECT_EQ(rows[2].substr(19, failed.size()), failed);
  EXPECT_EQ(rows[3].substr(19), "," + Radio() + ",F8,2,verified,\r");
  // One backup of the image for the whole batch.
  EXPECT_EQ(std::distance(fs::directory_iterator(Path("backups")), fs::directory_iterator()), 1);
}

TEST_F(BatchE2E, APartlyWrittenRadiosRowSaysSo) {
  ASSERT_EQ(qtr::SaveParameterFile(Path("mine.dat"), Distinct("F8")), 0);
  // The only radio refuses its 61st block write. Finishing at the first prompt ends the batch
  // after that one radio.
  StartSim({"--fault", "nak:write:61"});
  Start({"write", "--port", Radio(), Path("mine.dat"), "--repeat", "--report", Path("report.csv")});
  ASSERT_TRUE(WaitForPrompt(1)) << Slurp(Path("stderr.txt"));
  Outcome o = Finish();
  EXPECT_EQ(o.code, 1) << o.err;
  std::string report = Slurp(Path("report.csv"));
  // The first CRLF ends the header, so the text after it is the failed radio's row.
  size_t row = report.find("\r\n");
  ASSERT_NE(row, std::string::npos) << report;
  std::string failed = report.substr(row + 2);
  EXPECT_NE(failed.find(",failed,"), std::string::npos) << report;
  EXPECT_NE(failed.find("[3013] "), std::string::npos) << report;
  // The row must carry both the refusal and the note that 60 of the 123 blocks were written.
  EXPECT_NE(failed.find(" [3040] The write stopped after block 60 of 123:"), std::string::npos) << failed;
}

TEST_F(BatchE2E, QEndOfInputOrCtrlCAtThePromptEndTheBatch) {
  ASSERT_EQ(qtr::SaveParameterFile(Path("mine.dat"), Distinct("F8")), 0);
  struct Case {
    const char* what;
    std::string answer;  // then the input is closed
    bool interrupt;
    int code;
  } cases[] = {
      {"end of input", "", false, 0},
      {"q", "q\n", false, 0},
      {"Ctrl-C", "", true, 130},
  };
  // Each case runs a one-radio batch and ends it at the first prompt, in one of three ways.
  for (const auto& c : cases) {
    StartSim({});
    Start({"write", "--port", Radio(), Path("mine.dat"), "--repeat"});
    ASSERT_TRUE(WaitForPrompt(1)) << c.what << "\n" << Slurp(Path("stderr.txt"));
    if (c.interrupt) {
      kill(program, SIGINT);
      // The input stays open, so the program cannot see end of input. The pause gives the signal
      // time to end the wait before the input is closed.
      usleep(200000);  // the input stays open: only the signal can end the wait
    }
    if (!c.answer.empty()) Answer(c.answer);
    Outcome o = Finish();
    EXPECT_EQ(o.code, c.code) << c.what << "\n" << o.err;
    // However the batch ends, the one written radio and the summary line are printed.
    EXPECT_EQ(o.out, "Radio 1: written\nRadios written: 1, verified: 0, failed: 0\n") << c.what;
    StopSim();
  }
}

}  // namespace
