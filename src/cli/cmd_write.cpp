// qtrprog write: writes a parameter or record file to the radio, or shows the frames it would send.
#include <iostream>

#include "cli/cmd_link.h"
#include "cli/write_runs.h"
#include "core/app/link_state.h"
#include "core/data/codecs.h"
#include "core/link/write_operation.h"

namespace qtr::cli {

namespace {

// The Test button's frames: every block of the image after the option-byte rule, each with the reply 06.
// A real write differs: its first block is the fixed key and the channels are snapped to the radio's grid.
int DryRun(Context& ctx) {
  LinkCallbacks cb;
  cb.logLine = [](const std::string& line) { std::cout << line << '\n'; };
  DryRunWrite(SnapshotForWrite(ctx.state), cb);
  std::cout.flush();
  return kOk;
}

}  // namespace

int RunWrite(Context& ctx) {
  WatchInterrupt();
  bool dryRun = ctx.Flag("--dry-run");
  WriteRun run;
  run.yes = ctx.Flag("--yes");
  run.verify = ctx.Flag("--verify");
  bool repeat = ctx.Flag("--repeat");
  std::string report = ctx.Option("--report");
  std::string portOption = ctx.Option("--port");
  std::vector<std::string> pos;
  std::string error;
  bool radioOptions = !portOption.empty() || run.verify || repeat;
  if (!ctx.Positionals(pos, error) || pos.size() != 1 || (dryRun && radioOptions) || (!report.empty() && !repeat)) {
    // The form of the command the line comes closest to: a dry run, a repeated write or a single write.
    return ctx.Usage(error, dryRun ? kWriteDryRunForm : repeat || !report.empty() ? kWriteRepeatForm : 0);
  }
  std::string name = portOption;
  if (!dryRun && TrimText(name).empty()) name = PortArgument(ctx);
  if (!dryRun && name.empty()) return kUsage;
  if (int code = LoadFile(ctx, pos[0])) return code;
  if (dryRun) return DryRun(ctx);

  run.port = name;
  if (repeat) return WriteBatch(ctx, run, report);
  KeepWriteBackup(ctx);
  WriteResult r = WriteOnce(ctx, run);
  if (r.verified) std::cout << ctx.state.LoadText(kMsgVerified) << std::endl;
  return WriteExitCode(r);
}

}  // namespace qtr::cli
