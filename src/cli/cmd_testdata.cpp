// qtrprog testdata: the batch write of test data, the calibration values of a file into a radio.
#include "cli/cmd_link.h"
#include "core/app/link_state.h"
#include "core/link/calibration_data_operation.h"

namespace qtr::cli {

int RunTestData(Context& ctx) {
  WatchInterrupt();
  bool yes = ctx.Flag("--yes");
  std::string name = PortArgument(ctx);
  std::vector<std::string> pos;
  std::string error;
  if (name.empty()) return kUsage;
  if (!ctx.Positionals(pos, error) || pos.size() != 1) {
    return ctx.Usage(error);
  }
  if (int code = LoadFile(ctx, pos[0])) return code;
  auto port = PortFor(ctx, name);
  if (!port) return kUsage;
  // Another model's calibration goes in only when the edition allows it and --yes says so.
  TestDataResult r =
      TestDataOperation(*port, SnapshotForTestData(ctx.state), CliCallbacks(ctx), [yes] { return yes; }).Run();
  if (r.ok()) return kOk;
  int code = Fail(ctx, r.message, r.messageArg);
  if (r.partlyWritten())
    ctx.Message(kMsgCalibrationPartly, {std::to_string(r.valuesSent), std::to_string(r.valuesTotal)});
  return code;
}

}  // namespace qtr::cli
