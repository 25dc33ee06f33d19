/*
 * Checks the memory-map accessors against images built byte by byte: channel records decode and
 * re-encode to the same hex, options decode with fallbacks for out-of-range bytes, and storing
 * leaves bits no field owns. Tail elimination, revert and band-descriptor codings are checked both
 * ways, and decoding must not fail for any fill byte or for a short or garbled image. Images are
 * hex text, two characters per byte, so each SetSpan string is twice its byte count.
 */
#include "core/data/memory_map.h"

#include <gtest/gtest.h>

#include "core/data/codecs.h"
#include "core/data/form_rules.h"

using namespace qtr;

namespace {

// An image as a careful reader of the memory map would build it by hand.
RadioImage Fixture() {
  // Starting from FF means every area the fixture does not set reads as erased; channel 4 is one
  // such area.
  RadioImage image = RadioImage::Filled(0xFF);
  // Channel 1: 446.00625 MHz both ways, 67.0 Hz decode, D023I encode, busy lockout on, wide, high power.
  image.SetSpan(0x0010,
                "25066044"
                "25066044"
                "7006"
                "23C0"
                "FA"
                "01"
                "00"
                "FF");
  // Channel 2: receive only, with a stray transmit tone that must not show.
  image.SetSpan(0x0020,
                "00006014"
                "FFFFFFFF"
                "FFFF"
                "7006"
                "DF"
                "01"
                "01"
                "FF");
  // Channel 3: all zero = empty.
  image.SetSpan(0x0030, std::string(32, '0'));
  // Scan bytes, one per channel from 0x0270. Three non-zero entries give ScanCount 3, even though
  // channel 3 is empty.
  image.SetSpan(0x0270,
                "01"
                "05"
                "01"
                "00" +
                    std::string(24, '0'));
  // 0x0260 onward feeds the scan-related options. OptionsDecodeWithFallbacks expects priority
  // channel 16 from 10, and look-back off from FF.
  image.SetSpan(0x0260,
                "02"
                "10"
                "03"
                "0A"
                "01"
                "FF");
  // The eight option bytes at 0x03C0. Several hold out-of-range values on purpose, to exercise the
  // fallbacks checked below.
  image.SetSpan(0x03C0,
                "DD"
                "07"
                "03"
                "0B"
                "E2"
                "0B"
                "3D"
                "10");
  return image;
}

}  // namespace

TEST(MemoryMap, ChannelsDecodeAsWritten) {
  RadioImage image = Fixture();
  auto c1 = GetChannel(image, 1);
  ASSERT_TRUE(c1);
  EXPECT_EQ(c1->rx.Text(), "446.00625");
  EXPECT_EQ(c1->tx->Text(), "446.00625");
  EXPECT_EQ(c1->rxToneWord, "7006");
  EXPECT_TRUE(c1->busyLockout());
  EXPECT_FALSE(c1->beatShift());
  EXPECT_TRUE(c1->wide());
  EXPECT_TRUE(c1->highPower());
  EXPECT_EQ(c1->rxStep, 1);
  EXPECT_EQ(c1->txStep, 0);
  auto c2 = GetChannel(image, 2);
  ASSERT_TRUE(c2);
  EXPECT_FALSE(c2->tx);
  EXPECT_FALSE(c2->wide());
  // The all-zero channel 3 and the erased channel 4 both decode as no channel, as does number 17.
  EXPECT_FALSE(GetChannel(image, 3));
  EXPECT_FALSE(GetChannel(image, 4));
  EXPECT_FALSE(GetChannel(image, 17));
  EXPECT_TRUE(GetScan(image, 2));  // any non-zero byte is scanned
  EXPECT_EQ(ScanCount(image), 3);
  EXPECT_EQ(BandwidthSummary(image), 2);
  EXPECT_EQ(PowerSummary(image), PowerChoice::PerChannel);
}

TEST(MemoryMap, ChannelRecordRoundTrip) {
  RadioImage image = Fixture();
  auto c1 = GetChannel(image, 1);
  EXPECT_EQ(EncodeChannelRecord(*c1), image.Span(0x0010, 16));
  Channel c;
  c.rx = Frequency::Parse("430.12500");
  // Setting bits 3, 4, 6 and 7 gives 0x08 + 0x10 + 0x40 + 0x80 = D8. The digits are stored two per
  // byte, lowest pair first: 430.12500 becomes 00 25 01 43. A missing transmit frequency and
  // missing tones are stored as FF.
  c.flags = 0x00;  // bits 3, 4, 6, 7 are always written as 1
  c.rxStep = 1;
  EXPECT_EQ(EncodeChannelRecord(c), "00250143FFFFFFFFFFFFFFFFD80100FF");
  ASSERT_TRUE(SetChannel(image, 16, c));
  EXPECT_EQ(GetChannel(image, 16)->rx.Text(), "430.12500");
  EXPECT_TRUE(ClearChannel(image, 16));
  EXPECT_FALSE(GetChannel(image, 16));
}

TEST(MemoryMap, OptionsDecodeWithFallbacks) {
  Options o = GetOptions(Fixture());
  EXPECT_EQ(o.scanFunction, 2);
  EXPECT_EQ(o.priorityChannel, 16);
  EXPECT_EQ(o.revertCode, 3);
  EXPECT_EQ(o.txPause, 9);
  EXPECT_EQ(o.dwell, 0);
  EXPECT_EQ(o.lookBack, 0);  // FF is off
  EXPECT_EQ(o.squelch, 7);
  EXPECT_EQ(o.monitorKey, 3);
  EXPECT_EQ(o.timeOut, 0);      // 0B is above 10: off
  EXPECT_EQ(o.totPreAlert, 0);  // 0B is above 10: off
  EXPECT_EQ(o.totRekey, 0);     // 3D = 61 is above 60: off
  EXPECT_EQ(o.totReset, 0);     // 10 hex = 16, above 15
  EXPECT_TRUE(o.beep);
  EXPECT_FALSE(o.batterySave);
  EXPECT_EQ(o.batterySaveRatio, 1);
  EXPECT_FALSE(o.emergencyAlarm);
  EXPECT_EQ(o.tailElimination, kTail120And180);
  EXPECT_EQ(o.power, PowerChoice::AllLow);  // E2: bit 2 clear, bit 0 clear = all low
  EXPECT_FALSE(o.disablePowerSwitch);
  EXPECT_TRUE(o.wiredClone);
  EXPECT_TRUE(o.manualAdjust);
}

TEST(MemoryMap, StoringKeepsBitsNoFieldOwns) {
  RadioImage image = Fixture();
  image.SetByte(0x03C0, 0x0C);  // bits 2 and 3: not ours
  image.SetByte(0x03C4, 0xE0);  // bits 5..7: not ours
  Options o = GetOptions(image);
  o.beep = true;
  o.tailElimination = kTail120;
  o.power = PowerChoice::PerChannel;
  o.priorityChannel = 0;
  ASSERT_TRUE(SetOptions(image, o));
  // The foreign bits 0x0C survive, beep adds 0x01, and 120 tail elimination adds 0x80, giving
  // 0x8D.
  EXPECT_EQ(image.Byte(0x03C0), 0x0C | 0x01 | 0x80);
  EXPECT_EQ(image.Byte(0x03C4) & 0xE0, 0xE0);
  // A priority channel of 0 is stored as 0 at 0x0261.
  EXPECT_EQ(image.Byte(0x0261), 0);
  Options back = GetOptions(image);
  EXPECT_EQ(back.tailElimination, kTail120);
  EXPECT_EQ(back.power, PowerChoice::PerChannel);
  // A stored image decodes to the same options.
  RadioImage copy = image;
  ASSERT_TRUE(SetOptions(copy, back));
  EXPECT_EQ(copy, image);
}

TEST(MemoryMap, TailEliminationUsesOneCodingBothWays) {
  struct Case {
    int bits, entry;
  } cases[] = {{0x00, kTail180}, {0x80, kTail120}, {0xC0, kTail120And180}, {0x40, kTail120}};
  for (const auto& c : cases) {
    RadioImage image = RadioImage::Filled(0x00);
    image.SetByte(0x03C0, c.bits);
    EXPECT_EQ(GetOptions(image).tailElimination, c.entry) << c.bits;
  }
  for (int entry : {kTail120, kTail180, kTail120And180}) {
    RadioImage image = RadioImage::Filled(0x00);
    Options o;
    o.tailElimination = entry;
    SetOptions(image, o);
    EXPECT_EQ(GetOptions(image).tailElimination, entry);
  }
}

TEST(MemoryMap, RevertChannelCodings) {
  // For each generation and priority setting, RevertCode and RevertEntry must be inverses across
  // all entries. The spot checks show the same code meaning different entries: code 3 is entry 6
  // on generation two without priority, and 2 with it.
  for (Generation g : {Generation::One, Generation::Two})
    for (bool priority : {false, true})
      for (int entry = 0; entry < RevertEntryCount(g, priority); ++entry)
        EXPECT_EQ(RevertEntry(RevertCode(entry, g, priority), g, priority), entry)
            << GenerationNumber(g) << priority << entry;
  EXPECT_EQ(RevertEntry(1, Generation::One, false), 2);
  EXPECT_EQ(RevertEntry(3, Generation::One, true), 4);
  EXPECT_EQ(RevertEntry(6, Generation::One, false), 1);
  EXPECT_EQ(RevertEntry(5, Generation::One, false), 0);
  EXPECT_EQ(RevertEntry(3, Generation::Two, false), 6);
  EXPECT_EQ(RevertEntry(3, Generation::Two, true), 2);
}

TEST(MemoryMap, BandDescriptor) {
  RadioImage image = RadioImage::Filled(0xFF);
  ASSERT_TRUE(
      SetBandDescriptor(image, {true, Frequency::MHz(146), Frequency::MHz(174), Frequency::Parse("49.95"), true}));
  // The limits use the channel digit layout, so 146 MHz becomes 00006014. The first IF takes two
  // bytes at 0x0258, with 49.95 stored as 9549.
  EXPECT_EQ(image.Span(0x0250, 13), "00006014000040179549FFFF01");
  BandDescriptor d = GetBandDescriptor(image);
  EXPECT_EQ(d.low.Text(), "146.00000");
  EXPECT_EQ(d.high.Text(), "174.00000");
  EXPECT_EQ(d.firstIf.Text(2), "49.95");
  EXPECT_TRUE(d.highSide);
  ASSERT_TRUE(
      SetBandDescriptor(image, {true, Frequency::MHz(350), Frequency::MHz(390), Frequency::Parse("5.5"), false}));
  EXPECT_EQ(image.Span(0x0258, 2), "5005");  // 05.50 MHz, padded with a leading 0
}

TEST(MemoryMap, DecodingIsTotalForEveryByteValue) {
  // Each of the 256 fill bytes must decode to options within their ranges. All channels and the
  // band descriptor must decode without failing.
  for (int v = 0; v < 256; ++v) {
    RadioImage image = RadioImage::Filled(v);
    Options o = GetOptions(image);
    EXPECT_GE(o.scanFunction, 0);
    EXPECT_LE(o.scanFunction, 2);
    EXPECT_LE(o.monitorKey, 3);
    EXPECT_LE(o.squelch, 9);
    EXPECT_LE(o.txPause, 9);
    EXPECT_LE(o.lookBack, 48);
    for (int n = 1; n <= kChannelCount; ++n) GetChannel(image, n);
    GetBandDescriptor(image);
  }
  // A short or garbled image decodes to the fallbacks too.
  Options o = GetOptions(RadioImage("12XZ"));
  EXPECT_EQ(o.scanFunction, 0);
  EXPECT_FALSE(GetChannel(RadioImage("12"), 1));
}
