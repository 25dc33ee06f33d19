// Whole-file reads and writes that respect what a file is: regular files only, bounded reads,
// and replacement through a temporary file that keeps the old file's permissions and links.
#pragma once

#include <string>

namespace qtr {

// Why a file could not be read or written.
enum class FileError { None, Missing, NotRegular, TooLarge, NoPermission, NoSpace, Other };

// Outcome of a file operation; true when it succeeded.
struct FileResult {
  FileError error = FileError::None;
  int code = 0;  // errno of the failure, 0 when there is none
  explicit operator bool() const { return error == FileError::None; }
};

// A failure with the errno that caused it.
FileResult FileFailure(int errnoValue);

// Reads a whole regular file of at most maxBytes bytes. Devices and FIFOs are never opened.
FileResult ReadRegularFile(const std::string& path, long long maxBytes, std::string& data);

// Replaces the file at path with data through a temporary file in the same folder and a rename, so
// that a crash or power cut leaves either the old or the new file. A symbolic link stays and its final
// target is replaced; an existing target must be a regular file the user may write, and the new file
// keeps its permissions. Stale temporary files of earlier saves that were killed are removed.
FileResult WriteFileAtomically(const std::string& path, const std::string& data);

// The system calls whose late failures a read or save must report (a disk that fails on read, fills up on
// fsync, a folder gone before the rename). Tests put in calls that fail; everything else uses the system's.
// POSIX only: the Windows saves (atomic_file_win.cpp) call the system directly.
struct FileCalls {
  long (*read)(int fd, void* buffer, unsigned long size);
  int (*fsync)(int fd);
  int (*rename)(const char* from, const char* to);
};
// The system's own calls.
FileCalls SystemFileCalls();
// Puts calls in place for the whole program and returns the ones they replace.
FileCalls SetFileCalls(FileCalls calls);

// The text number of a short reason for a failed write (for messages that name it).
int FileErrorReason(const FileResult& result);

}  // namespace qtr
