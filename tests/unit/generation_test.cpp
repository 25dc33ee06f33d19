/*
 * Checks that a generation comes only from the exact text "1" or "2" or the numbers 1 and 2, with
 * no spaces, signs, leading zeros or trailing characters, and that each generation's number, value
 * and text convert back and forth.
 */
#include "core/data/generation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace qtr;

// Only 1 and 2 name a generation, as a number or as the exact text the command line and files carry.
TEST(Generation, ParseTakesOnlyOneAndTwo) {
  struct Case {
    std::string text;
    std::optional<Generation> expected;
  } cases[] = {
      {"1", Generation::One}, {"2", Generation::Two}, {"0", std::nullopt},  {"3", std::nullopt},
      {"-1", std::nullopt},   {"", std::nullopt},     {"x", std::nullopt},  {"2x", std::nullopt},
      {" 1", std::nullopt},   {"02", std::nullopt},   {"12", std::nullopt}, {"+2", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseGeneration(c.text), c.expected) << '"' << c.text << '"';
  // -2147483647 - 1 is the smallest int, written this way because the literal 2147483648 does not
  // fit an int, so negating it would give a wider type.
  for (int n : {0, 3, -1, 10, -2147483647 - 1}) EXPECT_EQ(GenerationFromNumber(n), std::nullopt) << n;
}

TEST(Generation, RoundTripsThroughItsNumber) {
  for (auto [g, n] : {std::pair{Generation::One, 1}, {Generation::Two, 2}}) {
    EXPECT_EQ(GenerationNumber(g), n);
    EXPECT_EQ(GenerationFromNumber(n), g);
    EXPECT_EQ(ParseGeneration(std::to_string(n)), g);
  }
}
