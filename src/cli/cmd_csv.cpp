// qtrprog export and import: the channels of an image as generic CSV rows, and rows onto an image.
#include "cli/cli.h"
#include "core/files/atomic_file.h"
#include "core/files/channel_csv.h"
#include "core/files/param_file.h"

namespace qtr::cli {

namespace {

void Tell(Context& ctx, const CsvMessage& m) { ctx.Message(m.number, m.args); }

}  // namespace

int RunExport(Context& ctx) {
  std::string out = ctx.Option("-o");
  std::vector<std::string> pos;
  std::string error;
  if (!ctx.Positionals(pos, error) || pos.size() != 1 || out.empty()) {
    ctx.Message(kMsgUsage, error.empty() ? "export FILE -o OUT.csv" : error);
    return kUsage;
  }
  if (int rc = LoadFile(ctx, pos[0])) return rc;
  if (int message = SaveTextFile(out, ExportChannelsCsv(ctx.state.image, ctx.state.generation))) {
    ctx.Message(message);
    return kFileError;
  }
  return kOk;
}

int RunImport(Context& ctx) {
  std::string out = ctx.Option("-o");
  std::vector<std::string> pos;
  std::string error;
  if (!ctx.Positionals(pos, error) || pos.size() != 2 || out.empty()) {
    ctx.Message(kMsgUsage, error.empty() ? "import FILE IN.csv -o OUT.dat" : error);
    return kUsage;
  }
  if (int rc = LoadFile(ctx, pos[0])) return rc;
  std::string text;
  if (!ReadRegularFile(pos[1], kMaxCsvFileBytes, text)) {
    ctx.Message(kMsgCsvUnreadable, pos[1]);
    return kFileError;
  }
  ChannelContext channels = ChannelContextOf(ctx.state);
  CsvImport result = ImportChannelsCsv(text, ctx.state.image, channels, InitialChannelDefaults(channels));
  for (const CsvNote& note : result.notes) Tell(ctx, MessageOf(note));
  for (const CsvError& e : result.errors) Tell(ctx, MessageOf(e));
  if (!result.errors.empty()) {
    ctx.Message(kMsgCsvNothingTaken, std::to_string(result.errors.size()));
    return kFileError;
  }
  return SaveOutput(ctx, out, result.image);
}

}  // namespace qtr::cli
