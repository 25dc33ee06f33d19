// Programming radio after radio with one image: the tally, each radio's line and its report row; shared by
// qtrprog write --repeat and the desktop's Write next radio.
#pragma once

#include <ctime>
#include <string>

#include "core/files/batch_report.h"
#include "core/link/write_operation.h"
#include "core/messages.h"
#include "core/settings/profile.h"

namespace qtr {

class WriteBatchLog {
 public:
  // What follows a radio whose write failed: the terminal asks for the next radio, so every write is a
  // radio of its own; the desktop offers to write the failed radio again, which keeps its number.
  enum class AfterFailure { NextRadio, SameRadio };
  // texts gives the messages in the chosen language; report is the CSV file that takes a row per write
  // ("" for none).
  WriteBatchLog(const Profile& texts, std::string report = "", AfterFailure afterFailure = AfterFailure::NextRadio);

  // Counts one write and appends its row to the report; gives the radio's line ("Radio 2: verified").
  std::string Record(const WriteResult& result, const std::string& port, std::time_t when = std::time(nullptr));
  // The last Record could not append its row.
  bool reportFailed() const { return reportFailed_; }
  // "Radios written: 29, verified: 29, failed: 1".
  std::string Summary() const;
  const BatchTally& tally() const { return tally_; }
  // The number of the radio last recorded.
  int radios() const { return number_; }
  const std::string& report() const { return report_; }

 private:
  const Profile& texts_;
  std::string report_;
  AfterFailure afterFailure_;
  BatchTally tally_;
  int number_ = 0;
  bool lastFailed_ = false;
  bool reportFailed_ = false;
};

}  // namespace qtr
