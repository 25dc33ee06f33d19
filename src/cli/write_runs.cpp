#include "cli/write_runs.h"

#ifdef _WIN32
#include <io.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <iostream>

#include "cli/cmd_link.h"
#include "core/app/link_state.h"
#include "core/data/codecs.h"
#include "core/files/backups.h"
#include "core/files/batch_report.h"
#include "core/link/write_batch.h"

namespace qtr::cli {

namespace {

enum class Next { Go, Stop, Interrupted };

// Asks on the terminal for the next radio: Enter goes on; q, the end of the input or Ctrl-C stop.
Next AskForNextRadio(const Context& ctx) {
  std::cerr << ctx.state.LoadText(kMsgNextRadioPrompt) << ' ' << std::flush;
  std::string line;
  for (;;) {
    if (Interrupted()) return Next::Interrupted;
#ifdef _WIN32
    // The console handler sets the flag; Ctrl-C also ends the console read, so the check above sees it.
    char c = 0;
    int n = ::_read(0, &c, 1);
    if (Interrupted()) return Next::Interrupted;
#else
    // Ctrl-C ends the wait with EINTR whatever SA_RESTART says, so the check above sees it.
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (::poll(&p, 1, -1) < 0) {
      if (errno == EINTR) continue;
      return Next::Stop;
    }
    char c = 0;
    ssize_t n = ::read(STDIN_FILENO, &c, 1);
#endif
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      std::cerr << '\n';
      return Next::Stop;
    }
    if (c == '\n') break;
    line += c;
  }
  std::string answer = TrimText(line);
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
  if (!port) {
    r.message = kMsgNoPort;
    return r;
  }
  WriteSnapshot snap = SnapshotForWrite(ctx.state);
  snap.verify = run.verify;
  bool yes = run.yes;
  r = WriteOperation(*port, snap, CliCallbacks(ctx), [yes] { return yes; }).Run();
  if (r.ok()) return r;
  ctx.Message(r.message, WriteMessageArgs(r));
  for (const WriteNote& note : WriteNotes(r)) ctx.Message(note.message, note.args);
  return r;
}

int WriteExitCode(const WriteResult& result) {
  // Data read back otherwise is a failure of the radio.
  return result.message == kMsgVerifyFailed ? kLinkFailed : ExitCodeFor(result.message);
}

int WriteBatch(Context& ctx, const WriteRun& run, const std::string& report) {
  if (!report.empty() && !OpenBatchReport(report)) {
    ctx.Message(kMsgReportFailed, report);
    return kFileError;
  }
  KeepWriteBackup(ctx);
  WriteBatchLog batch(ctx.state.profile, report);
  bool interrupted = false;
  for (;;) {
    WriteResult r = WriteOnce(ctx, run);
    std::cout << batch.Record(r, run.port) << std::endl;
    if (batch.reportFailed()) ctx.Message(kMsgReportFailed, report);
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
  std::cout << batch.Summary() << std::endl;
  if (interrupted) return kInterrupted;
  return batch.tally().allSucceeded() ? kOk : kLinkFailed;
}

}  // namespace qtr::cli
