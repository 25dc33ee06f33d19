#include "core/link/win_serial_port.h"

#include <windows.h>

#include "core/files/paths.h"

namespace qtr {

namespace {

constexpr DWORD kWriteTimeoutMs = 2000;
constexpr DWORD kQueueBytes = 4096;

HANDLE Handle(void* h) { return static_cast<HANDLE>(h); }

// The system's own words for an error, for the log.
std::string SystemText(DWORD e) {
  wchar_t* text = nullptr;
  DWORD n =
      ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, e, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring wide = n && text ? std::wstring(text, n) : L"";
  if (text) ::LocalFree(text);
  while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L'.')) wide.pop_back();
  std::string utf8 = PathText(std::filesystem::path(wide));
  return (utf8.empty() ? "error" : utf8) + " (" + std::to_string(e) + ")";
}

// Windows reports a port another program holds as "access denied": this program always may open a
// port it can see, so denied means in use.
OpenFailure Classify(DWORD e) {
  switch (e) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_UNIT: return OpenFailure::NoSuchPort;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY: return OpenFailure::InUse;
    default: return OpenFailure::Other;
  }
}

}  // namespace

WinSerialPort::WinSerialPort(std::string device, std::string display)
    : device_(std::move(device)), display_(display.empty() ? device_ : std::move(display)) {}

WinSerialPort::~WinSerialPort() { Close(); }

bool WinSerialPort::Open(const LineSettings& settings, OpenReport& report) {
  Close();
  report = {};
  // COM10 and above exist only in the device namespace; the prefix serves COM1..9 as well.
  std::string path = device_.rfind("\\\\.\\", 0) == 0 ? device_ : "\\\\.\\" + device_;
  HANDLE h = ::CreateFileW(FsPath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD e = ::GetLastError();
    report.failure = Classify(e);
    report.detail = "cannot open: " + SystemText(e);
    return false;
  }
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  ::SetupComm(h, kQueueBytes, kQueueBytes);  // a size hint a driver may ignore
  bool ok = ::GetCommState(h, &dcb);
  if (ok) {
    dcb.BaudRate = static_cast<DWORD>(settings.baud);
    dcb.ByteSize = static_cast<BYTE>(settings.dataBits);
    dcb.Parity = NOPARITY;
    dcb.StopBits = settings.stopBits == 1 ? ONESTOPBIT : TWOSTOPBITS;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    // No flow control; DTR and RTS up, as a POSIX open leaves them (cables draw power from them).
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fNull = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fAbortOnError = FALSE;
    ok = ::SetCommState(h, &dcb);
  }
  if (!ok) {
    DWORD e = ::GetLastError();
    ::CloseHandle(h);
    report.failure = OpenFailure::Other;
    report.detail = "cannot set the line: " + SystemText(e);
    return false;
  }
  ::PurgeComm(h, PURGE_RXCLEAR | PURGE_TXCLEAR);
  handle_ = h;
  readTimeoutMs_ = -1;
  if (!SetReadTimeout(0)) {
    DWORD e = ::GetLastError();
    Close();
    report.failure = OpenFailure::Other;
    report.detail = "cannot set the timeouts: " + SystemText(e);
    return false;
  }
  return true;
}

// ms > 0: ReadFile waits up to ms for the bytes asked; ms == 0: it returns at once with what is there.
bool WinSerialPort::SetReadTimeout(int ms) {
  if (ms == readTimeoutMs_) return true;
  COMMTIMEOUTS t{};
  t.ReadIntervalTimeout = ms > 0 ? 0 : MAXDWORD;
  t.ReadTotalTimeoutMultiplier = 0;
  t.ReadTotalTimeoutConstant = static_cast<DWORD>(ms > 0 ? ms : 0);
  t.WriteTotalTimeoutMultiplier = 0;
  t.WriteTotalTimeoutConstant = kWriteTimeoutMs;
  if (!::SetCommTimeouts(Handle(handle_), &t)) return false;
  readTimeoutMs_ = ms;
  return true;
}

void WinSerialPort::Close() {
  if (!handle_) return;
  // The closing frames are still in the driver's queue: they leave before the port goes.
  ::FlushFileBuffers(Handle(handle_));
  ::CloseHandle(Handle(handle_));
  handle_ = nullptr;
}

bool WinSerialPort::Write(const Bytes& bytes) {
  if (!handle_) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD n = 0;
    if (!::WriteFile(Handle(handle_), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &n, nullptr) ||
        n == 0)
      return false;
    done += n;
  }
  return true;
}

PortStatus WinSerialPort::Read(Bytes& out, int ms) {
  if (!handle_) return PortStatus::Fault;
  std::uint8_t buffer[kQueueBytes];
  DWORD n = 0;
  // First whatever has arrived; when nothing has, one byte waited for up to ms (a plain total timeout,
  // which every driver serves), then the rest that came with it. A failing read is an unplugged
  // adapter, not a silent radio.
  if (!SetReadTimeout(0) || !::ReadFile(Handle(handle_), buffer, sizeof buffer, &n, nullptr)) return PortStatus::Fault;
  if (n == 0 && ms > 0) {
    if (!SetReadTimeout(ms) || !::ReadFile(Handle(handle_), buffer, 1, &n, nullptr)) return PortStatus::Fault;
    if (n == 0) return PortStatus::TimedOut;
    DWORD more = 0;
    if (!SetReadTimeout(0) || !::ReadFile(Handle(handle_), buffer + 1, sizeof buffer - 1, &more, nullptr))
      return PortStatus::Fault;
    n += more;
  }
  if (n == 0) return PortStatus::TimedOut;
  out.insert(out.end(), buffer, buffer + n);
  return PortStatus::Ok;
}

void WinSerialPort::DiscardInput() {
  if (handle_) ::PurgeComm(Handle(handle_), PURGE_RXCLEAR);
}

}  // namespace qtr
