/*
 * Writes the report of a batch run: OpenForAppend opens the path only as a regular file,
 * OpenBatchReport uses it just to create and check the file, and AppendBatchReport uses it to add
 * one CSV row. BatchTally counts each radio's outcome and gives the result word written into the
 * row.
 */
#include "core/files/batch_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/files/paths.h"

namespace qtr {

namespace {

// A field with a comma, quote, CR or LF is quoted and each quote doubled: a"b becomes "a""b".
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// Opens for appending; a FIFO or device must not block us or take the rows.
int OpenForAppend(const std::string& path, struct stat& st, FileResult& result) {
#ifdef _WIN32
  int fd = ::_wopen(FsPath(path).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_BINARY, 0644);
#else
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
#endif
  if (fd < 0) {
    result = FileFailure(errno);
    return -1;
  }
  // The check runs on the opened descriptor, so the file tested is the one written; on failure the
  // descriptor is closed and -1 returned with result set.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    result = {FileError::NotRegular, 0};
    return -1;
  }
  return fd;
}

}  // namespace

FileResult OpenBatchReport(const std::string& path) {
  struct stat st {};
  FileResult result;
  int fd = OpenForAppend(path, st, result);
  if (fd >= 0) ::close(fd);
  return result;
}

std::string BatchReportLine(const BatchRow& row) {
  std::tm local{};
  localtime_r(&row.when, &local);
  char time[32];
  std::strftime(time, sizeof time, "%Y-%m-%d %H:%M:%S", &local);
  return std::string(time) + "," + CsvField(row.port) + "," + CsvField(row.model) + "," +
         (row.generation ? std::to_string(GenerationNumber(*row.generation)) : "") + "," + CsvField(row.result) + "," +
         CsvField(row.message);
}

FileResult AppendBatchReport(const std::string& path, const BatchRow& row) {
  struct stat st {};
  FileResult result;
  int fd = OpenForAppend(path, st, result);
  if (fd < 0) return result;
  // The header goes in only when the file is empty; every line ends with CR LF.
  std::string text = (st.st_size == 0 ? std::string(kBatchReportHeader) + "\r\n" : "") + BatchReportLine(row) + "\r\n";
  // One write call, so that the row arrives whole or not at all in the usual cases.
  ssize_t n = ::write(fd, text.data(), text.size());
  // A short write that sets no errno counts as a full disk.
  if (n != static_cast<ssize_t>(text.size())) result = FileFailure(n < 0 ? errno : ENOSPC);
  // A close failure is kept only when the write succeeded, so the first failure is the one
  // reported.
  if (::close(fd) != 0 && result) result = FileFailure(errno);
  return result;
}

// A failed radio counts only as failed; a written one counts as written, and as verified too when
// it was read back.
const char* BatchTally::Count(bool ok, bool isVerified) {
  if (!ok) {
    ++failed;
    return kBatchFailed;
  }
  ++written;
  if (!isVerified) return kBatchWritten;
  ++verified;
  return kBatchVerified;
}

}  // namespace qtr
