// Parameter and record files of any content: a file is taken as a whole image or refused with its
// message, and whatever is taken saves and loads again as the same image.
#include <cstdint>
#include <string>

#include "core/data/models.h"
#include "core/files/param_file.h"
#include "core/messages.h"
#include "fuzz_support.h"

using namespace qtr;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static const RadioImage base = DefaultImage("F8");
  std::string path = fuzz::PutFile("in.dat", std::string(reinterpret_cast<const char*>(data), size));
  LoadedFile loaded = LoadParameterFile(path, base);
  FUZZ_CHECK(loaded.message == 0 || loaded.message == kMsgFileInvalid || loaded.message == kMsgRecordOutside);
  if (loaded.message != 0) return 0;
  FUZZ_CHECK(loaded.image.IsWhole());
  FUZZ_CHECK(loaded.generation == Generation::One || loaded.generation == Generation::Two);

  std::string again = (fuzz::ScratchDir() / "again.dat").string();
  FUZZ_CHECK(SaveParameterFile(again, loaded.image) == 0);
  LoadedFile reloaded = LoadParameterFile(again, base);
  FUZZ_CHECK(reloaded.message == 0);
  FUZZ_CHECK(reloaded.image == loaded.image);
  FUZZ_CHECK(reloaded.generation == loaded.generation);
  return 0;
}
