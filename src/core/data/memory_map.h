// Every address of the radio image, the layouts of its records, and typed access to each field;
// bits that a field does not own keep their values.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/data/frequency.h"
#include "core/data/generation.h"
#include "core/data/radio_image.h"

namespace qtr {

// clang-format off
constexpr int kChannelCount         = 16;
constexpr int kChannelTableAddr     = 0x0010;  // 16 channel records
constexpr int kTestChannelTableAddr = 0x0110;  // 16 test-channel records, same layout
constexpr int kTestModeChannelReadEnd = 0x00A0;  // the test mode's start-up reads 0010..009F, unused
constexpr int kBandDescriptorAddr   = 0x0250;  // lowest, highest frequency, first IF, FF FF, oscillator side
constexpr int kBandDescriptorBytes  = 13;
constexpr int kBandLowAddr          = 0x0250;
constexpr int kBandHighAddr         = 0x0254;
constexpr int kFirstIfAddr          = 0x0258;  // 4 BCD digits in 10 kHz units, least significant byte first
constexpr int kOscillatorSideAddr   = 0x025C;  // 01 high side
constexpr int kScanFunctionAddr     = 0x0260;  // scan options 0260..0265
constexpr int kPriorityAddr         = 0x0261;
constexpr int kRevertAddr           = 0x0262;
constexpr int kTxPauseAddr          = 0x0263;
constexpr int kDwellAddr            = 0x0264;
constexpr int kLookBackAddr         = 0x0265;
constexpr int kScanListAddr         = 0x0270;  // one byte per channel
constexpr int kScanAreaBytes        = 256;     // scan list and the bytes cleared with it
constexpr int kFeatureAAddr         = 0x03C0;
constexpr int kSquelchAddr          = 0x03C1;
constexpr int kMonitorKeyAddr       = 0x03C2;
constexpr int kTimeOutAddr          = 0x03C3;
constexpr int kOptionByteAddr       = 0x03C4;  // feature byte B: the write rule's option byte
constexpr int kPreAlertAddr         = 0x03C5;
constexpr int kRekeyAddr            = 0x03C6;
constexpr int kResetAddr            = 0x03C7;
constexpr int kVoiceTypeAddr        = 0x03C8;  // with 03C9 all FF: a generation-1 image
constexpr int kVoiceLanguageAddr    = 0x03C9;
constexpr int kIdentityAddr         = 0x03D0;  // model identity block, 8 bytes
constexpr int kIdentityBytes        = 8;
constexpr int kModelCodeAddr        = 0x03D2;  // the identity block's model code byte
constexpr int kWriteEnd             = 0x03D8;  // a normal write sends 0000..03D7
// Service (calibration) data: one byte a calibration item in 03E8..03FF, written only by the batch
// write of test data and the test mode.
constexpr int kServiceDataAddr      = 0x03E8;
constexpr int kServiceDataBytes     = 24;
constexpr int kServiceBlockAddrs[]  = {0x03E8, 0x03F0, 0x03F8};
constexpr int kServiceReadBackAddr  = 0x03F8;  // the block the test mode reads before it leaves
constexpr int kMeasuredRxAddr       = 0x03EE;  // what a generation-1 radio's automatic measurement reports
constexpr int kMeasuredTxAddr       = 0x03EF;
constexpr int kCalibrationUnusedGen2[] = {kMeasuredRxAddr, kMeasuredTxAddr};  // stored as FF by a generation-2 radio
constexpr int kCalibrationItemsGen1 = 16;
constexpr int kCalibrationItemsGen2 = 17;

// The 16-byte channel record.
constexpr int kRecordBytes        = 16;
constexpr int kRecordRxOffset     = 0;   // BCD frequency
constexpr int kRecordTxOffset     = 4;   // BCD frequency; FF FF FF FF: no transmit frequency
constexpr int kRecordRxToneOffset = 8;   // tone word, low byte first
constexpr int kRecordTxToneOffset = 10;
constexpr int kRecordFlagsOffset  = 12;
constexpr int kRecordRxStepOffset = 13;  // 1 coarse grid, 0 fine grid
constexpr int kRecordTxStepOffset = 14;
// Bits of the flags byte; bits 3, 4, 6 and 7 are always written as 1.
constexpr int kFlagBusyLockoutOffBit = 0;
constexpr int kFlagBeatShiftOffBit   = 1;
constexpr int kFlagNarrowBit         = 2;
constexpr int kFlagHighPowerBit      = 5;
constexpr int kFlagsAlwaysSet        = 0xD8;
// Bits of feature byte A (03C0).
constexpr int kFeatureBeepMask        = 0x01;
constexpr int kFeatureBatterySaveMask = 0x02;
constexpr int kFeatureSaveRatioMask   = 0x10;  // set: 1:4
constexpr int kFeatureEmergencyMask   = 0x20;
constexpr int kFeatureTailMask        = 0xC0;  // bits 7..6, see TailElimination
constexpr int kFeatureTail120Mask     = 0x80;  // 120° (alone or with 180°)
constexpr int kFeatureTailBothMask    = 0x40;  // with bit 7: 120° and 180°
// Bits of the option byte (feature byte B, 03C4); the switches are on when their bit is clear.
constexpr int kOptionAllHighMask         = 0x01;  // without per channel: all high (set) or all low
constexpr int kOptionPowerSwitchMask     = 0x02;  // clear: power switching disabled
constexpr int kOptionPerChannelPowerMask = 0x04;
constexpr int kOptionWiredCloneMask      = 0x08;  // clear: wired clone mode
constexpr int kOptionManualAdjustMask    = 0x10;  // clear: manual adjust mode
// clang-format on

// The power choice of the option byte: one level for every channel, or each channel's own. The values
// are the entries of the power box.
enum class PowerChoice { AllHigh = 0, AllLow = 1, PerChannel = 2 };
// The choice at a box entry; no entry (-1) or one past the box is all low, both bits clear.
constexpr PowerChoice PowerChoiceAt(int entry) {
  return entry == 0 ? PowerChoice::AllHigh : entry == 2 ? PowerChoice::PerChannel : PowerChoice::AllLow;
}

// One 16-byte channel record, decoded.
struct Channel {
  Frequency rx;
  std::optional<Frequency> tx;      // none: the channel has no transmit frequency
  std::string rxToneWord = "FFFF";  // image order, low byte first
  std::string txToneWord = "FFFF";
  int flags = 0xFF;
  int rxStep = 0;
  int txStep = 0;

  bool busyLockout() const { return !Flag(kFlagBusyLockoutOffBit); }
  bool beatShift() const { return !Flag(kFlagBeatShiftOffBit); }
  bool wide() const { return !Flag(kFlagNarrowBit); }
  bool highPower() const { return Flag(kFlagHighPowerBit); }
  void setBusyLockout(bool on) { SetFlag(kFlagBusyLockoutOffBit, !on); }
  void setBeatShift(bool on) { SetFlag(kFlagBeatShiftOffBit, !on); }
  void setWide(bool on) { SetFlag(kFlagNarrowBit, !on); }
  void setHighPower(bool on) { SetFlag(kFlagHighPowerBit, on); }

 private:
  bool Flag(int bit) const { return (flags >> bit) & 1; }
  void SetFlag(int bit, bool set) { flags = set ? (flags | 1 << bit) : (flags & ~(1 << bit)); }
};

// A record of 16 bytes FF or 16 bytes 00 is an empty channel.
bool IsEmptyRecord(const std::string& hex32);
// Address of channel n (1..16).
int ChannelAddr(int n);
// The decoded channel n, or nothing when its record is empty.
std::optional<Channel> GetChannel(const RadioImage& image, int n);
// Encodes channel n; the transmit frequency "" is stored as FF FF FF FF.
bool SetChannel(RadioImage& image, int n, const Channel& channel);
// Stores channel n as 16 bytes FF.
bool ClearChannel(RadioImage& image, int n);
// The 16-byte record of a channel (flag bits 3, 4, 6, 7 written as 1, filler FF); 16 bytes FF when the
// receive frequency cannot be stored.
std::string EncodeChannelRecord(const Channel& channel);
// Writes the frequencies of channel n with their step flag bytes as given, leaving tones and switches;
// a frequency the record cannot hold, or an absent transmit frequency, leaves its bytes alone.
bool SetChannelFrequencies(RadioImage& image, int n, const Channel& channel);
// Sets the power or bandwidth bit of channel n; false when the channel is empty.
bool SetChannelHighPower(RadioImage& image, int n, bool high);
bool SetChannelWide(RadioImage& image, int n, bool wide);
// Empties the channel table and writes 00 over the scan area.
void ClearChannelTable(RadioImage& image);

// Test channel k (1..16): a channel record of which only the frequencies and step flags count; unset
// (nothing) when its frequency bytes are all FF.
std::optional<Channel> GetTestChannelRecord(const RadioImage& image, int k);
// Stores test channel k with FF tones and switches; nothing, or a receive frequency the record cannot
// hold, stores 16 bytes FF.
bool SetTestChannelRecord(RadioImage& image, int k, const std::optional<Channel>& record);
// A test-channel record holds 0 .. 999 MHz, below the 10 MHz a channel record needs.
bool IsTestFrequencyStorable(Frequency f);
// Scan-list membership of channel n: any non-zero byte is scanned.
bool GetScan(const RadioImage& image, int n);
bool SetScan(RadioImage& image, int n, bool on);
// Number of channels in the scan list.
int ScanCount(const RadioImage& image);

// Tail elimination entries of feature byte A bits 7..6.
enum TailElimination { kTail120 = 0, kTail180 = 1, kTail120And180 = 2 };

// Every option field of the image as the entry its control shows (fallbacks applied). Where each lives
// and how its bits code the entry: the option field table (option_fields.h).
struct Options {
  int scanFunction = 0;     // 0 off, 1 time-operated, 2 carrier-operated
  int priorityChannel = 0;  // 0 none, 1..16
  int revertCode = 0;       // raw byte; its entry depends on the generation (RevertEntry)
  int txPause = 0;          // entry 0..9 = 0.5 .. 5.0 s
  int dwell = 0;            // entry 0..9 = 0.5 .. 5.0 s
  int lookBack = 0;         // entry 0 off, k = (k + 2) x 0.1 s
  int squelch = 0;          // 0..9
  int monitorKey = 0;       // 0 off, 1 momentary, 2 triggered, 3 squelch off
  int timeOut = 0;          // entry 0 off, n = 30 n seconds
  int totPreAlert = 0;      // 0 off, 1..10 s
  int totRekey = 0;         // 0 off, 1..60 s
  int totReset = 0;         // 0 off, 1..15 s
  int voiceType = 0;        // raw code
  int voiceLanguage = 0;    // raw code
  bool beep = false;
  bool batterySave = false;
  int batterySaveRatio = 0;  // 0 = 1:2, 1 = 1:4
  bool emergencyAlarm = false;
  int tailElimination = kTail180;
  PowerChoice power = PowerChoice::AllHigh;
  bool disablePowerSwitch = false;
  bool wiredClone = false;
  bool manualAdjust = false;
  bool operator==(const Options&) const = default;
};

Options GetOptions(const RadioImage& image);
// Writes every option field; bits of feature bytes A and B that no field owns keep their values.
bool SetOptions(RadioImage& image, const Options& options);

// Writes only the fields whose value differs from `from` (by default what the image holds now), so that a
// byte no list offers stays as it is until its own field is changed.
bool UpdateOptions(RadioImage& image, const Options& options, const Options& from);
bool UpdateOptions(RadioImage& image, const Options& options);

// The byte at addr when its bits in mask hold a value that no entry of its option stores (storing the
// decoded options would change them); nothing when the byte is one an entry stores.
std::optional<int> UnlistedOptionByte(const RadioImage& image, int addr, int mask = 0xFF);

// Revert channel byte to the entry of the revert box, by generation and priority state.
int RevertEntry(int code, Generation generation, bool prioritySet);
// The byte stored for a revert entry: the inverse of RevertEntry. Where several bytes show the entry, a
// current byte among them is kept, so an edit elsewhere never rewrites it.
int RevertCode(int entry, Generation generation, bool prioritySet, int current = -1);

// Band descriptor at 0250, decoded.
struct BandDescriptor {
  bool set = false;  // the lowest frequency's bytes are not FF; else only highSide is read
  Frequency low;
  Frequency high;
  Frequency firstIf;
  bool highSide = false;
};
BandDescriptor GetBandDescriptor(const RadioImage& image);
// The descriptor's 13 bytes as hex text (FF FF between first IF and oscillator side); "" when an edge
// cannot be stored as BCD or the first IF lies outside 0 .. 99.99 MHz.
std::string EncodeBandDescriptor(const BandDescriptor& descriptor);
// Writes edges, first IF (rounded to 10 kHz) and oscillator side; the FF FF between them is left alone.
bool SetBandDescriptor(RadioImage& image, const BandDescriptor& descriptor);
// A descriptor's 13 bytes of hex text, decoded.
BandDescriptor DecodeBandDescriptor(const std::string& hex26);

// Calibration items of a generation: 16 in generation 1, 17 in generation 2.
int CalibrationItemCount(Generation generation);
// Address of a calibration item's service byte; -1 when the generation has no such item.
int CalibrationAddr(int item, Generation generation);
// Items 7..9 are stored as 255 minus the value.
bool CalibrationInverted(int item);
// The calibration values in item order, plain (the inverted items turned back); a byte that is not hex
// reads as 0.
std::vector<int> GetCalibration(const RadioImage& image, Generation generation);
// Stores the plain values (0..255) of the generation's items, inverting items 7..9; no other byte changes.
bool SetCalibration(RadioImage& image, Generation generation, const std::vector<int>& values);

// Bandwidth summary over the used channels: 0 all wide, 1 all narrow, 2 mixed, -1 no used channel.
int BandwidthSummary(const RadioImage& image);
// Power summary over the used channels: all high, all low, per channel when they differ; none without a
// used channel.
std::optional<PowerChoice> PowerSummary(const RadioImage& image);

}  // namespace qtr
