// Rules of the editing views that need no window: combo contents, band-dependent choices,
// channel-wide changes, scan dependencies and the model change.
#pragma once

#include <string>
#include <vector>

#include "core/data/generation.h"
#include "core/data/memory_map.h"
#include "core/data/models.h"
#include "core/data/radio_image.h"

namespace qtr {

// An entry of a choice box: a language text (textNumber) or a fixed text, and the code it stores.
struct ComboEntry {
  int textNumber = 0;
  std::string text;
  int code = 0;
};
// Index of the entry storing code; fallback when no entry does.
int EntryForCode(const std::vector<ComboEntry>& entries, int code, int fallback);

// Band key of an open-code image as whole megahertz ("433-447" ...); "" for other bands and for the
// models whose code fixes the band.
std::string BandKeyOf(const RadioImage& image, const std::string& modelCode);

// Voice language box (03C9) for the edition, model and band.
std::vector<ComboEntry> VoiceLanguageEntries(const std::string& edition, const std::string& modelCode,
                                             const std::string& bandKey);
// Voice notification box (03C8): the general scheme, or the second one where the voice
// speaks a single language.
std::vector<ComboEntry> VoiceTypeEntries(const std::string& edition, const std::string& modelCode,
                                         const std::string& bandKey);
// A generation-1 radio has no voice: its voice bytes (FF FF) are what marks a saved file as generation 1,
// so the form neither offers nor stores voice choices for it.
bool HasVoiceOptions(Generation generation);
// Label text number of the voice language box.
int VoiceLanguageLabel(const std::string& edition, const std::string& modelCode);

// Bandwidth summary entry when no channel is used: 1 (all narrow) or 0 (all wide).
int DefaultBandwidthEntry(const std::string& edition, const std::string& modelCode, const std::string& bandKey);
// The optional-features column shows the "disable power switching" box (six rows) on these bands.
bool ShowsPowerSwitchBox(const std::string& edition, const std::string& bandKey);

// Limits a typed channel frequency is clamped to (the second marker widens the 446 MHz models).
BandLimits ChannelClampLimits(const BandLimits& band, const std::string& modelCode, bool secondMarker);
// Receive/transmit frequency offered for a new channel.
Frequency DefaultChannelFrequency(const std::string& edition, const std::string& modelCode, const BandLimits& band);

// Switches of the channel edit dialog that the edition, model or generation fixes.
struct ChannelEditLocks {
  bool wide = false;               // the wide box is unticked and disabled
  bool power = false;              // the high-power box is unticked and disabled
  bool powerDisabledOnly = false;  // generation 1: disabled, value kept
};
ChannelEditLocks ChannelEditLocksFor(const std::string& edition, const std::string& modelCode, Generation generation);

// Sets the power or bandwidth bit of every used channel.
void SetAllChannelsPower(RadioImage& image, bool high);
void SetAllChannelsWide(RadioImage& image, bool wide);
// The main form's power and bandwidth boxes speak for every channel: all high / all wide (entry 0), all
// low / all narrow (1); per channel (2) leaves the channels alone. True when the channels were set.
bool ApplyPowerChoice(RadioImage& image, PowerChoice choice);
bool ApplyBandwidthChoice(RadioImage& image, int entry);
// The bandwidth choice an edition takes: one whose radios are narrow only takes "all wide" as "all
// narrow", so its channels stay narrow and the box shows what they hold.
int BandwidthEntryAfterChoice(const std::string& edition, int entry);
// Delete all in the channel dialog: ClearChannelTable, then scan, priority and revert off, TX pause
// and dwell back to 3.0 s and no look-back.
void DeleteAllChannelsAndScanSettings(RadioImage& image, Generation generation);
// True while at least two channels are scanned; with fewer the scan function stays off.
bool ScanPossible(const RadioImage& image);
// The scan settings the scan list allows: a priority channel no longer scanned is dropped, and while
// scanning is not possible scan, priority and revert are at their first entries. The form shows it, and
// ApplyScanDependencies writes it.
Options ScanSettingsAllowed(const RadioImage& image, Options o, Generation generation);
// After the scan list changed: the image's scan settings become those it allows.
void ApplyScanDependencies(RadioImage& image, Generation generation);

// Entries of the revert box with the byte each stores, by generation and priority state; the
// priority entries come in only while a priority channel is chosen.
std::vector<ComboEntry> RevertEntries(Generation generation, bool prioritySet);
int RevertEntryCount(Generation generation, bool prioritySet);
// Entries of the priority box: none (code 0), then the scanned channels.
std::vector<ComboEntry> PriorityEntries(const RadioImage& image);
// Selection of the revert box after the priority state changed.
int RevertSelectionAfterPriorityChange(int selection, Generation generation, bool prioritySetBefore,
                                       bool prioritySetAfter);

// What choosing a model row does to the image.
struct ModelChangePlan {
  enum Kind { NoChange, BandDialog, NewImage } kind = NoChange;
  std::string code;  // model code of the new image
  RadioImage image;  // NewImage: the image to take
};
// Plans the change from the image's current row to newRow; BandDialog asks the caller to run the band
// range dialog and then call ImageForUserBand.
ModelChangePlan PlanModelChange(const std::string& edition, Generation generation, int currentRow, int newRow);
// The open code's default image carrying the descriptor the band range dialog left in edited.
RadioImage ImageForUserBand(const RadioImage& edited, Generation generation);

}  // namespace qtr
