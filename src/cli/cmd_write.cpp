// qtrprog write: writes a parameter or record file to the radio, or shows the frames it would send.
#include <iostream>

#include "cli/cmd_link.h"
#include "cli/write_runs.h"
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

int Write(Context& ctx) {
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
    ctx.Message(9001, !error.empty()              ? error
                      : dryRun                    ? "write FILE --dry-run (no port)"
                      : !repeat && report.empty() ? "write --port PORT FILE [--yes] [--verify]"
                                                  : "write --port PORT FILE --repeat [--verify] [--report FILE.csv]");
    return kUsage;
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

Register reg("write",
             "write --port PORT FILE [--yes]   write a parameter or record file to the radio\n"
             "  write FILE --dry-run             print the Test button's frames: the image's blocks (no port)\n"
             "  write --port PORT FILE --verify  write, then read back and compare\n"
             "  write --port PORT FILE --repeat [--verify] [--report R.csv]\n"
             "                                   program radio after radio (Enter: next, q: stop)",
             Write);

}  // namespace

}  // namespace qtr::cli
