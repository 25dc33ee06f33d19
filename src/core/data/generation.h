// The radio generation: 1 sleeps until the wake-up byte and steps 12.5/10 kHz, 2 answers PROGRAM at
// once and steps 6.25/2.5 kHz. Its number appears only where the outside world speaks numbers (command
// line, files, JSON, message arguments, screen texts), through GenerationNumber and the parses below.
#pragma once

#include <optional>
#include <string>

namespace qtr {

enum class Generation { One = 1, Two = 2 };

// 1 or 2.
constexpr int GenerationNumber(Generation g) { return static_cast<int>(g); }
// 1 and 2 only; nothing for any other number.
std::optional<Generation> GenerationFromNumber(int number);
// The text "1" or "2" exactly; nothing for anything else ("", " 1", "2x", "02").
std::optional<Generation> ParseGeneration(const std::string& text);

}  // namespace qtr
