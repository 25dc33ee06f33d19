// The Windows side of atomic_file.h: wide (UTF-16) paths, a temporary file beside the target flushed
// to the disk, then a move over the target that is itself written through.
#include <windows.h>

#include <atomic>
#include <filesystem>

#include "core/files/atomic_file.h"
#include "core/files/paths.h"
#include "core/files/temporary_names.h"

namespace qtr {

namespace fs = std::filesystem;

namespace {

constexpr int kNameTries = 100;

FileResult SystemFailure(DWORD e) {
  switch (e) {
    case ERROR_SUCCESS: return {};
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH: return {FileError::Missing, static_cast<int>(e)};
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return {FileError::NoPermission, static_cast<int>(e)};
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return {FileError::NoSpace, static_cast<int>(e)};
    case ERROR_DIRECTORY: return {FileError::NotRegular, static_cast<int>(e)};
    default: return {FileError::Other, static_cast<int>(e)};
  }
}

FileResult LastFailure() { return SystemFailure(::GetLastError()); }

// Windows has no signal 0: a process is alive while a handle to it reports no exit code yet.
bool ProcessAlive(long long pid) {
  if (pid <= 0 || pid > 0xFFFFFFFFLL) return false;
  HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (!process) return ::GetLastError() == ERROR_ACCESS_DENIED;  // someone else's, and so alive
  DWORD code = 0;
  bool alive = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
  ::CloseHandle(process);
  return alive;
}

// A save that was killed leaves its temporary file: removed once its process is gone.
void RemoveStaleTemporaries(const fs::path& dir) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    long long owner = TemporaryOwner(PathText(it->path().filename()));
    std::error_code kindEc;
    if (owner < 0 || ProcessAlive(owner) || !it->is_regular_file(kindEc)) continue;
    ::DeleteFileW(it->path().c_str());
  }
}

bool WriteAll(HANDLE file, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(data.size() - done, 1u << 20));
    DWORD written = 0;
    if (!::WriteFile(file, data.data() + done, chunk, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return true;
}

}  // namespace

FileResult ReadRegularFile(const std::string& path, long long maxBytes, std::string& data) {
  data.clear();
  std::wstring wide = FsPath(path).wstring();
  WIN32_FILE_ATTRIBUTE_DATA info{};
  if (!::GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &info)) return LastFailure();
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return {FileError::NotRegular, 0};
  HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastFailure();
  FileResult result;
  LARGE_INTEGER size{};
  // A device name (COM1, NUL) is no file on the disk.
  if (::GetFileType(file) != FILE_TYPE_DISK)
    result = {FileError::NotRegular, 0};
  else if (!::GetFileSizeEx(file, &size))
    result = LastFailure();
  else if (size.QuadPart > maxBytes)
    result = {FileError::TooLarge, 0};
  char buffer[65536];
  while (result) {
    DWORD n = 0;
    if (!::ReadFile(file, buffer, sizeof buffer, &n, nullptr)) result = LastFailure();
    if (!result || n == 0) break;
    data.append(buffer, n);
    if (static_cast<long long>(data.size()) > maxBytes) result = {FileError::TooLarge, 0};
  }
  ::CloseHandle(file);
  if (!result) data.clear();
  return result;
}

FileResult WriteFileAtomically(const std::string& path, const std::string& data) {
  fs::path target = FsPath(path);
  DWORD attributes = ::GetFileAttributesW(target.c_str());
  bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (!exists && ::GetLastError() != ERROR_FILE_NOT_FOUND) return LastFailure();
  if (exists) {
    // The move would replace a folder by a file, and it would drop a read-only mark the user set:
    // both are refused, and the file stays as it is.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return {FileError::NotRegular, 0};
    if (attributes & FILE_ATTRIBUTE_READONLY) return SystemFailure(ERROR_ACCESS_DENIED);
  }
  fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(L".");
  RemoveStaleTemporaries(dir);
  static std::atomic<unsigned> counter{0};
  fs::path tmp;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int i = 0; i < kNameTries && file == INVALID_HANDLE_VALUE; ++i) {
    tmp = dir / FsPath(TemporaryName(PathText(target.filename()), ::GetCurrentProcessId(), counter++));
    file = ::CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) return LastFailure();
  }
  if (file == INVALID_HANDLE_VALUE) return SystemFailure(ERROR_FILE_EXISTS);
  FileResult result;
  if (!WriteAll(file, data) || !::FlushFileBuffers(file)) result = LastFailure();
  ::CloseHandle(file);
  if (result && !::MoveFileExW(tmp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    result = LastFailure();
  if (!result) ::DeleteFileW(tmp.c_str());
  return result;
}

}  // namespace qtr
