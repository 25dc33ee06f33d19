// qtrprog new: writes the default image of a model code.
#include "cli/cli.h"
#include "core/data/codecs.h"
#include "core/data/models.h"

namespace qtr::cli {

int RunNew(Context& ctx) {
  std::string model = ToUpper(ctx.Option("--model")), band = ctx.Option("--band"), out = ctx.Option("-o");
  std::vector<std::string> pos;
  std::string error;
  if (!ctx.Positionals(pos, error) || !pos.empty() || model.empty() || out.empty()) {
    return ctx.Usage(error);
  }
  if (model.size() != 2 || !IsHexText(model) || HexToInt(model) < 0xF0) {
    ctx.Message(kMsgUnknownModel, model);
    return kUsage;
  }
  if (!band.empty() && DescriptorForKey(band).empty()) {
    ctx.Message(kMsgUnknownBand, band);
    return kUsage;
  }
  // Every other code fixes its band; a key would only put a foreign descriptor into its image.
  if (!band.empty() && !IsOpenCode(model, Generation::Two)) {
    ctx.Message(kMsgBandOfModel, model);
    return kUsage;
  }
  return SaveOutput(ctx, out, DefaultImage(model, band));
}

}  // namespace qtr::cli
