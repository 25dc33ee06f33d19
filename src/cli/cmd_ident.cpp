// qtrprog ident: wakes and identifies the radio.
#include <iostream>

#include "cli/cmd_link.h"
#include "core/link/ident_operation.h"

namespace qtr::cli {

int RunIdent(Context& ctx) {
  // Starts watching Ctrl-C before any port is opened.
  WatchInterrupt();
  std::string name = PortArgument(ctx);
  std::vector<std::string> pos;
  std::string error;
  // PortArgument has already printed the usage message.
  if (name.empty()) return kUsage;
  // Ident takes no positional arguments.
  if (!ctx.Positionals(pos, error) || !pos.empty()) {
    return ctx.Usage(error);
  }
  auto port = PortFor(ctx, name);
  if (!port) return kUsage;
  IdentResult r = IdentifyRadio(*port, CliCallbacks(ctx));
  // Fail maps the message to 4 for a refused radio, 130 for Ctrl-C, else 1.
  if (!r.ok()) return Fail(ctx, r.message, r.messageArg);
  std::cout << "model " << r.modelCode << " generation " << GenerationNumber(r.generation) << std::endl;
  return kOk;
}

}  // namespace qtr::cli
