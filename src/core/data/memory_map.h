// Typed access to every field of the radio image; bits that a field does not own keep their values.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/data/radio_image.h"

namespace qtr {

constexpr int kChannelCount = 16;
constexpr int kChannelTableAddr = 0x0010;
constexpr int kTestChannelTableAddr = 0x0110;
constexpr int kScanListAddr = 0x0270;
constexpr int kRecordBytes = 16;
// Service (calibration) data: one byte a calibration item in 03E8..03FF, written only by the batch
// write of test data and the test mode.
constexpr int kServiceBlockAddrs[] = {0x03E8, 0x03F0, 0x03F8};
constexpr int kServiceReadBackAddr = 0x03F8;                // the block the test mode reads before it leaves
constexpr int kCalibrationUnusedGen2[] = {0x03EE, 0x03EF};  // stored as FF by a generation-2 radio
constexpr int kCalibrationItemsGen1 = 16;
constexpr int kCalibrationItemsGen2 = 17;

// One 16-byte channel record, decoded.
struct Channel {
  std::string rx;                   // "DDD.DDDDD" MHz
  std::string tx;                   // "" when the channel has no transmit frequency
  std::string rxToneWord = "FFFF";  // image order, low byte first
  std::string txToneWord = "FFFF";
  int flags = 0xFF;
  int rxStep = 0;
  int txStep = 0;

  bool busyLockout() const { return (flags & 0x01) == 0; }
  bool beatShift() const { return (flags & 0x02) == 0; }
  bool wide() const { return (flags & 0x04) == 0; }
  bool highPower() const { return (flags & 0x20) != 0; }
  void setBusyLockout(bool on) { SetFlag(0x01, !on); }
  void setBeatShift(bool on) { SetFlag(0x02, !on); }
  void setWide(bool on) { SetFlag(0x04, !on); }
  void setHighPower(bool on) { SetFlag(0x20, on); }

 private:
  void SetFlag(int mask, bool set) { flags = set ? (flags | mask) : (flags & ~mask); }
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
// The 16-byte record of a channel (flag bits 3, 4, 6, 7 written as 1, filler FF).
std::string EncodeChannelRecord(const Channel& channel);
// Scan-list membership of channel n: any non-zero byte is scanned.
bool GetScan(const RadioImage& image, int n);
bool SetScan(RadioImage& image, int n, bool on);
// Number of channels in the scan list.
int ScanCount(const RadioImage& image);

// Tail elimination entries of feature byte A bits 7..6.
enum TailElimination { kTail120 = 0, kTail180 = 1, kTail120And180 = 2 };

// Every option field of the image as the entry its control shows (fallbacks applied).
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
  int power = 0;  // 0 all high, 1 all low, 2 per channel
  bool disablePowerSwitch = false;
  bool wiredClone = false;
  bool manualAdjust = false;
};

Options GetOptions(const RadioImage& image);
// Writes every option field; bits of feature bytes A and B that no field owns keep their values.
bool SetOptions(RadioImage& image, const Options& options);

// Revert channel byte to the entry of the revert box, by generation and priority state.
int RevertEntry(int code, int generation, bool prioritySet);
// The byte stored for a revert entry: the inverse of RevertEntry. Where several bytes show the entry, a
// current byte among them is kept, so an edit elsewhere never rewrites it.
int RevertCode(int entry, int generation, bool prioritySet, int current = -1);

// Band descriptor at 0250, decoded.
struct BandDescriptor {
  std::string low;  // "DDD.DDDDD", "" when the bytes are FF
  std::string high;
  double firstIfMHz = 0;
  bool highSide = false;
};
BandDescriptor GetBandDescriptor(const RadioImage& image);
// Writes the descriptor (edges as BCD, first IF in 10 kHz units, oscillator side).
bool SetBandDescriptor(RadioImage& image, double low, double high, double firstIfMHz, bool highSide);

// Calibration items of a generation: 16 in generation 1, 17 in generation 2.
int CalibrationItemCount(int generation);
// Address of a calibration item's service byte; -1 when the generation has no such item.
int CalibrationAddr(int item, int generation);
// Items 7..9 are stored as 255 minus the value.
bool CalibrationInverted(int item);
// The calibration values in item order, plain (the inverted items turned back); a byte that is not hex
// reads as 0.
std::vector<int> GetCalibration(const RadioImage& image, int generation);
// Stores the plain values (0..255) of the generation's items, inverting items 7..9; no other byte changes.
bool SetCalibration(RadioImage& image, int generation, const std::vector<int>& values);

// Bandwidth summary over the used channels: 0 all wide, 1 all narrow, 2 mixed, -1 no used channel.
int BandwidthSummary(const RadioImage& image);
// Power summary over the used channels: 0 all high, 1 all low, 2 mixed, -1 no used channel.
int PowerSummary(const RadioImage& image);

}  // namespace qtr
