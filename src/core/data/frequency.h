// A radio frequency as a whole number of 10 Hz units: the resolution the radio stores.
#pragma once

#include <string>
#include <string_view>

namespace qtr {

class Frequency {
 public:
  static constexpr long long kUnitsPerMHz = 100000;  // 10 Hz units

  constexpr Frequency() = default;
  static constexpr Frequency Units(long long tenHz) { return Frequency(tenHz); }
  static constexpr Frequency MHz(long long whole) { return Frequency(whole * kUnitsPerMHz); }

  // The leading decimal number of a text in megahertz (blanks, sign, digits, point, digits), rounded
  // to 10 Hz, half away from zero. Zero when the text starts with no number, like atof.
  static Frequency Parse(std::string_view text);
  // Four BCD bytes, least significant first; the digits count up to the first one that is not decimal.
  static Frequency FromBcd(std::string_view hex8);

  constexpr long long units() const { return units_; }
  // The nearest double to the value in megahertz, for JSON numbers and painting.
  double mhz() const { return static_cast<double>(units_) / kUnitsPerMHz; }
  // Megahertz with a point and the given number of decimals (0..5), rounded half away from zero;
  // "146.00000". Never depends on the C locale.
  std::string Text(int decimals = 5) const;
  // Text(5) right-aligned in nine characters, as the service grids and lists show it ("  0.00000").
  std::string PaddedText() const;
  // The four BCD bytes; "" below 10 MHz or above 999 MHz.
  std::string ToBcd() const { return ToBcd(MHz(10)); }
  // The same for a field that also holds frequencies down to lowest (never below 0).
  std::string ToBcd(Frequency lowest) const;

  // The multiple of step next to this frequency on the side of zero; the frequency itself when it is one.
  constexpr Frequency TruncatedTo(Frequency step) const { return Frequency(units_ / step.units_ * step.units_); }
  constexpr bool IsMultipleOf(Frequency step) const { return units_ % step.units_ == 0; }

  friend constexpr bool operator==(Frequency a, Frequency b) { return a.units_ == b.units_; }
  friend constexpr bool operator!=(Frequency a, Frequency b) { return a.units_ != b.units_; }
  friend constexpr bool operator<(Frequency a, Frequency b) { return a.units_ < b.units_; }
  friend constexpr bool operator<=(Frequency a, Frequency b) { return a.units_ <= b.units_; }
  friend constexpr bool operator>(Frequency a, Frequency b) { return a.units_ > b.units_; }
  friend constexpr bool operator>=(Frequency a, Frequency b) { return a.units_ >= b.units_; }
  friend constexpr Frequency operator+(Frequency a, Frequency b) { return Frequency(a.units_ + b.units_); }
  friend constexpr Frequency operator-(Frequency a, Frequency b) { return Frequency(a.units_ - b.units_); }

 private:
  constexpr explicit Frequency(long long units) : units_(units) {}
  long long units_ = 0;
};

}  // namespace qtr
