// A channel's tone: none, a CTCSS tone in tenths of a hertz, or a DCS code with its polarity.
#pragma once

#include <optional>
#include <string>

namespace qtr {

class Tone {
 public:
  enum class Kind { None, Ctcss, Dcs };

  Tone() = default;
  static Tone Ctcss(int tenths);
  // code: the three digits as written, each one hex digit (D023 is 0x023); inverted: polarity I.
  static Tone Dcs(int code, bool inverted);

  // The tone word of a channel record (four hex digits, low byte first); FFFF, or anything that is not
  // four digits, is none. Each word gives the tone its text shows.
  static Tone FromWord(const std::string& hex4);
  // The four hex digits the record stores, low byte first.
  std::string Word() const;

  // A tone as the tone boxes write it: "88.5", "D023N", "D023I" (either case); "" is none. Nothing for
  // any other text.
  static std::optional<Tone> Parse(const std::string& text);
  // The text the tone boxes, the grid and the printout show; offText for none.
  std::string Text(const std::string& offText) const;

  // The CSV word: "88.5" for CTCSS, the code "023" for DCS with its polarity N or R apart; "" for none.
  std::string CsvWord() const;
  char CsvPolarity() const { return inverted_ ? 'R' : 'N'; }
  // A CTCSS frequency field, rounded half up to a tenth ("88.55" is 88.6); nothing unless it is a
  // positive number of at most eight characters.
  static std::optional<Tone> FromCsvCtcss(const std::string& hz);
  // A DCS code field of one to three octal digits with the polarity letter N or R; nothing otherwise.
  static std::optional<Tone> FromCsvDcs(const std::string& code, char polarity);

  Kind kind() const { return kind_; }
  bool none() const { return kind_ == Kind::None; }
  int tenths() const { return kind_ == Kind::Ctcss ? value_ : 0; }
  int dcsCode() const { return kind_ == Kind::Dcs ? value_ : 0; }
  bool inverted() const { return inverted_; }

  bool operator==(const Tone&) const = default;

 private:
  Kind kind_ = Kind::None;
  int value_ = 0;
  bool inverted_ = false;
};

}  // namespace qtr
