// The channel edit dialog's rules without a window: frequency and step rules, enabling rules,
// defaults, and writing the record, the scan byte and the scan settings that depend on it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/data/form_rules.h"
#include "core/data/frequency.h"
#include "core/data/generation.h"
#include "core/data/memory_map.h"
#include "core/data/radio_image.h"
#include "core/data/tone.h"
#include "core/data/tones.h"

namespace qtr {

// Values a channel gets when it is switched on (kept for the life of the main form).
struct ChannelDefaults {
  Frequency rx;
  std::optional<Frequency> tx;
  Tone rxTone, txTone;
  bool busyLockout = false, beatShift = false, scan = true, wide = true, highPower = true;
};

// Where the dialog's rules come from: edition, model, band, generation and markers.
struct ChannelContext {
  std::string edition;
  std::string modelCode;
  BandLimits band;
  Generation generation = Generation::Two;
  bool secondMarker = false;
  bool allowIllegalTones = false;  // tone boxes keep a typed tone that no list offers
};
ChannelDefaults InitialChannelDefaults(const ChannelContext& ctx);
// Defaults the user saved, carried over to another model or band: a frequency outside the new band
// becomes the band's default frequency, and the switches the new model fixes follow it.
ChannelDefaults CarryDefaults(const ChannelDefaults& saved, const ChannelContext& ctx);

// What leaving a frequency box did to the typed text, so that the change is never silent.
enum class FrequencyChange {
  None,        // taken as typed
  NotANumber,  // letters or other text: read as far as it is a number
  BelowBand,   // clamped to the band's lower edge
  AboveBand,   // clamped to the band's upper edge
  Snapped,     // moved onto the channel step
};

// State of one channel in the edit dialog.
struct ChannelEdit {
  int number = 1;
  bool enabled = false;    // "channel on": has a receive frequency
  bool txEnabled = false;  // has a transmit frequency
  Frequency rx, tx;        // each counts only while its switch above is on
  Tone rxTone, txTone;
  bool busyLockout = false, beatShift = false, scan = false, wide = true, highPower = true;
  int rxStep = 0, txStep = 0;
  // Set when switching the channel on: the edition's fixed switches changed a value it took (say so).
  bool fixedByEdition = false;
};

class ChannelEditor {
 public:
  explicit ChannelEditor(ChannelContext ctx) : ctx_(std::move(ctx)) {}
  const ChannelContext& context() const { return ctx_; }

  // Reads channel n from the image as the dialog shows it: an empty channel has every switch off; a stored
  // channel keeps every switch it holds, also one the edition fixes (an edit elsewhere never changes it).
  ChannelEdit Load(const RadioImage& image, int n) const;
  // Clamps a frequency to the band and snaps it to the channel step.
  Frequency ClampAndSnap(Frequency f, int& flag) const;
  // The receive edit lost the focus with text.
  void CommitRx(ChannelEdit& e, const std::string& text, const ChannelDefaults& defaults) const;
  // The transmit edit lost the focus with text.
  void CommitTx(ChannelEdit& e, const std::string& text) const;
  // "Channel on" clicked.
  void SetEnabled(ChannelEdit& e, bool on, const ChannelDefaults& defaults) const;
  // "Transmit on" clicked.
  void SetTxEnabled(ChannelEdit& e, bool on, const ChannelDefaults& defaults) const;
  // Re-applies the rules after any change (band clamping, emptiness). The edition's fixed switches apply
  // when a channel is switched on (SetEnabled, CommitRx on an empty channel), never to a stored one.
  void ApplyRules(ChannelEdit& e) const;
  // The channel of an enabled state.
  Channel AsChannel(const ChannelEdit& e) const;
  // The 16-byte record of the state (16 bytes FF when the channel is off).
  std::string Record(const ChannelEdit& e) const;
  // Writes record and scan byte, then the scan settings that depend on the scan list and the power
  // summary of the channels (03C4), which the radio reads before the channels' own power.
  void Store(RadioImage& image, const ChannelEdit& e) const;
  // Save as default.
  ChannelDefaults AsDefaults(const ChannelEdit& e) const;
  // How the text typed into a frequency box became result (none when the transmit frequency went off).
  FrequencyChange ExplainCommit(const std::string& typed, std::optional<Frequency> result) const;
  // The limits a typed frequency is clamped to.
  BandLimits ClampLimits() const;

 private:
  void ApplyLocks(ChannelEdit& e) const;

  ChannelContext ctx_;
};

// The dialog's tone switches after a click: without DQT there is no inverted code.
ToneFlags ToneFlagsAfterClick(ToneFlags flags);
// Invert can be chosen with DQT on a channel whose transmit frequency can be edited.
bool InvertChoosable(const ToneFlags& flags, bool txEditable);

// After channels changed: the scan settings that depend on the scan list, and the power summary of the
// channels (03C4), which the radio reads before the channels' own power.
void ApplyChannelDependencies(RadioImage& image, Generation generation);

// Empties channels (records FF, out of the scan list), then the settings that depend on them follow.
void EmptyChannels(RadioImage& image, Generation generation, const std::vector<int>& channels);

// Moves each of channels one place up (direction -1) or down (+1), swapping it with its neighbour: the
// records, the scan bytes and the priority channel travel with the channels. The channels' new numbers,
// or nothing (image untouched) when one of them would leave 1..16.
std::vector<int> MoveChannels(RadioImage& image, Generation generation, std::vector<int> channels, int direction);

// True when a frequency lies outside the band; 0 is never flagged.
bool OutOfBand(Frequency f, const BandLimits& band);

}  // namespace qtr
