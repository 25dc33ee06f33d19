// qtrprog read: reads the whole radio into a parameter file.
#include "cli/cmd_link.h"
#include "core/link/read_operation.h"

namespace qtr::cli {

namespace {

int Read(Context& ctx) {
  std::string out = ctx.Option("-o");
  std::string name = PortArgument(ctx);
  std::vector<std::string> pos;
  std::string error;
  if (name.empty()) return kUsage;
  if (!ctx.Positionals(pos, error) || !pos.empty() || out.empty()) {
    ctx.Message(9001, error.empty() ? "read --port PORT -o FILE" : error);
    return kUsage;
  }
  auto port = PortFor(ctx, name);
  ReadResult r = ReadOperation(*port, ctx.state.g_strEdition, ctx.state.g_strImage, CliCallbacks(ctx)).Run();
  if (!r.ok()) return Fail(ctx, r.message, r.messageArg);
  // Only a whole read reaches the file, and the file is replaced in one step.
  return SaveOutput(ctx, out, r.image);
}

Register reg("read", "read --port PORT -o FILE         read the whole radio into a parameter file", Read);

}  // namespace

}  // namespace qtr::cli
