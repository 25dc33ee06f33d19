#include "core/files/channel_csv.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "core/data/codecs.h"
#include "core/data/memory_map.h"
#include "core/data/steps.h"
#include "core/data/tones.h"

namespace qtr {

namespace {

// The tone texts of the image side; the CSV side never sees the language's word for off.
constexpr const char* kOff = "OFF";

// Values the format writes into a tone column that the row does not use.
constexpr const char* kNeutralTone = "88.5";
constexpr const char* kNeutralCode = "023";
constexpr const char* kNeutralCross = "Tone->Tone";

// One side (transmit or receive) of a channel's signalling as the format sees it.
struct Side {
  enum Kind { None, Ctcss, Dcs } kind = None;
  std::string value;    // "88.5" or "023"
  char polarity = 'N';  // N normal, R reversed (the image's I)
};

Side SideOf(const std::string& toneText) {
  Side s;
  if (toneText == kOff || toneText.empty()) return s;
  if (toneText[0] == 'D' && toneText.size() == 5) {
    s.kind = Side::Dcs;
    s.value = toneText.substr(1, 3);
    s.polarity = toneText.back() == 'I' ? 'R' : 'N';
  } else {
    s.kind = Side::Ctcss;
    s.value = toneText;
  }
  return s;
}

std::string ToneTextOf(const Side& s) {
  switch (s.kind) {
    case Side::Ctcss: return s.value;
    case Side::Dcs: return "D" + s.value + (s.polarity == 'R' ? "I" : "N");
    default: return kOff;
  }
}

// Megahertz with six decimals, as the format writes frequencies.
std::string Mhz6(Frequency f) { return f.Text(5) + "0"; }

// A step in kilohertz with two decimals ("6.25", "12.50"): 10 Hz units are hundredths of a kilohertz.
std::string KhzText(Frequency step) {
  long long u = step.units();
  std::string cents = std::to_string(u % 100);
  return std::to_string(u / 100) + "." + (cents.size() < 2 ? "0" : "") + cents;
}

const char* const kCrossModes[] = {"Tone->Tone", "Tone->DTCS", "DTCS->Tone", "->Tone",
                                   "->DTCS",     "DTCS->",     "DTCS->DTCS"};

std::string CrossSideName(Side::Kind k) { return k == Side::Ctcss ? "Tone" : k == Side::Dcs ? "DTCS" : ""; }

std::vector<std::string> ChannelRow(const RadioImage& image, int generation, int n, const Channel& c) {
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
  Side tx = c.tx ? SideOf(DecodeTone(c.txToneWord, kOff)) : Side{};
  Side rx = SideOf(DecodeTone(c.rxToneWord, kOff));
  std::string tone, rTone = kNeutralTone, cTone = kNeutralTone, code = kNeutralCode, rxCode = kNeutralCode,
                    cross = kNeutralCross;
  char txPol = 'N', rxPol = 'N';
  if (tx.kind == Side::None && rx.kind == Side::None) {
  } else if (tx.kind == Side::Ctcss && rx.kind == Side::None) {
    tone = "Tone";
    rTone = tx.value;
  } else if (tx.kind == Side::Ctcss && rx.kind == Side::Ctcss && tx.value == rx.value) {
    tone = "TSQL";
    rTone = cTone = tx.value;
  } else if (tx.kind == Side::Dcs && rx.kind == Side::Dcs && tx.value == rx.value) {
    tone = "DTCS";
    code = rxCode = tx.value;
    txPol = tx.polarity;
    rxPol = rx.polarity;
  } else {
    tone = "Cross";
    cross = CrossSideName(tx.kind) + "->" + CrossSideName(rx.kind);
    if (tx.kind == Side::Ctcss) rTone = tx.value;
    if (tx.kind == Side::Dcs) code = tx.value, txPol = tx.polarity;
    if (rx.kind == Side::Ctcss) cTone = rx.value;
    if (rx.kind == Side::Dcs) rxCode = rx.value, rxPol = rx.polarity;
  }
  v["Tone"] = tone;
  v["rToneFreq"] = rTone;
  v["cToneFreq"] = cTone;
  v["DtcsCode"] = code;
  v["DtcsPolarity"] = std::string{txPol, rxPol};
  v["RxDtcsCode"] = rxCode;
  v["CrossMode"] = cross;
  v["Mode"] = c.wide() ? "FM" : "NFM";
  StepGrids grids = StepGridsFor(generation);
  v["TStep"] = KhzText((c.rxStep & 1) ? grids.coarse : grids.fine);
  v["Skip"] = GetScan(image, n) ? "" : "S";
  v["Power"] = c.highPower() ? "High" : "Low";
  std::vector<std::string> row;
  for (const std::string& column : CsvColumns()) row.push_back(v[column]);
  return row;
}

// The fields of one line; a field in double quotes may hold the separator and "" for a quote.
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
  for (std::string& f : fields) f = TrimText(f);
  return fields;
}

struct Line {
  int number = 0;
  std::vector<std::string> fields;
};

std::vector<Line> SplitText(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // A tab anywhere in the first line means clipboard rows.
  size_t firstEnd = text.find('\n');
  char separator = text.substr(0, firstEnd).find('\t') != std::string_view::npos ? '\t' : ',';
  std::vector<Line> lines;
  int number = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t,") == std::string_view::npos) continue;
    lines.push_back({number, SplitLine(line, separator)});
  }
  return lines;
}

bool IsDecimal(const std::string& t) {
  bool digit = false, point = false;
  for (char ch : t) {
    if (ch >= '0' && ch <= '9') {
      digit = true;
    } else if (ch == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

// Every tone of a kind that some tone box of the edition offers.
std::vector<std::string> OfferedTones(const std::string& edition, bool dcs) {
  std::vector<std::string> out;
  for (int selector : dcs ? std::vector<int>{1, 3, 5, 7} : std::vector<int>{0, 4})
    for (const std::string& item : ToneListItems(edition, selector, kOff))
      if (item != kOff && (item[0] == 'D') == dcs && std::find(out.begin(), out.end(), item) == out.end())
        out.push_back(item);
  return out;
}

// A CTCSS frequency in tenths of a hertz, rounded half up; -1 for no number.
long long ToneTenths(const std::string& t) {
  if (!IsDecimal(t) || t.size() > 8) return -1;
  size_t point = t.find('.');
  std::string whole = t.substr(0, point), frac = point == std::string::npos ? "" : t.substr(point + 1);
  frac += "00";
  long long tenths = std::atoll(whole.c_str()) * 10 + (frac[0] - '0');
  return tenths + (frac[1] >= '5' ? 1 : 0);
}

std::string TenthsText(long long tenths) { return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10); }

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
  void Error(const std::string& column, CsvErrorKind kind) {
    out_.errors.push_back({line_.number, column, kind, Field(column)});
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
  // frequency on two grids keeps the flag it had); false after an out-of-band error.
  bool Place(const std::string& column, Frequency& f, int& flag, std::vector<int> preferred) {
    BandLimits limits = ChannelClampLimits(ctx_.band, ctx_.modelCode, ctx_.secondMarker);
    bool outside = limits.high > Frequency() ? OutOfBand(f, limits) : false;
    if (f <= Frequency() || outside || f.ToBcd().empty()) {
      Error(column, CsvErrorKind::OutOfBand);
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
  std::optional<Side> ReadCtcss(const std::string& column) {
    long long tenths = ToneTenths(Field(column));
    if (tenths <= 0) {
      Error(column, CsvErrorKind::NotANumber);
      return std::nullopt;
    }
    Side s{Side::Ctcss, TenthsText(tenths)};
    std::vector<std::string> offered = OfferedTones(ctx_.edition, false);
    bool listed = std::find(offered.begin(), offered.end(), s.value) != offered.end();
    // A tone word holds 0.1 .. 399.9 Hz.
    if (listed || offered.empty() || (ctx_.allowIllegalTones && tenths <= 3999)) return s;
    auto distance = [&](const std::string& item) { return std::llabs(ToneTenths(item) - tenths); };
    std::string nearest = *std::min_element(offered.begin(), offered.end(),
                                            [&](const auto& a, const auto& b) { return distance(a) < distance(b); });
    Note(column, CsvNoteKind::ToneNearest, s.value, nearest);
    s.value = nearest;
    return s;
  }

  // A DCS code of column with the polarity letter; a code the radio does not offer is switched off.
  std::optional<Side> ReadDcs(const std::string& column, char polarity) {
    std::string t = Field(column);
    if (t.empty() || t.size() > 3 || t.find_first_not_of("01234567") != std::string::npos) {
      Error(column, CsvErrorKind::NotANumber);
      return std::nullopt;
    }
    Side s{Side::Dcs, std::string(3 - t.size(), '0') + t, polarity};
    std::vector<std::string> offered = OfferedTones(ctx_.edition, true);
    if (ctx_.allowIllegalTones || std::find(offered.begin(), offered.end(), ToneTextOf(s)) != offered.end()) return s;
    Note(column, CsvNoteKind::ToneRefused, ToneTextOf(s), kOff);
    return Side{};
  }

 private:
  const Line& line_;
  const std::map<std::string, size_t>& columns_;
  const ChannelContext& ctx_;
  CsvImport& out_;
};

// Transmit and receive sides of a row's tone columns; false after an error.
bool ReadTones(RowReader& r, Side& tx, Side& rx) {
  std::string mode = r.Field("Tone"), polarity = ToUpper(r.Field("DtcsPolarity"));
  if (polarity.empty()) polarity = "NN";
  if (polarity.size() != 2 || polarity.find_first_not_of("NR") != std::string::npos) {
    r.Error("DtcsPolarity", CsvErrorKind::UnknownValue);
    return false;
  }
  auto take = [](std::optional<Side> s, Side& into) {
    if (s) into = *s;
    return s.has_value();
  };
  if (mode.empty()) return true;
  if (mode == "Tone") return take(r.ReadCtcss("rToneFreq"), tx);
  if (mode == "TSQL") return take(r.ReadCtcss("cToneFreq"), tx) && (rx = tx, true);
  if (mode == "DTCS")
    return take(r.ReadDcs("DtcsCode", polarity[0]), tx) && take(r.ReadDcs("DtcsCode", polarity[1]), rx);
  if (mode != "Cross") {
    r.Error("Tone", CsvErrorKind::UnknownToneMode);
    return false;
  }
  std::string cross = r.Field("CrossMode");
  if (std::find(std::begin(kCrossModes), std::end(kCrossModes), cross) == std::end(kCrossModes)) {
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
std::string ToneWord(const Side& s, const std::string& baseWord) {
  std::string text = ToneTextOf(s);
  return DecodeTone(baseWord, kOff) == text ? baseWord : EncodeTone(text, kOff);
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
  bool rxPlaced = r.Place("Frequency", rxF, rxFlag, {rowFlag, old ? (old->rxStep & 1) : -1});
  ok = rxPlaced && ok;
  // Without duplex the transmit frequency is the receive frequency as taken, not as written.
  if (tx && duplex.empty()) tx = rxF;
  Frequency txF = tx.value_or(Frequency());
  // A transmit frequency equal to a refused receive frequency is not refused twice.
  if (tx && (rxPlaced || !duplex.empty())) {
    std::string column = duplex.empty() ? "Frequency" : "Offset";
    ok = r.Place(column, txF, txFlag, {old && old->tx ? (old->txStep & 1) : -1, rxFlag}) && ok;
  }

  Side txSide, rxSide;
  ok = ReadTones(r, txSide, rxSide) && ok;

  std::string mode = r.Field("Mode"), skip = r.Field("Skip"), power = ToUpper(r.Field("Power"));
  bool wide = old ? old->wide() : defaults.wide, high = old ? old->highPower() : defaults.highPower;
  bool scan = old ? GetScan(base, n) : defaults.scan;
  if (mode == "FM" || mode == "NFM") {
    wide = mode == "FM";
  } else if (!mode.empty()) {
    r.Error("Mode", CsvErrorKind::UnknownValue);
    ok = false;
  }
  if (skip == "" || skip == "S") {
    scan = skip.empty();
  } else {
    r.Error("Skip", CsvErrorKind::UnknownValue);
    ok = false;
  }
  if (power == "HIGH" || power == "LOW") {
    high = power == "HIGH";
  } else if (!power.empty()) {
    r.Error("Power", CsvErrorKind::UnknownValue);
    ok = false;
  }
  if (!ok) return false;

  ChannelEditLocks locks = ChannelEditLocksFor(ctx.edition, ctx.modelCode, ctx.generation);
  if (locks.wide && wide) {
    r.Note("Mode", CsvNoteKind::Locked, "FM", "NFM");
    wide = false;
  }
  if (locks.power && high) {
    r.Note("Power", CsvNoteKind::Locked, "High", "Low");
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

std::string ExportChannelsCsv(const RadioImage& image, int generation, char separator,
                              const std::vector<int>& channels) {
  const char* end = separator == ',' ? "\r\n" : "\n";
  auto join = [&](const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) line += (i ? std::string(1, separator) : "") + fields[i];
    return line + end;
  };
  std::string out = join(CsvColumns());
  std::vector<int> list = channels;
  if (list.empty())
    for (int n = 1; n <= kChannelCount; ++n) list.push_back(n);
  for (int n : list)
    if (auto c = GetChannel(image, n)) out += join(ChannelRow(image, generation, n, *c));
  return out;
}

CsvMessage MessageOf(const CsvNote& note) {
  return {kMsgCsvFirstNote + static_cast<int>(note.kind), {std::to_string(note.line), note.column, note.from, note.to}};
}

CsvMessage MessageOf(const CsvError& error) {
  return {kMsgCsvFirstError + static_cast<int>(error.kind), {std::to_string(error.line), error.column, error.value}};
}

CsvImport ImportChannelsCsv(std::string_view text, const RadioImage& base, const ChannelContext& ctx,
                            const ChannelDefaults& defaults, const std::vector<int>& targets) {
  CsvImport out;
  out.image = base;
  std::vector<Line> lines = SplitText(text);
  std::map<std::string, size_t> columns;
  size_t first = 0;
  if (!lines.empty()) {
    const auto& head = lines[0].fields;
    bool header = std::any_of(head.begin(), head.end(), [](const std::string& f) { return ToUpper(f) == "LOCATION"; });
    const std::vector<std::string>& names = header ? head : CsvColumns();
    for (size_t i = 0; i < names.size(); ++i) columns.emplace(ToUpper(names[i]), i);
    first = header ? 1 : 0;
  }
  for (const char* required : {"Location", "Frequency"})
    if (!columns.count(ToUpper(required)) && targets.empty())
      out.errors.push_back({lines.empty() ? 1 : lines[0].number, required, CsvErrorKind::MissingColumn, ""});
  if (!out.errors.empty()) return out;

  bool changed = false;
  for (size_t i = first; i < lines.size(); ++i) {
    RowReader r(lines[i], columns, ctx, out);
    int n = 0;
    if (!targets.empty()) {
      size_t k = i - first;
      if (k >= targets.size()) {
        out.rowsLeftOut = static_cast<int>(lines.size() - i);
        break;
      }
      n = targets[k];
    } else {
      std::string loc = r.Field("Location");
      n = loc.size() <= 2 && !loc.empty() && loc.find_first_not_of("0123456789") == std::string::npos
              ? std::atoi(loc.c_str())
              : 0;
      if (n < 1 || n > kChannelCount) {
        r.Error("Location", CsvErrorKind::BadLocation);
        continue;
      }
    }
    if (TakeRow(r, out.image, n, base, ctx, defaults)) {
      out.channels.push_back(n);
      changed = true;
    }
  }
  if (!out.errors.empty()) {
    out.image = base;
    return out;
  }
  // The scan settings and the power summary follow the channels as they do after the channel dialog; an
  // import that changed nothing leaves them as they were.
  if (changed && out.image != base) ApplyChannelDependencies(out.image, ctx.generation);
  return out;
}

}  // namespace qtr
