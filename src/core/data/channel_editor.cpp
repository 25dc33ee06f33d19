/*
 * Turns a channel's stored record into an editable ChannelEdit and back, and keeps the fields
 * consistent after each user step. Load reads from the image. The Commit and Set functions change
 * one field, take the switches from ChannelDefaults when a channel is newly switched on, and end
 * with ApplyRules. ApplyRules clamps and snaps the receive frequency and clears what an empty
 * channel or a channel without transmit cannot hold. Store and the whole-image functions write
 * back, then run ApplyChannelDependencies so the scan and power settings follow the channels.
 */
#include "core/data/channel_editor.h"

#include <algorithm>

#include "core/data/codecs.h"
#include "core/data/memory_map.h"
#include "core/data/steps.h"
#include "core/data/tone.h"

namespace qtr {

namespace {

// Copies only the five switches; frequencies and tones are left to the caller.
void TakeSwitches(ChannelEdit& e, const ChannelDefaults& d) {
  e.busyLockout = d.busyLockout;
  e.beatShift = d.beatShift;
  e.scan = d.scan;
  e.wide = d.wide;
  e.highPower = d.highPower;
}

}  // namespace

bool OutOfBand(Frequency f, const BandLimits& band) {
  // A zero frequency counts as in band, so an unset value is never flagged.
  if (f == Frequency()) return false;
  return f < band.low || f > band.high;
}

ChannelDefaults InitialChannelDefaults(const ChannelContext& ctx) {
  ChannelDefaults d;
  d.rx = DefaultChannelFrequency(ctx.edition, ctx.modelCode, ctx.band);
  d.tx = d.rx;
  ChannelEditLocks locks = ChannelEditLocksFor(ctx.edition, ctx.modelCode, ctx.generation);
  // An edition lock forces that switch off even in the initial defaults.
  if (locks.wide) d.wide = false;
  if (locks.power) d.highPower = false;
  return d;
}

ChannelDefaults CarryDefaults(const ChannelDefaults& saved, const ChannelContext& ctx) {
  ChannelDefaults d = saved;
  ChannelDefaults fresh = InitialChannelDefaults(ctx);
  BandLimits limits = ChannelClampLimits(ctx.band, ctx.modelCode, ctx.secondMarker);
  // Saved defaults carry over only while they fit the current limits. An empty or out-of-band
  // receive frequency falls back to the fresh default, and an out-of-band transmit frequency falls
  // back to the fresh receive value.
  if (d.rx == Frequency() || OutOfBand(d.rx, limits)) d.rx = fresh.rx;
  if (d.tx && OutOfBand(*d.tx, limits)) d.tx = fresh.rx;
  ChannelEditLocks locks = ChannelEditLocksFor(ctx.edition, ctx.modelCode, ctx.generation);
  if (locks.wide) d.wide = false;
  if (locks.power) d.highPower = false;
  return d;
}

ChannelEdit ChannelEditor::Load(const RadioImage& image, int n) const {
  ChannelEdit e;
  // Numbers outside 1..kChannelCount are clamped, so 0 loads channel 1.
  e.number = std::clamp(n, 1, kChannelCount);
  auto c = GetChannel(image, e.number);
  if (!c) {
    // An empty slot comes back disabled, with wide and high power off.
    e.wide = e.highPower = false;
    return e;
  }
  e.enabled = true;
  e.rx = c->rx;
  e.txEnabled = c->tx.has_value();
  e.tx = c->tx.value_or(Frequency());
  e.rxTone = Tone::FromWord(c->rxToneWord);
  e.txTone = e.txEnabled ? Tone::FromWord(c->txToneWord) : Tone();
  e.busyLockout = c->busyLockout();
  e.beatShift = c->beatShift();
  e.scan = GetScan(image, e.number);
  e.wide = c->wide();
  e.highPower = c->highPower();
  // Only the lowest bit of each stored step value is kept.
  e.rxStep = c->rxStep & 1;
  e.txStep = c->txStep & 1;
  // A stored channel shows and keeps what it holds, also a switch the edition fixes: that rule governs only
  // the values a channel takes when it is switched on.
  return e;
}

BandLimits ChannelEditor::ClampLimits() const {
  return ChannelClampLimits(ctx_.band, ctx_.modelCode, ctx_.secondMarker);
}

Frequency ChannelEditor::ClampAndSnap(Frequency f, int& flag) const {
  BandLimits limits = ClampLimits();
  // A zero upper limit means no band is known, and clamping is skipped; snapping still happens.
  if (limits.high > Frequency()) f = std::clamp(f, limits.low, limits.high);
  SnappedFrequency s = SnapToStep(f, ctx_.generation);
  flag = s.flag;
  return s.frequency;
}

void ChannelEditor::CommitRx(ChannelEdit& e, const std::string& text, const ChannelDefaults& defaults) const {
  std::string t = TrimText(text);
  // Clearing the receive text disables the channel; ApplyRules then clears its transmit, tones and
  // switches.
  if (t.empty()) {
    e.enabled = false;
    ApplyRules(e);
    return;
  }
  bool wasEmpty = !e.enabled;
  e.rx = ClampAndSnap(Frequency::Parse(t), e.rxStep);
  e.enabled = true;
  // A channel without transmit gets transmit on the receive frequency and step.
  if (!e.txEnabled) {
    e.tx = e.rx;
    e.txStep = e.rxStep;
    e.txEnabled = true;
  }
  // Only a channel that was empty takes the default switches, so retyping the frequency of a
  // stored channel keeps its own switches.
  if (wasEmpty) {
    TakeSwitches(e, defaults);
    ApplyLocks(e);
  }
  ApplyRules(e);
}

void ChannelEditor::CommitTx(ChannelEdit& e, const std::string& text) const {
  // A text below 1 MHz, or no number at all, switches transmit off.
  Frequency f = Frequency::Parse(text);
  e.txEnabled = f >= Frequency::MHz(1) || f <= Frequency::MHz(-1);
  // When transmit goes off, the old tx value stays in the edit, but AsChannel leaves it out of the
  // stored channel.
  if (e.txEnabled) e.tx = ClampAndSnap(f, e.txStep);
  ApplyRules(e);
}

void ChannelEditor::SetEnabled(ChannelEdit& e, bool on, const ChannelDefaults& defaults) const {
  if (on) {
    e.rx = defaults.rx;
    e.rxTone = defaults.rxTone;
    e.txTone = defaults.txTone;
    TakeSwitches(e, defaults);
    e.enabled = true;
    e.txEnabled = defaults.tx.has_value();
    // Transmit is clamped and snapped here; receive is clamped and snapped later, in ApplyRules.
    if (e.txEnabled) e.tx = ClampAndSnap(*defaults.tx, e.txStep);
    ApplyLocks(e);
  } else {
    e.enabled = e.txEnabled = false;
  }
  ApplyRules(e);
}

void ChannelEditor::SetTxEnabled(ChannelEdit& e, bool on, const ChannelDefaults& defaults) const {
  if (on) {
    e.txTone = defaults.txTone;
    // Without a default transmit frequency, the channel transmits on its receive frequency.
    e.tx = ClampAndSnap(defaults.tx.value_or(e.rx), e.txStep);
    e.txEnabled = true;
  } else {
    e.txTone = Tone();
    e.txEnabled = false;
  }
  ApplyRules(e);
}

void ChannelEditor::ApplyRules(ChannelEdit& e) const {
  if (e.enabled) {
    e.rx = ClampAndSnap(e.rx, e.rxStep);
  } else {
    // A disabled channel keeps its rx and tx values in the edit but loses all the rest; Record
    // writes it as an empty record anyway.
    e.txEnabled = false;
    e.rxTone = e.txTone = Tone();
    e.busyLockout = e.beatShift = e.scan = e.wide = e.highPower = false;
    return;
  }
  if (!e.txEnabled) e.txTone = Tone();
}

void ChannelEditor::ApplyLocks(ChannelEdit& e) const {
  ChannelEditLocks locks = ChannelEditLocksFor(ctx_.edition, ctx_.modelCode, ctx_.generation);
  // fixedByEdition is set only when a lock actually turned a switch off.
  e.fixedByEdition = (locks.wide && e.wide) || (locks.power && e.highPower);
  if (locks.wide) e.wide = false;
  if (locks.power) e.highPower = false;
}

Channel ChannelEditor::AsChannel(const ChannelEdit& e) const {
  Channel c;
  c.rx = e.rx;
  if (e.txEnabled) c.tx = e.tx;
  c.rxToneWord = e.rxTone.Word();
  // Without transmit, the tone word is "FFFF" and the transmit step is 0.
  c.txToneWord = e.txEnabled ? e.txTone.Word() : "FFFF";
  // All flag bits start set before the four switches are written into them.
  c.flags = 0xFF;
  c.setBusyLockout(e.busyLockout);
  c.setBeatShift(e.beatShift);
  c.setWide(e.wide);
  c.setHighPower(e.highPower);
  c.rxStep = e.rxStep;
  c.txStep = e.txEnabled ? e.txStep : 0;
  return c;
}

std::string ChannelEditor::Record(const ChannelEdit& e) const {
  // A disabled channel's record is 'F' characters, two per byte of the record.
  return e.enabled ? EncodeChannelRecord(AsChannel(e)) : std::string(2 * kRecordBytes, 'F');
}

void ChannelEditor::Store(RadioImage& image, const ChannelEdit& e) const {
  // The channel counts as stored only if SetChannel succeeded and reading it back finds a channel.
  // Otherwise the slot is cleared and its scan entry is switched off.
  bool stored = e.enabled && SetChannel(image, e.number, AsChannel(e)) && GetChannel(image, e.number);
  if (!stored) ClearChannel(image, e.number);
  SetScan(image, e.number, stored && e.scan);
  ApplyChannelDependencies(image, ctx_.generation);
}

ToneFlags ToneFlagsAfterClick(ToneFlags flags) {
  // Invert holds only with DQT, so clearing DQT clears invert.
  if (!flags.dqt) flags.invert = false;
  return flags;
}

bool InvertChoosable(const ToneFlags& flags, bool txEditable) { return flags.dqt && txEditable; }

void ApplyChannelDependencies(RadioImage& image, Generation generation) {
  ApplyScanDependencies(image, generation);
  // "All high" or "all low" makes the radio ignore the channels' own power: once the channels no longer
  // agree with it, the summary follows them. "Per channel" is right for any channels and stays.
  std::optional<PowerChoice> power = PowerSummary(image);
  // When PowerSummary has a value and the option is all high or all low but differs from it, the
  // option takes the summary.
  if (Options o = GetOptions(image); power && o.power != PowerChoice::PerChannel && o.power != *power) {
    o.power = *power;
    UpdateOptions(image, o);
  }
}

void EmptyChannels(RadioImage& image, Generation generation, const std::vector<int>& channels) {
  for (int n : channels) {
    ClearChannel(image, n);
    // Each channel's scan entry is cleared too, and the dependencies run once after the whole
    // loop.
    SetScan(image, n, false);
  }
  ApplyChannelDependencies(image, generation);
}

std::vector<int> MoveChannels(RadioImage& image, Generation generation, std::vector<int> channels, int direction) {
  std::sort(channels.begin(), channels.end());
  // Duplicates are dropped. A move that would push any channel below 1 or above kChannelCount does
  // nothing and returns an empty list.
  channels.erase(std::unique(channels.begin(), channels.end()), channels.end());
  if (channels.empty() || (direction != -1 && direction != 1) || channels.front() + direction < 1 ||
      channels.back() + direction > kChannelCount)
    return {};
  // Moving down, the lowest channel would swap into the next selected one: start from the far end.
  if (direction > 0) std::reverse(channels.begin(), channels.end());
  Options options = GetOptions(image);
  // Example: channels {3,4} moving up (-1). 3 swaps with 2, then 4 with the old 2 now at 3, so the
  // block lands on {2,3} and the old 2 ends at 4.
  for (int& n : channels) {
    int m = n + direction;
    std::string record = image.Span(ChannelAddr(n), kRecordBytes);
    image.SetSpan(ChannelAddr(n), image.Span(ChannelAddr(m), kRecordBytes));
    image.SetSpan(ChannelAddr(m), record);
    // The scan-list byte moves along with the record.
    int scan = image.Byte(kScanListAddr + n - 1);
    image.SetByte(kScanListAddr + n - 1, image.Byte(kScanListAddr + m - 1));
    image.SetByte(kScanListAddr + m - 1, scan);
    // A priority channel follows its record in the swap: n becomes m, and m becomes n.
    if (options.priorityChannel == n || options.priorityChannel == m)
      options.priorityChannel = options.priorityChannel == n ? m : n;
    n = m;
  }
  // The options are written back only when the priority channel moved.
  if (options.priorityChannel != GetOptions(image).priorityChannel) UpdateOptions(image, options);
  ApplyChannelDependencies(image, generation);
  std::sort(channels.begin(), channels.end());
  // The new positions are returned in ascending order.
  return channels;
}

ChannelDefaults ChannelEditor::AsDefaults(const ChannelEdit& e) const {
  ChannelDefaults d;
  d.rx = e.rx;
  // Transmit goes into the defaults only when enabled, so a channel switched on from these
  // defaults starts without transmit.
  if (e.txEnabled) d.tx = e.tx;
  d.rxTone = e.rxTone;
  d.txTone = e.txTone;
  d.busyLockout = e.busyLockout;
  d.beatShift = e.beatShift;
  d.scan = e.scan;
  d.wide = e.wide;
  d.highPower = e.highPower;
  return d;
}

FrequencyChange ChannelEditor::ExplainCommit(const std::string& typed, std::optional<Frequency> result) const {
  std::string t = TrimText(typed);
  if (t.empty()) return FrequencyChange::None;
  // Digits with at most one decimal point are a frequency; anything else was read only in part.
  bool number =
      t.find_first_not_of("0123456789.") == std::string::npos && t != "." && std::count(t.begin(), t.end(), '.') <= 1;
  if (!number) return FrequencyChange::NotANumber;
  // Without a committed result, no change is reported.
  if (!result) return FrequencyChange::None;
  Frequency value = Frequency::Parse(t);
  BandLimits limits = ClampLimits();
  // The range checks use the typed value before clamping. Only when it is in band does a
  // difference from the result mean it was snapped.
  if (limits.high > Frequency() && value < limits.low) return FrequencyChange::BelowBand;
  if (limits.high > Frequency() && value > limits.high) return FrequencyChange::AboveBand;
  return *result != value ? FrequencyChange::Snapped : FrequencyChange::None;
}

}  // namespace qtr
