#include "core/data/tone.h"

#include <cstdio>

#include "core/data/codecs.h"

namespace qtr {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

Tone Tone::Ctcss(int tenths) {
  Tone t;
  t.kind_ = Kind::Ctcss;
  t.value_ = tenths;
  return t;
}

Tone Tone::Dcs(int code, bool inverted) {
  Tone t;
  t.kind_ = Kind::Dcs;
  t.value_ = code & 0xFFF;
  t.inverted_ = inverted;
  return t;
}

Tone Tone::FromWord(const std::string& hex4) {
  // Not four hex digits: none, as the header promises (a sign or a space would make a negative tone).
  if (hex4.size() != 4 || !IsHexText(hex4)) return {};
  std::string word = ToUpper(hex4.substr(2, 2) + hex4.substr(0, 2));
  if (word == "FFFF") return {};
  int high = static_cast<int>(HexToInt(word.substr(0, 2)));
  if (high & 0x80) return Dcs(static_cast<int>(HexToInt(word.substr(1, 3))), (high & 0x40) != 0);
  // The tenths as the word's four decimal digits; bit 7 clear, so the first digit is 0..7.
  return Ctcss(static_cast<int>(DecToInt(word)));
}

std::string Tone::Word() const {
  int hi = 0xFF, lo = 0xFF;
  if (kind_ == Kind::Ctcss) {
    // The last four decimal digits of the tenths, read as hex: 88.5 is 0885. Only bit 7 (DCS) is kept
    // clear, so that a word read from a radio (bit 6 set: 400.0 Hz and up) is written back as it came.
    int digits = static_cast<int>(HexToInt(std::to_string(value_ % 10000)));
    hi = (digits >> 8) & 0x7F;
    lo = digits & 0xFF;
  } else if (kind_ == Kind::Dcs) {
    hi = 0x80 | (inverted_ ? 0x40 : 0) | (value_ >> 8);
    lo = value_ & 0xFF;
  }
  return IntToHex(lo, 1) + IntToHex(hi, 1);
}

std::optional<Tone> Tone::Parse(const std::string& text) {
  if (text.empty()) return Tone();
  if ((text[0] == 'D' || text[0] == 'd') && text.size() == 5) {
    int code = 0;
    for (size_t i = 1; i < 4; ++i) {
      int d = HexDigit(text[i]);
      if (d < 0) return std::nullopt;
      code = code * 16 + d;
    }
    char polarity = static_cast<char>(text[4] & ~0x20);
    if (polarity != 'N' && polarity != 'I') return std::nullopt;
    return Dcs(code, polarity == 'I');
  }
  // One to three digits, then a point and one digit or nothing.
  size_t point = text.find('.');
  std::string whole = text.substr(0, point), tenth = point == std::string::npos ? "0" : text.substr(point + 1);
  if (whole.empty() || whole.size() > 3 || tenth.size() != 1) return std::nullopt;
  for (char c : whole + tenth)
    if (!IsDigit(c)) return std::nullopt;
  return Ctcss(static_cast<int>(DecToInt(whole) * 10 + (tenth[0] - '0')));
}

std::string Tone::Text(const std::string& offText) const {
  if (kind_ == Kind::Dcs) return "D" + IntToHex(value_, 2).substr(1) + (inverted_ ? "I" : "N");
  if (kind_ == Kind::Ctcss) return CsvWord();
  return offText;
}

std::string Tone::CsvWord() const {
  if (kind_ == Kind::Ctcss) return std::to_string(value_ / 10) + "." + std::to_string(value_ % 10);
  if (kind_ == Kind::Dcs) return IntToHex(value_, 2).substr(1);
  return "";
}

std::optional<Tone> Tone::FromCsvCtcss(const std::string& hz) {
  if (!IsDecimal(hz) || hz.size() > 8) return std::nullopt;
  size_t point = hz.find('.');
  std::string whole = hz.substr(0, point), frac = point == std::string::npos ? "" : hz.substr(point + 1);
  frac += "00";
  long long tenths = DecToInt(whole) * 10 + (frac[0] - '0') + (frac[1] >= '5' ? 1 : 0);
  if (tenths <= 0) return std::nullopt;
  return Ctcss(static_cast<int>(tenths));
}

std::optional<Tone> Tone::FromCsvDcs(const std::string& code, char polarity) {
  if (code.empty() || code.size() > 3 || code.find_first_not_of("01234567") != std::string::npos) return std::nullopt;
  if (polarity != 'N' && polarity != 'R') return std::nullopt;
  return Dcs(static_cast<int>(HexToInt(code)), polarity == 'R');
}

}  // namespace qtr
