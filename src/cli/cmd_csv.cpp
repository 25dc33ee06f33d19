// qtrprog export and import: the channels of an image as generic CSV rows, and rows onto an image.
#include <iostream>

#include "cli/cli.h"
#include "core/files/atomic_file.h"
#include "core/files/channel_csv.h"
#include "core/files/param_file.h"

namespace qtr::cli {

namespace {

// Each CSV error or note carries its own message number and arguments, so it prints like any other
// "qtrprog: [NNNN]" message on stderr.
void Tell(Context& ctx, const CsvMessage& m) { ctx.Message(m.number, m.args); }

}  // namespace

int RunExport(Context& ctx) {
  std::string out;
  // LoadFileForOutput has already printed its usage or file message when it returns nonzero.
  if (int rc = LoadFileForOutput(ctx, out)) return rc;
  // SaveTextFile gives a message number, zero on success.
  if (int message = SaveTextFile(out, ExportChannelsCsv(ctx.state.image, ChannelContextOf(ctx.state)))) {
    ctx.Message(message);
    return kFileError;
  }
  return kOk;
}

int RunImport(Context& ctx) {
  std::string out = ctx.Option("-o");
  std::vector<std::string> pos;
  std::string error;
  bool byLocation = ctx.Flag("--by-location"), inOrder = ctx.Flag("--in-order");
  // The two placement flags are checked only when the command line itself has no mistake, so a
  // parser mistake is never hidden by this one.
  if (ctx.Positionals(pos, error) && byLocation && inOrder) error = "--by-location and --in-order exclude each other";
  // With an empty error, Usage prints the synopsis instead.
  if (!error.empty() || pos.size() != 2 || out.empty()) {
    return ctx.Usage(error);
  }
  if (int rc = LoadFile(ctx, pos[0])) return rc;
  std::string text;
  if (!ReadRegularFile(pos[1], kMaxCsvFileBytes, text)) {
    ctx.Message(kMsgCsvUnreadable, pos[1]);
    return kFileError;
  }
  ChannelContext channels = ChannelContextOf(ctx.state);
  CsvImportOptions options;
  // Neither flag leaves the placement to Auto.
  options.placement = byLocation ? CsvPlacement::ByLocation : inOrder ? CsvPlacement::InOrder : CsvPlacement::Auto;
  options.strict = ctx.Flag("--strict");
  CsvImport result = ImportChannelsCsv(text, ctx.state.image, channels, InitialChannelDefaults(channels), options);
  auto tellRows = [&] {
    for (const CsvError& e : result.errors) Tell(ctx, MessageOf(e));
    for (const CsvNote& note : result.notes) Tell(ctx, MessageOf(note));
  };
  // With --strict a single bad row makes the whole import fail and nothing is saved; the count of
  // errors is reported.
  if (options.strict && !result.errors.empty()) {
    tellRows();
    ctx.Message(kMsgCsvNothingTaken, std::to_string(result.errors.size()));
    return kFileError;
  }
  // An import that takes no row is never a success, whatever the reason.
  if (result.channels.empty()) {
    tellRows();
    // Zero rows means the file had none at all; otherwise rows were there but none fitted the
    // image.
    if (result.rows == 0)
      ctx.Message(kMsgCsvNoRows, pos[1]);
    else
      ctx.Message(kMsgCsvNoRowFits, std::to_string(result.rows));
    return kFileError;
  }
  if (int rc = SaveOutput(ctx, out, result.image)) {
    // The row messages still follow the save failure so nothing found is lost.
    tellRows();
    return rc;
  }
  // The counts head the report.
  std::cout << ctx.state.profile.MessageText(
                   kMsgCsvSummary, {std::to_string(result.channels.size()), std::to_string(result.rowsLeftOut)})
            << std::endl;
  tellRows();
  // kRowsLeftOut shares the value 1: the output was saved, but some rows were not taken.
  return result.rowsLeftOut ? kRowsLeftOut : kOk;
}

}  // namespace qtr::cli
