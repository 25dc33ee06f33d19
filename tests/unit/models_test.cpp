/*
 * Checks the model tables against the images they build. Every model code from F0 to FF, with and
 * without band keys, must give a whole image whose code, generation, band, channel 1 and three
 * test channels agree. Starting images from editions, model rows, default codes and narrow user
 * bands must keep channel 1 and the test channels inside the band read back from the image.
 * Further cases pin exact hex spans for some band keys, find the model row again from an image,
 * and check which editions and bands keep bit 1 of the option byte.
 */
#include "core/data/models.h"

#include <gtest/gtest.h>

#include "core/data/codecs.h"
#include "core/data/form_rules.h"
#include "core/data/memory_map.h"
#include "core/data/steps.h"
#include "core/service/service_channels.h"

using namespace qtr;

TEST(Models, EveryDefaultImageIsConsistent) {
  // Codes run over the 16 values F0..FF; IntToHex(code, 1) gives the two hex characters, so 0xFC
  // becomes "FC".
  for (int code = 0xF0; code <= 0xFF; ++code) {
    std::string c = IntToHex(code, 1);
    std::vector<std::string> keys{""};
    // Only FF and FC are also tried with each band key; the empty key stands for the code's own
    // default band.
    if (c == "FF" || c == "FC")
      for (const auto& k : BandKeys()) keys.push_back(k.key);
    for (const auto& key : keys) {
      SCOPED_TRACE(c + " " + key);
      RadioImage image = DefaultImage(c, key);
      ASSERT_TRUE(image.IsWhole());
      // The 8 bytes at 03D0 carry the model code in their third byte, so the code shows in the
      // image text.
      EXPECT_EQ(image.Span(0x03D0, 8), "0000" + c + "3730313350");
      EXPECT_EQ(ModelCodeOfImage(image), c);
      EXPECT_EQ(GenerationOfImage(image), Generation::Two);
      EXPECT_EQ(image.Span(0x025D, 3), "FFFFFF");
      BandLimits band = BandLimitsOf(image, c);
      ASSERT_GT(band.high, band.low);
      if (!key.empty()) {
        EXPECT_EQ(image.Span(0x0250, 13), DescriptorForKey(key));
        EXPECT_EQ(BandLabelForLimits(band), key);
      }
      // Channel 1 sits on the lower edge with coarse step flags; the rest are empty.
      auto ch1 = GetChannel(image, 1);
      ASSERT_TRUE(ch1);
      EXPECT_EQ(ch1->rx, band.low);
      // Characters 16..31 of the 16-byte span hold the last 8 bytes of channel 1's record; its
      // frequencies in the first half are checked through rx above.
      EXPECT_EQ(image.Span(0x0010, 16).substr(16), "FFFFFFFFFF0101FF");
      for (int n = 2; n <= kChannelCount; ++n) EXPECT_FALSE(GetChannel(image, n));
      // Three test channels inside the band, each on its step grid.
      auto tests = GetTestChannels(image);
      int set = 0;
      for (const auto& t : tests)
        if (t.set()) {
          ++set;
          Frequency f = *t.rx;
          EXPECT_GE(f, band.low);
          EXPECT_LE(f, band.high);
          // SnapToStep leaving f unchanged shows that f already lies on the generation two step
          // grid.
          EXPECT_EQ(SnapToStep(f, Generation::Two).frequency, f);
        }
      EXPECT_EQ(set, 3);
    }
  }
}

// Every image a user can start from (start-up, a model row, a band of the range dialog) keeps channel 1
// and its three test channels inside its own band.
TEST(Models, StartingImagesKeepTheirChannelsInsideTheirBand) {
  struct Start {
    std::string what;
    RadioImage image;
  };
  std::vector<Start> starts;
  for (const auto& edition : EditionCodes()) {
    starts.push_back({edition + " start", DefaultImageForEdition(edition)});
    for (Generation generation : {Generation::One, Generation::Two}) {
      const auto& rows = ModelRowsFor(edition, generation);
      for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        // Only plans of kind NewImage carry an image to check; rows planned any other way are
        // skipped.
        ModelChangePlan plan = PlanModelChange(edition, generation, -1, row);
        if (plan.kind == ModelChangePlan::NewImage)
          starts.push_back(
              {edition + " gen " + std::to_string(GenerationNumber(generation)) + " " + rows[row].text, plan.image});
      }
    }
  }
  for (Generation generation : {Generation::One, Generation::Two}) {
    for (int code = 0xF0; code <= 0xFF; ++code)
      starts.push_back({IntToHex(code, 1), DefaultImage(IntToHex(code, 1), "", generation)});
    for (const auto& k : BandKeys()) starts.push_back({"FF " + k.key, DefaultImage("FF", k.key, generation)});
  }
  // User bands narrower than the test channels' 50 kHz offsets.
  for (auto [low, high] : {std::pair{"300.0", "300.0"}, std::pair{"300.0", "300.05"}, std::pair{"430.0125", "430.1"}}) {
    RadioImage edited = DefaultImage("FF");
    BandDescriptor d{true, Frequency::Parse(low), Frequency::Parse(high), Frequency::Parse("49.95"), false};
    ASSERT_TRUE(SetBandDescriptor(edited, d));
    starts.push_back({std::string("user band ") + low + "-" + high, ImageForUserBand(edited, Generation::Two)});
  }

  for (const auto& s : starts) {
    SCOPED_TRACE(s.what);
    ASSERT_TRUE(s.image.IsWhole());
    BandLimits band = BandLimitsOf(s.image, ModelCodeOfImage(s.image));
    // A missing frequency counts as outside, so an unset rx or tx fails the check.
    auto inside = [&](const std::optional<Frequency>& f) { return f && *f >= band.low && *f <= band.high; };
    auto ch1 = GetChannel(s.image, 1);
    ASSERT_TRUE(ch1);
    EXPECT_TRUE(inside(ch1->rx)) << ch1->rx.Text();
    int set = 0;
    for (const auto& t : GetTestChannels(s.image)) {
      if (!t.set()) continue;
      ++set;
      EXPECT_TRUE(inside(t.rx)) << t.rx->Text() << " in " << band.low.Text() << "-" << band.high.Text();
      EXPECT_TRUE(inside(t.tx));
    }
    EXPECT_EQ(set, 3);
  }
}

TEST(Models, OpenCodeBandKeysMatchTheTable) {
  // Exact spans pin the stored bytes for two band keys; a generation one image reads FFFF at 03C8,
  // and GenerationOfImage takes an FC image built that way as generation one.
  EXPECT_EQ(DefaultImage("FF", "433-447").Span(0x0010, 16), "0000304300003043FFFFFFFFFF0101FF");
  EXPECT_EQ(DefaultImage("FF", "146-174").Span(0x0250, 16), "00006014000040179549FFFF01FFFFFF");
  EXPECT_EQ(DefaultImage("FF", "", Generation::One).Span(0x03C8, 2), "FFFF");
  EXPECT_EQ(GenerationOfImage(DefaultImage("FC", "", Generation::One)), Generation::One);
  // The band key comes from the "(low-high MHz)" part of a row text; a row naming a single
  // frequency gives an empty key.
  EXPECT_EQ(BandKeyForRowText("RQ710-16 (433-447MHz)"), "433-447");
  EXPECT_EQ(BandKeyForRowText("UHF: 446MHz"), "");
  EXPECT_EQ(BandLabelForLimits({Frequency::MHz(446), Frequency::MHz(447)}), "446-447");
}

TEST(Models, RowsAreFoundAgainFromTheImage) {
  struct Case {
    std::string edition;
    Generation generation;
    std::string code, key, row;
  } cases[] = {
      {"qtr20-all", Generation::Two, "FF", "433-447", "RQ710-16 (433-447MHz)"},
      {"qtr20-all", Generation::Two, "FF", "446-447", "ZB (446-447MHz)"},
      {"qtr20-all", Generation::Two, "FF", "350-390", "UHF (350-390MHz)"},
      {"qtr20-all", Generation::Two, "FF", "146-174", "RQ710-15 (146-174MHz)"},
      {"qtr20-all", Generation::Two, "FC", "", "RQ710-10 (462-468MHz)"},
      {"qtr20p", Generation::Two, "F8", "", "RQ710-01 (400-420MHz)"},
      {"qtr668", Generation::Two, "FF", "350-390", "RQ860-5 (350-390MHz)"},
      {"qtr23v", Generation::Two, "F5", "", "RQ9300-2 (400-470MHz)"},
      {"any", Generation::One, "F8", "", "UHF:400-420MHz"},
  };
  for (const auto& c : cases) {
    // Each default image must lead back to its model row, and that row back to the same code.
    int row = RowForImage(c.edition, c.generation, c.code, DefaultImage(c.code, c.key, c.generation));
    const auto& rows = ModelRowsFor(c.edition, c.generation);
    ASSERT_GE(row, 0) << c.row;
    EXPECT_EQ(rows[row].text, c.row);
    EXPECT_EQ(CodeForRow(c.edition, c.generation, row), c.code);
  }
  // A band that none of the keys names goes to the user-defined row.
  RadioImage custom = DefaultImage("FF");
  // 300-340 MHz matches none of the band keys, so the row found is the user-defined one, told
  // apart by its text number 4027.
  SetBandDescriptor(custom, {true, Frequency::MHz(300), Frequency::MHz(340), Frequency::Parse("49.95"), false});
  int row = RowForImage("qtr20-all", Generation::Two, "FF", custom);
  EXPECT_EQ(ModelRowsFor("qtr20-all", Generation::Two)[row].textNumber, 4027);
  EXPECT_EQ(ModelRowsFor("qtr20-all", Generation::Two).size(), 19u);
  EXPECT_EQ(ModelRowsFor("qtr20repair", Generation::Two).size(), 18u);
  // A row past the end of the list gives an empty code rather than failing.
  EXPECT_EQ(CodeForRow("qtr20p", Generation::Two, 99), "");
  EXPECT_TRUE(ModelRowsFor("unknown", Generation::Two).empty());
}

TEST(Models, StartImagePerEdition) {
  EXPECT_EQ(ModelCodeOfImage(DefaultImageForEdition("qtr20p")), "F8");
  EXPECT_EQ(ModelCodeOfImage(DefaultImageForEdition("qtr668")), "F5");
  EXPECT_EQ(DefaultImageForEdition("ord20").Span(0x0250, 13), DescriptorForKey("433-447"));
  EXPECT_EQ(DefaultImageForEdition("ZB").Span(0x0010, 16), "2506604425066044FFFFFFFFFB0101FF");
  // An unknown edition gives an empty image.
  EXPECT_TRUE(DefaultImageForEdition("nothing").empty());
}

TEST(Models, OptionByteRule) {
  struct Case {
    std::string edition;
    long long low, high;
    bool keepsSwitch;
  } cases[] = {{"qtr20p", 433, 447, false},    {"qtr20-all", 433, 447, true}, {"qtr20repair", 433, 447, true},
               {"qtr20-all", 400, 420, false}, {"ord20", 433, 447, true},     {"m7-446", 446, 447, false}};
  for (const auto& c : cases) {
    RadioImage image = DefaultImage("FF");
    // The option byte starts with bits 1 and 5 set (0x02 | 0x20); in every case bits 4 and 5 end
    // up set, while bit 1 stays only where keepsSwitch says so.
    image.SetByte(kOptionByteAddr, 0x02 | 0x20);
    ASSERT_TRUE(ApplyOptionByteRule(image, c.edition, {Frequency::MHz(c.low), Frequency::MHz(c.high)}));
    EXPECT_EQ(image.Bit(kOptionByteAddr, 1), c.keepsSwitch ? 1 : 0) << c.edition;
    EXPECT_EQ(image.Bit(kOptionByteAddr, 4), 1);
    EXPECT_EQ(image.Bit(kOptionByteAddr, 5), 1);
  }
}
