#include "core/data/image_diff.h"

#include <gtest/gtest.h>

#include "core/data/memory_map.h"
#include "core/data/models.h"

using namespace qtr;

namespace {

std::vector<std::string> Lines(const std::vector<FieldChange>& changes) {
  std::vector<std::string> out;
  for (const FieldChange& c : changes) out.push_back(c.Text());
  return out;
}

}  // namespace

// One line in words for each differing field, in image order; equal images give none.
TEST(ImageDiff, NamesEachDifferingField) {
  RadioImage a = DefaultImage("F8");
  EXPECT_TRUE(DiffImages(a, 2, a, 2).empty());

  RadioImage b = a;
  Channel c = *GetChannel(b, 1);
  c.rx = Frequency::Parse("401.0125");
  SetChannel(b, 1, c);
  Options o = GetOptions(b);
  o.scanFunction = 1;
  o.beep = !o.beep;
  SetOptions(b, o);
  std::vector<int> calibration = GetCalibration(a, 2);
  std::vector<int> changed = calibration;
  changed[0] = calibration[0] + 3;
  SetCalibration(b, 2, changed);
  EXPECT_EQ(
      Lines(DiffImages(a, 2, b, 2)),
      (std::vector<std::string>{
          "channel 1 receive: 400.00000 -> 401.01250", std::string("beep: ") + (o.beep ? "off -> on" : "on -> off"),
          "scan mode: off -> time",
          "calibration item 1: " + std::to_string(calibration[0]) + " -> " + std::to_string(calibration[0] + 3)}));
}

// An emptied channel shows "-" on its side; a generation-2 image has a calibration item more.
TEST(ImageDiff, EmptyChannelsAndGenerations) {
  RadioImage a = DefaultImage("F8"), b = a;
  ClearChannel(b, 1);
  auto lines = Lines(DiffImages(a, 2, b, 2));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "channel 1 receive: 400.00000 -> -");
  auto generations = DiffImages(a, 1, a, 2);
  ASSERT_GE(generations.size(), 2u);
  EXPECT_EQ(generations.front().Text(), "generation: 1 -> 2");
  EXPECT_EQ(generations.back().field, "calibration item 17");
  EXPECT_EQ(generations.back().from, "-");
}
