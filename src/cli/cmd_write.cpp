// qtrprog write: writes a parameter or record file to the radio, or shows the frames it would send.
#include <iostream>

#include "cli/cmd_link.h"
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
  bool dryRun = ctx.Flag("--dry-run");
  bool yes = ctx.Flag("--yes");
  std::string portOption = ctx.Option("--port");
  std::vector<std::string> pos;
  std::string error;
  if (!ctx.Positionals(pos, error) || pos.size() != 1 || (dryRun && !portOption.empty())) {
    ctx.Message(kMsgUsage, !error.empty() ? error
                           : dryRun       ? "write FILE --dry-run (no port)"
                                          : "write --port PORT FILE [--yes]");
    return kUsage;
  }
  std::string name = portOption;
  if (!dryRun && TrimText(name).empty()) name = PortArgument(ctx);
  if (!dryRun && name.empty()) return kUsage;
  if (int code = LoadFile(ctx, pos[0])) return code;
  if (dryRun) return DryRun(ctx);

  auto port = PortFor(ctx, name);
  if (!port) return kUsage;
  WriteResult r = WriteOperation(*port, SnapshotForWrite(ctx.state), CliCallbacks(ctx), [yes] { return yes; }).Run();
  if (r.ok()) return kOk;
  int code = Fail(ctx, r.message, r.messageArg);
  if (r.partlyWritten()) ctx.Message(kMsgPartlyWritten, std::to_string(r.blocksSent));
  return code;
}

}  // namespace qtr::cli
