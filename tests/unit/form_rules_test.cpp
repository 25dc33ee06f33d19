/*
 * Tests the form rules that decide what the main form and the channel dialog offer and write.
 * These cover voice and bandwidth boxes by edition, model and band; channel edit locks and
 * defaults; "all" power and bandwidth choices applied to used channels; scan settings cleaned up
 * when scanned channels go; revert byte round trips; and model change plans. Each test builds its
 * images from DefaultImage, mostly through WithScannedChannels. It then checks the rule through
 * the getters, so an image and the options read back from it must agree.
 */
#include "core/data/form_rules.h"

#include <gtest/gtest.h>

#include "core/data/codecs.h"
#include "core/data/memory_map.h"

using namespace qtr;

namespace {

// Reduces combo entries to their text numbers so a whole list compares in one expectation.
std::vector<int> Texts(const std::vector<ComboEntry>& entries) {
  std::vector<int> out;
  for (const auto& e : entries) out.push_back(e.textNumber);
  return out;
}

// An image with channels 1..n used and scanned.
RadioImage WithScannedChannels(int n) {
  RadioImage image = DefaultImage("F8");
  for (int k = 1; k <= n; ++k) {
    Channel c;
    c.rx = Frequency::MHz(401);
    c.tx = c.rx;
    // Every flag bit set gives a known starting state, so a later rule that clears a flag shows in
    // the result.
    c.flags = 0xFF;
    SetChannel(image, k, c);
    SetScan(image, k, true);
  }
  return image;
}

}  // namespace

TEST(FormRules, VoiceBoxesByEditionModelAndBand) {
  struct Case {
    std::string edition, model, band;
    std::vector<int> languages;
    size_t types;
  } cases[] = {
      {"qtr20p", "F8", "", {90024, 90033, 90034, 4065}, 9},
      {"qtr20p", "F9", "", {90024, 4072}, 5},
      {"qtr23k", "F6", "", {90024, 4072}, 5},
      {"dalvo5100", "FF", "146-174", {90024, 4072}, 5},
      {"ord20", "FF", "433-447", {90024, 4072}, 5},
      {"m7-446", "F8", "", {90024}, 5},
      {"qtr20-all", "FF", "446-447", {90024, 4072}, 5},
      {"qtr20-all", "FF", "146-174", {90024, 90033, 90034, 4065}, 9},
  };
  // The language texts must match in order, while only the count of voice types is compared.
  for (const auto& c : cases) {
    EXPECT_EQ(Texts(VoiceLanguageEntries(c.edition, c.model, c.band)), c.languages) << c.edition << c.model;
    EXPECT_EQ(VoiceTypeEntries(c.edition, c.model, c.band).size(), c.types) << c.edition << c.model;
  }
  auto single = VoiceLanguageEntries("qtr23k", "F6", "");
  EXPECT_EQ(EntryForCode(single, 2, 1), 1);  // code 2 shows the single language
  EXPECT_EQ(EntryForCode(single, 1, 1), 1);  // a code without text falls back to entry 1
  auto second = VoiceTypeEntries("qtr23k", "F6", "");
  // In the voice types of this edition, code 7 is shown by entry 3, while code 5 falls back to
  // entry 1.
  EXPECT_EQ(EntryForCode(second, 7, 1), 3);
  EXPECT_EQ(EntryForCode(second, 5, 1), 1);
  EXPECT_EQ(VoiceLanguageLabel("ZB", "FF"), 4067);
  EXPECT_EQ(VoiceLanguageLabel("qtr20p", "F8"), 4064);
}

// A fixed model on a 446 MHz band is no open-code band: every edition offering it shows the same voice box.
TEST(FormRules, VoiceBoxesOfAFixedModelFollowTheModelNotItsBand) {
  struct Case {
    std::string edition, model, key;
    std::vector<int> languages;
  } cases[] = {
      {"qtr20-all", "F9", "", {90024, 4072}},        {"qtr20repair", "F9", "", {90024, 4072}},
      {"qtr20s", "F9", "", {90024, 4072}},           {"qtr20p", "F9", "", {90024, 4072}},
      {"qtr20-all", "FA", "", {90024, 4072}},        {"qtr20-all", "FF", "446-447", {90024, 4072}},
      {"qtr20-all", "FF", "433-447", {90024, 4072}}, {"qtr20-all", "F8", "", {90024, 90033, 90034, 4065}},
  };
  for (const auto& c : cases) {
    RadioImage image = DefaultImage(c.model, c.key);
    // The band key is read back from the built image rather than taken from the case, so the check
    // covers what the image really holds.
    std::string band = BandKeyOf(image, c.model);
    EXPECT_EQ(Texts(VoiceLanguageEntries(c.edition, c.model, band)), c.languages) << c.edition << " " << c.model;
  }
  EXPECT_EQ(BandKeyOf(DefaultImage("FF", "446-447"), "FF"), "446-447");
  // A generation-1 FC image yields no band key.
  EXPECT_EQ(BandKeyOf(DefaultImage("FC", "", Generation::One), "FC"), "");
}

TEST(FormRules, EditionAndModelDefaults) {
  EXPECT_EQ(DefaultBandwidthEntry("qtr20p", "F8", ""), 0);
  EXPECT_EQ(DefaultBandwidthEntry("qtr20p", "F9", ""), 1);
  EXPECT_EQ(DefaultBandwidthEntry("qtr23k", "F6", ""), 1);
  EXPECT_EQ(DefaultBandwidthEntry("qtr20-all", "FF", "433-447"), 1);
  EXPECT_TRUE(ShowsPowerSwitchBox("qtr20repair", "433-447"));
  EXPECT_FALSE(ShowsPowerSwitchBox("qtr20repair", "446-447"));
  EXPECT_FALSE(ShowsPowerSwitchBox("qtr20p", "433-447"));

  BandLimits b446{Frequency::MHz(446), Frequency::MHz(447)}, b400{Frequency::MHz(400), Frequency::MHz(420)};
  // With the third argument true, the lower limit of an F9 on a 446-447 MHz band drops to 445 MHz;
  // with it false, the band edge stays.
  EXPECT_EQ(ChannelClampLimits(b446, "F9", true).low, Frequency::MHz(445));
  EXPECT_EQ(ChannelClampLimits(b446, "F9", false).low, Frequency::MHz(446));
  EXPECT_EQ(ChannelClampLimits(b400, "F8", true).high, Frequency::MHz(420));
  // An FF on a 446 MHz band defaults to 446.00625 rather than the band's lower edge, while an F8
  // on 400-420 MHz gets the edge.
  EXPECT_EQ(DefaultChannelFrequency("qtr20-all", "FF", b446).Text(), "446.00625");
  EXPECT_EQ(DefaultChannelFrequency("qtr20p", "F8", b400), Frequency::MHz(400));

  struct Case {
    std::string edition, model;
    Generation generation;
    bool wide, power, powerDisabled;
  } locks[] = {
      {"qtr20p", "F8", Generation::Two, false, false, false}, {"qtr23k", "F6", Generation::Two, true, false, false},
      {"ZB", "FF", Generation::Two, true, true, false},       {"qtr20s1", "F9", Generation::Two, true, true, false},
      {"qtr20s", "F9", Generation::Two, true, false, false},  {"qtr20p", "F8", Generation::One, false, false, true}};
  for (const auto& c : locks) {
    ChannelEditLocks l = ChannelEditLocksFor(c.edition, c.model, c.generation);
    EXPECT_EQ(l.wide, c.wide) << c.edition;
    EXPECT_EQ(l.power, c.power) << c.edition;
    EXPECT_EQ(l.powerDisabledOnly, c.powerDisabled) << c.edition;
  }
}

// Only used channels change: channels 1 and 2 take the new power and width, and channel 3 stays
// blank.
TEST(FormRules, ChannelWideChangesTouchOnlyUsedChannels) {
  RadioImage image = WithScannedChannels(2);
  SetAllChannelsPower(image, false);
  SetAllChannelsWide(image, true);
  EXPECT_FALSE(GetChannel(image, 1)->highPower());
  EXPECT_TRUE(GetChannel(image, 2)->wide());
  EXPECT_EQ(image.Span(ChannelAddr(3), 16), std::string(32, 'F'));
  // Every used channel low gives AllLow; with no used channel, the summary is nullopt.
  EXPECT_EQ(PowerSummary(image), PowerChoice::AllLow);
  ClearChannelTable(image);
  EXPECT_EQ(ScanCount(image), 0);
  EXPECT_EQ(PowerSummary(image), std::nullopt);
  EXPECT_EQ(image.Span(0x0370, 1), "FF");
  EXPECT_EQ(image.Span(0x036F, 1), "00");
  for (int n = 1; n <= 16; ++n) EXPECT_FALSE(GetChannel(image, n));
}

// The main form's power and bandwidth boxes: "all" entries set every used channel, "per channel" none; a
// narrow-only edition's bandwidth box shows "all narrow" again after any choice.
TEST(FormRules, PowerAndBandwidthBoxesSpeakForEveryChannel) {
  const RadioImage base = WithScannedChannels(3);
  struct Case {
    bool power;
    int entry;
    bool applied, on;
  };
  // Entries 0 and 1 set every used channel on or off; entry 2 (per channel) writes nothing and
  // reports false.
  for (Case c : {Case{true, 0, true, true}, Case{true, 1, true, false}, Case{true, 2, false, false},
                 Case{false, 0, true, true}, Case{false, 1, true, false}, Case{false, 2, false, false}}) {
    SCOPED_TRACE(std::string(c.power ? "power " : "bandwidth ") + std::to_string(c.entry));
    RadioImage image = base;
    // Channel 2 starts opposite to the expected result, so an applied choice must visibly change
    // it.
    SetChannelHighPower(image, 2, !c.on);
    SetChannelWide(image, 2, !c.on);
    RadioImage before = image;
    EXPECT_EQ(c.power ? ApplyPowerChoice(image, PowerChoiceAt(c.entry)) : ApplyBandwidthChoice(image, c.entry),
              c.applied);
    if (!c.applied) {
      // A choice that is not applied must leave every byte as it was.
      EXPECT_EQ(image, before);
      continue;
    }
    for (int n = 1; n <= 3; ++n)
      EXPECT_EQ(c.power ? GetChannel(image, n)->highPower() : GetChannel(image, n)->wide(), c.on) << n;
    // Unused channel 4 must stay blank after an applied choice.
    EXPECT_EQ(image.Span(ChannelAddr(4), 16), std::string(32, 'F'));
  }
  // On qtr23k, choice 0 shows entry 1 afterwards and choice 2 stays; on qtr20p, choice 0 stays.
  EXPECT_EQ(BandwidthEntryAfterChoice("qtr23k", 0), 1);
  EXPECT_EQ(BandwidthEntryAfterChoice("qtr23k", 2), 2);
  EXPECT_EQ(BandwidthEntryAfterChoice("qtr20p", 0), 0);
}

// Delete all leaves no channel and the scan settings of an image without channels; other options stay.
TEST(FormRules, DeleteAllResetsTheScanSettings) {
  for (Generation generation : {Generation::One, Generation::Two}) {
    RadioImage image = WithScannedChannels(4);
    Options o = GetOptions(image);
    o.scanFunction = 2;
    o.priorityChannel = 4;
    // The revert byte is encoded for entry 3 with a priority channel present, and must read as
    // entry 0 without one after the delete.
    o.revertCode = RevertCode(3, generation, true);
    o.txPause = 1;
    o.dwell = 9;
    o.lookBack = 12;
    // Squelch is set to 7 and must survive the delete, showing that options outside scanning are
    // kept.
    o.squelch = 7;
    SetOptions(image, o);
    DeleteAllChannelsAndScanSettings(image, generation);
    for (int n = 1; n <= kChannelCount; ++n) EXPECT_FALSE(GetChannel(image, n)) << n;
    EXPECT_EQ(ScanCount(image), 0);
    o = GetOptions(image);
    EXPECT_EQ(o.scanFunction, 0);
    EXPECT_EQ(o.priorityChannel, 0);
    EXPECT_EQ(RevertEntry(o.revertCode, generation, false), 0) << GenerationNumber(generation);
    // Transmit pause, dwell and look-back go back to 5, 5 and 0, the values of an image without
    // channels.
    EXPECT_EQ(o.txPause, 5);  // 3.0 s
    EXPECT_EQ(o.dwell, 5);
    EXPECT_EQ(o.lookBack, 0);
    EXPECT_EQ(o.squelch, 7);
  }
}

TEST(FormRules, ScanDependencies) {
  RadioImage image = WithScannedChannels(3);
  Options o = GetOptions(image);
  o.scanFunction = 1;
  o.priorityChannel = 3;
  SetOptions(image, o);
  // Taking the priority channel out of the scan list clears the priority; two scanned channels
  // remain, so scanning stays on.
  SetScan(image, 3, false);
  ApplyScanDependencies(image, Generation::Two);
  o = GetOptions(image);
  EXPECT_EQ(o.priorityChannel, 0);
  EXPECT_EQ(o.scanFunction, 1);
  // With only channel 1 scanned, scanning turns off and the revert setting goes to entry 0.
  SetScan(image, 2, false);
  ApplyScanDependencies(image, Generation::Two);
  o = GetOptions(image);
  EXPECT_EQ(o.scanFunction, 0);
  EXPECT_EQ(RevertEntry(o.revertCode, Generation::Two, false), 0);
  // One scanned channel gives false and two give true.
  EXPECT_FALSE(ScanPossible(image));
  EXPECT_TRUE(ScanPossible(WithScannedChannels(2)));

  // What the form shows for an image that holds scan on with one scanned channel is what the rule writes.
  Options held = GetOptions(image);
  held.scanFunction = 2;
  // Scan function 2 held with one scanned channel is shown as 0, matching what
  // ApplyScanDependencies writes; two scanned channels keep 2.
  EXPECT_EQ(ScanSettingsAllowed(image, held, Generation::Two).scanFunction, 0);
  EXPECT_EQ(ScanSettingsAllowed(WithScannedChannels(2), held, Generation::Two).scanFunction, 2);
  EXPECT_TRUE(HasVoiceOptions(Generation::Two));
  EXPECT_FALSE(HasVoiceOptions(Generation::One));

  // In generation 2, flags false,true map selection 3 to 5 and 1 to 1; flags true,false map 5 to 3
  // and 2 to 0.
  EXPECT_EQ(RevertSelectionAfterPriorityChange(3, Generation::Two, false, true), 5);
  EXPECT_EQ(RevertSelectionAfterPriorityChange(1, Generation::Two, false, true), 1);
  EXPECT_EQ(RevertSelectionAfterPriorityChange(5, Generation::Two, true, false), 3);
  EXPECT_EQ(RevertSelectionAfterPriorityChange(2, Generation::Two, true, false), 0);
  // In generation 1 with flags true,false, 5 maps to 0 and 3 stays 3.
  EXPECT_EQ(RevertSelectionAfterPriorityChange(5, Generation::One, true, false), 0);
  EXPECT_EQ(RevertSelectionAfterPriorityChange(3, Generation::One, true, false), 3);
}

// Storing a revert entry is the inverse of showing a byte; a byte already showing the entry stays.
TEST(FormRules, RevertBytesRoundTrip) {
  // Each entry of each table must come back unchanged after encoding to a byte and reading it
  // again.
  for (Generation generation : {Generation::One, Generation::Two})
    for (bool priority : {false, true}) {
      int count = RevertEntryCount(generation, priority);
      for (int entry = 0; entry < count; ++entry)
        EXPECT_EQ(RevertEntry(RevertCode(entry, generation, priority), generation, priority), entry)
            << GenerationNumber(generation) << priority << entry;
    }
  // Generation 2 with a priority channel reads entry = byte - 1, up to "off" at 09.
  for (int entry = 0; entry < RevertEntryCount(Generation::Two, true); ++entry)
    EXPECT_EQ(RevertCode(entry, Generation::Two, true), entry + 1);
  struct Case {
    int byte;
    Generation generation;
    bool priority;
    int entry, stored;  // the entry shown, and what storing that entry again writes (a byte outside the
                        // priority table is written as its entry)
  } cases[] = {
      {0x09, Generation::Two, true, 8, 0x09},  {0x00, Generation::Two, true, 8, 0x09},
      {0x0C, Generation::Two, true, 8, 0x09},  {0x09, Generation::Two, false, 6, 0x09},
      {0x03, Generation::Two, false, 6, 0x03}, {0x05, Generation::Two, false, 2, 0x05},
      {0x07, Generation::One, true, 0, 0x07},  {0x06, Generation::One, false, 1, 0x06},
  };
  // For example, 0x00 in generation 2 with priority reads as entry 8 and is rewritten as 0x09,
  // while 0x03 without priority reads as entry 6 and keeps 0x03, because passing the current byte
  // keeps a byte that already shows the entry.
  for (const auto& c : cases) {
    EXPECT_EQ(RevertEntry(c.byte, c.generation, c.priority), c.entry) << c.byte;
    EXPECT_EQ(RevertCode(c.entry, c.generation, c.priority, c.byte), c.stored) << c.byte;
  }
  EXPECT_EQ(RevertCode(7, Generation::Two, true, 0x09), 0x08);  // another entry chosen: its own byte
}

TEST(FormRules, ModelChangePlans) {
  // qtr20-all rows: 0 F8 ... 14 RQ710-15 FF, 15 433-447 FF, 16 ZB 446-447 FF, 17 350-390 FF, 18 user-defined.
  ModelChangePlan p = PlanModelChange("qtr20-all", Generation::Two, 0, 15);
  // Row 15 builds a new FF image whose 13-byte descriptor at 0x0250 is the one for key 433-447.
  ASSERT_EQ(p.kind, ModelChangePlan::NewImage);
  EXPECT_EQ(p.code, "FF");
  EXPECT_EQ(p.image.Span(0x0250, 13), DescriptorForKey("433-447"));
  EXPECT_EQ(PlanModelChange("qtr20-all", Generation::Two, 0, 1).image.Span(0x03D0, 8), "0000F43730313350");
  // The user-defined row opens the band dialog even when it is already the current row; any other
  // row chosen again is NoChange.
  EXPECT_EQ(PlanModelChange("qtr20-all", Generation::Two, 0, 18).kind, ModelChangePlan::BandDialog);
  EXPECT_EQ(PlanModelChange("qtr20-all", Generation::Two, 18, 18).kind, ModelChangePlan::BandDialog);
  EXPECT_EQ(PlanModelChange("qtr20-all", Generation::Two, 3, 3).kind, ModelChangePlan::NoChange);
  // A current row of -1 means no row is selected yet, so row 0 still yields a new image.
  EXPECT_EQ(PlanModelChange("ZB", Generation::Two, -1, 0).image.Span(0x0010, 16), "2506604425066044FFFFFFFFFB0101FF");
  EXPECT_EQ(PlanModelChange("sabin20p", Generation::Two, -1, 0).code, "FE");
  // Generation 1: the user row runs the dialog; the others keep the generation-1 marking.
  EXPECT_EQ(PlanModelChange("qtr20p", Generation::One, 0, 6).kind, ModelChangePlan::BandDialog);
  // A generation-1 plan keeps the generation-1 marking in the new image.
  EXPECT_EQ(GenerationOfImage(PlanModelChange("qtr20p", Generation::One, 0, 2).image), Generation::One);

  RadioImage edited = DefaultImage("F8");
  SetBandDescriptor(edited, {true, Frequency::Parse("300.0025"), Frequency::MHz(340), Frequency::MHz(45), false});
  // The user band keeps the edited descriptor and the FF code. Channel 1 moves to the band's lower
  // edge, 300.0025, with step flag 0, because that frequency lies on the 2.5 kHz grid but not on
  // the 6.25 kHz one.
  RadioImage user = ImageForUserBand(edited, Generation::Two);
  EXPECT_EQ(user.Span(0x0250, 13), edited.Span(0x0250, 13));
  EXPECT_EQ(ModelCodeOfImage(user), "FF");
  EXPECT_EQ(GetChannel(user, 1)->rx.Text(), "300.00250");
  EXPECT_EQ(GetChannel(user, 1)->rxStep, 0);
}
