/*
 * Checks the combo-box lists: for each numbered option its length, its first, second and last
 * entry, and codes equal to positions. It also checks the value and printed text each stored code
 * maps to, and the choice lists of option fields, including texts that change with the edition.
 */
#include "core/data/option_lists.h"

#include <gtest/gtest.h>

#include "core/data/option_fields.h"

using namespace qtr;

namespace {

// An entry with a text number is shown as "#" plus that number; otherwise its literal text is
// compared.
std::string Shown(const ComboEntry& e) { return e.textNumber ? "#" + std::to_string(e.textNumber) : e.text; }

}  // namespace

// Each list: its length, its first, second and last entry, and codes equal to positions.
TEST(OptionLists, NumberedBoxes) {
  struct Case {
    NumberedOption option;
    size_t count;
    std::string first, second, last;
  } cases[] = {
      {NumberedOption::TimeOut, 11, "#90028", "30", "300"}, {NumberedOption::PreAlert, 11, "#90028", "1", "10"},
      {NumberedOption::Rekey, 61, "#90028", "1", "60"},     {NumberedOption::Reset, 16, "#90028", "1", "15"},
      {NumberedOption::Squelch, 10, "0", "1", "9"},         {NumberedOption::TxPause, 10, "0.5", "1.0", "5.0"},
      {NumberedOption::Dwell, 10, "0.5", "1.0", "5.0"},     {NumberedOption::LookBack, 49, "#90028", "0.3", "5.0"},
  };
  for (const Case& c : cases) {
    auto entries = OptionEntries(c.option);
    ASSERT_EQ(entries.size(), c.count) << c.second;
    EXPECT_EQ(Shown(entries.front()), c.first);
    EXPECT_EQ(Shown(entries[1]), c.second);
    EXPECT_EQ(Shown(entries.back()), c.last);
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].code, static_cast<int>(i));
  }
}

// The values `show` and the printout give a stored code.
TEST(OptionLists, ValuesOfCodes) {
  struct Case {
    NumberedOption option;
    int code, value;
    std::string text;
  } cases[] = {
      {NumberedOption::TimeOut, 0, 0, ""},       {NumberedOption::TimeOut, 7, 210, "210"},
      {NumberedOption::Reset, 9, 9, "9"},        {NumberedOption::Squelch, 0, 0, "0"},
      {NumberedOption::TxPause, 0, 5, "0.5"},    {NumberedOption::Dwell, 8, 45, "4.5"},
      {NumberedOption::LookBack, 0, 0, ""},      {NumberedOption::LookBack, 1, 3, "0.3"},
      {NumberedOption::LookBack, 15, 17, "1.7"}, {NumberedOption::LookBack, 48, 50, "5.0"},
  };
  for (const Case& c : cases) {
    // Decimal lists store tenths: TxPause code 0 is value 5, text "0.5", and LookBack code 15 is
    // value 17, text "1.7"; LookBack and TimeOut code 0 give value 0 and an empty text.
    EXPECT_EQ(OptionValue(c.option, c.code), c.value) << c.text;
    EXPECT_EQ(OptionValueText(c.option, c.code), c.text) << c.value;
  }
}

TEST(OptionLists, ChoiceBoxes) {
  auto texts = [](const std::vector<ComboEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(Shown(e));
    return out;
  };
  using V = std::vector<std::string>;
  auto entries = [](auto field, const std::string& edition = "qtr20p") {
    // A field's entries come from its row in the option table, read for the given edition, qtr20p
    // unless one is passed.
    return EntriesOf(OptionRow(field), {edition});
  };
  EXPECT_EQ(texts(entries(&Options::monitorKey)), (V{"#90028", "#4031", "#4032", "#4033"}));
  EXPECT_EQ(texts(entries(&Options::power)), (V{"#4037", "#4038", "#4036"}));
  EXPECT_EQ(texts(entries(&Options::batterySaveRatio)), (V{"1:2", "1:4"}));
  EXPECT_EQ(texts(entries(&Options::tailElimination)), (V{"120°", "180°", "120°+180°"}));
  // The dalvo5100 edition shows the tail-elimination angles without the degree sign.
  EXPECT_EQ(texts(entries(&Options::tailElimination, "dalvo5100")), (V{"120", "180", "120+180"}));
  EXPECT_EQ(texts(entries(&Options::beep)), (V{"#90004", "#90003"}));
}
