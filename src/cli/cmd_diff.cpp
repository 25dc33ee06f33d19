// qtrprog diff: the fields in which two configurations differ, in words, and the bytes no field shows.
#include <iostream>
#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "core/data/codecs.h"
#include "core/data/image_diff.h"

namespace qtr::cli {

int RunDiff(Context& ctx) {
  std::vector<std::string> pos;
  std::string error;
  if (!ctx.Positionals(pos, error) || pos.size() != 2) {
    return ctx.Usage(error);
  }
  if (int rc = LoadFile(ctx, pos[0])) return rc;
  RadioImage a = ctx.state.image;
  Generation generationA = ctx.state.generation;
  if (int rc = LoadFile(ctx, pos[1])) return rc;
  std::vector<FieldChange> changes =
      DiffImages(a, generationA, ctx.state.image, ctx.state.generation, WordsOf(ctx.state));
  if (ctx.Flag("--json")) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const FieldChange& c : changes) {
      nlohmann::ordered_json item{{"field", c.field}, {"from", c.from}, {"to", c.to}};
      if (c.address >= 0) item["address"] = IntToHex(c.address, 2);
      list.push_back(item);
    }
    std::cout << list.dump(2) << std::endl;
  } else {
    for (const FieldChange& c : changes) std::cout << c.Text() << "\n";
  }
  // Exit 1 says "they differ" the way diff(1) does.
  return changes.empty() ? kOk : 1;
}

}  // namespace qtr::cli
