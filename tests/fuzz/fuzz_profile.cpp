// system.ini of any content, and any setting written into it: a written value reads back as written
// (blanks around it trimmed, as every value is read), and every other line of the file survives.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/data/codecs.h"
#include "core/settings/ini_file.h"
#include "core/settings/profile.h"
#include "fuzz_support.h"

using namespace qtr;

namespace {

// The file's lines without the byte-order mark and without line-end CRs.
std::vector<std::string> Lines(std::string data) {
  if (data.rfind("\xEF\xBB\xBF", 0) == 0) data.erase(0, 3);
  std::vector<std::string> lines;
  for (size_t at = 0; at < data.size();) {
    size_t end = data.find('\n', at);
    if (end == std::string::npos) end = data.size();
    std::string line = data.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

// True when after is before with at most one line replaced and at most two lines added.
bool KeepsOtherLines(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  for (size_t skip = 0; skip <= before.size(); ++skip) {  // skip == size: no line replaced
    size_t j = 0, extra = 0;
    bool ok = true;
    for (size_t i = 0; i < before.size() && ok; ++i) {
      if (i == skip) continue;
      while (j < after.size() && after[j] != before[i]) ++j, ++extra;
      ok = j < after.size();
      ++j;
    }
    extra += after.size() - std::min(j, after.size());
    // A replaced line has its new line among the extra ones; else a key line and a section line may come.
    if (ok && extra <= (skip < before.size() ? 1u : 2u)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  std::string section = in.ConsumeRandomLengthString(24);
  std::string key = in.ConsumeRandomLengthString(24);
  std::string value = in.ConsumeRandomLengthString(64);
  std::string file = in.ConsumeRemainingBytesAsString();
  std::string path = fuzz::PutFile("system.ini", file);

  // Reading never fails on content, and never gives more than asked for.
  FUZZ_CHECK(ReadProfileString(path, section, key, 16).size() <= 16);
  ReadProfileSection(path, section);

  std::vector<std::string> before = Lines(file);
  FileResult written = WriteProfileString(path, section, key, value);
  std::string after = fuzz::GetFile(path);
  if (!written) {
    FUZZ_CHECK(after == file);  // a refused write leaves the file alone
    return 0;
  }
  FUZZ_CHECK(ReadProfileString(path, section, key, value.size() + 1) == TrimText(value));
  FUZZ_CHECK(KeepsOtherLines(before, Lines(after)));
  return 0;
}
