#include "core/data/tones.h"

#include <gtest/gtest.h>

using namespace qtr;

namespace {
const std::string kOff = "OFF";
}

TEST(Tones, EncodeAndDecodeAgree) {
  struct Case {
    std::string text, hex;
  } cases[] = {{"67.0", "7006"},  {"100.0", "0010"}, {"254.1", "4125"}, {"D023N", "2380"},
               {"D023I", "23C0"}, {"D754N", "5487"}, {"69.3", "9306"},  {kOff, "FFFF"}};
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeTone(c.text, kOff), c.hex) << c.text;
    EXPECT_EQ(DecodeTone(c.hex, kOff), c.text) << c.hex;
  }
  EXPECT_EQ(EncodeTone("  ", kOff), "FFFF");
  // Every listed tone survives a round trip.
  for (int g = 1; g <= 6; ++g)
    for (const auto& t : ToneGroup(g)) EXPECT_EQ(DecodeTone(EncodeTone(t, kOff), kOff), t);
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
  EXPECT_EQ(EncodeTone("88.55", kOff), "8508");
  EXPECT_EQ(EncodeTone("2.5e2", kOff), "0025");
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

TEST(Tones, FlagsFromText) {
  ToneFlags f = ToneFlagsFromText("D053I");
  EXPECT_TRUE(f.dqt && f.invert && f.extension);
  EXPECT_EQ(f.selector(), 7);
  f = ToneFlagsFromText("D023N");
  EXPECT_TRUE(f.dqt && !f.invert && !f.extension);
  f = ToneFlagsFromText("254.1");
  EXPECT_TRUE(!f.dqt && f.extension);
  EXPECT_TRUE(AllowIllegalToneSetting("yes"));
  EXPECT_FALSE(AllowIllegalToneSetting("YES"));
  EXPECT_FALSE(AllowIllegalToneSetting(" yes"));
}
