// The text codecs and tone texts on any input: no undefined behaviour, and the round trips the image
// depends on hold (bytes and hex, bits and hex, bit fields, BCD frequencies, numbers, tone words).
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "core/data/codecs.h"
#include "core/data/frequency.h"
#include "core/data/tones.h"
#include "core/link/frame_link.h"
#include "core/settings/ini_file.h"
#include "core/settings/profile.h"
#include "fuzz_support.h"

using namespace qtr;

namespace {

const std::string kOff = "OFF";

void Numbers(const std::string& text) {
  HexToInt(text);
  DecToInt(text);
  Frequency::Parse(text);
  long long value = 0;
  if (ParseDecimalSetting(text, value)) FUZZ_CHECK(ParseDecimalSetting(std::to_string(value), value));
  ModelCodeFromId(text);
  IntToHex(HexToInt(text), 4);
}

void HexAndBits(const std::string& text, int s, int n, const std::string& bits) {
  Bytes bytes(text.begin(), text.end());
  FUZZ_CHECK(HexToBytes(BytesToHex(bytes)) == bytes);
  if (!IsHexText(text)) return;
  FUZZ_CHECK(BitsToHex(HexToBits(text)) == ToUpper(text));
  std::string field = text;
  SetBitField(field, s, n, bits);
  if (field.empty()) return;
  // The field holds the last n bits given; every other bit is as it was.
  std::string want = bits.substr(bits.size() - n);
  FUZZ_CHECK(GetBitField(field, s, n) == want);
  std::string before = HexToBits(text), after = HexToBits(field);
  int w = static_cast<int>(before.size());
  FUZZ_CHECK(before.substr(0, w - s - n) == after.substr(0, w - s - n));
  FUZZ_CHECK(before.substr(w - s) == after.substr(w - s));
}

void Frequencies(const std::string& hex8, const std::string& typed) {
  Frequency decoded = Frequency::FromBcd(hex8);
  bool bcd = hex8.size() == 8 && hex8.find_first_not_of("0123456789") == std::string::npos;
  if (bcd && decoded >= Frequency::MHz(10) && decoded <= Frequency::MHz(999)) FUZZ_CHECK(decoded.ToBcd() == hex8);
  Frequency f = Frequency::Parse(typed);
  // A frequency's text reads back as the same frequency, and its BCD bytes decode to it.
  if (f >= Frequency() && f.units() < 1000000000000LL) FUZZ_CHECK(Frequency::Parse(f.Text()) == f);
  std::string encoded = f.ToBcd();
  if (!encoded.empty()) FUZZ_CHECK(Frequency::FromBcd(encoded) == f);
}

void Tones(const std::string& word, const std::string& typed, int selector, bool allowIllegal) {
  Tone shown = Tone::FromWord(word);
  FUZZ_CHECK(!shown.Text(kOff).empty());
  // Every text a tone shows reads back as that tone.
  FUZZ_CHECK(Tone::Parse(shown.Text("")) == shown);
  std::optional<Tone> parsed = Tone::Parse(typed);
  if (parsed) FUZZ_CHECK(Tone::Parse(parsed->Text("")) == parsed);
  std::string stored = ToneOfBoxText(typed, kOff).Word();
  FUZZ_CHECK(stored.size() == 4 && IsHexText(stored));
  // A tone read from the image is stored as the same tone again, whatever word it came from.
  FUZZ_CHECK(Tone::FromWord(shown.Word()) == shown);
  for (const char* edition : {"qtr20p", "qtr23"}) {
    auto items = ToneListItems(edition, selector, kOff);
    ToneChoice choice = NormalizeToneText(items, typed, allowIllegal, kOff);
    FUZZ_CHECK(choice.index < static_cast<int>(items.size()));
    if (choice.index >= 0 && !allowIllegal) FUZZ_CHECK(choice.text == items[static_cast<size_t>(choice.index)]);
    ChooseToneAfterFill(items, typed, allowIllegal);
  }
  ToneFlagsOf(ToneOfBoxText(typed, kOff));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  int s = in.ConsumeIntegralInRange(-2, 70), n = in.ConsumeIntegralInRange(-2, 70);
  int selector = in.ConsumeIntegralInRange(0, 7);
  bool allowIllegal = in.ConsumeBool();
  std::string a = in.ConsumeRandomLengthString(40);
  std::string b = in.ConsumeRandomLengthString(40);
  std::string c = in.ConsumeRemainingBytesAsString();

  Numbers(a);
  Numbers(c);
  HexAndBits(a, s, n, b);
  Frequencies(b, c);
  Tones(a.substr(0, 4), c, selector, allowIllegal);
  std::string prefix = Utf8Prefix(c, static_cast<size_t>(std::max(0, n)));
  FUZZ_CHECK(prefix.size() <= static_cast<size_t>(std::max(0, n)) && c.rfind(prefix, 0) == 0);
  if (IsHexText(a)) FUZZ_CHECK(SameHex(ToLower(a), ToUpper(a)));
  return 0;
}
