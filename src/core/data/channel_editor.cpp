#include "core/data/channel_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/data/codecs.h"
#include "core/data/memory_map.h"
#include "core/data/steps.h"
#include "core/data/tones.h"

namespace qtr {

namespace {

void TakeSwitches(ChannelEdit& e, const ChannelDefaults& d) {
  e.busyLockout = d.busyLockout;
  e.beatShift = d.beatShift;
  e.scan = d.scan;
  e.wide = d.wide;
  e.highPower = d.highPower;
}

}  // namespace

bool OutOfBand(double mhz, const BandLimits& band) {
  if (mhz == 0) return false;
  return mhz < band.low - 0.000001 || mhz > band.high + 0.000001;
}

ChannelDefaults InitialChannelDefaults(const ChannelContext& ctx) {
  ChannelDefaults d;
  d.rx = d.tx = TrimText(FormatDouble("%9.5f", DefaultChannelFrequency(ctx.edition, ctx.modelCode, ctx.band)));
  d.rxTone = d.txTone = ctx.offText;
  ChannelEditLocks locks = ChannelEditLocksFor(ctx.edition, ctx.modelCode, ctx.generation);
  if (locks.wide) d.wide = false;
  if (locks.power) d.highPower = false;
  return d;
}

ChannelDefaults CarryDefaults(const ChannelDefaults& saved, const ChannelContext& ctx) {
  ChannelDefaults d = saved;
  ChannelDefaults fresh = InitialChannelDefaults(ctx);
  BandLimits limits = ChannelClampLimits(ctx.band, ctx.modelCode, ctx.secondMarker);
  for (std::string* f : {&d.rx, &d.tx})
    if (!f->empty() && OutOfBand(ParseDouble(*f), limits)) *f = fresh.rx;
  if (d.rx.empty()) d.rx = fresh.rx;
  ChannelEditLocks locks = ChannelEditLocksFor(ctx.edition, ctx.modelCode, ctx.generation);
  if (locks.wide) d.wide = false;
  if (locks.power) d.highPower = false;
  return d;
}

ChannelEdit ChannelEditor::Load(const RadioImage& image, int n) const {
  ChannelEdit e;
  e.number = std::clamp(n, 1, kChannelCount);
  e.rxTone = e.txTone = ctx_.offText;
  auto c = GetChannel(image, e.number);
  if (!c) {
    e.wide = e.highPower = false;
    return e;
  }
  e.enabled = true;
  e.rx = TrimText(FormatDouble("%9.5f", ParseDouble(c->rx)));
  e.txEnabled = !c->tx.empty();
  e.tx = e.txEnabled ? TrimText(FormatDouble("%9.5f", ParseDouble(c->tx))) : "";
  e.rxTone = DecodeTone(c->rxToneWord, ctx_.offText);
  e.txTone = e.txEnabled ? DecodeTone(c->txToneWord, ctx_.offText) : ctx_.offText;
  e.busyLockout = c->busyLockout();
  e.beatShift = c->beatShift();
  e.scan = GetScan(image, e.number);
  e.wide = c->wide();
  e.highPower = c->highPower();
  e.rxStep = c->rxStep & 1;
  e.txStep = c->txStep & 1;
  ApplyLocks(e);
  return e;
}

BandLimits ChannelEditor::ClampLimits() const {
  return ChannelClampLimits(ctx_.band, ctx_.modelCode, ctx_.secondMarker);
}

std::string ChannelEditor::ClampAndSnap(const std::string& text, int& flag) const {
  BandLimits limits = ClampLimits();
  double f = ParseDouble(TrimText(text));
  if (limits.high > 0) f = std::clamp(f, limits.low, limits.high);
  SnappedFrequency s = SnapToStep(FormatDouble("%9.5f", f), ctx_.generation);
  flag = s.flag;
  return TrimText(s.text);
}

void ChannelEditor::CommitRx(ChannelEdit& e, const std::string& text, const ChannelDefaults& defaults) const {
  std::string t = TrimText(text);
  if (t.empty()) {
    e.enabled = false;
    e.rx.clear();
    ApplyRules(e);
    return;
  }
  bool wasEmpty = !e.enabled;
  e.rx = ClampAndSnap(t, e.rxStep);
  e.enabled = true;
  if (!e.txEnabled) {
    e.tx = e.rx;
    e.txStep = e.rxStep;
    e.txEnabled = true;
  }
  if (wasEmpty) TakeSwitches(e, defaults);
  ApplyRules(e);
}

void ChannelEditor::CommitTx(ChannelEdit& e, const std::string& text) const {
  if (std::atoi(TrimText(text).c_str()) != 0) {
    e.tx = ClampAndSnap(text, e.txStep);
    e.txEnabled = true;
  } else {
    e.tx.clear();
    e.txEnabled = false;
  }
  ApplyRules(e);
}

void ChannelEditor::SetEnabled(ChannelEdit& e, bool on, const ChannelDefaults& defaults) const {
  if (on) {
    e.rx = defaults.rx;
    e.tx = defaults.tx;
    e.rxTone = defaults.rxTone;
    e.txTone = defaults.txTone;
    TakeSwitches(e, defaults);
    e.enabled = true;
    e.txEnabled = !e.tx.empty();
    if (e.txEnabled) e.tx = ClampAndSnap(e.tx, e.txStep);
  } else {
    e.rx.clear();
    e.tx.clear();
    e.enabled = false;
  }
  ApplyRules(e);
}

void ChannelEditor::SetTxEnabled(ChannelEdit& e, bool on, const ChannelDefaults& defaults) const {
  if (on) {
    e.tx = defaults.tx.empty() ? e.rx : defaults.tx;
    e.txTone = defaults.txTone;
    e.tx = ClampAndSnap(e.tx, e.txStep);
    e.txEnabled = true;
  } else {
    e.tx.clear();
    e.txTone = ctx_.offText;
    e.txEnabled = false;
  }
  ApplyRules(e);
}

void ChannelEditor::ApplyRules(ChannelEdit& e) const {
  if (!e.rx.empty()) {
    e.rx = ClampAndSnap(e.rx, e.rxStep);
    e.enabled = true;
  } else {
    e.enabled = e.txEnabled = false;
    e.tx.clear();
    e.rxTone = e.txTone = ctx_.offText;
    e.busyLockout = e.beatShift = e.scan = e.wide = e.highPower = false;
    return;
  }
  e.txEnabled = !e.tx.empty();
  if (!e.txEnabled) e.txTone = ctx_.offText;
  ApplyLocks(e);
}

void ChannelEditor::ApplyLocks(ChannelEdit& e) const {
  ChannelEditLocks locks = ChannelEditLocksFor(ctx_.edition, ctx_.modelCode, ctx_.generation);
  if (locks.wide) e.wide = false;
  if (locks.power) e.highPower = false;
}

std::string ChannelEditor::Record(const ChannelEdit& e) const {
  if (!e.enabled || e.rx.empty()) return std::string(32, 'F');
  Channel c;
  c.rx = e.rx;
  c.tx = e.txEnabled ? e.tx : "";
  c.rxToneWord = EncodeTone(e.rxTone, ctx_.offText);
  c.txToneWord = e.txEnabled ? EncodeTone(e.txTone, ctx_.offText) : "FFFF";
  c.flags = 0xFF;
  c.setBusyLockout(e.busyLockout);
  c.setBeatShift(e.beatShift);
  c.setWide(e.wide);
  c.setHighPower(e.highPower);
  c.rxStep = e.rxStep;
  c.txStep = e.txEnabled ? e.txStep : 0;
  return EncodeChannelRecord(c);
}

void ChannelEditor::Store(RadioImage& image, const ChannelEdit& e) const {
  std::string record = Record(e);
  image.SetSpan(ChannelAddr(e.number), record);
  SetScan(image, e.number, e.enabled && e.scan && record != std::string(32, 'F'));
  ApplyScanDependencies(image, ctx_.generation);
  // "All high" or "all low" makes the radio ignore the channels' own power: once the channels no longer
  // agree with it, the summary follows them. "Per channel" is right for any channels and stays.
  int power = PowerSummary(image);
  if (Options o = GetOptions(image); power >= 0 && o.power != 2 && o.power != power) {
    o.power = power;
    SetOptions(image, o);
  }
}

ChannelDefaults ChannelEditor::AsDefaults(const ChannelEdit& e) const {
  ChannelDefaults d;
  d.rx = e.rx;
  d.tx = e.tx;
  d.rxTone = e.rxTone;
  d.txTone = e.txTone;
  d.busyLockout = e.busyLockout;
  d.beatShift = e.beatShift;
  d.scan = e.scan;
  d.wide = e.wide;
  d.highPower = e.highPower;
  return d;
}

FrequencyChange ChannelEditor::ExplainCommit(const std::string& typed, const std::string& result) const {
  std::string t = TrimText(typed);
  if (t.empty()) return FrequencyChange::None;
  // Digits with at most one decimal point are a frequency; anything else was read only in part.
  bool number =
      t.find_first_not_of("0123456789.") == std::string::npos && t != "." && std::count(t.begin(), t.end(), '.') <= 1;
  if (!number) return FrequencyChange::NotANumber;
  if (result.empty()) return FrequencyChange::None;
  double value = ParseDouble(t);
  BandLimits limits = ClampLimits();
  if (limits.high > 0 && value < limits.low - 0.000001) return FrequencyChange::BelowBand;
  if (limits.high > 0 && value > limits.high + 0.000001) return FrequencyChange::AboveBand;
  return std::abs(ParseDouble(result) - value) > 0.000005 ? FrequencyChange::Snapped : FrequencyChange::None;
}

}  // namespace qtr
