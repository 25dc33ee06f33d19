/*
 * Checks the shipped language file. Every text number the program asks for must have a Chinese and
 * an English text. Every key must have its partner in the other language. The whole file must be
 * well-formed UTF-8. NumbersInUse collects the numbers from four places: a regex scan of the
 * source tree, a plain list file, the edition table with its model rows, and the calibration items
 * of both generations.
 */
#include "core/settings/language.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "core/data/editions.h"
#include "core/service/adjust_items.h"
#include "core/settings/ini_file.h"
#include "core/settings/profile.h"

using namespace qtr;
namespace fs = std::filesystem;

namespace {

const std::string kSource = QTR_SOURCE_DIR;

// Text numbers the code asks for: literal arguments of the text and message calls in the sources,
// the numbers listed for the team, and the numbers held in the edition table and the calibration items.
std::set<int> NumbersInUse() {
  std::set<int> numbers;
  // A call name, then an opening parenthesis, optional spaces and one to six digits; the \b makes
  // a longer digit run match nothing. Since "Text(" is a suffix, calls such as LoadText( or
  // SetText( are also caught.
  std::regex call(R"((?:LoadText|Message|ShowAppMessage|Text|Msg|Ask)\(\s*(\d{1,6})\b)");
  for (const auto& entry : fs::recursive_directory_iterator(kSource + "/src")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it)
      numbers.insert(std::stoi((*it)[1]));
  }
  std::ifstream list(kSource + "/res/language_numbers.txt");
  for (std::string line; std::getline(list, line);)
    if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) numbers.insert(std::stoi(line));
  for (const auto& code : EditionCodes()) {
    const Edition& e = EditionFor(code);
    for (int n : {e.modelTextNumber, e.holderTextNumber})
      if (n) numbers.insert(n);
    for (Generation g : {Generation::One, Generation::Two})
      for (const auto& row : ModelRowsFor(code, g))
        if (row.textNumber) numbers.insert(row.textNumber);
  }
  for (Generation g : {Generation::One, Generation::Two})
    for (const auto& item : AdjustItems(g, "", "")) numbers.insert(item.textNumber);
  return numbers;
}

}  // namespace

TEST(LanguageFile, EveryNumberInUseHasBothTexts) {
  std::string path = kSource + "/res/language.sys";
  auto texts = ReadProfileSection(path, "language");
  // Stops early if the section was not found or was misread, instead of reporting every number as
  // missing.
  ASSERT_GT(texts.size(), 300u);
  std::set<int> numbers = NumbersInUse();
  // Spot-checks that the gathered set is not empty or partial, so the loop below cannot pass with
  // nothing to check.
  ASSERT_TRUE(numbers.count(3009) && numbers.count(2011) && numbers.count(4027));
  for (int n : numbers) {
    EXPECT_FALSE(texts[kChineseBase + n].empty()) << "no Chinese text for " << n;
    EXPECT_FALSE(texts[kEnglishBase + n].empty()) << "no English text for " << n;
  }
}

TEST(LanguageFile, LanguagesHoldTheSameNumbersAndValidUtf8) {
  std::string path = kSource + "/res/language.sys";
  auto texts = ReadProfileSection(path, "language");
  for (const auto& [key, value] : texts) {
    // Keys below kEnglishBase count as Chinese, and each key's partner lies 100000 away in the
    // other language.
    int other = key < kEnglishBase ? key + 100000 : key - 100000;
    EXPECT_TRUE(texts.count(other)) << key;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (size_t i = 0; i < bytes.size();) {
    unsigned char c = bytes[i];
    // Length comes from the lead byte: below 0x80 is one byte, 110xxxxx two, 1110xxxx three,
    // 11110xxx four; a stray 10xxxxxx or 0xF8 and above gives 0. For example, 0xE4 >> 4 is 14, so
    // three bytes.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    ASSERT_NE(len, 0u) << "bad UTF-8 at " << i;
    // Every byte after the lead must be a continuation byte of the form 10xxxxxx.
    for (size_t k = 1; k < len; ++k) ASSERT_EQ(static_cast<unsigned char>(bytes[i + k]) >> 6, 2) << i;
    i += len;
  }
}
