#include "core/data/image_diff.h"

#include <gtest/gtest.h>

#include "core/data/codecs.h"
#include "core/data/memory_map.h"
#include "core/data/models.h"
#include "core/settings/profile.h"

using namespace qtr;

namespace {

std::vector<std::string> Lines(const std::vector<FieldChange>& changes) {
  std::vector<std::string> out;
  for (const FieldChange& c : changes) out.push_back(c.Text());
  return out;
}

// The words of the shipped language file, in English or Chinese.
DiffWords Words(int base) {
  static Profile english(std::string(QTR_SOURCE_DIR) + "/res"), chinese(std::string(QTR_SOURCE_DIR) + "/res");
  english.setTextBase(kEnglishBase);
  chinese.setTextBase(kChineseBase);
  const Profile& p = base == kEnglishBase ? english : chinese;
  return {[&p](int n) { return p.LoadText(n); }, "qtr20p"};
}

}  // namespace

// One line in words for each differing field, in image order, in the chosen language; equal images give none.
TEST(ImageDiff, NamesEachDifferingFieldInTheChosenLanguage) {
  RadioImage a = DefaultImage("F8");
  EXPECT_TRUE(DiffImages(a, Generation::Two, a, Generation::Two, Words(kEnglishBase)).empty());

  RadioImage b = a;
  Channel c = *GetChannel(b, 1);
  c.rx = Frequency::Parse("401.0125");
  c.rxStep = 0;
  c.setBeatShift(!c.beatShift());
  SetChannel(b, 1, c);
  Options o = GetOptions(b);
  o.scanFunction = 1;
  o.beep = false;
  SetOptions(b, o);
  std::vector<int> calibration = GetCalibration(a, Generation::Two);
  std::vector<int> changed = calibration;
  changed[8] = calibration[8] + 3;
  SetCalibration(b, Generation::Two, changed);
  std::string before = std::to_string(calibration[8]), after = std::to_string(calibration[8] + 3);
  EXPECT_EQ(Lines(DiffImages(a, Generation::Two, b, Generation::Two, Words(kEnglishBase))),
            (std::vector<std::string>{
                "channel 1 RX frequency (MHz): 400.00000 -> 401.01250", "channel 1 Beat shift: Off -> On",
                "channel 1 RX channel step: 6.25 kHz -> 2.5 kHz", "Beep: On -> Off", "Scan mode: Off -> Time-operated",
                "CTCSS deviation (calibration): " + before + " -> " + after}));
  EXPECT_EQ(Lines(DiffImages(a, Generation::Two, b, Generation::Two, Words(kChineseBase))),
            (std::vector<std::string>{"信道 1 接收频率(MHz): 400.00000 -> 401.01250", "信道 1 拍频偏移: 关 -> 开",
                                      "信道 1 接收信道步进: 6.25 kHz -> 2.5 kHz", "提示音: 开 -> 关",
                                      "扫描功能: 关 -> 时间扫描", "QT频偏（校准）: " + before + " -> " + after}));
}

// Bytes that no field shows still make two images differ: listed by address, neighbours in one line, and a
// flag bit no column shows is caught even when another bit of its byte shows as a field.
TEST(ImageDiff, BytesNoFieldShowsAreListedByAddress) {
  RadioImage a = DefaultImage("F8"), b = a;
  b.SetByte(0x03CA, a.Byte(0x03CA) ^ 0x5A);
  b.SetByte(0x03CB, a.Byte(0x03CB) ^ 0x01);
  b.SetByte(0x03D5, a.Byte(0x03D5) ^ 0xFF);
  int flags = ChannelAddr(1) + kRecordFlagsOffset;
  b.SetByte(flags, a.Byte(flags) ^ 0x08 ^ (1 << kFlagBeatShiftOffBit));
  auto hex = [](int v) { return IntToHex(v, 1); };
  std::vector<FieldChange> changes = DiffImages(a, Generation::Two, b, Generation::Two, Words(kEnglishBase));
  EXPECT_EQ(Lines(changes),
            (std::vector<std::string>{
                std::string("channel 1 Beat shift: ") + (GetChannel(a, 1)->beatShift() ? "On -> Off" : "Off -> On"),
                "bytes " + IntToHex(flags, 2) + ": " + hex(a.Byte(flags)) + " -> " + hex(b.Byte(flags)),
                "bytes 03CA-03CB: " + hex(a.Byte(0x3CA)) + " " + hex(a.Byte(0x3CB)) + " -> " + hex(b.Byte(0x3CA)) +
                    " " + hex(b.Byte(0x3CB)),
                "bytes 03D5: " + hex(a.Byte(0x3D5)) + " -> " + hex(b.Byte(0x3D5))}));
  EXPECT_EQ(changes[2].address, 0x03CA);
  EXPECT_EQ(changes[0].address, -1);

  // Two empty records that differ (FF and 00) show no field, yet their bytes do.
  RadioImage empty = a;
  ClearChannel(empty, 3);
  RadioImage zeros = empty;
  zeros.SetSpan(ChannelAddr(3), std::string(32, '0'));
  auto lines = Lines(DiffImages(empty, Generation::Two, zeros, Generation::Two, Words(kEnglishBase)));
  ASSERT_EQ(lines.size(), 1u);
  std::string ff = "FF", zero = "00";
  for (int i = 1; i < kRecordBytes; ++i) ff += " FF", zero += " 00";
  EXPECT_EQ(lines[0], "bytes " + IntToHex(ChannelAddr(3), 2) + "-" + IntToHex(ChannelAddr(3) + 15, 2) + ": " + ff +
                          " -> " + zero);
}

// Generation-1 and generation-2 calibration items pair by the name the test mode gives them; an item the
// other generation lacks reads "-" there.
TEST(ImageDiff, CalibrationItemsPairByMeaning) {
  RadioImage a = DefaultImage("F8");
  std::vector<FieldChange> changes = DiffImages(a, Generation::One, a, Generation::Two, Words(kEnglishBase));
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.front().Text(), "Radio generation: 1 -> 2");
  std::vector<std::string> calibration;
  for (const FieldChange& c : changes)
    if (c.field.find("(calibration)") != std::string::npos) calibration.push_back(c.field + " " + c.from + " " + c.to);
  // Same values, same names: only the items one generation has, each against "-".
  std::string v = "128";
  EXPECT_EQ(calibration, (std::vector<std::string>{
                             "DCS modulation (calibration) 127 -", "Low-battery alert level (calibration) " + v + " -",
                             "RSSI level (calibration) " + v + " -", "DCS deviation (calibration) - 127",
                             "Battery voltage calibration (calibration) - " + v, "RX sensitivity (calibration) - " + v,
                             "TX audio gain (calibration) - " + v}));

  std::vector<CalibrationEntry> items = DescribeCalibration(a, Generation::Two, Words(kChineseBase));
  ASSERT_EQ(items.size(), 17u);
  EXPECT_EQ(items[8].number, 9);
  EXPECT_EQ(items[8].name, "QT频偏");
  EXPECT_EQ(items[8].address, CalibrationAddr(8, Generation::Two));
}
