#include "core/link/qt_serial_port.h"

#include <QSerialPort>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif
#ifdef Q_OS_LINUX
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif

namespace qtr {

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

}  // namespace

QtSerialPort::QtSerialPort(std::string device, std::string display)
    : device_(std::move(device)), display_(display.empty() ? device_ : std::move(display)) {}

QtSerialPort::~QtSerialPort() { Close(); }

bool QtSerialPort::Open(const LineSettings& settings, OpenReport& report) {
  Close();
  report = {};
  auto port = std::make_unique<QSerialPort>();
  port->setPortName(QString::fromStdString(device_));
  port->setBaudRate(settings.baud);
  port->setDataBits(settings.dataBits == 7 ? QSerialPort::Data7 : QSerialPort::Data8);
  port->setParity(QSerialPort::NoParity);
  port->setStopBits(settings.stopBits == 1 ? QSerialPort::OneStop : QSerialPort::TwoStop);
  port->setFlowControl(QSerialPort::NoFlowControl);
  if (!port->open(QIODevice::ReadWrite)) {
    report.failure = ClassifyOpenFailure(device_, port->error());
    report.detail = "cannot open: " + port->errorString().toStdString();
    return false;
  }
#ifdef Q_OS_LINUX
  report.detail = RequestLowLatency(static_cast<int>(port->handle()), lowLatencySet_);
#endif
  port_ = std::move(port);
  return true;
}

bool QtSerialPort::IsOpen() const { return port_ && port_->isOpen(); }

void QtSerialPort::Close() {
  if (!port_) return;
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
