// Two configurations compared field by field, in words: what differs and how.
#pragma once

#include <string>
#include <vector>

#include "core/data/radio_image.h"

namespace qtr {

// One differing field: "channel 3 receive", "401.01250", "402.00000". An empty channel or a missing
// calibration item reads "-".
struct FieldChange {
  std::string field, from, to;
  std::string Text() const { return field + ": " + from + " -> " + to; }
};

// Every field of an image with its decoded value, in a fixed order; the names are the diff's words.
std::vector<std::pair<std::string, std::string>> DescribeImage(const RadioImage& image, int generation);

// The fields that differ from a to b, in the order of DescribeImage.
std::vector<FieldChange> DiffImages(const RadioImage& a, int generationA, const RadioImage& b, int generationB);

}  // namespace qtr
