#include "core/data/tones.h"

#include <gtest/gtest.h>

using namespace qtr;

namespace {
const std::string kOff = "OFF";
}

// One tone through each of its forms: the box text, the record's word (low byte first) and the CSV word.
TEST(Tones, TextWordAndCsvWordAgree) {
  struct Case {
    std::string text, word, csv;
    char polarity;
  } cases[] = {
      {"67.0", "7006", "67.0", 'N'},   {"100.0", "0010", "100.0", 'N'},
      {"254.1", "4125", "254.1", 'N'}, {"69.3", "9306", "69.3", 'N'},
      {"88.6", "8608", "88.6", 'N'},  // 88.6 is on no list
      {"100.5", "0510", "100.5", 'N'}, {"399.9", "9939", "399.9", 'N'},
      {"488.5", "8548", "488.5", 'N'},  // a word from a radio with bit 6 set: it reads back as it came
      {"D023N", "2380", "023", 'N'},   {"D023I", "23C0", "023", 'R'},
      {"D754N", "5487", "754", 'N'},   {"D777I", "77C7", "777", 'R'},  // D777 on no list
      {"D0ABN", "AB80", "0AB", 'N'},  // a word from a radio whose digits are no octal code keeps them
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<Tone> t = Tone::Parse(c.text);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Text(kOff), c.text);
    EXPECT_EQ(t->Word(), c.word);
    EXPECT_EQ(Tone::FromWord(c.word), *t);
    EXPECT_EQ(t->CsvWord(), c.csv);
    EXPECT_EQ(t->CsvPolarity(), c.polarity);
    std::optional<Tone> fromCsv =
        t->kind() == Tone::Kind::Dcs ? Tone::FromCsvDcs(c.csv, c.polarity) : Tone::FromCsvCtcss(c.csv);
    if (c.text != "D0ABN") {
      EXPECT_EQ(fromCsv, t);
    }
  }
  // Lower case reads as the boxes write it.
  EXPECT_EQ(Tone::Parse("d023i"), Tone::Dcs(0x023, true));
  // None: no text, FFFF, or a word that is not four digits.
  for (const char* word : {"FFFF", "ffff", "", "123", "-2\x0b\x0b", " 885"})
    EXPECT_TRUE(Tone::FromWord(word).none()) << word;
  EXPECT_EQ(Tone::Parse(""), Tone());
  EXPECT_EQ(Tone().Word(), "FFFF");
  EXPECT_EQ(Tone().Text(kOff), kOff);
  EXPECT_EQ(Tone().CsvWord(), "");
  EXPECT_EQ(ToneOfBoxText(kOff, kOff), Tone());
  EXPECT_EQ(ToneOfBoxText("D023N", kOff), Tone::Dcs(0x023, false));
  // Every listed tone survives a round trip through its word.
  for (int g = 1; g <= 6; ++g)
    for (const auto& text : ToneGroup(g)) EXPECT_EQ(Tone::FromWord(Tone::Parse(text)->Word()).Text(kOff), text);
}

TEST(Tones, GarbageIsNoTone) {
  for (const char* text :
       {"OFF", "abc", "88.55", "1234", "88.", ".5", "-67.0", "D023", "D023X", "DG23N", "D0234N", " 67.0", "67,0"})
    EXPECT_FALSE(Tone::Parse(text)) << text;
  // CSV fields: a positive number rounded half up to a tenth, codes of up to three octal digits.
  EXPECT_EQ(Tone::FromCsvCtcss("88.55"), Tone::Ctcss(886));
  EXPECT_EQ(Tone::FromCsvCtcss("88.549"), Tone::Ctcss(885));
  EXPECT_EQ(Tone::FromCsvDcs("23", 'R'), Tone::Dcs(0x023, true));
  for (const char* hz : {"", "0", "0.04", "-88.5", "88,5", "tone", "123456789"})
    EXPECT_FALSE(Tone::FromCsvCtcss(hz)) << hz;
  for (const char* code : {"", "8", "0238", "02A", "-23"}) EXPECT_FALSE(Tone::FromCsvDcs(code, 'N')) << code;
  EXPECT_FALSE(Tone::FromCsvDcs("023", 'I'));
}

TEST(Tones, ListsFollowTheEditionRule) {
  EXPECT_EQ(ToneGroup(1).size(), 38u);
  EXPECT_EQ(ToneGroup(2).size(), 9u);
  EXPECT_EQ(ToneGroup(3).size(), 83u);
  EXPECT_EQ(ToneGroup(4).size(), 21u);
  EXPECT_EQ(ToneListItems("qtr20p", 2, kOff).size(), 256u);
  EXPECT_EQ(ToneListItems("qtr23k", 2, kOff).size(), 1u);
  EXPECT_EQ(ToneListItems("qtr23k", 6, kOff).size(), 1u);
  auto inverted = ToneListItems("qtr23k", 3, kOff);
  ASSERT_EQ(inverted.size(), 84u);
  EXPECT_EQ(inverted[1], "D023I");
  EXPECT_EQ(ToneListItems("qtr23k", 4, kOff)[1], "69.3");
}

TEST(Tones, NormalizeTypedText) {
  auto items = ToneListItems("qtr20p", 0, kOff);
  struct Case {
    std::string typed;
    bool allow;
    std::string shown;
  } cases[] = {{"d23", true, "D023N"},    {"D9", true, "D007N"},  {"D123X", true, "D123N"}, {"D0", true, "D000N"},
               {"60", true, "67.0"},      {"300", true, "254.1"}, {"88.55", true, "88.5"},  {kOff, true, kOff},
               {"D1234I", true, "D123I"}, {"1", false, "100.0"},  {"xyz", false, kOff},     {"d0", false, "D023N"}};
  for (const auto& c : cases) EXPECT_EQ(NormalizeToneText(items, c.typed, c.allow, kOff).text, c.shown) << c.typed;
}

// Typed values are read digit by digit and clamped into 67.0..254.1 Hz: any text has a defined tone.
TEST(Tones, NormalizeClampsAnyTypedNumber) {
  auto items = ToneListItems("qtr20p", 0, kOff);
  struct Case {
    std::string typed, shown;
  } cases[] = {{"1e30", "254.1"},  {"1E999999999", "254.1"}, {"-1e30", "67.0"},
               {"nan", "67.0"},    {"inf", "67.0"},          {"1e-30", "67.0"},
               {"2.5e2", "250.0"}, {"254.15", "254.1"},      {"254.2", "254.1"},
               {"66.99", "67.0"},  {"67", "67.0"},           {"100.09", "100.0"},
               {"0088.5", "88.5"}, {"1e", "67.0"},           {"99999999999999999999999", "254.1"}};
  for (const auto& c : cases) EXPECT_EQ(NormalizeToneText(items, c.typed, true, kOff).text, c.shown) << c.typed;
}

TEST(Tones, RefillKeepsOrDropsTheSelection) {
  auto all = ToneListItems("qtr20p", 0, kOff);
  auto plain = ToneListItems("qtr23k", 0, kOff);
  EXPECT_EQ(ChooseToneAfterFill(all, "D023N", false).text, "D023N");
  EXPECT_EQ(ChooseToneAfterFill(plain, "D023N", false).index, 0);
  ToneChoice kept = ChooseToneAfterFill(plain, "D023N", true);
  EXPECT_EQ(kept.index, -1);
  EXPECT_EQ(kept.text, "D023N");
}

TEST(Tones, FlagsOfATone) {
  ToneFlags f = ToneFlagsOf(Tone::Dcs(0x053, true));
  EXPECT_TRUE(f.dqt && f.invert && f.extension);
  EXPECT_EQ(f.selector(), 7);
  f = ToneFlagsOf(Tone::Dcs(0x023, false));
  EXPECT_TRUE(f.dqt && !f.invert && !f.extension);
  f = ToneFlagsOf(Tone::Ctcss(2541));
  EXPECT_TRUE(!f.dqt && f.extension);
  EXPECT_TRUE(AllowIllegalToneSetting("yes"));
  EXPECT_FALSE(AllowIllegalToneSetting("YES"));
  EXPECT_FALSE(AllowIllegalToneSetting(" yes"));
}
