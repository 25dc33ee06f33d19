#include "core/files/atomic_file.h"

#ifndef _WIN32  // Windows: atomic_file_win.cpp
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <atomic>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <utility>

#include "core/files/temporary_names.h"
#include "core/messages.h"

namespace qtr {

namespace fs = std::filesystem;

#ifndef _WIN32
namespace {

long SystemRead(int fd, void* buffer, unsigned long size) { return ::read(fd, buffer, size); }
int SystemFsync(int fd) { return ::fsync(fd); }
int SystemRename(const char* from, const char* to) { return ::rename(from, to); }

FileCalls& Calls() {
  static FileCalls calls = SystemFileCalls();
  return calls;
}

constexpr int kMaxLinks = 40;  // as the kernel's own limit on a chain of symbolic links
constexpr int kNameTries = 100;

// The file a chain of symbolic links at path finally names; it may not exist yet.
FileResult FinalTarget(const std::string& path, fs::path& target) {
  fs::path p(path);
  for (int i = 0; i < kMaxLinks; ++i) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      target = p;
      return {};
    }
    std::error_code ec;
    fs::path link = fs::read_symlink(p, ec);
    if (ec) return FileFailure(ec.value());
    p = link.is_absolute() ? link : p.parent_path() / link;
  }
  return FileFailure(ELOOP);
}

bool ProcessAlive(long long pid) {
  if (pid <= 0 || pid > INT_MAX) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// A save that was killed leaves its temporary file: removed once its process is gone.
void RemoveStaleTemporaries(const fs::path& dir) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    long long owner = TemporaryOwner(it->path().filename().string());
    std::error_code kindEc;
    if (owner < 0 || ProcessAlive(owner) || !it->is_regular_file(kindEc) || it->is_symlink(kindEc)) continue;
    fs::remove(it->path(), kindEc);
  }
}

int WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    done += static_cast<size_t>(n);
  }
  return 0;
}

void SyncFolder(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Opens a fresh temporary file beside target with the given mode; -1 with errno set on failure.
int CreateTemporary(const fs::path& dir, const fs::path& target, mode_t mode, fs::path& tmp) {
  static std::atomic<unsigned> counter{0};
  for (int i = 0; i < kNameTries; ++i) {
    tmp = dir / TemporaryName(target.filename().string(), ::getpid(), counter++);
    // The target's own mode from the start (the umask can only narrow it): the data is never open to
    // more users than before.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 0777);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

FileCalls SystemFileCalls() { return {SystemRead, SystemFsync, SystemRename}; }

FileCalls SetFileCalls(FileCalls calls) { return std::exchange(Calls(), calls); }
#endif

FileResult FileFailure(int e) {
  switch (e) {
    case 0: return {};
    case ENOENT:
    case ENOTDIR: return {FileError::Missing, e};
    case EACCES:
    case EPERM:
    case EROFS: return {FileError::NoPermission, e};
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return {FileError::NoSpace, e};
    case EISDIR: return {FileError::NotRegular, e};
    default: return {FileError::Other, e};
  }
}

#ifndef _WIN32
FileResult ReadRegularFile(const std::string& path, long long maxBytes, std::string& data) {
  data.clear();
  // Only a regular file is opened: opening a FIFO waits for a writer, and a device may act on an open.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return FileFailure(errno);
  if (!S_ISREG(st.st_mode)) return {FileError::NotRegular, 0};
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return FileFailure(errno);
  FileResult result;
  if (::fstat(fd, &st) != 0)
    result = FileFailure(errno);
  else if (!S_ISREG(st.st_mode))
    result = {FileError::NotRegular, 0};
  else if (st.st_size > maxBytes)
    result = {FileError::TooLarge, 0};
  char buffer[65536];
  while (result) {
    long n = Calls().read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) result = FileFailure(errno);
    if (n <= 0) break;
    data.append(buffer, static_cast<size_t>(n));
    // The file may grow while it is read.
    if (static_cast<long long>(data.size()) > maxBytes) result = {FileError::TooLarge, 0};
  }
  ::close(fd);
  if (!result) data.clear();
  return result;
}

FileResult WriteFileAtomically(const std::string& path, const std::string& data) {
  fs::path target;
  if (FileResult r = FinalTarget(path, target); !r) return r;
  struct stat st {};
  bool exists = ::stat(target.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return FileFailure(errno);
  mode_t mode = 0666;
  if (exists) {
    // The rename would replace a device, a FIFO or a folder by a file, and it ignores a write
    // protection: both are refused instead.
    if (!S_ISREG(st.st_mode)) return {FileError::NotRegular, 0};
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return FileFailure(errno);
    mode = st.st_mode & 07777;
  }
  fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  RemoveStaleTemporaries(dir);
  fs::path tmp;
  int fd = CreateTemporary(dir, target, mode, tmp);
  if (fd < 0) return FileFailure(errno);
  int e = WriteAll(fd, data);
  if (!e && exists) {
    // Owner and group follow the old file where that is allowed (root saving a user's file); a user
    // who may not give the file away keeps it. Then the exact mode, which a change of owner may clear.
    [[maybe_unused]] int owned = ::fchown(fd, st.st_uid, st.st_gid);
    if (::fchmod(fd, mode) != 0) e = errno;
  }
  if (!e && Calls().fsync(fd) != 0) e = errno;
  if (::close(fd) != 0 && !e) e = errno;
  if (!e) {
    SyncFolder(dir);
    if (Calls().rename(tmp.c_str(), target.c_str()) != 0) e = errno;
  }
  if (e) {
    ::unlink(tmp.c_str());
    return FileFailure(e);
  }
  SyncFolder(dir);
  return {};
}

#endif  // !_WIN32

int FileErrorReason(const FileResult& result) {
  switch (result.error) {
    case FileError::NoPermission: return kMsgReasonNoPermission;
    case FileError::NoSpace: return kMsgReasonNoSpace;
    case FileError::NotRegular: return kMsgReasonNotRegular;
    case FileError::TooLarge: return kMsgReasonTooLarge;
    default: return kMsgReasonOther;
  }
}

}  // namespace qtr
