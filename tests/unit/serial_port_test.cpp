// The real serial port on a pseudo-terminal: whatever way it is closed, it first lets the bytes
// written cross the line, so the closing frames never go out at the settings the port returns to.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/link/qt_serial_port.h"

namespace qtr {
namespace {

// A binary process id whose low byte happens to be an ASCII digit ('3' = 0x33) is still binary.
TEST(SerialPort, LockFilesGiveTheirOwnerInEitherForm) {
  auto binary = [](int32_t pid) { return std::string(reinterpret_cast<const char*>(&pid), 4); };
  const struct {
    std::string text;
    long pid;
  } cases[] = {
      {"      4242\n", 4242},
      {"4242\n", 4242},
      {"  77\nminicom\nroot\n", 77},
      {binary(4242), 4242},
      {binary(0x033433), 0x033433},
      {binary(0x3233), 0x3233},
      {"1234", 1234},
      {"", 0},
      {"none\n", 0},
      {binary(-5), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(LockFileOwner(c.text), c.pid) << c.pid;
}

TEST(SerialPort, EveryCloseWaitsUntilTheWrittenBytesHaveCrossedTheLine) {
  static int argc = 1;
  static char name[] = "unit";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  enum class Path { Close, Destroy, OpenAgain };
  for (Path path : {Path::Close, Path::Destroy, Path::OpenAgain}) {
    SCOPED_TRACE(static_cast<int>(path));
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    auto port = std::make_unique<QtSerialPort>(ptsname(master));
    OpenReport report;
    const LineSettings settings{9600, 8, 1};
    ASSERT_TRUE(port->Open(settings, report)) << report.detail;
    // 24 bytes of 10 bits at 9600 baud: 25 ms on the line, though a pseudo-terminal takes them at once.
    const Bytes bytes(24, 0x45);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(port->Write(bytes));
    if (path == Path::Close) port->Close();
    if (path == Path::Destroy) port.reset();
    if (path == Path::OpenAgain) {
      ASSERT_TRUE(port->Open(settings, report)) << report.detail;
    }
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::microseconds(24 * 10 * 1'000'000 / 9600));
    Bytes got(64);
    EXPECT_EQ(read(master, got.data(), got.size()), 24);
    port.reset();
    close(master);
  }
}

}  // namespace
}  // namespace qtr
