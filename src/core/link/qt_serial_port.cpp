#include "core/link/qt_serial_port.h"

#include <QSerialPort>

namespace qtr {

namespace {

constexpr int kWriteWaitMs = 2000;

bool DeviceGone(QSerialPort::SerialPortError e) {
  return e == QSerialPort::ReadError || e == QSerialPort::WriteError || e == QSerialPort::ResourceError ||
         e == QSerialPort::NotOpenError || e == QSerialPort::DeviceNotFoundError || e == QSerialPort::PermissionError;
}

}  // namespace

QtSerialPort::QtSerialPort(std::string device, std::string display)
    : device_(std::move(device)), display_(display.empty() ? device_ : std::move(display)) {}

QtSerialPort::~QtSerialPort() { Close(); }

bool QtSerialPort::Open(const LineSettings& settings, std::string& error) {
  Close();
  auto port = std::make_unique<QSerialPort>();
  port->setPortName(QString::fromStdString(device_));
  port->setBaudRate(settings.baud);
  port->setDataBits(settings.dataBits == 7 ? QSerialPort::Data7 : QSerialPort::Data8);
  port->setParity(QSerialPort::NoParity);
  port->setStopBits(settings.stopBits == 1 ? QSerialPort::OneStop : QSerialPort::TwoStop);
  port->setFlowControl(QSerialPort::NoFlowControl);
  if (!port->open(QIODevice::ReadWrite)) {
    error = port->errorString().toStdString();
    return false;
  }
  port_ = std::move(port);
  return true;
}

bool QtSerialPort::IsOpen() const { return port_ && port_->isOpen(); }

void QtSerialPort::Close() {
  if (!port_) return;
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
