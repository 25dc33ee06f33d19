// language.sys of any content in the working folder, with the installed file behind it: every text
// comes whole (at most 511 bytes, never a cut character), and every message has words.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "core/settings/ini_file.h"
#include "core/settings/language.h"
#include "core/settings/profile.h"
#include "fuzz_support.h"

using namespace qtr;

namespace {

bool EndsOnCharacter(const std::string& text, const std::string& whole) {
  return text.size() == whole.size() || (static_cast<unsigned char>(whole[text.size()]) & 0xC0) != 0x80;
}

// The installed file behind the fuzzed one: the shipped texts the checks ask for, written once, so that
// no input pays for parsing the whole shipped file again.
const std::filesystem::path& InstalledDir() {
  static const std::filesystem::path dir = [] {
    Profile shipped(QTR_SOURCE_DIR "/res");
    std::string file = "[language]\n";
    for (int n : {1, 2011, 3009})
      for (int base : {kChineseBase, kEnglishBase})
        file += std::to_string(base + n) + "=" + shipped.LoadText(n, base) + "\n";
    std::filesystem::create_directories(fuzz::ScratchDir() / "installed");
    fuzz::PutFile("installed/language.sys", file);
    return fuzz::ScratchDir() / "installed";
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  int asked = in.ConsumeIntegralInRange(0, 99999);
  std::string arg = in.ConsumeRandomLengthString(16);
  auto dir = fuzz::ScratchDir() / "work";
  std::filesystem::create_directories(dir);
  fuzz::PutFile("work/language.sys", in.ConsumeRemainingBytesAsString());

  Profile profile(dir.string(), InstalledDir().string());
  static const Profile installed(InstalledDir().string());
  auto own = ReadProfileSection((dir / "language.sys").string(), "language");
  for (int n : {asked, 1, 2011, 3009}) {
    for (int base : {kChineseBase, kEnglishBase}) {
      std::string text = profile.LoadText(n, base);
      FUZZ_CHECK(text.size() <= 511);
      auto it = own.find(n + base);
      if (it != own.end() && !it->second.empty())
        FUZZ_CHECK(it->second.rfind(text, 0) == 0 && EndsOnCharacter(text, it->second));
      else
        FUZZ_CHECK(text == installed.LoadText(n, base));
    }
    profile.setTextBase(kEnglishBase);
    FUZZ_CHECK(!profile.MessageText(n, arg).empty());
  }
  return 0;
}
