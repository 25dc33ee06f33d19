// Model codes, frequency bands and the default image of every model.
#pragma once

#include <string>
#include <vector>

#include "core/data/editions.h"
#include "core/data/frequency.h"
#include "core/data/generation.h"
#include "core/data/memory_map.h"
#include "core/data/radio_image.h"

namespace qtr {

struct BandLimits {
  Frequency low;
  Frequency high;
};

// What a model code decides by itself, whatever the edition.
struct ModelFacts {
  std::string code{};
  BandLimits band{};       // nominal band
  bool family446 = false;  // 446 MHz model: narrow only, 446.00625 MHz default, wider clamp
  bool smallBand = false;  // 433/446/462/476 MHz models: no language switch, one voice language
  // Nominal output of the two power levels in milliwatts; the image stores only which one a channel uses.
  int highMilliwatts = 5000;
  int lowMilliwatts = 1000;
};
// The facts of a model code; an unknown code gets a row with no band and no rules.
const ModelFacts& ModelFactsFor(const std::string& code);
// The 446-447 MHz band, whatever model carries it.
bool Is446Band(const BandLimits& band);

// A band key ("146-174", "350-390", "433-447", "446-447") and its 26-digit descriptor.
struct BandKey {
  std::string key;
  std::string descriptor;
};
const std::vector<BandKey>& BandKeys();
// Descriptor of a key; "" for an unknown key.
std::string DescriptorForKey(const std::string& key);
// First key found in a row text, searched in table order; "" when none.
std::string BandKeyForRowText(const std::string& rowText);
// Key whose limits equal the given limits as whole megahertz; "" when none.
std::string BandLabelForLimits(const BandLimits& limits);
// Key whose descriptor equals the text; "" when none.
std::string BandKeyForDescriptor(const std::string& descriptor);

// The open code of a generation: "FF" (2) or "FC" (1); its band comes from the descriptor.
std::string OpenCodeFor(Generation generation);
bool IsOpenCode(const std::string& code, Generation generation);

// Nominal band of a model code; low = high = 0 for an unknown code.
BandLimits NominalBand(const std::string& code);
// Models whose images offer no language switch in the menu.
bool ModelHidesLanguageItems(const std::string& modelCode);
// The codes of the small-band models, in table order.
std::vector<std::string> SmallBandModels();
// Test frequency k (1..3) of a band, before snapping: 50 kHz above the lower edge, 50 kHz above the middle,
// 50 kHz below the upper edge.
Frequency BandTestFrequency(const BandLimits& band, int k);
// Band limits of an image: from its descriptor, else the nominal band of the code.
BandLimits BandLimitsOf(const RadioImage& image, const std::string& code);
// The radio generation a parameter file's image belongs to (bytes 03C8-03C9 all FF: 1).
Generation GenerationOfImage(const RadioImage& image);
// The model code held in the identity block at 03D0; "" when it is not F0..FF.
std::string ModelCodeOfImage(const RadioImage& image);
// The 8-byte identity block for a model code.
std::string IdentityBlock(const std::string& code);

// Default image of a model code on a band key ("" = the code's own band); generation 1 marks the image so.
RadioImage DefaultImage(const std::string& code, const std::string& bandKey = "",
                        Generation generation = Generation::Two);
// Default image of a model code on the band of a 26-digit descriptor.
RadioImage DefaultImageForDescriptor(const std::string& code, const std::string& descriptor,
                                     Generation generation = Generation::Two);
// The start-up image of an edition (its default model on the band of its first matching row).
RadioImage DefaultImageForEdition(const std::string& edition);

// Text of a model row (language text rows resolved by the caller's loader).
template <typename Loader>
std::string RowText(const ModelRow& row, Loader&& load) {
  return row.textNumber ? load(row.textNumber) : row.text;
}
// Row index of the model box that matches an image; -1 when no row matches.
int RowForImage(const std::string& edition, Generation generation, const std::string& code, const RadioImage& image);
// Model code of a row; "" beyond the list.
std::string CodeForRow(const std::string& edition, Generation generation, int row);

// The write rule's option byte: clear "power switching allowed" unless the edition keeps it on the
// 433-447 MHz band, and set the manual-adjust bit. Returns false when the byte is unavailable.
bool ApplyOptionByteRule(RadioImage& image, const std::string& edition, const BandLimits& band);

}  // namespace qtr
