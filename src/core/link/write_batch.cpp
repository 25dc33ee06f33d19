/*
 * Numbers and tallies the radios of a batch write. Record counts one result, appends its CSV row
 * when a report is set, and returns the radio's line. Summary words the running tally.
 */
#include "core/link/write_batch.h"

#include <cstdio>

namespace qtr {

WriteBatchLog::WriteBatchLog(const Profile& texts, std::string report, AfterFailure afterFailure)
    : texts_(texts), report_(std::move(report)), afterFailure_(afterFailure) {}

std::string WriteBatchLog::Record(const WriteResult& result, const std::string& port, std::time_t when) {
  // With SameRadio, the record after a failure keeps the failed radio's number: if radio 3 fails,
  // its retry is radio 3 again, whereas NextRadio would make it 4.
  if (!(lastFailed_ && afterFailure_ == AfterFailure::SameRadio)) ++number_;
  lastFailed_ = !result.ok();
  const char* word = tally_.Count(result.ok(), result.verified);
  int wordText = !result.ok() ? kMsgFailedWord : result.verified ? kMsgVerified : kMsgWrittenWord;
  reportFailed_ = false;
  if (!report_.empty()) {
    BatchRow row{when, port, result.radioModel, result.radioGeneration, word, ""};
    if (!result.ok()) {
      char number[16];
      // Each message is prefixed with its number, so 3051 becomes "[3051] ". Notes follow on the
      // same row, each with a leading space.
      std::snprintf(number, sizeof number, "[%04d] ", result.message);
      row.message = number + texts_.MessageText(result.message, WriteMessageArgs(result));
      for (const WriteNote& note : WriteNotes(result)) {
        std::snprintf(number, sizeof number, " [%04d] ", note.message);
        row.message += number + texts_.MessageText(note.message, note.args);
      }
    }
    reportFailed_ = !AppendBatchReport(report_, row);
  }
  return texts_.MessageText(kMsgRadioLine,
                            std::vector<std::string>{std::to_string(number_), texts_.LoadText(wordText)});
}

std::string WriteBatchLog::Summary() const {
  return texts_.MessageText(kMsgBatchSummary,
                            std::vector<std::string>{std::to_string(tally_.written), std::to_string(tally_.verified),
                                                     std::to_string(tally_.failed)});
}

}  // namespace qtr
