// The calibration items of the test mode and the service frames that address them: the service codes
// of each generation, the item list with its texts and grey rule, signalling entries, and the frames
// shared by the test mode, the batch write of test data and the simulated radio.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/data/generation.h"
#include "core/data/models.h"

namespace qtr {

// The 31 service codes of a generation (two hex digits each; "" where generation 1 has none). Entry i is
// the mode code of item i, entry i + 14 its value code.
const std::vector<std::string>& AdjustCodes(Generation generation);

// One calibration item as the test mode lists it.
struct AdjustItem {
  int index = 0;
  int textNumber = 0;        // its name in the list
  bool grey = false;         // unavailable: adjusting it sends nothing
  bool measured = false;     // generation 1, items 14 and 15: set by the radio's own measurement
  std::string modeCode;      // selected by 4B <mode> 01 / 02 ("" for measured items)
  std::string valueCode;     // first byte of the set-value frame
  bool extraSelect = false;  // 6E goes before the mode select (items 12 and 13)
  int modeSelects = 1;       // how often the mode-select pair is sent (item 9: twice)
  bool inverted = false;     // value frames and service byte carry 255 minus the value (items 7..9)
  int address = 0;           // its service byte
};

// Text number of the name the test mode gives calibration item (0-based) of a generation; 0 for none.
int CalibrationItemText(int item, Generation generation);

// The items of a generation (16 or 17); which are grey depends on edition and model code.
std::vector<AdjustItem> AdjustItems(Generation generation, const std::string& edition, const std::string& modelCode);

// Service frames, as hex text.
constexpr int kServiceTimeoutMs = 300;
constexpr int kLeaveTimeoutGen1Ms = 1000;  // the last leave frame of a finished item, generation 1
constexpr const char* kTransmitOnFrame = "4B1101";
constexpr const char* kTransmitOffFrame = "4B1102";
constexpr const char* kExtraSelectFrame = "6E";
constexpr const char* kMeasureStart = "0A";  // after the value code of a measured item
constexpr const char* kMeasurePoll = "0B";
constexpr const char* kMeasureStore = "06";
extern const std::vector<std::string> kEnterTestFrames;  // 4B1601, 4B1602, 4B1601
extern const std::vector<std::string> kLeaveFrames;      // 4B1301, 4B1701, 4B1302, 4B1702
// The identification word that opens the test mode: HALBURN in generation 1, MORVANE in generation 2.
std::string TestModeWord(Generation generation);
// 4B + mode + 01, 4B + mode + 02, repeated for an item selected twice; 6E first where the item needs it.
std::vector<std::string> SelectFrames(const AdjustItem& item);
// The set-value frame: value code and the value (0..255, limited) as two hex digits, inverted for items 7..9.
std::string ValueFrame(const AdjustItem& item, int value);
// Reply of the set-value frame: 3 bytes of any content for items 7..9 (expected ""), else 1 byte 06.
int ValueReplyBytes(const AdjustItem& item);
std::string ValueReplyExpected(const AdjustItem& item);
// 43 + the test channel number as two decimal digits; 43FF for none (0).
std::string ChannelFrame(int channelNumber);

// Signalling entries: 0 off, 1..38 the CTCSS tones, 39 the DCS code D023N.
constexpr int kSignallingEntries = 40;
// Text of an entry ("67.0", "D023N"); entry 0 is offText.
std::string SignallingText(int entry, const std::string& offText);
// 53 + four digits: the tone in tenths of a hertz, 8023 for D023N, FFFF for off.
std::string SignallingFrame(int entry);
// The signalling number after Up (-1) or Down (+1): it stays within the entries.
int StepSignalling(int entry, int delta);

// The live value after Left (-1) or Right (+1): Left from 1 or less gives 255, Right from 254 or more gives 0.
int NudgeValue(int value, int delta);
// A typed value limited as the slider limits it: 0..255.
int LimitValue(long long value);

// Generation 1, items 1..6: the transmit frequency the radio uses while the item is adjusted (items 1 and
// 4 near the band's lower edge, 2 and 5 in its middle, 3 and 6 near its upper edge); nothing else.
std::optional<Frequency> TestTransmitFrequency(int item, const BandLimits& band);

}  // namespace qtr
