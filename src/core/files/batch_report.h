// Programming a batch of radios with one image: the report file (a CSV row per radio) and the tally
// shown at the end.
#pragma once

#include <ctime>
#include <optional>
#include <string>

#include "core/data/generation.h"
#include "core/files/atomic_file.h"

namespace qtr {

// The report's first line; the result column holds one of the words below, whatever the language, so
// that reports of any run can be sorted and filtered alike.
constexpr const char* kBatchReportHeader = "time,port,model,generation,result,message";
constexpr const char* kBatchWritten = "written";
constexpr const char* kBatchVerified = "verified";
constexpr const char* kBatchFailed = "failed";

struct BatchRow {
  std::time_t when = 0;
  std::string port;
  std::string model;                     // "" when the radio never identified itself
  std::optional<Generation> generation;  // none likewise (an empty column)
  std::string result;                    // kBatchWritten, kBatchVerified or kBatchFailed
  std::string message;
};

// Creates the report when it is missing, without writing to it, so that a report that cannot be kept
// is found before the first radio.
FileResult OpenBatchReport(const std::string& path);
// Appends one row, after the header line when the file is empty. Only a regular file is written.
FileResult AppendBatchReport(const std::string& path, const BatchRow& row);
// One row as a CSV line (no line end): local time "YYYY-MM-DD HH:MM:SS", fields quoted where needed.
std::string BatchReportLine(const BatchRow& row);

struct BatchTally {
  int written = 0;   // radios whose write went through (verified or not)
  int verified = 0;  // of those, the ones read back and found equal
  int failed = 0;
  // Counts one radio; gives its result word.
  const char* Count(bool ok, bool verified);
  bool allSucceeded() const { return failed == 0; }
};

}  // namespace qtr
