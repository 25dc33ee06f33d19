/*
 * Answers the editing views' questions by joining the edition table, the model facts and the image
 * accessors into choice-box entry lists, lock flags and whole-image edits. The scan helpers come
 * as a pair: ScanSettingsAllowed works out the options the scan list permits, and
 * ApplyScanDependencies writes them back. RevertEntries and RevertSelectionAfterPriorityChange
 * must agree on the index layout of the revert box, which changes when a priority channel comes or
 * goes. PlanModelChange only plans; on BandDialog the caller runs the band dialog and then takes
 * ImageForUserBand.
 */
#include "core/data/form_rules.h"

#include "core/data/codecs.h"
#include "core/data/editions.h"
#include "core/data/memory_map.h"
#include "core/messages.h"

namespace qtr {

namespace {

// 44600625 ten-hertz units, that is 446.00625 MHz: the frequency DefaultChannelFrequency offers
// for a new channel on the 446 MHz models, the 446 MHz edition, or a 446 MHz band under the
// small-band rules.
constexpr Frequency k446Default = Frequency::Units(44600625);
// Used instead of the band's own limits only when the second marker is set on a 446 MHz model or
// band.
constexpr BandLimits k446ClampWidened{Frequency::MHz(445), Frequency::MHz(448)};

}  // namespace

// Linear search in which the first match wins, so with duplicate codes the lower index is
// returned.
int EntryForCode(const std::vector<ComboEntry>& entries, int code, int fallback) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].code == code) return static_cast<int>(i);
  return fallback;
}

std::string BandKeyOf(const RadioImage& image, const std::string& modelCode) {
  // Only an open code's band is told by its descriptor; a fixed model (F9 on 446-447 MHz) has no band key.
  if (!IsOpenCode(modelCode, Generation::One) && !IsOpenCode(modelCode, Generation::Two)) return "";
  return BandLabelForLimits(BandLimitsOf(image, modelCode));
}

std::vector<ComboEntry> VoiceLanguageEntries(const std::string& edition, const std::string& modelCode,
                                             const std::string& bandKey) {
  const Edition& e = EditionFor(edition);
  // The first entry always stores code 0; the branches below only add entries after it.
  std::vector<ComboEntry> entries{{90024, "", 0}};
  // Under the small-band rules only a generation-2 open code gets a second entry, so any other
  // model is left with just the code-0 entry.
  if (SmallBandRulesApply(edition, bandKey)) {
    if (IsOpenCode(modelCode, Generation::Two)) entries.push_back({4072, "", 2});
  } else if (e.singleVoiceLanguage || ModelHidesLanguageItems(modelCode)) {
    entries.push_back({4072, "", 2});
  } else {
    entries.push_back({90033, "", 1});
    entries.push_back({90034, "", 2});
    entries.push_back({4065, "", 3});
  }
  return entries;
}

std::vector<ComboEntry> VoiceTypeEntries(const std::string& edition, const std::string& modelCode,
                                         const std::string& bandKey) {
  // Only the three-language branch of VoiceLanguageEntries yields more than two entries, so that
  // branch alone gets the full scheme. Every other case gets the reduced list with codes 0, 3, 4,
  // 7 and 8.
  bool twoLanguages = VoiceLanguageEntries(edition, modelCode, bandKey).size() > 2;
  if (!twoLanguages) return {{kTextListOff, "", 0}, {4068, "", 3}, {4069, "", 4}, {4070, "", 7}, {4071, "", 8}};
  static const int texts[] = {4060, 4056, 4057, 4058, 4059, kTextListOff, 4061, 4062, 4063};
  std::vector<ComboEntry> entries;
  // In the full scheme the entry index equals the stored code 0..8, and texts is indexed by that
  // code.
  for (int code = 0; code < 9; ++code) entries.push_back({texts[code], "", code});
  return entries;
}

int VoiceLanguageLabel(const std::string& edition, const std::string& modelCode) {
  return ModelHidesLanguageItems(modelCode) || EditionFor(edition).on446 ? 4067 : 4064;
}

bool HasVoiceOptions(Generation generation) { return generation != Generation::One; }

int DefaultBandwidthEntry(const std::string& edition, const std::string& modelCode, const std::string& bandKey) {
  // Entry 1 (all narrow) wins whenever the edition or the band calls for narrow; otherwise the
  // model decides.
  if (EditionFor(edition).narrowWhenNoChannel || SmallBandRulesApply(edition, bandKey)) return 1;
  return ModelFactsFor(modelCode).family446 ? 1 : 0;
}

bool ShowsPowerSwitchBox(const std::string& edition, const std::string& bandKey) {
  const Edition& e = EditionFor(edition);
  // The box appears only on editions that keep the power-switch bit, and then on the 433-447 key
  // or on every band when smallBandAlways is set.
  return e.keepPowerSwitchOn433 && (e.smallBandAlways || bandKey == "433-447");
}

BandLimits ChannelClampLimits(const BandLimits& band, const std::string& modelCode, bool secondMarker) {
  bool is446 = ModelFactsFor(modelCode).family446 || Is446Band(band);
  return secondMarker && is446 ? k446ClampWidened : band;
}

Frequency DefaultChannelFrequency(const std::string& edition, const std::string& modelCode, const BandLimits& band) {
  const Edition& e = EditionFor(edition);
  // The model, the edition and the band rule are checked in that order; if none of them applies,
  // the band's lowest frequency is offered.
  if (ModelFactsFor(modelCode).family446 || e.on446 || (e.smallBandRules && Is446Band(band))) return k446Default;
  return band.low;
}

ChannelEditLocks ChannelEditLocksFor(const std::string& edition, const std::string& modelCode, Generation generation) {
  const Edition& e = EditionFor(edition);
  ChannelEditLocks locks;
  bool family446 = ModelFactsFor(modelCode).family446;
  // The wide box is also locked for any 446 MHz model, whatever the edition; its power box is
  // locked only where the edition sets powerFixedOn446Family.
  locks.wide = e.wideFixed || e.wideAndPowerFixed || family446;
  locks.power = e.wideAndPowerFixed || (family446 && e.powerFixedOn446Family);
  // Set only on generation 1 and only when power is not fully locked. The box is then disabled but
  // keeps its value.
  locks.powerDisabledOnly = generation == Generation::One && !locks.power;
  return locks;
}

void SetAllChannelsPower(RadioImage& image, bool high) {
  for (int n = 1; n <= kChannelCount; ++n) SetChannelHighPower(image, n, high);
}

void SetAllChannelsWide(RadioImage& image, bool wide) {
  for (int n = 1; n <= kChannelCount; ++n) SetChannelWide(image, n, wide);
}

bool ApplyPowerChoice(RadioImage& image, PowerChoice choice) {
  // Per channel leaves the image untouched and reports false, so callers can tell whether the
  // channels changed.
  if (choice == PowerChoice::PerChannel) return false;
  SetAllChannelsPower(image, choice == PowerChoice::AllHigh);
  return true;
}

bool ApplyBandwidthChoice(RadioImage& image, int entry) {
  // Entry 2 is per channel. Entry 0 sets every channel wide and entry 1 sets every channel narrow.
  if (entry == 2) return false;
  SetAllChannelsWide(image, entry == 0);
  return true;
}

int BandwidthEntryAfterChoice(const std::string& edition, int entry) {
  // This reads as (entry != 2 && wideFixed) ? 1 : entry. On a wideFixed edition 0 becomes 1, 1
  // stays 1, and 2 (per channel) passes through.
  return entry != 2 && EditionFor(edition).wideFixed ? 1 : entry;
}

void DeleteAllChannelsAndScanSettings(RadioImage& image, Generation generation) {
  ClearChannelTable(image);
  // The options are read after the table is cleared and written back whole, so fields not reset
  // here keep their values.
  Options o = GetOptions(image);
  o.scanFunction = o.priorityChannel = 0;
  o.revertCode = RevertCode(0, generation, false);
  o.txPause = o.dwell = 5;
  o.lookBack = 0;
  UpdateOptions(image, o);
}

// Counts scanned channels only; with zero or one the scan function cannot run.
bool ScanPossible(const RadioImage& image) { return ScanCount(image) >= 2; }

Options ScanSettingsAllowed(const RadioImage& image, Options o, Generation generation) {
  // A priority channel is stale when its channel is no longer scanned or no longer used. The
  // revert byte is decoded with the priority layout and mapped from "priority set" to "not set".
  // Example for generation 2: entry 4 (last called) becomes entry 2, and it is then re-encoded
  // without priority.
  if (o.priorityChannel && (!GetScan(image, o.priorityChannel) || !GetChannel(image, o.priorityChannel))) {
    o.revertCode = RevertCode(
        RevertSelectionAfterPriorityChange(RevertEntry(o.revertCode, generation, true), generation, true, false),
        generation, false);
    o.priorityChannel = 0;
  }
  // This runs after the priority step. With fewer than two scanned channels, any scan function,
  // priority channel or revert entry other than the first is reset.
  if (!ScanPossible(image) && (o.scanFunction || o.priorityChannel || RevertEntry(o.revertCode, generation, false))) {
    o.scanFunction = 0;
    o.priorityChannel = 0;
    o.revertCode = RevertCode(0, generation, false);
  }
  return o;
}

void ApplyScanDependencies(RadioImage& image, Generation generation) {
  Options o = GetOptions(image);
  // UpdateOptions is called only when something changed, so an image that already complies is left
  // alone.
  if (Options allowed = ScanSettingsAllowed(image, o, generation); allowed != o) UpdateOptions(image, allowed);
}

std::vector<ComboEntry> RevertEntries(Generation generation, bool prioritySet) {
  const ComboEntry lastCalled{4090, "", 0}, lastUsed{4091, "", 6}, selected{4092, "", 1}, selectedTalk{4093, "", 2},
      priority{4094, "", 3}, priorityTalk{4095, "", 4};
  // Generation 1 appends the priority entries at the end, so the other indices never move.
  // RevertSelectionAfterPriorityChange relies on this and only clamps.
  if (generation == Generation::One) {
    std::vector<ComboEntry> e{lastCalled, lastUsed, selected, selectedTalk};
    if (prioritySet) e.insert(e.end(), {priority, priorityTalk});
    return e;
  }
  // Generation-2 layout without priority: selected, selected+talk, then codes 5 to 8, with off
  // last.
  std::vector<ComboEntry> e{selected,      selectedTalk,  {4090, "", 5},        {4091, "", 6},
                            {4096, "", 7}, {4097, "", 8}, {kTextListOff, "", 0}};
  if (prioritySet) {
    // With a priority channel the radio reads entry = byte - 1, so "off" at the end is 09.
    e.insert(e.begin() + 2, {priority, priorityTalk});
    e.back().code = 9;
  }
  return e;
}

int RevertEntryCount(Generation generation, bool prioritySet) {
  return static_cast<int>(RevertEntries(generation, prioritySet).size());
}

std::vector<ComboEntry> PriorityEntries(const RadioImage& image) {
  std::vector<ComboEntry> e{{kTextNoPriority, "", 0}};
  for (int n = 1; n <= kChannelCount; ++n)
    if (GetScan(image, n) && GetChannel(image, n)) e.push_back({0, std::to_string(n), n});
  return e;
}

int RevertSelectionAfterPriorityChange(int selection, Generation generation, bool prioritySetBefore,
                                       bool prioritySetAfter) {
  // A negative selection, meaning nothing is selected, falls back to the first entry.
  if (selection < 0) return 0;
  if (generation == Generation::One)
    return selection < RevertEntryCount(Generation::One, prioritySetAfter) ? selection : 0;
  if (prioritySetBefore == prioritySetAfter) return selection;
  // When priority is added, indices above 1 move up by two (index 2, last called, becomes 4). When
  // it is removed, the dropped priority entries 2 and 3 fall to 0, and higher indices move down by
  // two.
  if (prioritySetAfter) return selection > 1 ? selection + 2 : selection;
  if (selection == 2 || selection == 3) return 0;
  return selection > 3 ? selection - 2 : selection;
}

ModelChangePlan PlanModelChange(const std::string& edition, Generation generation, int currentRow, int newRow) {
  const auto& rows = ModelRowsFor(edition, generation);
  ModelChangePlan plan;
  // An out-of-range row gives NoChange with an empty code.
  if (newRow < 0 || newRow >= static_cast<int>(rows.size())) return plan;
  const ModelRow& row = rows[newRow];
  if (newRow == currentRow) {
    // Choosing the current row again changes nothing, except for a language-text row, which
    // reopens the band dialog.
    if (row.textNumber) plan.kind = ModelChangePlan::BandDialog;
    return plan;
  }
  // A row without a model of its own builds the edition's default model.
  plan.code = row.code.empty() ? EditionFor(edition).defaultModel : row.code;
  // When neither the row nor the edition names a model, the plan stays NoChange.
  if (plan.code.empty()) return plan;
  // A fixed model code brings its own band, so its default image is built directly with no band
  // key.
  if (!IsOpenCode(plan.code, generation)) {
    plan.kind = ModelChangePlan::NewImage;
    plan.image = DefaultImage(plan.code, "", generation);
    return plan;
  }
  // Only fixed-text rows can name a band key; language-text rows fall through to BandDialog.
  std::string key = row.textNumber ? "" : BandKeyForRowText(row.text);
  if (!key.empty()) {
    plan.kind = ModelChangePlan::NewImage;
    plan.image = DefaultImage(plan.code, key, generation);
  } else if (!row.textNumber) {
    // A fixed row naming no band key (the 446 MHz edition) starts from the edition's own image.
    plan.kind = ModelChangePlan::NewImage;
    plan.image = EditionFor(edition).on446 ? DefaultImageForEdition(edition) : DefaultImage(plan.code, "", generation);
  } else {
    plan.kind = ModelChangePlan::BandDialog;
  }
  return plan;
}

RadioImage ImageForUserBand(const RadioImage& edited, Generation generation) {
  // Channel 1 and the test channels follow the user's band, so the fresh image starts inside it.
  std::string descriptor = edited.Span(kBandDescriptorAddr, kBandDescriptorBytes);
  // The descriptor is two hex characters per byte. If it is too short or does not decode as set,
  // the open code's plain default image is used. Otherwise the descriptor is upper-cased and
  // carried into the new image.
  if (descriptor.size() != 2 * kBandDescriptorBytes || !DecodeBandDescriptor(descriptor).set)
    return DefaultImage(OpenCodeFor(generation), "", generation);
  return DefaultImageForDescriptor(OpenCodeFor(generation), ToUpper(descriptor), generation);
}

}  // namespace qtr
