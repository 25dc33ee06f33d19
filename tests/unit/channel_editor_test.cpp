#include "core/data/channel_editor.h"

#include <gtest/gtest.h>

#include "core/data/memory_map.h"

using namespace qtr;

namespace {

ChannelContext Context(const std::string& edition = "qtr20p", Generation generation = Generation::Two) {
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
  e.rxTone = Tone::Ctcss(670);
  e.txTone = Tone::Dcs(0x023, false);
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

  ChannelEditor gen1(Context("qtr20p", Generation::One));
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

// "All high" or "all low" (03C4) follows the channels once they no longer agree with it, or the radio
// would ignore the channels' own power; "per channel" fits any channels and stays.
TEST(ChannelEditor, StoringAChannelKeepsThePowerSummaryTrue) {
  ChannelEditor ed(Context());
  RadioImage image = DefaultImage("F8");
  Options o = GetOptions(image);
  o.power = PowerChoice::AllLow;
  SetOptions(image, o);
  SetAllChannelsPower(image, false);
  ChannelDefaults low = InitialChannelDefaults(ed.context());
  low.highPower = false;
  ChannelEdit second = ed.Load(image, 2);
  ed.CommitRx(second, "405", low);
  ed.Store(image, second);
  EXPECT_EQ(GetOptions(image).power, PowerChoice::AllLow);
  ChannelEdit first = ed.Load(image, 1);
  first.highPower = true;
  ed.Store(image, first);
  EXPECT_EQ(GetOptions(image).power, PowerChoice::PerChannel);  // one high, one low
  EXPECT_EQ(image.Bit(0x03C4, 2), 1);
  second.highPower = true;
  ed.Store(image, second);
  EXPECT_EQ(GetOptions(image).power, PowerChoice::PerChannel);
  // All high, and the only channel goes low: all low.
  RadioImage one = DefaultImage("F8");
  o = GetOptions(one);
  o.power = PowerChoice::AllHigh;
  SetOptions(one, o);
  ChannelEdit only = ed.Load(one, 1);
  only.highPower = false;
  ed.Store(one, only);
  EXPECT_EQ(GetOptions(one).power, PowerChoice::AllLow);
  EXPECT_EQ(one.Bit(0x03C4, 0), 0);
  // With no channel left the stored choice stays.
  ed.CommitRx(only, "", low);
  o.power = PowerChoice::AllHigh;
  SetOptions(one, o);
  ed.Store(one, only);
  EXPECT_EQ(GetOptions(one).power, PowerChoice::AllHigh);
}

// What the dialog shows is what it writes: an empty channel has no switch on, and a stored channel keeps a
// switch the edition fixes (qtr20-all: wide, high power) through an edit elsewhere; the fixed value is taken
// only by a channel switched on.
TEST(ChannelEditor, LoadShowsTheSwitchesAsTheyWillBeWritten) {
  RadioImage image = DefaultImage("F8");
  Channel c = *GetChannel(image, 1);
  c.setHighPower(true);
  c.setWide(true);
  SetChannel(image, 1, c);
  ChannelEditor fixed(Context("qtr20-all"));
  ChannelEdit all = fixed.Load(image, 1);
  EXPECT_TRUE(all.highPower);
  EXPECT_TRUE(all.wide);
  all.beatShift = !all.beatShift;
  fixed.ApplyRules(all);
  EXPECT_FALSE(all.fixedByEdition);
  RadioImage stored = image;
  fixed.Store(stored, all);
  EXPECT_TRUE(GetChannel(stored, 1)->highPower() && GetChannel(stored, 1)->wide());
  for (int a = 0; a < kImageBytes; ++a) {
    if (a == ChannelAddr(1) + kRecordFlagsOffset) continue;
    EXPECT_EQ(stored.Byte(a), image.Byte(a)) << a;
  }
  ChannelEdit fresh = fixed.Load(image, 9);
  ChannelDefaults d = InitialChannelDefaults(fixed.context());
  d.wide = d.highPower = true;
  fixed.SetEnabled(fresh, true, d);
  EXPECT_FALSE(fresh.wide || fresh.highPower);
  EXPECT_TRUE(fresh.fixedByEdition);
  ChannelEdit plain = ChannelEditor(Context()).Load(image, 1);
  EXPECT_TRUE(plain.highPower);
  EXPECT_TRUE(plain.wide);
  ChannelEdit empty = ChannelEditor(Context()).Load(image, 9);
  EXPECT_FALSE(empty.enabled);
  EXPECT_FALSE(empty.wide || empty.highPower || empty.scan || empty.busyLockout || empty.beatShift);
}

TEST(ChannelEditor, SavedDefaultsSurviveAModelChange) {
  ChannelDefaults saved;
  saved.rx = Frequency::Parse("405.00000");
  saved.tx = std::nullopt;
  saved.rxTone = Tone::Ctcss(670);
  saved.busyLockout = true;
  saved.wide = saved.highPower = true;
  ChannelContext same = Context();
  ChannelDefaults kept = CarryDefaults(saved, same);
  EXPECT_EQ(kept.rx.Text(), "405.00000");
  EXPECT_FALSE(kept.tx);
  EXPECT_EQ(kept.rxTone, Tone::Ctcss(670));
  EXPECT_TRUE(kept.busyLockout && kept.wide && kept.highPower);
  ChannelContext other = Context("qtr20-all");
  other.band = {Frequency::MHz(450), Frequency::MHz(470)};
  saved.tx = Frequency::Parse("406.00000");
  ChannelDefaults moved = CarryDefaults(saved, other);
  EXPECT_EQ(moved.rx.Text(), "450.00000");  // outside the new band: its default frequency
  ASSERT_TRUE(moved.tx);
  EXPECT_EQ(moved.tx->Text(), "450.00000");
  EXPECT_EQ(moved.rxTone, Tone::Ctcss(670));
  EXPECT_TRUE(moved.busyLockout);
  EXPECT_FALSE(moved.wide || moved.highPower);  // fixed on this edition
}

TEST(ChannelEditor, ExplainsWhatATypedFrequencyBecame) {
  ChannelEditor ed(Context());  // 400-420 MHz, 6.25/2.5 kHz steps
  struct Case {
    const char* typed;
    FrequencyChange change;
  };
  const Case cases[] = {
      {"410.1", FrequencyChange::None},       {"410.10000", FrequencyChange::None},
      {"abc", FrequencyChange::NotANumber},   {"41o.1", FrequencyChange::NotANumber},
      {"410,1", FrequencyChange::NotANumber}, {"1.2.3", FrequencyChange::NotANumber},
      {"395", FrequencyChange::BelowBand},    {"0", FrequencyChange::BelowBand},
      {"430", FrequencyChange::AboveBand},    {"410.1003", FrequencyChange::Snapped},
      {"  410.0025 ", FrequencyChange::None}, {"", FrequencyChange::None},
  };
  for (const Case& c : cases) {
    int flag = 0;
    std::optional<Frequency> result;
    if (!std::string(c.typed).empty()) result = ed.ClampAndSnap(Frequency::Parse(c.typed), flag);
    EXPECT_EQ(ed.ExplainCommit(c.typed, result), c.change) << c.typed << " -> " << (result ? result->Text() : "");
  }
  // A transmit frequency that went off: only text that is no number is worth telling.
  EXPECT_EQ(ed.ExplainCommit("xyz", std::nullopt), FrequencyChange::NotANumber);
  EXPECT_EQ(ed.ExplainCommit("0", std::nullopt), FrequencyChange::None);
}

namespace {

// Channels 1..5 with their own receive frequencies; 1, 2 and 4 scanned, channel 1 the priority channel.
RadioImage FiveChannels() {
  RadioImage image = DefaultImage("F8");
  ClearChannelTable(image);
  for (int n = 1; n <= 5; ++n) {
    Channel c;
    c.rx = Frequency::MHz(400 + n);
    c.tx = c.rx;
    SetChannel(image, n, c);
    SetScan(image, n, n != 3 && n != 5);
  }
  Options o = GetOptions(image);
  o.scanFunction = 1;
  o.priorityChannel = 1;
  SetOptions(image, o);
  return image;
}

}  // namespace

TEST(ChannelEditor, MovingChannelsCarriesRecordsScanBytesAndThePriorityChannel) {
  const RadioImage start = FiveChannels();
  RadioImage image = start;
  // Channels 2 and 3 move up together: channel 1 ends up after them.
  EXPECT_EQ(MoveChannels(image, Generation::Two, {3, 2}, -1), (std::vector<int>{1, 2}));
  const int order[] = {2, 3, 1, 4, 5};
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(image.Span(ChannelAddr(n), 16), start.Span(ChannelAddr(order[n - 1]), 16)) << n;
    EXPECT_EQ(GetScan(image, n), GetScan(start, order[n - 1])) << n;
  }
  EXPECT_EQ(GetOptions(image).priorityChannel, 3);
  for (int a : ChangedBytes(start, image))
    EXPECT_TRUE((a >= ChannelAddr(1) && a < ChannelAddr(4)) || (a >= kScanListAddr && a < kScanListAddr + 3) ||
                a == kPriorityAddr)
        << a;
  // Moving them back down restores the image byte for byte.
  EXPECT_EQ(MoveChannels(image, Generation::Two, {1, 2}, +1), (std::vector<int>{2, 3}));
  EXPECT_EQ(image.text(), start.text());
  // A selection that would leave 1..16 moves nothing; so do no channels and no direction.
  for (auto [channels, direction] :
       std::vector<std::pair<std::vector<int>, int>>{{{1, 4}, -1}, {{16}, +1}, {{}, -1}, {{3}, 0}}) {
    EXPECT_TRUE(MoveChannels(image, Generation::Two, channels, direction).empty());
    EXPECT_EQ(image.text(), start.text());
  }
}

TEST(ChannelEditor, EmptyingChannelsTakesThemOutOfTheScanListAndItsSettings) {
  RadioImage image = FiveChannels();
  EmptyChannels(image, Generation::Two, {1, 3});
  for (int n : {1, 3}) {
    EXPECT_FALSE(GetChannel(image, n)) << n;
    EXPECT_FALSE(GetScan(image, n)) << n;
  }
  EXPECT_TRUE(GetChannel(image, 2));
  // The priority channel was emptied: no priority any more; two scanned channels keep scanning on.
  EXPECT_EQ(GetOptions(image).priorityChannel, 0);
  EXPECT_EQ(GetOptions(image).scanFunction, 1);
  EmptyChannels(image, Generation::Two, {2});
  EXPECT_EQ(GetOptions(image).scanFunction, 0);
}

// The tone switches: invert goes with DQT, and is offered only while transmit can be edited.
TEST(ChannelEditor, InvertGoesWithDqt) {
  EXPECT_FALSE(ToneFlagsAfterClick({false, true, false}).invert);
  EXPECT_TRUE(ToneFlagsAfterClick({true, true, true}).invert);
  EXPECT_TRUE(ToneFlagsAfterClick({false, false, true}).extension);
  EXPECT_TRUE(InvertChoosable({true, false, false}, true));
  EXPECT_FALSE(InvertChoosable({true, false, false}, false));
  EXPECT_FALSE(InvertChoosable({false, true, false}, true));
}
