#include "core/files/channel_csv.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "core/data/codecs.h"
#include "core/data/memory_map.h"
#include "core/data/models.h"
#include "core/data/steps.h"
#include "core/data/tones.h"

namespace qtr {

namespace {

// The word the notes give a code that is switched off; the CSV side never sees the language's word.
constexpr const char* kOff = "OFF";

// Values the format writes into a tone column that the row does not use.
constexpr const char* kNeutralTone = "88.5";
constexpr const char* kNeutralCode = "023";
constexpr const char* kNeutralCross = "Tone->Tone";

// Megahertz with six decimals, as the format writes frequencies.
std::string Mhz6(Frequency f) { return f.Text(5) + "0"; }

// The text with every byte that is not part of a UTF-8 character as '?': a value from a file saved in
// another encoding (GB 18030 from a Chinese spreadsheet) stays readable around it in a message.
std::string ReadableText(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b = byte(i);
    size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    bool whole = len > 0 && i + len <= text.size();
    for (size_t k = 1; whole && k < len; ++k) whole = (byte(i + k) & 0xC0) == 0x80;
    if (whole && len > 1 && b < 0xC2) whole = false;  // overlong
    out += whole ? text.substr(i, len) : "?";
    i += whole ? len : 1;
  }
  return out;
}

// Megahertz without trailing zeros, for band edges ("400", "446.1").
std::string ShortMhz(Frequency f) {
  std::string t = f.Text(5);
  while (t.back() == '0') t.pop_back();
  if (t.back() == '.') t.pop_back();
  return t;
}

// A step in kilohertz with two decimals ("6.25", "12.50"): 10 Hz units are hundredths of a kilohertz.
std::string KhzText(Frequency step) {
  long long u = step.units();
  std::string cents = std::to_string(u % 100);
  return std::to_string(u / 100) + "." + (cents.size() < 2 ? "0" : "") + cents;
}

const char* const kCrossModes[] = {"Tone->Tone", "Tone->DTCS", "DTCS->Tone", "->Tone",
                                   "->DTCS",     "DTCS->",     "DTCS->DTCS", "Tone->"};

// Values of the format that this radio has no way to do.
const char* const kToneModesNotOnRadio[] = {"TSQL-R", "DTCS-R"};
const char* const kModesNotOnRadio[] = {"WFM",   "AM",  "NAM", "DV", "USB", "LSB", "CW",   "CWR", "RTTY",
                                        "RTTYR", "DIG", "PKT", "DN", "DMR", "P25", "NXDN", "FSK", "Auto"};

template <typename List>
bool Listed(const List& list, const std::string& value) {
  return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

// Watts with at least one decimal, as the format writes power: "5.0W", "0.5W", "0.25W".
std::string WattsText(int milliwatts) {
  std::string frac = std::to_string(milliwatts % 1000);
  frac = std::string(3 - frac.size(), '0') + frac;
  while (frac.size() > 1 && frac.back() == '0') frac.pop_back();
  return std::to_string(milliwatts / 1000) + "." + frac + "W";
}

std::string CrossSideName(Tone::Kind k) { return k == Tone::Kind::Ctcss ? "Tone" : k == Tone::Kind::Dcs ? "DTCS" : ""; }

std::vector<std::string> ChannelRow(const RadioImage& image, const ChannelContext& ctx, int n, const Channel& c) {
  std::map<std::string, std::string> v;
  v["Location"] = std::to_string(n);
  v["Frequency"] = Mhz6(c.rx);
  v["Offset"] = Mhz6(Frequency());
  if (!c.tx) {
    v["Duplex"] = "off";
  } else if (*c.tx != c.rx) {
    v["Duplex"] = *c.tx > c.rx ? "+" : "-";
    v["Offset"] = Mhz6(*c.tx > c.rx ? *c.tx - c.rx : c.rx - *c.tx);
  }
  Tone tx = c.tx ? Tone::FromWord(c.txToneWord) : Tone();
  Tone rx = Tone::FromWord(c.rxToneWord);
  std::string tone, rTone = kNeutralTone, cTone = kNeutralTone, code = kNeutralCode, rxCode = kNeutralCode,
                    cross = kNeutralCross;
  char txPol = 'N', rxPol = 'N';
  using Kind = Tone::Kind;
  if (tx.none() && rx.none()) {
  } else if (tx.kind() == Kind::Ctcss && rx.none()) {
    tone = "Tone";
    rTone = tx.CsvWord();
  } else if (tx.kind() == Kind::Ctcss && rx.kind() == Kind::Ctcss && tx.tenths() == rx.tenths()) {
    tone = "TSQL";
    rTone = cTone = tx.CsvWord();
  } else if (tx.kind() == Kind::Dcs && rx.kind() == Kind::Dcs && tx.dcsCode() == rx.dcsCode()) {
    tone = "DTCS";
    code = rxCode = tx.CsvWord();
    txPol = tx.CsvPolarity();
    rxPol = rx.CsvPolarity();
  } else {
    tone = "Cross";
    cross = CrossSideName(tx.kind()) + "->" + CrossSideName(rx.kind());
    if (tx.kind() == Kind::Ctcss) rTone = tx.CsvWord();
    if (tx.kind() == Kind::Dcs) code = tx.CsvWord(), txPol = tx.CsvPolarity();
    if (rx.kind() == Kind::Ctcss) cTone = rx.CsvWord();
    if (rx.kind() == Kind::Dcs) rxCode = rx.CsvWord(), rxPol = rx.CsvPolarity();
  }
  v["Tone"] = tone;
  v["rToneFreq"] = rTone;
  v["cToneFreq"] = cTone;
  v["DtcsCode"] = code;
  v["DtcsPolarity"] = std::string{txPol, rxPol};
  v["RxDtcsCode"] = rxCode;
  v["CrossMode"] = cross;
  v["Mode"] = c.wide() ? "FM" : "NFM";
  StepGrids grids = StepGridsFor(ctx.generation);
  v["TStep"] = KhzText((c.rxStep & 1) ? grids.coarse : grids.fine);
  v["Skip"] = GetScan(image, n) ? "" : "S";
  const ModelFacts& model = ModelFactsFor(ctx.modelCode);
  v["Power"] = WattsText(c.highPower() ? model.highMilliwatts : model.lowMilliwatts);
  std::vector<std::string> row;
  for (const std::string& column : CsvColumns()) row.push_back(v[column]);
  return row;
}

// The fields of one line; a field in double quotes may hold the separator and "" for a quote. With
// another separator than ',' a comma is the decimal mark of the spreadsheet's locale.
std::vector<std::string> SplitLine(std::string_view line, char separator) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char ch = line[i];
    if (quoted) {
      if (ch == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (ch == '"') {
        quoted = false;
      } else {
        fields.back() += ch;
      }
    } else if (ch == '"') {
      quoted = true;
    } else if (ch == separator) {
      fields.emplace_back();
    } else {
      fields.back() += ch;
    }
  }
  for (std::string& f : fields) {
    f = TrimText(f);
    if (separator != ',') std::replace(f.begin(), f.end(), ',', '.');
  }
  return fields;
}

struct Line {
  int number = 0;
  std::vector<std::string> fields;
};

// The lines of text, whatever ends them: CR LF, LF, or CR alone as old spreadsheets save.
std::vector<std::pair<int, std::string_view>> RawLines(std::string_view text) {
  std::vector<std::pair<int, std::string_view>> lines;
  int number = 0;
  while (!text.empty()) {
    size_t end = text.find_first_of("\r\n");
    lines.emplace_back(++number, text.substr(0, end));
    if (end == std::string_view::npos) break;
    bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    text.remove_prefix(end + (crlf ? 2 : 1));
  }
  return lines;
}

// The separator of a file, told by its first line: tabs for clipboard rows, ';' where a comma-decimal
// spreadsheet saved it, else ','.
char SeparatorOf(std::string_view first) {
  if (first.find('\t') != std::string_view::npos) return '\t';
  auto count = [&](char c) { return std::count(first.begin(), first.end(), c); };
  return count(';') > count(',') ? ';' : ',';
}

bool IsComment(std::string_view line) {
  size_t at = line.find_first_not_of(" \t");
  return at != std::string_view::npos && line[at] == '#';
}

std::vector<Line> SplitText(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::pair<int, std::string_view>> raw = RawLines(text);
  raw.erase(std::remove_if(raw.begin(), raw.end(), [](const auto& l) { return IsComment(l.second); }), raw.end());
  auto first = std::find_if(raw.begin(), raw.end(),
                            [](const auto& l) { return l.second.find_first_not_of(" \t") != std::string_view::npos; });
  char separator = first == raw.end() ? ',' : SeparatorOf(first->second);
  std::vector<Line> lines;
  for (const auto& [number, line] : raw) {
    std::string blanks = std::string(" \t") + separator;
    if (line.find_first_not_of(blanks) == std::string_view::npos) continue;
    lines.push_back({number, SplitLine(line, separator)});
  }
  return lines;
}

// Every tone of a kind that some tone box of the edition offers.
std::vector<Tone> OfferedTones(const std::string& edition, bool dcs) {
  std::vector<Tone> out;
  for (int selector : dcs ? std::vector<int>{1, 3, 5, 7} : std::vector<int>{0, 4}) {
    std::vector<std::string> items = ToneListItems(edition, selector, "");
    for (size_t i = 1; i < items.size(); ++i) {
      Tone t = Tone::Parse(items[i]).value_or(Tone());
      if ((t.kind() == Tone::Kind::Dcs) == dcs && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
    }
  }
  return out;
}

class RowReader {
 public:
  RowReader(const Line& line, const std::map<std::string, size_t>& columns, const ChannelContext& ctx, CsvImport& out)
      : line_(line), columns_(columns), ctx_(ctx), out_(out) {}

  // The field of a column; "" when the header has no such column or the row is short.
  std::string Field(const std::string& column) const {
    auto it = columns_.find(ToUpper(column));
    if (it == columns_.end() || it->second >= line_.fields.size()) return "";
    return line_.fields[it->second];
  }
  void Error(const std::string& column, CsvErrorKind kind) { Error(column, kind, Field(column), {}); }
  void Error(const std::string& column, CsvErrorKind kind, const std::string& value,
             const std::vector<std::string>& args) {
    out_.errors.push_back({line_.number, column, kind, value, args});
  }
  void Note(const std::string& column, CsvNoteKind kind, const std::string& from, const std::string& to) {
    out_.notes.push_back({line_.number, column, kind, from, to});
  }
  int line() const { return line_.number; }

  // A frequency of column, or nothing after an error.
  std::optional<Frequency> ReadFrequency(const std::string& column) {
    std::string t = Field(column);
    if (!IsDecimal(t)) {
      Error(column, CsvErrorKind::NotANumber);
      return std::nullopt;
    }
    return Frequency::Parse(t);
  }

  // Puts f into the band and onto the channel step, preferring the grids of the flags given (a
  // frequency on two grids keeps the flag it had); false after an out-of-band error of kind.
  bool Place(const std::string& column, CsvErrorKind kind, Frequency& f, int& flag, std::vector<int> preferred) {
    BandLimits limits = ChannelClampLimits(ctx_.band, ctx_.modelCode, ctx_.secondMarker);
    bool outside = limits.high > Frequency() ? OutOfBand(f, limits) : false;
    if (f <= Frequency() || outside || f.ToBcd().empty()) {
      if (limits.high <= Frequency()) limits = {Frequency::MHz(10), Frequency::Units(99999999)};
      Error(column, kind, Mhz6(f), {ShortMhz(limits.low), ShortMhz(limits.high)});
      return false;
    }
    SnappedFrequency s = SnapToStep(f, ctx_.generation);
    if (s.frequency != f) Note(column, CsvNoteKind::Snapped, Mhz6(f), Mhz6(s.frequency));
    f = s.frequency;
    flag = s.flag;
    StepGrids grids = StepGridsFor(ctx_.generation);
    for (int p : preferred) {
      if ((p == 0 || p == 1) && f.IsMultipleOf(p ? grids.coarse : grids.fine)) {
        flag = p;
        break;
      }
    }
    return true;
  }

  // A CTCSS tone of column as the radio will take it.
  std::optional<Tone> ReadCtcss(const std::string& column) {
    std::optional<Tone> s = Tone::FromCsvCtcss(Field(column));
    if (!s) {
      Error(column, CsvErrorKind::NotANumber);
      return std::nullopt;
    }
    std::vector<Tone> offered = OfferedTones(ctx_.edition, false);
    bool listed = std::find(offered.begin(), offered.end(), *s) != offered.end();
    // A tone word holds 0.1 .. 399.9 Hz.
    if (listed || offered.empty() || (ctx_.allowIllegalTones && s->tenths() <= 3999)) return s;
    auto distance = [&](const Tone& item) { return std::abs(item.tenths() - s->tenths()); };
    Tone nearest = *std::min_element(offered.begin(), offered.end(),
                                     [&](const auto& a, const auto& b) { return distance(a) < distance(b); });
    Note(column, CsvNoteKind::ToneNearest, s->CsvWord(), nearest.CsvWord());
    return nearest;
  }

  // A DCS code of column with the polarity letter; a code the radio does not offer is switched off.
  std::optional<Tone> ReadDcs(const std::string& column, char polarity) {
    std::optional<Tone> s = Tone::FromCsvDcs(Field(column), polarity);
    if (!s) {
      Error(column, CsvErrorKind::NotANumber);
      return std::nullopt;
    }
    std::vector<Tone> offered = OfferedTones(ctx_.edition, true);
    if (ctx_.allowIllegalTones || std::find(offered.begin(), offered.end(), *s) != offered.end()) return s;
    Note(column, CsvNoteKind::ToneRefused, s->Text(""), kOff);
    return Tone();
  }

 private:
  const Line& line_;
  const std::map<std::string, size_t>& columns_;
  const ChannelContext& ctx_;
  CsvImport& out_;
};

// Transmit and receive sides of a row's tone columns; false after an error.
bool ReadTones(RowReader& r, Tone& tx, Tone& rx) {
  std::string mode = r.Field("Tone"), polarity = ToUpper(r.Field("DtcsPolarity"));
  if (polarity.empty()) polarity = "NN";
  if (polarity.size() != 2 || polarity.find_first_not_of("NR") != std::string::npos) {
    r.Error("DtcsPolarity", CsvErrorKind::UnknownValue);
    return false;
  }
  auto take = [](std::optional<Tone> s, Tone& into) {
    if (s) into = *s;
    return s.has_value();
  };
  if (mode.empty()) return true;
  if (mode == "Tone") return take(r.ReadCtcss("rToneFreq"), tx);
  if (mode == "TSQL") return take(r.ReadCtcss("cToneFreq"), tx) && (rx = tx, true);
  if (mode == "DTCS") {
    // One code for both sides, read once so that a missing code is one error.
    if (!take(r.ReadDcs("DtcsCode", polarity[0]), tx)) return false;
    rx = tx.none() ? tx : Tone::Dcs(tx.dcsCode(), polarity[1] == 'R');
    return true;
  }
  if (Listed(kToneModesNotOnRadio, mode)) {
    r.Error("Tone", CsvErrorKind::NotOnRadio);
    return false;
  }
  if (mode != "Cross") {
    r.Error("Tone", CsvErrorKind::UnknownToneMode);
    return false;
  }
  std::string cross = r.Field("CrossMode");
  if (!Listed(kCrossModes, cross)) {
    r.Error("CrossMode", CsvErrorKind::UnknownToneMode);
    return false;
  }
  std::string txKind = cross.substr(0, cross.find("->")), rxKind = cross.substr(cross.find("->") + 2);
  bool ok = true;
  if (txKind == "Tone") ok = take(r.ReadCtcss("rToneFreq"), tx) && ok;
  if (txKind == "DTCS") ok = take(r.ReadDcs("DtcsCode", polarity[0]), tx) && ok;
  if (rxKind == "Tone") ok = take(r.ReadCtcss("cToneFreq"), rx) && ok;
  if (rxKind == "DTCS") ok = take(r.ReadDcs("RxDtcsCode", polarity[1]), rx) && ok;
  return ok;
}

// The tone word of a side; the base word stays when it already shows that tone, so bits the tone text
// does not show keep their values.
std::string ToneWord(const Tone& t, const std::string& baseWord) {
  return Tone::FromWord(baseWord) == t ? baseWord : t.Word();
}

// The milliwatts of a Power field ("4.0W", "5", "0.5 W"), a level's own for the words High and Low, -1
// for an empty field; nothing for another text.
std::optional<long long> PowerOf(const std::string& field, const ModelFacts& model) {
  std::string t = ToUpper(field);
  if (t.empty()) return -1;
  if (t == "HIGH") return model.highMilliwatts;
  if (t == "LOW") return model.lowMilliwatts;
  if (t.back() == 'W') t = TrimText(t.substr(0, t.size() - 1));
  if (!IsDecimal(t) || t.size() > 12) return std::nullopt;
  // Megahertz units are hundred-thousandths: a hundredth of them is a thousandth, here of a watt.
  return Frequency::Parse(t).units() / 100;
}

// One row read onto channel n of image; false after an error.
bool TakeRow(RowReader& r, RadioImage& image, int n, const RadioImage& base, const ChannelContext& ctx,
             const ChannelDefaults& defaults) {
  std::optional<Channel> old = GetChannel(base, n);
  Channel c;
  if (old) {
    c = *old;
  } else {
    c.setBusyLockout(defaults.busyLockout);
    c.setBeatShift(defaults.beatShift);
  }
  bool ok = true;
  std::optional<Frequency> rx = r.ReadFrequency("Frequency");
  std::string duplex = r.Field("Duplex");
  std::optional<Frequency> tx;
  if (duplex == "off") {
  } else if (duplex.empty() || duplex == "+" || duplex == "-" || duplex == "split") {
    std::optional<Frequency> offset =
        duplex.empty() && r.Field("Offset").empty() ? Frequency() : r.ReadFrequency("Offset");
    ok = offset.has_value() && ok;
    if (rx && offset) {
      tx = duplex == "split" ? *offset : duplex == "+" ? *rx + *offset : duplex == "-" ? *rx - *offset : *rx;
    }
  } else {
    r.Error("Duplex", CsvErrorKind::UnknownValue);
    ok = false;
  }
  if (!rx) return false;

  // The row's step decides the receive flag where the frequency lies on its grid.
  StepGrids grids = StepGridsFor(ctx.generation);
  // Kilohertz read as if megahertz are a thousand times the step.
  long long stepUnits = Frequency::Parse(r.Field("TStep")).units() / 1000;
  int rowFlag = stepUnits == grids.coarse.units() ? 1 : stepUnits == grids.fine.units() ? 0 : -1;
  int rxFlag = 0, txFlag = 0;
  Frequency rxF = *rx;
  bool rxPlaced = r.Place("Frequency", CsvErrorKind::OutOfBand, rxF, rxFlag, {rowFlag, old ? (old->rxStep & 1) : -1});
  ok = rxPlaced && ok;
  // Without duplex the transmit frequency is the receive frequency as taken, not as written.
  if (tx && duplex.empty()) tx = rxF;
  Frequency txF = tx.value_or(Frequency());
  // A row whose receive frequency is refused gets no second error for what follows from it.
  if (tx && rxPlaced) {
    std::string column = duplex.empty() ? "Frequency" : "Offset";
    ok = r.Place(column, CsvErrorKind::TxOutOfBand, txF, txFlag, {old && old->tx ? (old->txStep & 1) : -1, rxFlag}) &&
         ok;
  }

  Tone txSide, rxSide;
  ok = ReadTones(r, txSide, rxSide) && ok;

  std::string mode = r.Field("Mode"), skip = r.Field("Skip");
  bool wide = old ? old->wide() : defaults.wide, high = old ? old->highPower() : defaults.highPower;
  bool scan = old ? GetScan(base, n) : defaults.scan;
  if (mode == "FM" || mode == "NFM") {
    wide = mode == "FM";
  } else if (Listed(kModesNotOnRadio, mode)) {
    r.Error("Mode", CsvErrorKind::NotOnRadio);
    ok = false;
  } else if (!mode.empty()) {
    r.Error("Mode", CsvErrorKind::UnknownValue);
    ok = false;
  }
  if (skip == "" || skip == "S" || skip == "P") {
    scan = skip != "S";
  } else {
    r.Error("Skip", CsvErrorKind::UnknownValue);
    ok = false;
  }
  const ModelFacts& model = ModelFactsFor(ctx.modelCode);
  std::optional<long long> milliwatts = PowerOf(r.Field("Power"), model);
  if (!milliwatts) {
    r.Error("Power", CsvErrorKind::UnknownValue);
    ok = false;
  }
  if (!ok) return false;

  if (skip == "P") r.Note("Skip", CsvNoteKind::NoPriority, "P", "");
  if (*milliwatts >= 0) {
    // The nearer level; a value halfway goes to the lower one.
    high = std::llabs(*milliwatts - model.highMilliwatts) < std::llabs(*milliwatts - model.lowMilliwatts);
    long long level = high ? model.highMilliwatts : model.lowMilliwatts;
    if (*milliwatts != level)
      r.Note("Power", CsvNoteKind::Nearest, r.Field("Power"), WattsText(static_cast<int>(level)));
  }
  ChannelEditLocks locks = ChannelEditLocksFor(ctx.edition, ctx.modelCode, ctx.generation);
  if (locks.wide && wide) {
    r.Note("Mode", CsvNoteKind::Locked, "FM", "NFM");
    wide = false;
  }
  if (locks.power && high) {
    r.Note("Power", CsvNoteKind::Locked, WattsText(model.highMilliwatts), WattsText(model.lowMilliwatts));
    high = false;
  }

  c.rx = rxF;
  c.rxStep = old && (old->rxStep & 1) == rxFlag ? old->rxStep : rxFlag;
  c.rxToneWord = ToneWord(rxSide, c.rxToneWord);
  if (tx) {
    c.tx = txF;
    c.txStep = old && old->tx && (old->txStep & 1) == txFlag ? old->txStep : txFlag;
    c.txToneWord = ToneWord(txSide, c.txToneWord);
  } else {
    // Without transmit the radio sends no tone; the step flag and tone word the format cannot carry stay.
    c.tx.reset();
    if (!old) c.txStep = 0, c.txToneWord = "FFFF";
  }
  c.setWide(wide);
  c.setHighPower(high);
  // Bits and bytes the record writer always sets keep the base's values.
  std::string before = base.Span(ChannelAddr(n), kRecordBytes);
  SetChannel(image, n, c);
  if (old) {
    image.SetByte(ChannelAddr(n) + kRecordFlagsOffset, c.flags & 0xFF);
    image.SetByte(ChannelAddr(n) + kRecordBytes - 1, static_cast<int>(HexToInt(before.substr(2 * kRecordBytes - 2))));
  }
  if (GetScan(image, n) != scan) SetScan(image, n, scan);
  return true;
}

}  // namespace

const std::vector<std::string>& CsvColumns() {
  static const std::vector<std::string> columns = {
      "Location",  "Name",     "Frequency",    "Duplex",     "Offset",    "Tone",     "rToneFreq",
      "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode",     "TStep",
      "Skip",      "Power",    "Comment",      "URCALL",     "RPT1CALL",  "RPT2CALL", "DVCODE"};
  return columns;
}

namespace {

std::vector<int> ChannelsOrAll(const std::vector<int>& channels) {
  std::vector<int> list = channels;
  if (list.empty())
    for (int n = 1; n <= kChannelCount; ++n) list.push_back(n);
  return list;
}

}  // namespace

std::string ExportChannelsCsv(const RadioImage& image, const ChannelContext& ctx, char separator,
                              const std::vector<int>& channels) {
  const char* end = separator == ',' ? "\r\n" : "\n";
  auto join = [&](const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) line += (i ? std::string(1, separator) : "") + fields[i];
    return line + end;
  };
  std::string out = join(CsvColumns());
  for (int n : ChannelsOrAll(channels))
    if (auto c = GetChannel(image, n)) out += join(ChannelRow(image, ctx, n, *c));
  return out;
}

int ExportedChannelCount(const RadioImage& image, const std::vector<int>& channels) {
  int used = 0;
  for (int n : ChannelsOrAll(channels)) used += GetChannel(image, n) ? 1 : 0;
  return used;
}

CsvMessage MessageOf(const CsvNote& note) {
  static const int numbers[] = {kMsgCsvFirstNote,   kMsgCsvFirstNote + 1,  kMsgCsvFirstNote + 2, kMsgCsvFirstNote + 3,
                                kMsgCsvNoteNearest, kMsgCsvNoteNoPriority, kMsgCsvNoteInOrder,   kMsgCsvNoteNoNames};
  return {numbers[static_cast<int>(note.kind)],
          {std::to_string(note.line), note.column, ReadableText(note.from), ReadableText(note.to)}};
}

CsvMessage MessageOf(const CsvError& error) {
  static const int numbers[] = {kMsgCsvFirstError,     kMsgCsvFirstError + 1, kMsgCsvFirstError + 2,
                                kMsgCsvFirstError + 3, kMsgCsvFirstError + 4, kMsgCsvFirstError + 5,
                                kMsgCsvTxOutOfBand,    kMsgCsvNotOnRadio,     kMsgCsvNoChannel};
  CsvMessage m{numbers[static_cast<int>(error.kind)],
               {std::to_string(error.line), error.column, ReadableText(error.value)}};
  for (const std::string& a : error.args) m.args.push_back(ReadableText(a));
  return m;
}

namespace {

// The channel number of a Location field; 0 when it is none.
int LocationOf(const std::string& field) {
  bool digits = !field.empty() && field.size() <= 2 && field.find_first_not_of("0123456789") == std::string::npos;
  int n = digits ? std::atoi(field.c_str()) : 0;
  return n >= 1 && n <= kChannelCount ? n : 0;
}

// A frequency of 0 or none marks a row the format leaves unused.
bool UnusedRow(const std::string& frequency) {
  return frequency.empty() || (IsDecimal(frequency) && Frequency::Parse(frequency) == Frequency());
}

}  // namespace

CsvImport ImportChannelsCsv(std::string_view text, const RadioImage& base, const ChannelContext& ctx,
                            const ChannelDefaults& defaults, const std::vector<int>& targets) {
  CsvImportOptions options;
  options.strict = true;
  options.targets = targets;
  return ImportChannelsCsv(text, base, ctx, defaults, options);
}

CsvImport ImportChannelsCsv(std::string_view text, const RadioImage& base, const ChannelContext& ctx,
                            const ChannelDefaults& defaults, const CsvImportOptions& options) {
  CsvImport out;
  out.image = base;
  std::vector<Line> lines = SplitText(text);
  std::map<std::string, size_t> columns;
  size_t first = 0;
  if (!lines.empty()) {
    const auto& head = lines[0].fields;
    bool header = std::any_of(head.begin(), head.end(), [](const std::string& f) {
      return ToUpper(f) == "LOCATION" || ToUpper(f) == "FREQUENCY";
    });
    const std::vector<std::string>& names = header ? head : CsvColumns();
    for (size_t i = 0; i < names.size(); ++i)
      if (!names[i].empty()) columns.emplace(ToUpper(names[i]), i);
    first = header ? 1 : 0;
  }
  const std::vector<int>& targets = options.targets;
  bool hasLocation = columns.count("LOCATION") != 0;
  if (!columns.count("FREQUENCY") && !lines.empty())
    out.errors.push_back({lines[0].number, "Frequency", CsvErrorKind::MissingColumn, "", {}});
  if (options.placement == CsvPlacement::ByLocation && !hasLocation && targets.empty() && !lines.empty())
    out.errors.push_back({lines[0].number, "Location", CsvErrorKind::MissingColumn, "", {}});
  if (!out.errors.empty()) return out;

  // The rows that hold a channel.
  std::vector<const Line*> rows;
  for (size_t i = first; i < lines.size(); ++i) {
    RowReader r(lines[i], columns, ctx, out);
    if (!UnusedRow(r.Field("Frequency"))) rows.push_back(&lines[i]);
  }
  out.rows = static_cast<int>(rows.size());

  bool inOrder = options.placement == CsvPlacement::InOrder;
  if (options.placement == CsvPlacement::Auto && targets.empty()) {
    inOrder = !hasLocation || std::any_of(rows.begin(), rows.end(), [&](const Line* l) {
      return LocationOf(RowReader(*l, columns, ctx, out).Field("Location")) == 0;
    });
    if (inOrder && !rows.empty())
      out.notes.push_back({0, "Location", CsvNoteKind::InOrder, std::to_string(rows.size()), ""});
  }

  int named = 0, firstNamed = 0, nextInOrder = 1;
  for (size_t k = 0; k < rows.size(); ++k) {
    RowReader r(*rows[k], columns, ctx, out);
    int n = 0;
    if (!targets.empty()) {
      if (k >= targets.size()) {
        out.rowsLeftOut += static_cast<int>(rows.size() - k);
        break;
      }
      n = targets[k];
    } else if (inOrder) {
      // A row left out leaves its channel to the next row.
      n = nextInOrder <= kChannelCount ? nextInOrder : 0;
      if (!n) r.Error("Location", CsvErrorKind::NoChannel);
    } else {
      n = LocationOf(r.Field("Location"));
      if (!n) r.Error("Location", CsvErrorKind::BadLocation);
    }
    size_t errorsBefore = out.errors.size(), notesBefore = out.notes.size();
    if (n && TakeRow(r, out.image, n, base, ctx, defaults)) {
      out.channels.push_back(n);
      ++nextInOrder;
      if (!r.Field("Name").empty() && !named++) firstNamed = r.line();
      continue;
    }
    // One line for each row left out: the first thing that stopped it.
    out.errors.resize(std::min(out.errors.size(), errorsBefore + 1));
    out.notes.resize(notesBefore);
    ++out.rowsLeftOut;
  }
  if (named) out.notes.push_back({firstNamed, "Name", CsvNoteKind::NoNames, std::to_string(named), ""});
  if (options.strict && !out.errors.empty()) {
    out.image = base;
    out.channels.clear();
    return out;
  }
  // The scan settings and the power summary follow the channels as they do after the channel dialog; an
  // import that changed nothing leaves them as they were.
  if (!out.channels.empty() && out.image != base) ApplyChannelDependencies(out.image, ctx.generation);
  return out;
}

}  // namespace qtr
