#include "core/link/qt_serial_port.h"

#include <QSerialPort>
#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#endif
#ifdef Q_OS_LINUX
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif

namespace qtr {

long LockFileOwner(const std::string& text) {
  // Four bytes that are not all ASCII digits and blanks are a binary int: a process id below 2^24
  // has a zero byte, while its low byte alone may look like a digit.
  if (text.size() == 4 && text.find_first_not_of(" \t\n0123456789") != std::string::npos) {
    int32_t pid = 0;
    std::memcpy(&pid, text.data(), 4);
    return pid > 0 ? pid : 0;
  }
  size_t at = text.find_first_not_of(" \t");
  long pid = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && pid < 100000000) pid = pid * 10 + (text[at++] - '0');
  return pid;
}

namespace {

constexpr int kWriteWaitMs = 2000;

bool DeviceGone(QSerialPort::SerialPortError e) {
  return e == QSerialPort::ReadError || e == QSerialPort::WriteError || e == QSerialPort::ResourceError ||
         e == QSerialPort::NotOpenError || e == QSerialPort::DeviceNotFoundError || e == QSerialPort::PermissionError;
}

// Why QSerialPort could not open the device. It reports a lock file held by another program, a device
// another program opened exclusively and a device the user may not open all as PermissionError, so the
// device itself is asked whether it exists and whether this user may read and write it.
OpenFailure ClassifyOpenFailure(const std::string& device, QSerialPort::SerialPortError error) {
  if (error == QSerialPort::DeviceNotFoundError) return OpenFailure::NoSuchPort;
#ifdef Q_OS_UNIX
  std::string path = device.rfind('/', 0) == 0 ? device : "/dev/" + device;
  if (faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) != 0)
    return errno == ENOENT || errno == ENOTDIR ? OpenFailure::NoSuchPort : OpenFailure::NoPermission;
#endif
  return error == QSerialPort::PermissionError ? OpenFailure::InUse : OpenFailure::Other;
}

#ifdef Q_OS_LINUX
// USB serial adapters hold short replies back for their latency timer (16 ms on common chips), which
// would more than double a read. The driver is asked to pass bytes on at once; a pty or a driver
// without the setting refuses, and the port works as it is.
std::string RequestLowLatency(int fd, bool& turnedOn) {
  turnedOn = false;
  serial_struct serial{};
  if (ioctl(fd, TIOCGSERIAL, &serial) != 0)
    return std::string("low-latency mode not available: ") + std::strerror(errno);
  if (serial.flags & ASYNC_LOW_LATENCY) return "low-latency mode on";
  serial.flags |= ASYNC_LOW_LATENCY;
  if (ioctl(fd, TIOCSSERIAL, &serial) != 0) return std::string("low-latency mode refused: ") + std::strerror(errno);
  turnedOn = true;
  return "low-latency mode on";
}

// Gives the port back to the next program the way this one found it.
void DropLowLatency(int fd) {
  serial_struct serial{};
  if (ioctl(fd, TIOCGSERIAL, &serial) != 0) return;
  serial.flags &= ~ASYNC_LOW_LATENCY;
  ioctl(fd, TIOCSSERIAL, &serial);
}
#endif

#ifdef Q_OS_UNIX
// The folders where serial programs keep their lock files (UUCP style, "LCK..ttyUSB0").
constexpr const char* kLockFolders[] = {"/var/lock",  "/run/lock",        "/var/lock/lockdev",
                                        "/etc/locks", "/var/spool/locks", "/var/spool/uucp",
                                        "/tmp",       "/var/tmp"};

long LockOwner(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return LockFileOwner(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

// Another program's lock on the device: refused while its process lives ("" when the port is free);
// the lock of a process that is gone is taken over (removed). Both names are looked at: "LCK..ttyUSB0"
// as minicom and UUCP write it, and "LCK..pts_3" as the serial library writes it for /dev/pts/3.
std::string LivingLock(const std::string& device) {
  std::string path = device.rfind('/', 0) == 0 ? device : "/dev/" + device;
  std::vector<std::string> names;
  auto addNames = [&names](const std::string& p) {
    std::string base = p.substr(p.rfind('/') + 1);
    std::string relative = p.rfind("/dev/", 0) == 0 ? p.substr(5) : base;
    for (char& c : relative)
      if (c == '/') c = '_';
    for (const std::string& n : {base, relative})
      if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
  };
  addNames(path);
  // A link to the device (a udev name, a test's alias) is locked under the device's own name.
  if (char* real = realpath(path.c_str(), nullptr)) {
    addNames(real);
    free(real);
  }
  for (const char* folder : kLockFolders) {
    for (const std::string& name : names) {
      std::string lock = std::string(folder) + "/LCK.." + name;
      struct stat st {};
      if (stat(lock.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      long pid = LockOwner(lock);
      // A lock whose owner cannot be told is not ours to break.
      if (pid <= 0) return "locked by " + lock + " (no process id in it)";
      if (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)
        return "locked by process " + std::to_string(pid) + " (" + lock + ")";
      unlink(lock.c_str());
    }
  }
  return "";
}
#endif

}  // namespace

QtSerialPort::QtSerialPort(std::string device, std::string display)
    : device_(std::move(device)), display_(display.empty() ? device_ : std::move(display)) {}

QtSerialPort::~QtSerialPort() { Close(); }

bool QtSerialPort::Open(const LineSettings& settings, OpenReport& report) {
  Close();
  report = {};
#ifdef Q_OS_UNIX
  // The serial library takes a lock it cannot read for a stale one and breaks it: another program's
  // lock is judged here first.
  if (std::string holder = LivingLock(device_); !holder.empty()) {
    report.failure = OpenFailure::InUse;
    report.detail = "cannot open: " + holder;
    report.reason = holder;
    return false;
  }
#endif
  auto port = std::make_unique<QSerialPort>();
  port->setPortName(QString::fromStdString(device_));
  port->setBaudRate(settings.baud);
  port->setDataBits(settings.dataBits == 7 ? QSerialPort::Data7 : QSerialPort::Data8);
  port->setParity(QSerialPort::NoParity);
  port->setStopBits(settings.stopBits == 1 ? QSerialPort::OneStop : QSerialPort::TwoStop);
  port->setFlowControl(QSerialPort::NoFlowControl);
  if (!port->open(QIODevice::ReadWrite)) {
    report.failure = ClassifyOpenFailure(device_, port->error());
    report.reason = port->errorString().toStdString();
    report.detail = "cannot open: " + report.reason;
    return false;
  }
#ifdef Q_OS_UNIX
  // A program that keeps no lock files must not share the line either: the device is ours alone.
  ioctl(static_cast<int>(port->handle()), TIOCEXCL);
#endif
#ifdef Q_OS_LINUX
  report.detail = RequestLowLatency(static_cast<int>(port->handle()), lowLatencySet_);
#endif
  byteTime_ = std::chrono::duration_cast<Clock::duration>(settings.ByteTime());
  lineFreeAt_ = Clock::now();
  port_ = std::move(port);
  return true;
}

bool QtSerialPort::IsOpen() const { return port_ && port_->isOpen(); }

void QtSerialPort::Drain() {
  if (!port_->isOpen()) return;
  const auto deadline = std::max(lineFreeAt_, Clock::now()) + std::chrono::milliseconds(kWriteWaitMs);
  while (port_->bytesToWrite() > 0 && Clock::now() < deadline)
    if (!port_->waitForBytesWritten(kWriteWaitMs)) break;
#ifdef Q_OS_UNIX
  // The driver's queue, polled rather than waited for with tcdrain, which a stuck adapter could hold forever.
  const int fd = static_cast<int>(port_->handle());
  int queued = 0;
  while (ioctl(fd, TIOCOUTQ, &queued) == 0 && queued > 0 && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
#endif
  // An empty queue may still leave bytes in the chip or a USB adapter: their wire time is waited out.
  std::this_thread::sleep_until(std::min(lineFreeAt_, deadline));
}

void QtSerialPort::Close() {
  if (!port_) return;
  // The old settings come back with the close: the last frames must have left the line by then.
  Drain();
#ifdef Q_OS_UNIX
  if (port_->isOpen()) ioctl(static_cast<int>(port_->handle()), TIOCNXCL);
#endif
#ifdef Q_OS_LINUX
  if (lowLatencySet_ && port_->isOpen()) DropLowLatency(static_cast<int>(port_->handle()));
#endif
  lowLatencySet_ = false;
  port_->close();
  port_.reset();
}

bool QtSerialPort::Write(const Bytes& bytes) {
  if (!IsOpen()) return false;
  port_->clearError();
  auto n = port_->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  if (n != static_cast<qint64>(bytes.size())) return false;
  // When the line will have carried these bytes too, at the earliest.
  lineFreeAt_ = std::max(lineFreeAt_, Clock::now()) + byteTime_ * static_cast<int>(bytes.size());
  while (port_->bytesToWrite() > 0)
    if (!port_->waitForBytesWritten(kWriteWaitMs)) return false;
  return true;
}

PortStatus QtSerialPort::Read(Bytes& out, int ms) {
  if (!IsOpen()) return PortStatus::Fault;
  if (port_->bytesAvailable() == 0) {
    port_->clearError();
    if (!port_->waitForReadyRead(ms)) {
      // A hung-up peer makes the wait fail at once with ReadError while the port still looks open.
      return DeviceGone(port_->error()) ? PortStatus::Fault : PortStatus::TimedOut;
    }
  }
  QByteArray data = port_->readAll();
  out.insert(out.end(), data.begin(), data.end());
  return PortStatus::Ok;
}

void QtSerialPort::DiscardInput() {
  if (!IsOpen()) return;
  port_->readAll();
  port_->clear(QSerialPort::Input);
}

}  // namespace qtr
