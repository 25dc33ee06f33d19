// Radios and facts that the link tests share: open-band descriptors, simulated radios with faults,
// and counting lines of a frame log.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/data/generation.h"
#include "sim/radio_emulator.h"

namespace qtr::test {

// Band descriptors of an open-band (FF) radio on 146-174 MHz and on 350-390 MHz.
inline const std::string kBand146 = "00006014000040179549FFFF01";
inline const std::string kBand350 = "00000035000000399549FFFF00";

// A simulated radio of a model and generation, with a band descriptor ("" for the model's own) and
// faults in qtrsim's --fault form.
inline sim::RadioConfig SimRadio(const std::string& model, Generation generation = Generation::Two,
                                 const std::string& band = "", const std::vector<std::string>& faults = {}) {
  sim::RadioConfig c;
  c.model = model;
  c.generation = generation;
  c.band = band;
  std::string error;
  for (const auto& f : faults) EXPECT_TRUE(c.faults.Add(f, error)) << error;
  return c;
}

// How often a line stands in a frame log.
inline int CountLines(const std::vector<std::string>& log, const std::string& line) {
  return static_cast<int>(std::count(log.begin(), log.end(), line));
}

}  // namespace qtr::test
