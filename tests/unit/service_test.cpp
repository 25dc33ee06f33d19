#include <gtest/gtest.h>

#include "core/data/codecs.h"
#include "core/data/models.h"
#include "core/data/steps.h"
#include "core/service/test_channels.h"

using namespace qtr;

TEST(Steps, SnapToTheNearerGrid) {
  struct Case {
    std::string in;
    int generation;
    std::string out;
    int flag;
  } cases[] = {{"146.0", 1, "146.00000", 1},    {"146.01", 1, "146.01000", 0},   {"146.004", 1, "146.00000", 0},
               {"145.0125", 1, "145.01250", 1}, {"430.1", 2, "430.10000", 1},    {"430.0025", 2, "430.00250", 0},
               {"430.0031", 2, "430.00250", 0}, {"430.0060", 2, "430.00500", 0}, {"0", 2, "0.00000", 1}};
  for (const auto& c : cases) {
    SnappedFrequency s = SnapToStep(Frequency::Parse(c.in), c.generation);
    EXPECT_EQ(s.frequency.Text(), c.out) << c.in;
    EXPECT_EQ(s.flag, c.flag) << c.in;
  }
}

TEST(TestChannels, StoreAndLoad) {
  RadioImage image = RadioImage::Filled(0x00);
  std::vector<TestChannel> rows(16);
  rows[0] = {Frequency::Parse("146.004"), {}};  // receive only: transmit stored as FF
  rows[1] = {{}, Frequency::Parse("150.0")};    // no receive: the whole record is FF
  rows[15] = {Frequency::Parse("146.0"), Frequency::Parse("146.01")};
  ASSERT_TRUE(SetTestChannels(image, rows, 1));
  EXPECT_EQ(image.Span(0x0110, 16), "00006014FFFFFFFFFFFFFFFFFF0000FF");
  EXPECT_EQ(image.Span(0x0120, 16), std::string(32, 'F'));
  EXPECT_EQ(image.Span(0x0200, 16), "0000601400106014FFFFFFFFFF0100FF");
  auto back = GetTestChannels(image);
  EXPECT_EQ(back[0].rx->Text(), "146.00000");
  EXPECT_FALSE(back[0].tx);
  EXPECT_FALSE(back[1].set());
  EXPECT_EQ(back[15].tx->Text(), "146.01000");
  EXPECT_FALSE(back[2].set());  // rows left empty are stored as FF
}

TEST(BandRange, EditsAreClampedAsTheDialogDoes) {
  auto range = [](long long low, long long high) {
    return BandRange{Frequency::MHz(low), Frequency::MHz(high), {}, false};
  };
  BandRange r = ClampAfterLowEdit(range(80, 150), 2);
  EXPECT_EQ(r.low.Text(), "100.00000");
  EXPECT_EQ(r.high.Text(), "150.00000");
  r = ClampAfterLowEdit(range(400, 490), 2);
  EXPECT_EQ(r.high.Text(), "470.00000");
  r = ClampAfterLowEdit(range(400, 390), 2);
  EXPECT_EQ(r.high.Text(), "400.00000");
  r = ClampAfterHighEdit(range(300, 400), 2);
  EXPECT_EQ(r.low.Text(), "330.00000");
  r = ClampAfterHighEdit(range(450, 1200), 2);
  EXPECT_EQ(r.high.Text(), "999.99500");
  EXPECT_EQ(ClampFirstIf(Frequency::MHz(120)).Text(2), "99.99");
  EXPECT_EQ(ClampFirstIf(Frequency::MHz(-1)), Frequency());
}

TEST(BandRange, ApplyWritesIdentityAndDescriptor) {
  RadioImage image = DefaultImage("F8");
  BandRange range{Frequency::MHz(300), Frequency::MHz(340), Frequency::Parse("45.05"), true};
  ASSERT_TRUE(ApplyBandRange(image, range, 1));
  EXPECT_EQ(image.Span(0x03D0, 8), "0000FC3730313350");
  EXPECT_EQ(image.Span(0x0250, 13), "00000030000000340545FFFF01");
  range.highSide = false;
  ASSERT_TRUE(ApplyBandRange(image, range, 2));
  EXPECT_EQ(image.Span(0x03D0, 8), "0000FF3730313350");
  EXPECT_EQ(image.Byte(0x025C), 0);
}
