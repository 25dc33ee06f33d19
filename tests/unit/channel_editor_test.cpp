#include "core/data/channel_editor.h"

#include <gtest/gtest.h>

#include "core/data/memory_map.h"

using namespace qtr;

namespace {

ChannelContext Context(const std::string& edition = "qtr20p", int generation = 2) {
  ChannelContext ctx;
  ctx.edition = edition;
  ctx.modelCode = "F8";
  ctx.band = {Frequency::MHz(400), Frequency::MHz(420)};
  ctx.generation = generation;
  return ctx;
}

// Byte positions of the image where two hex texts differ.
std::vector<int> ChangedBytes(const RadioImage& a, const RadioImage& b) {
  std::vector<int> out;
  for (int addr = 0; addr < kImageBytes; ++addr)
    if (a.Span(addr, 1) != b.Span(addr, 1)) out.push_back(addr);
  return out;
}

}  // namespace

TEST(ChannelEditor, EditingAChannelChangesExactlyItsRecordAndScanByte) {
  ChannelEditor ed(Context());
  ChannelDefaults defaults = InitialChannelDefaults(ed.context());
  RadioImage image = DefaultImage("F8");
  RadioImage before = image;
  ChannelEdit e = ed.Load(image, 3);
  ASSERT_FALSE(e.enabled);
  ed.CommitRx(e, "410.1234", defaults);  // snapped to 6.25/2.5 kHz and copied to transmit
  e.rxTone = "67.0";
  e.txTone = "D023N";
  ed.Store(image, e);
  // 410.1225 MHz (nearer the 2.5 kHz grid), tones, wide and high power from the defaults.
  EXPECT_EQ(image.Span(ChannelAddr(3), 16),
            "50220141"
            "50220141"
            "7006"
            "2380"
            "FB"
            "00"
            "00"
            "FF");
  for (int a : ChangedBytes(before, image))
    EXPECT_TRUE((a >= ChannelAddr(3) && a < ChannelAddr(4)) || a == kScanListAddr + 2) << a;
  EXPECT_TRUE(GetScan(image, 3));
}

TEST(ChannelEditor, FrequencyRules) {
  ChannelEditor ed(Context());
  ChannelDefaults defaults = InitialChannelDefaults(ed.context());
  ChannelEdit e = ed.Load(DefaultImage("F8"), 2);
  ed.CommitRx(e, "395", defaults);  // below the band: clamped to its lower edge
  EXPECT_EQ(e.rx.Text(), "400.00000");
  EXPECT_EQ(e.tx.Text(), "400.00000");
  EXPECT_TRUE(e.txEnabled && e.scan);
  ed.CommitTx(e, "430.0031");  // above the band: clamped
  EXPECT_EQ(e.tx.Text(), "420.00000");
  ed.CommitTx(e, "0");
  EXPECT_FALSE(e.txEnabled);
  EXPECT_EQ(ed.Record(e).substr(8, 8), "FFFFFFFF");
  EXPECT_EQ(ed.Record(e).substr(20, 4), "FFFF");
  ed.CommitRx(e, "", defaults);
  EXPECT_FALSE(e.enabled);
  EXPECT_EQ(ed.Record(e), std::string(32, 'F'));

  ChannelEditor gen1(Context("qtr20p", 1));
  e = gen1.Load(DefaultImage("F8"), 2);
  gen1.CommitRx(e, "410.0100", defaults);
  EXPECT_EQ(e.rxStep, 0);
  gen1.CommitRx(e, "410.0125", defaults);
  EXPECT_EQ(e.rxStep, 1);
}

TEST(ChannelEditor, ClearingTheReceiveFrequencyEmptiesTheChannelAndItsScanByte) {
  ChannelEditor ed(Context());
  RadioImage image = DefaultImage("F8");
  SetScan(image, 1, true);
  ChannelEdit e = ed.Load(image, 1);
  ASSERT_TRUE(e.enabled);
  ed.CommitRx(e, "  ", InitialChannelDefaults(ed.context()));
  ed.Store(image, e);
  EXPECT_EQ(image.Span(ChannelAddr(1), 16), std::string(32, 'F'));
  EXPECT_EQ(image.Byte(kScanListAddr), 0);
}

TEST(ChannelEditor, EditionLocksAndDefaults) {
  ChannelEditor k(Context("qtr23k"));
  ChannelEdit e = k.Load(DefaultImage("F8"), 4);
  ChannelDefaults d = InitialChannelDefaults(k.context());
  d.wide = true;
  k.SetEnabled(e, true, d);
  EXPECT_FALSE(e.wide);  // the wide box is fixed off on this edition
  EXPECT_EQ(e.rx.Text(), "400.00000");
  d.busyLockout = true;
  d.rx = Frequency::Parse("405.00000");
  ChannelEditor ed(Context());
  ed.SetEnabled(e, true, d);
  EXPECT_TRUE(e.busyLockout);
  EXPECT_EQ(e.rx.Text(), "405.00000");
  ChannelDefaults saved = ed.AsDefaults(e);
  EXPECT_EQ(saved.rx.Text(), "405.00000");
  BandLimits band{Frequency::MHz(400), Frequency::MHz(420)};
  EXPECT_TRUE(OutOfBand(Frequency::Parse("420.00001"), band));
  EXPECT_FALSE(OutOfBand(Frequency::MHz(420), band));
  EXPECT_FALSE(OutOfBand(Frequency(), band));
}
