/*
 * Writes the loaded image to one radio, or to a run of radios one after another. WriteOnce opens
 * the port, takes a snapshot of the state with the verify and --yes choices, runs one write and
 * prints its messages. WriteBatch keeps a single backup, then repeats WriteOnce, counting each
 * outcome and appending a row per radio to an optional CSV report. Between radios it asks on the
 * terminal, and it stops on q, the end of input, Ctrl-C or a cancelled write.
 */
#include "cli/write_batch.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "cli/cmd_link.h"
#include "core/data/codecs.h"
#include "core/files/backups.h"
#include "core/files/batch_report.h"

namespace qtr::cli {

namespace {

// Numbers of texts in the profile that this file prints.
constexpr int kMsgPrompt = 3054;
constexpr int kMsgRadioLine = 3055;
constexpr int kMsgWrittenWord = 3056;
constexpr int kMsgFailedWord = 3057;
constexpr int kMsgSummary = 3058;
constexpr int kMsgReportFailed = 3059;

enum class Next { Go, Stop, Interrupted };

// Asks on the terminal for the next radio: Enter goes on; q, the end of the input or Ctrl-C stop.
Next AskForNextRadio(const Context& ctx) {
  std::cerr << ctx.state.LoadText(kMsgPrompt) << ' ' << std::flush;
  std::string line;
  // Reads one byte at a time up to the newline, waiting in poll first so that an interrupt is
  // noticed between bytes.
  for (;;) {
    if (Interrupted()) return Next::Interrupted;
    // Ctrl-C ends the wait with EINTR whatever SA_RESTART says, so the check above sees it.
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (::poll(&p, 1, -1) < 0) {
      if (errno == EINTR) continue;
      return Next::Stop;
    }
    char c = 0;
    ssize_t n = ::read(STDIN_FILENO, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    // The end of input (n == 0) stops the run; the newline keeps the summary that follows on a
    // line of its own.
    if (n <= 0) {
      std::cerr << '\n';
      return Next::Stop;
    }
    if (c == '\n') break;
    line += c;
  }
  std::string answer = TrimText(line);
  // Only the first character counts: "quit" stops, while an empty line or anything else goes on.
  return !answer.empty() && (answer[0] == 'q' || answer[0] == 'Q') ? Next::Stop : Next::Go;
}

}  // namespace

void KeepWriteBackup(const Context& ctx) {
  BackupOutcome kept = KeepBackup(ctx.state.profile.appDir(), BackupKind::Write, ctx.state.modelCode, ctx.state.image);
  if (kept.message) ctx.Message(kept.message, kept.path);
}

WriteResult WriteOnce(Context& ctx, const WriteRun& run) {
  WriteResult r;
  auto port = PortFor(ctx, run.port);
  // The result carries kMsgNoPort, so a batch counts this radio like any other failure.
  if (!port) {
    r.message = kMsgNoPort;
    return r;
  }
  WriteSnapshot snap = SnapshotForWrite(ctx.state);
  snap.verify = run.verify;
  bool yes = run.yes;
  // The confirmation callback returns the --yes choice each time it is asked.
  r = WriteOperation(*port, snap, CliCallbacks(ctx), [yes] { return yes; }).Run();
  if (r.ok()) return r;
  ctx.Message(r.message, WriteMessageArgs(r));
  if (r.partlyWritten()) ctx.Message(kMsgPartlyWritten, std::to_string(r.blocksSent));
  if (r.verifyIncomplete()) ctx.Message(kMsgNotVerified);
  return r;
}

int WriteExitCode(const WriteResult& result) {
  // Data read back otherwise is a failure of the radio.
  return result.message == kMsgVerifyFailed ? kLinkFailed : ExitCodeFor(result.message);
}

int WriteBatch(Context& ctx, const WriteRun& run, const std::string& report) {
  // The report is opened before any write, so an unusable path fails before any radio is touched.
  if (!report.empty() && !OpenBatchReport(report)) {
    ctx.Message(kMsgReportFailed, report);
    return kFileError;
  }
  KeepWriteBackup(ctx);
  BatchTally tally;
  bool interrupted = false;
  for (int radio = 1;; ++radio) {
    WriteResult r = WriteOnce(ctx, run);
    // The report takes the word that tally.Count returns, while the terminal shows the text for
    // written, verified or failed.
    const char* word = tally.Count(r.ok(), r.verified);
    int wordText = !r.ok() ? kMsgFailedWord : r.verified ? kMsgVerified : kMsgWrittenWord;
    std::cout << ctx.state.profile.MessageText(kMsgRadioLine, {std::to_string(radio), ctx.state.LoadText(wordText)})
              << std::endl;
    if (!report.empty()) {
      BatchRow row{std::time(nullptr), run.port, r.radioModel, r.radioGeneration, word, ""};
      if (!r.ok()) {
        char number[16];
        std::snprintf(number, sizeof number, "[%04d] ", r.message);
        row.message = number + ctx.state.profile.MessageText(r.message, WriteMessageArgs(r));
      }
      if (!AppendBatchReport(report, row)) ctx.Message(kMsgReportFailed, report);
    }
    // A cancelled write ends the batch without asking for another radio and counts as interrupted.
    if (r.message == kMsgCancelled) {
      interrupted = true;
      break;
    }
    Next next = AskForNextRadio(ctx);
    if (next == Next::Stop) break;
    if (next == Next::Interrupted) {
      interrupted = true;
      break;
    }
  }
  std::cout << ctx.state.profile.MessageText(
                   kMsgSummary,
                   {std::to_string(tally.written), std::to_string(tally.verified), std::to_string(tally.failed)})
            << std::endl;
  // An interrupt takes precedence over the tally; otherwise the run succeeds only when every radio
  // did.
  if (interrupted) return kInterrupted;
  return tally.allSucceeded() ? kOk : kLinkFailed;
}

}  // namespace qtr::cli
