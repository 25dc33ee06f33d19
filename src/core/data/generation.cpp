/*
 * Maps outside numbers, and one-character texts read as a digit, to a generation; only 1 and 2
 * give one.
 */
#include "core/data/generation.h"

namespace qtr {

std::optional<Generation> GenerationFromNumber(int number) {
  if (number == 1) return Generation::One;
  if (number == 2) return Generation::Two;
  return std::nullopt;
}

std::optional<Generation> ParseGeneration(const std::string& text) {
  if (text.size() != 1) return std::nullopt;
  return GenerationFromNumber(text[0] - '0');
}

}  // namespace qtr
