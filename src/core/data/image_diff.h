// Two configurations compared: every differing field in words, in the interface language, and every
// differing byte that no named field shows, by address. Two configurations are equal only when their
// bytes are.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/data/generation.h"
#include "core/data/radio_image.h"

namespace qtr {

// Where the words come from: the numbered texts of the chosen language, and the edition whose lists
// name the option values.
struct DiffWords {
  std::function<std::string(int)> text;
  std::string edition = "qtr20p";
};

// One differing field: "channel 3 RX frequency (MHz)", "401.01250", "402.00000". A field one side lacks (an
// empty channel, a calibration item of the other generation) reads "-". Bytes no field shows have the
// address of their first byte in address and "bytes 03CA" (a run of neighbours "bytes 03CA-03CB") as field.
struct FieldChange {
  std::string field, from, to;
  int address = -1;
  std::string Text() const { return field + ": " + from + " -> " + to; }
};

// One field of an image: a key that names it in any language, its name and value in words, and the bits
// of the image it shows (address, mask).
struct ImageField {
  std::string key, name, value;
  std::vector<std::pair<int, int>> bits;
};

// Every field of an image with its decoded value, in a fixed order.
std::vector<ImageField> DescribeImage(const RadioImage& image, Generation generation, const DiffWords& words);

// The fields that differ from a to b, in the order of DescribeImage (fields only b has after them), then
// the bytes that differ where no differing field explains every changed bit, adjacent ones grouped.
std::vector<FieldChange> DiffImages(const RadioImage& a, Generation generationA, const RadioImage& b,
                                    Generation generationB, const DiffWords& words);

// A calibration item as `show` lists it: number from 1, name in the chosen language, service byte, value.
struct CalibrationEntry {
  int number = 0;
  std::string name;
  int address = 0;
  int value = 0;
};
std::vector<CalibrationEntry> DescribeCalibration(const RadioImage& image, Generation generation,
                                                  const DiffWords& words);

}  // namespace qtr
