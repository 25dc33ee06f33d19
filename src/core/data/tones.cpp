#include "core/data/tones.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>

#include "core/data/codecs.h"
#include "core/data/editions.h"

namespace qtr {

namespace {

const char* const kCtcss[] = {"67.0",  "71.9",  "74.4",  "77.0",  "79.7",  "82.5",  "85.4",  "88.5",  "91.5",  "94.8",
                              "97.4",  "100.0", "103.5", "107.2", "110.9", "114.8", "118.8", "123.0", "127.3", "131.8",
                              "136.5", "141.3", "146.2", "151.4", "156.7", "162.2", "167.9", "173.8", "179.9", "186.2",
                              "192.8", "203.5", "210.7", "218.1", "225.7", "233.6", "241.8", "250.3"};
// Extension CTCSS tones, kept apart as group 2 so that ToneFlagsOf can mark them.
const char* const kCtcssExt[] = {"69.3", "159.8", "183.5", "189.9", "196.6", "199.5", "206.5", "229.1", "254.1"};
const char* const kDcs[] = {"023", "025", "026", "031", "032", "043", "047", "051", "054", "065", "071", "072",
                            "073", "074", "114", "115", "116", "125", "131", "132", "134", "143", "152", "155",
                            "156", "162", "165", "172", "174", "205", "223", "226", "243", "244", "245", "251",
                            "261", "263", "265", "271", "306", "311", "315", "331", "343", "346", "351", "364",
                            "365", "371", "411", "412", "413", "423", "431", "432", "445", "464", "465", "466",
                            "503", "506", "516", "532", "546", "565", "606", "612", "624", "627", "631", "632",
                            "654", "662", "664", "703", "712", "723", "731", "732", "734", "743", "754"};
const char* const kDcsExt[] = {"053", "122", "036", "145", "212", "225", "246", "252", "255", "266", "274",
                               "325", "332", "356", "446", "452", "454", "455", "462", "523", "526"};

template <size_t N>
std::vector<std::string> Ctcss(const char* const (&values)[N]) {
  return std::vector<std::string>(std::begin(values), std::end(values));
}

template <size_t N>
std::vector<std::string> Dcs(const char* const (&codes)[N], char polarity) {
  std::vector<std::string> out;
  // Each code becomes box text: "023" with 'I' gives "D023I".
  for (const char* c : codes) out.push_back(std::string("D") + c + polarity);
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Ten times the leading decimal number of a text, cut to an integer ("88.55" gives 885), read
// digit by digit: a typed "1e30", "nan" or "inf" must give a defined tone, not a float cast.
struct Tenths {
  bool negative = false;
  bool nonZero = false;  // some digit of the number is not 0 (the number is not zero)
  std::string digits;    // the integer, without leading zeros; "" for zero
};

// Reads the sign, then the mantissa digits, counting those before the point, then an exponent that
// moves that count. "88.55" gives mantissa 8855 with 2 whole digits, so 3 digits of ten times the
// number: "885". "1e3" gives 1 + 3 whole digits, so 5 digits: "1" padded to "10000".
Tenths ReadTenths(const std::string& text) {
  Tenths r;
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) r.negative = text[i++] == '-';
  std::string mantissa;
  long long wholeDigits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      mantissa += text[i];
      if (!point) ++wholeDigits;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  // Text with no digit at all, such as ".", "nan" or "inf", gives the zero result.
  if (mantissa.empty()) return {};
  if (i + 1 < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    bool minus = text[j] == '-';
    if (text[j] == '+' || text[j] == '-') ++j;
    long long exponent = 0;
    // The exponent is capped, so a long run of digits cannot overflow.
    for (; j < text.size() && IsDigit(text[j]); ++j) exponent = std::min(exponent * 10 + (text[j] - '0'), 100000LL);
    // The exponent is applied only when a digit follows the e or its sign; "1e+" keeps the plain
    // number.
    if (IsDigit(text[j - 1])) wholeDigits += minus ? -exponent : exponent;
  }
  r.nonZero = mantissa.find_first_not_of('0') != std::string::npos;
  // The digits before the point of ten times the number; far beyond any tone, so the length is capped.
  long long count = std::min(wholeDigits + 1, 64LL);
  // A count of zero or less, as with "1e-5", leaves the digits empty, which means zero.
  if (count > 0) {
    r.digits = mantissa.substr(0, static_cast<size_t>(std::min<long long>(count, mantissa.size())));
    r.digits.append(static_cast<size_t>(std::max<long long>(0, count - static_cast<long long>(mantissa.size()))), '0');
    // Leading zeros are dropped; all zeros, as in "0.05" giving "00", leave "".
    r.digits.erase(0, std::min(r.digits.find_first_not_of('0'), r.digits.size()));
  }
  return r;
}

}  // namespace

const std::vector<std::string>& ToneGroup(int group) {
  // Group 0 is empty; group 1 is CTCSS and 2 its extension, 3 and 4 are DCS with N, and 5 and 6
  // are DCS with I.
  static const std::vector<std::string> groups[7] = {
      {}, Ctcss(kCtcss), Ctcss(kCtcssExt), Dcs(kDcs, 'N'), Dcs(kDcsExt, 'N'), Dcs(kDcs, 'I'), Dcs(kDcsExt, 'I')};
  return groups[(group >= 1 && group <= 6) ? group : 0];
}

// Selectors not listed, such as 2 or 6, map to the empty group 0.
int ToneGroupForSelector(int selector) {
  switch (selector) {
    case 0: return 1;
    case 4: return 2;
    case 1: return 3;
    case 5: return 4;
    case 3: return 5;
    case 7: return 6;
    default: return 0;
  }
}

// The off text comes first. BySelector editions add only the selector's group, so an unmapped
// selector leaves just the off text; other editions get all six groups in order.
std::vector<std::string> ToneListItems(const std::string& edition, int selector, const std::string& offText) {
  std::vector<std::string> items{offText};
  bool selective = EditionFor(edition).toneList == ToneListRule::BySelector;
  int only = ToneGroupForSelector(selector);
  for (int g = 1; g <= 6; ++g) {
    if (selective && g != only) continue;
    const auto& group = ToneGroup(g);
    items.insert(items.end(), group.begin(), group.end());
  }
  return items;
}

int FindItemByPrefix(const std::vector<std::string>& items, const std::string& text) {
  std::string wanted = ToUpper(text);
  for (size_t i = 0; i < items.size(); ++i)
    if (ToUpper(items[i]).compare(0, wanted.size(), wanted) == 0) return static_cast<int>(i);
  return -1;
}

Tone ToneOfBoxText(const std::string& text, const std::string& offText) {
  if (text == offText) return {};
  // Text that does not parse counts as none.
  return Tone::Parse(text).value_or(Tone());
}

ToneChoice ChooseToneAfterFill(const std::vector<std::string>& items, const std::string& previous, bool allowIllegal) {
  int i = FindItemByPrefix(items, previous);
  if (i >= 0) return {i, items[i]};
  // An unlisted earlier text is kept, at index -1, only when illegal settings are allowed.
  if (allowIllegal) return {-1, previous};
  return {0, items.empty() ? std::string() : items[0]};
}

ToneChoice NormalizeToneText(const std::vector<std::string>& items, const std::string& typed, bool allowIllegal,
                             const std::string& offText) {
  if (!allowIllegal) {
    int i = FindItemByPrefix(items, typed);
    if (i < 0) i = 0;
    return {i, items.empty() ? std::string() : items[i]};
  }
  if (typed == offText) return {0, typed};
  std::string t = ToUpper(typed);
  if (t.empty()) return {0, offText};
  std::string digits;
  char polarity = 'N';
  // A trailing non-digit is the polarity, and the digits lie between the first and last
  // characters: "D23I" gives "23" and I.
  if (!IsDigit(t.back())) {
    digits = t.size() >= 2 ? t.substr(1, t.size() - 2) : "";
    polarity = t.back();
  } else {
    digits = t.substr(1);
  }
  std::string result;
  if (t[0] == 'D') {
    std::string code = "000";
    if (DecToInt(digits) != 0) {
      code = digits.substr(0, 3);
      code.insert(0, 3 - code.size(), '0');
      // Digits above 7 become 7, so "D098N" becomes "D077N".
      for (char& c : code) c = c < '0' ? '0' : (c > '7' ? '7' : c);
    }
    if (polarity != 'N' && polarity != 'I') polarity = 'N';
    result = "D" + code + polarity;
  } else {
    Tenths tenths = ReadTenths(t);
    int n = tenths.digits.size() > 4 ? 10000 : std::atoi(tenths.digits.c_str());
    // More than four digits of tenths count as 10000. The result is held to 67.0 .. 254.1: "100"
    // gives 1000 tenths and so "100.0", while "300" gives "254.1".
    if (tenths.negative || n <= 669)
      result = "67.0";
    else if (n >= 2542)
      result = "254.1";
    else
      result = std::to_string(n / 10) + "." + std::to_string(n % 10);
  }
  int i = -1;
  // The last exact match gives the index; a result not in the list comes back at -1 with its text.
  for (size_t k = 0; k < items.size(); ++k)
    if (items[k] == result) i = static_cast<int>(k);
  return {i, result};
}

ToneFlags ToneFlagsOf(const Tone& tone) {
  ToneFlags f;
  f.dqt = tone.kind() == Tone::Kind::Dcs;
  f.invert = f.dqt && tone.inverted();
  std::string text = tone.Text("");
  // A tone counts as extension when its text appears in group 2, 4 or 6; the empty text of none
  // matches no item.
  for (int g : {2, 4, 6})
    for (const auto& item : ToneGroup(g))
      if (item == text) f.extension = true;
  return f;
}

// Only the exact word "yes" allows illegal settings.
bool AllowIllegalToneSetting(const std::string& value) { return value == "yes"; }

}  // namespace qtr
