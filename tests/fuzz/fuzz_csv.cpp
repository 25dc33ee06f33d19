// CSV import of any text onto an image: a strict import with errors changes nothing, rows left out are
// counted with one line each, and whatever is taken exports and imports again as the same image.
#include <cstdint>
#include <string>

#include "core/data/channel_editor.h"
#include "core/data/models.h"
#include "core/files/channel_csv.h"
#include "fuzz_support.h"

using namespace qtr;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static const RadioImage base = DefaultImage("F8");
  ChannelContext ctx;
  ctx.edition = "qtr20p";
  ctx.modelCode = "F8";
  ctx.band = {Frequency::MHz(400), Frequency::MHz(420)};
  ctx.allowIllegalTones = size > 0 && (data[0] & 1);
  const ChannelDefaults defaults = InitialChannelDefaults(ctx);
  std::string text(reinterpret_cast<const char*>(data), size);
  CsvImportOptions strict;
  strict.strict = true;
  CsvImport refused = ImportChannelsCsv(text, base, ctx, defaults, strict);
  if (!refused.errors.empty()) FUZZ_CHECK(refused.image == base && refused.channels.empty());
  CsvImport taken = ImportChannelsCsv(text, base, ctx, defaults, CsvImportOptions{});
  FUZZ_CHECK(taken.image.IsWhole());
  FUZZ_CHECK(static_cast<int>(taken.channels.size()) + taken.rowsLeftOut == taken.rows);
  if (taken.channels.empty()) FUZZ_CHECK(taken.image == base);
  for (const CsvError& error : taken.errors) FUZZ_CHECK(MessageOf(error).number != 0);
  for (const CsvNote& note : taken.notes) FUZZ_CHECK(MessageOf(note).number != 0);
  // What was taken is on the radio's grids and tables already: its export reads back unchanged.
  CsvImport again =
      ImportChannelsCsv(ExportChannelsCsv(taken.image, ctx), taken.image, ctx, defaults, CsvImportOptions{});
  FUZZ_CHECK(again.errors.empty());
  FUZZ_CHECK(again.image == taken.image);
  return 0;
}
