// CSV import of any text onto an image: rows with errors change nothing, and whatever is taken exports
// and imports again as the same image.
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
  CsvImport taken = ImportChannelsCsv(text, base, ctx, defaults);
  FUZZ_CHECK(taken.image.IsWhole());
  if (!taken.errors.empty()) {
    FUZZ_CHECK(taken.image == base);
    return 0;
  }
  for (const CsvNote& note : taken.notes) FUZZ_CHECK(MessageOf(note).number != 0);
  // What was taken is on the radio's grids and tables already: its export reads back unchanged.
  CsvImport again = ImportChannelsCsv(ExportChannelsCsv(taken.image, ctx.generation), taken.image, ctx, defaults);
  FUZZ_CHECK(again.errors.empty());
  FUZZ_CHECK(again.image == taken.image);
  return 0;
}
