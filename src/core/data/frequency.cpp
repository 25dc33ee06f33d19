/*
 * Converts a Frequency between decimal megahertz text, fixed-decimal display text and four BCD
 * bytes. It uses integer 10 Hz units throughout and no locale. Parse and Text both round half away
 * from zero by working on the magnitude and applying the sign last.
 */
#include "core/data/frequency.h"

#include <cctype>

#include "core/data/codecs.h"

namespace qtr {

namespace {

// Five decimals of megahertz give 10 Hz steps because kUnitsPerMHz is 100000.
constexpr int kDecimals = 5;  // 10 Hz in megahertz
// More integer digits than any frequency has; longer texts stop growing instead of overflowing.
constexpr int kMaxWholeDigits = 12;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

long long PowerOfTen(int n) {
  long long p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

}  // namespace

Frequency Frequency::Parse(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  // Only the sign is noted here; it is applied to the finished magnitude, which is what makes
  // rounding symmetric.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long units = 0;
  int wholeDigits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i)
    if (++wholeDigits <= kMaxWholeDigits) units = units * 10 + (text[i] - '0');
  units *= kUnitsPerMHz;
  if (i < text.size() && text[i] == '.') {
    // The first fractional digit is worth 10000 units (0.1 MHz), and scale drops tenfold with each
    // digit. At the sixth digit scale reaches 0, so "146.123456" gives 14612345 + 1 = 14612346.
    long long scale = kUnitsPerMHz;
    for (++i; i < text.size() && IsDigit(text[i]); ++i) {
      scale /= 10;
      int digit = text[i] - '0';
      if (scale > 0) {
        units += digit * scale;
      } else {
        // The first digit below 10 Hz decides the rounding; the rest cannot change it.
        if (digit >= 5) ++units;
        break;
      }
    }
  }
  return Frequency(negative ? -units : units);
}

Frequency Frequency::FromBcd(std::string_view hex8) {
  std::string digits = ReverseGroups(std::string(hex8.substr(0, 8)), 2);
  long long units = 0;
  for (char c : digits) {
    // Reading stops at the first non-decimal character, so a field starting with FF reads as 0.
    if (!IsDigit(c)) break;
    units = units * 10 + (c - '0');
  }
  return Frequency(units);
}

std::string Frequency::Text(int decimals) const {
  if (decimals < 0) decimals = 0;
  if (decimals > kDecimals) decimals = kDecimals;
  long long divisor = PowerOfTen(kDecimals - decimals);
  long long magnitude = units_ < 0 ? -units_ : units_;
  // Example with 3 decimals: the divisor is 100, so 14612550 becomes (14612550 + 50) / 100 =
  // 146126, printed as "146.126".
  long long rounded = (magnitude + divisor / 2) / divisor;
  long long fraction = PowerOfTen(decimals);
  // A value that rounds to zero gets no sign, so "-0.000" never appears.
  std::string out = (units_ < 0 && rounded != 0 ? "-" : "") + std::to_string(rounded / fraction);
  if (decimals == 0) return out;
  std::string tail = std::to_string(rounded % fraction);
  // The fraction is zero-padded to the requested width: 14605000 at five decimals gives tail
  // "5000" and prints "146.05000".
  return out + "." + std::string(decimals - tail.size(), '0') + tail;
}

std::string Frequency::PaddedText() const {
  std::string text = Text();
  return text.size() < 9 ? std::string(9 - text.size(), ' ') + text : text;
}

std::string Frequency::ToBcd(Frequency lowest) const {
  // The range is checked first. 999 MHz is 99900000 units, so every accepted value fits in the
  // eight digits after left-padding with zeros.
  if (units_ < 0 || units_ < lowest.units_ || units_ > MHz(999).units_) return "";
  std::string digits = std::to_string(units_);
  return ReverseGroups(std::string(8 - digits.size(), '0') + digits, 2);
}

}  // namespace qtr
