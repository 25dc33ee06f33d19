#include "core/files/channel_csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>

#include "core/data/memory_map.h"
#include "core/data/models.h"
#include "core/data/steps.h"
#include "core/data/tones.h"

using namespace qtr;

namespace {

ChannelContext Context(bool allowIllegal = false) {
  ChannelContext ctx;
  ctx.edition = "qtr20p";
  ctx.modelCode = "F8";
  ctx.band = {Frequency::MHz(400), Frequency::MHz(420)};
  ctx.generation = Generation::Two;
  ctx.allowIllegalTones = allowIllegal;
  return ctx;
}

// The model's default image without its channels.
RadioImage Blank() {
  RadioImage image = DefaultImage("F8");
  ClearChannelTable(image);
  return image;
}

CsvImport Import(const std::string& text, const RadioImage& base, bool allowIllegal = false,
                 CsvImportOptions options = {}) {
  ChannelContext ctx = Context(allowIllegal);
  return ImportChannelsCsv(text, base, ctx, InitialChannelDefaults(ctx), options);
}

std::string Export(const RadioImage& image, char separator = ',', const std::vector<int>& channels = {}) {
  return ExportChannelsCsv(image, Context(), separator, channels);
}

Channel MakeChannel(const std::string& rx, const std::string& tx, const std::string& rxTone,
                    const std::string& txTone) {
  Channel c;
  c.rx = Frequency::Parse(rx);
  if (!tx.empty()) c.tx = Frequency::Parse(tx);
  c.rxToneWord = ToneOfBoxText(rxTone, "OFF").Word();
  c.txToneWord = ToneOfBoxText(txTone, "OFF").Word();
  c.setWide(true);
  return c;
}

// The line of the export that holds channel n.
std::string RowOf(const std::string& csv, int n) {
  std::string key = "\r\n" + std::to_string(n) + ",";
  size_t at = csv.find(key);
  if (at == std::string::npos) return "";
  at += 2;
  return csv.substr(at, csv.find("\r\n", at) - at);
}

const std::string kHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,"
    "Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE";

}  // namespace

// Every tone mode and duplex: the row the export writes, and the import of it onto the same base gives
// back the image byte for byte; onto an empty base, the same channel.
TEST(ChannelCsv, EveryToneModeAndDuplexRoundTrips) {
  struct Case {
    const char* rx;
    const char* tx;  // "" transmit off
    const char* rxTone;
    const char* txTone;
    const char* row;  // from Frequency up to Power
  };
  const Case cases[] = {
      {"401.01250", "401.01250", "OFF", "OFF", "401.012500,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,5.0W"},
      {"401.00000", "406.00000", "OFF", "67.0",
       "401.000000,+,5.000000,Tone,67.0,88.5,023,NN,023,Tone->Tone,FM,6.25,,5.0W"},
      {"410.00000", "402.50000", "100.0", "100.0",
       "410.000000,-,7.500000,TSQL,100.0,100.0,023,NN,023,Tone->Tone,FM,6.25,,5.0W"},
      {"410.00250", "410.00250", "D754I", "D754N",
       "410.002500,,0.000000,DTCS,88.5,88.5,754,NR,754,Tone->Tone,FM,2.50,,5.0W"},
      {"410.00000", "410.00000", "71.9", "67.0",
       "410.000000,,0.000000,Cross,67.0,71.9,023,NN,023,Tone->Tone,FM,6.25,,5.0W"},
      {"410.00000", "410.00000", "D023N", "67.0",
       "410.000000,,0.000000,Cross,67.0,88.5,023,NN,023,Tone->DTCS,FM,6.25,,5.0W"},
      {"410.00000", "410.00000", "254.1", "D131I",
       "410.000000,,0.000000,Cross,88.5,254.1,131,RN,023,DTCS->Tone,FM,6.25,,5.0W"},
      {"410.00000", "410.00000", "82.5", "OFF", "410.000000,,0.000000,Cross,88.5,82.5,023,NN,023,->Tone,FM,6.25,,5.0W"},
      {"410.00000", "410.00000", "D025I", "OFF",
       "410.000000,,0.000000,Cross,88.5,88.5,023,NR,025,->DTCS,FM,6.25,,5.0W"},
      {"410.00000", "410.00000", "OFF", "D025N",
       "410.000000,,0.000000,Cross,88.5,88.5,025,NN,023,DTCS->,FM,6.25,,5.0W"},
      {"410.00000", "410.00000", "D026N", "D025I",
       "410.000000,,0.000000,Cross,88.5,88.5,025,RN,026,DTCS->DTCS,FM,6.25,,5.0W"},
      // Transmit off: the receive tone alone, and a transmit tone word that stays in the image.
      {"419.99375", "", "D032N", "67.0", "419.993750,off,0.000000,Cross,88.5,88.5,023,NN,032,->DTCS,FM,6.25,,5.0W"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.rx) + " " + k.tx + " " + k.rxTone + " " + k.txTone);
    RadioImage base = Blank();
    Channel c = MakeChannel(k.rx, k.tx, k.rxTone, k.txTone);
    c.rxStep = SnapToStep(c.rx, Generation::Two).flag;
    if (c.tx) c.txStep = SnapToStep(*c.tx, Generation::Two).flag;
    c.setHighPower(true);
    c.setBusyLockout(true);  // not in the format: kept from the base
    ASSERT_TRUE(SetChannel(base, 5, c));
    SetScan(base, 5, true);
    std::string csv = Export(base);
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")), kHeader);
    EXPECT_EQ(RowOf(csv, 5), std::string("5,,") + k.row + ",,,,,");

    CsvImport same = Import(csv, base);
    EXPECT_TRUE(same.errors.empty());
    EXPECT_TRUE(same.notes.empty());
    EXPECT_EQ(same.image.text(), base.text());

    RadioImage empty = Blank();
    CsvImport fresh = Import(csv, empty);
    auto got = GetChannel(fresh.image, 5);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->rx, c.rx);
    EXPECT_EQ(got->tx, c.tx);
    EXPECT_EQ(Tone::FromWord(got->rxToneWord).Text("OFF"), k.rxTone);
    if (c.tx) {
      EXPECT_EQ(Tone::FromWord(got->txToneWord).Text("OFF"), k.txTone);
    }
    EXPECT_FALSE(got->busyLockout());
    EXPECT_TRUE(GetScan(fresh.image, 5));
    EXPECT_EQ(fresh.channels, std::vector<int>{5});
  }
}

// The switches the format carries, over several channels, with the other channels left alone.
TEST(ChannelCsv, SwitchesAndUntouchedChannels) {
  RadioImage base = Blank();
  Channel narrowLow = MakeChannel("402.00000", "402.00000", "OFF", "OFF");
  narrowLow.setWide(false);
  narrowLow.setHighPower(false);
  narrowLow.rxStep = narrowLow.txStep = 1;
  ASSERT_TRUE(SetChannel(base, 1, narrowLow));
  SetScan(base, 1, false);
  std::string csv = Export(base);
  EXPECT_EQ(RowOf(csv, 1), "1,,402.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,6.25,S,1.0W,,,,,");
  // A frequency on both grids keeps a fine step flag through the round trip.
  Channel fine = MakeChannel("405.00000", "405.00000", "OFF", "OFF");
  fine.rxStep = fine.txStep = 0;
  ASSERT_TRUE(SetChannel(base, 2, fine));
  csv = Export(base);
  EXPECT_NE(RowOf(csv, 2).find(",2.50,"), std::string::npos);

  // The export's notice counts the rows it wrote.
  EXPECT_EQ(ExportedChannelCount(base), 2);
  EXPECT_EQ(ExportedChannelCount(base, {2, 3}), 1);
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n') - 1, ExportedChannelCount(base));

  RadioImage other = base;
  Channel keep = MakeChannel("415.00000", "", "OFF", "OFF");
  ASSERT_TRUE(SetChannel(other, 9, keep));
  CsvImport r = Import(csv, other);
  ASSERT_TRUE(r.errors.empty());
  EXPECT_EQ(r.image.text(), [&] {
    RadioImage want = base;
    SetChannel(want, 9, keep);
    return want.text();
  }());
}

// Columns by name in any order, unknown columns, a byte-order mark, LF or CR LF, quotes, blank lines.
TEST(ChannelCsv, ReadsTheFormatLoosely) {
  RadioImage base = Blank();
  const std::string text =
      "\xEF\xBB\xBF"
      "Power,Frequency,Extra,Location,Tone,rToneFreq,Duplex,Offset\n"
      "\"Low\",\"403.500000\",x,3,Tone,88.5,+,1.0\r\n"
      "\n"
      "High,404.000000,,4,,,,\n";
  CsvImport r = Import(text, base);
  ASSERT_TRUE(r.errors.empty()) << r.errors[0].column;
  EXPECT_EQ(r.channels, (std::vector<int>{3, 4}));
  auto c3 = GetChannel(r.image, 3);
  ASSERT_TRUE(c3);
  EXPECT_EQ(c3->tx, Frequency::Parse("404.5"));
  EXPECT_EQ(Tone::FromWord(c3->txToneWord).Text("OFF"), "88.5");
  EXPECT_FALSE(c3->highPower());
  auto c4 = GetChannel(r.image, 4);
  ASSERT_TRUE(c4);
  EXPECT_EQ(c4->tx, c4->rx);
  EXPECT_TRUE(c4->highPower());
}

// A row that cannot be taken is named by its line and column, once; the other rows are taken, and under
// strict nothing is.
TEST(ChannelCsv, RowsLeftOutAreNamedOnceAndTheRestIsTaken) {
  struct Case {
    const char* row;  // line 3 (Location 4); line 2 is a good row
    const char* column;
    CsvErrorKind kind;
    std::vector<std::string> args;  // the message's values after line and column
  };
  const std::string tail = ",88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,5.0W";
  const Case cases[] = {
      {"17,,410.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High",
       "Location",
       CsvErrorKind::BadLocation,
       {"17"}},
      {"x,,410.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High",
       "Location",
       CsvErrorKind::BadLocation,
       {"x"}},
      {"4,,41o.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High",
       "Frequency",
       CsvErrorKind::NotANumber,
       {"41o.000000"}},
      {"4,,430.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High",
       "Frequency",
       CsvErrorKind::OutOfBand,
       {"430.000000", "400", "420"}},
      // The transmit frequency is named, not the offset; a refused receive frequency hides its offset.
      {"4,,410.000000,+,15.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High",
       "Offset",
       CsvErrorKind::TxOutOfBand,
       {"425.000000", "400", "420"}},
      {"4,,410.000000,split,451.500000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High",
       "Offset",
       CsvErrorKind::TxOutOfBand,
       {"451.500000", "400", "420"}},
      {"4,,446.000000,+,5.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High",
       "Frequency",
       CsvErrorKind::OutOfBand,
       {"446.000000", "400", "420"}},
      {"4,,410.000000,x,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High",
       "Duplex",
       CsvErrorKind::UnknownValue,
       {"x"}},
      // What the format knows but the radio cannot do is not "unknown".
      {"4,,410.000000,,0.000000,TSQL-R,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High",
       "Tone",
       CsvErrorKind::NotOnRadio,
       {"TSQL-R"}},
      {"4,,410.000000,,0.000000,DTCS-R,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High",
       "Tone",
       CsvErrorKind::NotOnRadio,
       {"DTCS-R"}},
      {"4,,410.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,6.25,,High",
       "Mode",
       CsvErrorKind::NotOnRadio,
       {"AM"}},
      {"4,,410.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,DV,6.25,,High",
       "Mode",
       CsvErrorKind::NotOnRadio,
       {"DV"}},
      {"4,,410.000000,,0.000000,Sometimes,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High",
       "Tone",
       CsvErrorKind::UnknownToneMode,
       {"Sometimes"}},
      {"4,,410.000000,,0.000000,Cross,88.5,88.5,023,NN,023,Tone->X,FM,6.25,,High",
       "CrossMode",
       CsvErrorKind::UnknownToneMode,
       {"Tone->X"}},
      {"4,,410.000000,,0.000000,Tone,abc,88.5,023,NN,023,Tone->Tone,FM,6.25,,High",
       "rToneFreq",
       CsvErrorKind::NotANumber,
       {"abc"}},
      {"4,,410.000000,,0.000000,DTCS,88.5,88.5,089,NN,023,Tone->Tone,FM,6.25,,High",
       "DtcsCode",
       CsvErrorKind::NotANumber,
       {"089"}},
      // A missing code is one error, not one for each side.
      {"4,,410.000000,,0.000000,DTCS,88.5,88.5,,NN,023,Tone->Tone,FM,6.25,,High",
       "DtcsCode",
       CsvErrorKind::NotANumber,
       {""}},
      {"4,,410.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,lots",
       "Power",
       CsvErrorKind::UnknownValue,
       {"lots"}},
      // Bytes of another encoding reach the message as '?', never as broken text.
      {"4,,410.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,\xD6\xD0,6.25,,High",
       "Mode",
       CsvErrorKind::UnknownValue,
       {"??"}},
  };
  RadioImage base = Blank();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.row);
    std::string text =
        kHeader + "\n1,,401.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High\n" + k.row + "\n";
    CsvImport r = Import(text, base, false, {CsvPlacement::ByLocation, false, {}});
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].line, 3);
    EXPECT_EQ(r.errors[0].column, k.column);
    EXPECT_EQ(r.errors[0].kind, k.kind);
    std::vector<std::string> args = {"3", k.column};
    args.insert(args.end(), k.args.begin(), k.args.end());
    EXPECT_EQ(MessageOf(r.errors[0]).args, args);
    EXPECT_EQ(r.channels, std::vector<int>{1});
    EXPECT_EQ(r.rows, 2);
    EXPECT_EQ(r.rowsLeftOut, 1);
    EXPECT_FALSE(GetChannel(r.image, 4));

    CsvImport strict = Import(text, base, false, {CsvPlacement::ByLocation, true, {}});
    EXPECT_EQ(strict.errors.size(), 1u);
    EXPECT_TRUE(strict.channels.empty());
    EXPECT_EQ(strict.image.text(), base.text());
  }
  CsvImport noHeader = Import("Location,Name,Tone\n1,,\n", base);
  ASSERT_EQ(noHeader.errors.size(), 1u);
  EXPECT_EQ(noHeader.errors[0].column, "Frequency");
  EXPECT_EQ(noHeader.errors[0].kind, CsvErrorKind::MissingColumn);
  EXPECT_TRUE(noHeader.channels.empty());
}

// The values of the format the radio takes in its own way: watts to the nearer level, Skip P, encode
// only, names; each change is a note.
TEST(ChannelCsv, ValuesTakenTheRadiosWay) {
  struct Case {
    const char* fields;  // Tone .. Power
    bool high;
    const char* rxTone;
    const char* txTone;
    bool scan;
    std::vector<CsvNoteKind> notes;
    const char* from;  // of the first note
    const char* to;
  };
  const Case cases[] = {
      {",88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,5.0W", true, "OFF", "OFF", true, {}, "", ""},
      {",88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,5", true, "OFF", "OFF", true, {}, "", ""},
      {",88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,1.0W", false, "OFF", "OFF", true, {}, "", ""},
      {",88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,low", false, "OFF", "OFF", true, {}, "", ""},
      {",88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,4.0W",
       true,
       "OFF",
       "OFF",
       true,
       {CsvNoteKind::Nearest},
       "4.0W",
       "5.0W"},
      {",88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,50W",
       true,
       "OFF",
       "OFF",
       true,
       {CsvNoteKind::Nearest},
       "50W",
       "5.0W"},
      {",88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,0.5 W",
       false,
       "OFF",
       "OFF",
       true,
       {CsvNoteKind::Nearest},
       "0.5 W",
       "1.0W"},
      // Halfway between the levels: the lower one.
      {",88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,3W", false, "OFF", "OFF", true, {CsvNoteKind::Nearest}, "3W", "1.0W"},
      {",88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,P,5.0W", true, "OFF", "OFF", true, {CsvNoteKind::NoPriority}, "P", ""},
      {"Cross,103.5,88.5,023,NN,023,Tone->,FM,6.25,,5.0W", true, "OFF", "103.5", true, {}, "", ""},
      {"DTCS,88.5,88.5,244,RN,023,Tone->Tone,FM,6.25,S,5.0W", true, "D244N", "D244I", false, {}, "", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.fields);
    CsvImport r = Import(kHeader + "\n6,,410.000000,,0.000000," + k.fields + "\n", Blank());
    ASSERT_TRUE(r.errors.empty()) << MessageOf(r.errors[0]).args[1];
    auto c = GetChannel(r.image, 6);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->highPower(), k.high);
    EXPECT_EQ(Tone::FromWord(c->rxToneWord).Text("OFF"), k.rxTone);
    EXPECT_EQ(Tone::FromWord(c->txToneWord).Text("OFF"), k.txTone);
    EXPECT_EQ(GetScan(r.image, 6), k.scan);
    std::vector<CsvNoteKind> kinds;
    for (const CsvNote& n : r.notes) kinds.push_back(n.kind);
    EXPECT_EQ(kinds, k.notes);
    if (!r.notes.empty()) {
      EXPECT_EQ(r.notes[0].from, k.from);
      EXPECT_EQ(r.notes[0].to, k.to);
    }
  }
  // Names: one note for the import, on the line of the first.
  CsvImport named = Import(kHeader + "\n1,,401.000000\n2,Gate,402.000000\n3,Yard,403.000000\n", Blank());
  ASSERT_EQ(named.notes.size(), 1u);
  EXPECT_EQ(named.notes[0].kind, CsvNoteKind::NoNames);
  EXPECT_EQ(named.notes[0].line, 3);
  EXPECT_EQ(named.notes[0].from, "2");
}

// One set of rows in the shapes files come in: CR LF, LF, CR alone; ';' with decimal commas; a '#'
// comment first; a trailing comma in the header; unused rows. Each gives the same image.
TEST(ChannelCsv, LineEndsSeparatorsAndCommentsReadAlike) {
  const std::string head = "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,Power";
  const std::vector<std::string> rows = {"2,A,403.500000,+,1.000000,Tone,88.5,5.0W", "3,B,0.000000,,,,,",
                                         "4,C,404.250000,,0.000000,,,1.0W", "9,,,,,,,"};
  auto joined = [&](const std::string& h, const std::string& end, char sep) {
    std::string t = h + end;
    for (std::string r : rows) {
      if (sep == ';') {
        std::replace(r.begin(), r.end(), ',', '#');
        std::replace(r.begin(), r.end(), '.', ',');
        std::replace(r.begin(), r.end(), '#', ';');
      }
      t += r + end;
    }
    return t;
  };
  std::string semiHead = head;
  std::replace(semiHead.begin(), semiHead.end(), ',', ';');
  const std::string want = Import(joined(head, "\r\n", ','), Blank()).image.text();
  const std::pair<const char*, std::string> shapes[] = {
      {"LF", joined(head, "\n", ',')},
      {"CR", joined(head, "\r", ',')},
      {"no end on the last line", joined(head, "\r", ',').substr(0, joined(head, "\r", ',').size() - 1)},
      {"';' and decimal commas", joined(semiHead, "\r\n", ';')},
      {"'#' comment", "# from a spreadsheet, 3 rows\r" + joined(head, "\r", ',')},
      {"trailing comma", joined(head + ",", "\n", ',')},
  };
  for (const auto& [name, text] : shapes) {
    SCOPED_TRACE(name);
    CsvImport r = Import(text, Blank());
    EXPECT_TRUE(r.errors.empty());
    EXPECT_EQ(r.channels, (std::vector<int>{2, 4}));
    EXPECT_EQ(r.rows, 2);
    EXPECT_EQ(r.image.text(), want);
  }
  auto c2 = GetChannel(Import(joined(head, "\r", ','), Blank()).image, 2);
  ASSERT_TRUE(c2);
  EXPECT_EQ(c2->tx, Frequency::Parse("404.5"));
}

// Rows go to their Location when every Location is a channel number, else in file order, skipping no
// channel for a row left out; the options force either rule.
TEST(ChannelCsv, RowsByLocationOrInFileOrder) {
  auto rowsAt = [](const std::vector<std::pair<int, std::string>>& rows) {
    std::string t = "Location,Frequency\n";
    for (const auto& [loc, f] : rows) t += std::to_string(loc) + "," + f + "\n";
    return t;
  };
  std::vector<std::pair<int, std::string>> numbered;
  auto at = [](int i) { return Frequency::Units(40100000 + 2500 * i); };
  for (int i = 0; i < 20; ++i) numbered.push_back({i, i == 1 ? "450.000000" : at(i).Text()});
  CsvImport inOrder = Import(rowsAt(numbered), Blank());
  std::vector<int> first16;
  for (int n = 1; n <= 16; ++n) first16.push_back(n);
  EXPECT_EQ(inOrder.channels, first16);
  EXPECT_EQ(GetChannel(inOrder.image, 2)->rx, at(2));  // the refused row took no channel
  EXPECT_EQ(GetChannel(inOrder.image, 16)->rx, at(16));
  ASSERT_FALSE(inOrder.notes.empty());
  EXPECT_EQ(inOrder.notes[0].kind, CsvNoteKind::InOrder);
  EXPECT_EQ(inOrder.notes[0].from, "20");
  ASSERT_EQ(inOrder.errors.size(), 4u);  // 450 MHz and the three rows with no channel left
  EXPECT_EQ(inOrder.errors[0].kind, CsvErrorKind::OutOfBand);
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(inOrder.errors[i].kind, CsvErrorKind::NoChannel);
    EXPECT_EQ(inOrder.errors[i].line, 18 + i);
  }
  EXPECT_EQ(inOrder.rowsLeftOut, 4);

  CsvImport byLocation = Import(rowsAt(numbered), Blank(), false, {CsvPlacement::ByLocation, false, {}});
  EXPECT_EQ(byLocation.channels.size(), 15u);  // 1 is out of band, 0 and 17..19 are no channel numbers
  EXPECT_EQ(GetChannel(byLocation.image, 16)->rx, at(16));
  EXPECT_FALSE(GetChannel(byLocation.image, 1));

  std::vector<std::pair<int, std::string>> within = {{9, "402.000000"}, {3, "403.000000"}};
  EXPECT_EQ(Import(rowsAt(within), Blank()).channels, (std::vector<int>{9, 3}));
  EXPECT_TRUE(Import(rowsAt(within), Blank()).notes.empty());
  EXPECT_EQ(Import(rowsAt(within), Blank(), false, {CsvPlacement::InOrder, false, {}}).channels,
            (std::vector<int>{1, 2}));
}

// Applies the reader rules of the format to a file: the header names its columns, a row of a used
// channel holds a frequency, and every value is one the format's reader accepts. The failures, one a line.
std::string ReaderRuleFailures(const std::string& csv) {
  static const std::set<std::string> known = [] {
    std::set<std::string> names;
    std::stringstream header(kHeader);
    for (std::string name; std::getline(header, name, ',');) names.insert(name);
    return names;
  }();
  static const std::set<std::string> tones = {"", "Tone", "TSQL", "DTCS", "DTCS-R", "TSQL-R", "Cross"};
  static const std::set<std::string> cross = {"Tone->Tone", "DTCS->", "->DTCS",     "Tone->DTCS",
                                              "DTCS->Tone", "->Tone", "DTCS->DTCS", "Tone->"};
  static const std::set<std::string> duplex = {"", "+", "-", "split", "off"}, skip = {"", "S", "P"};
  static const std::set<std::string> modes = {"FM", "NFM", "AM", "DV", "WFM"};
  static const std::set<std::string> ctcss = {
      "67.0",  "69.3",  "71.9",  "74.4",  "77.0",  "79.7",  "82.5",  "85.4",  "88.5",  "91.5",
      "94.8",  "97.4",  "100.0", "103.5", "107.2", "110.9", "114.8", "118.8", "123.0", "127.3",
      "131.8", "136.5", "141.3", "146.2", "151.4", "156.7", "159.8", "162.2", "165.5", "167.9",
      "171.3", "173.8", "177.3", "179.9", "183.5", "186.2", "189.9", "192.8", "196.6", "199.5",
      "203.5", "206.5", "210.7", "218.1", "225.7", "229.1", "233.6", "241.8", "250.3", "254.1"};
  static const std::regex number("[0-9]+(\\.[0-9]+)?"), watts("[0-9]+(\\.[0-9]+)?W?"), code("[0-7]{3}"),
      polarity("[NR]{2}");
  std::string failures;
  std::vector<std::string> lines;
  for (size_t at = 0; at < csv.size();) {
    size_t end = csv.find("\r\n", at);
    if (end == std::string::npos) {
      failures += "the last line has no CR LF\n";
      break;
    }
    lines.push_back(csv.substr(at, end - at));
    at = end + 2;
  }
  if (lines.empty()) return "no header\n";
  auto split = [](const std::string& line) {
    std::vector<std::string> f(1);
    for (char ch : line) {
      if (ch == ',')
        f.emplace_back();
      else
        f.back().push_back(ch);
    }
    return f;
  };
  std::vector<std::string> head = split(lines[0]);
  for (const std::string& h : head)
    if (!known.count(h)) failures += "unknown column " + h + "\n";
  for (size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> f = split(lines[i]);
    if (f.size() != head.size()) failures += "line " + std::to_string(i + 1) + ": field count\n";
    std::map<std::string, std::string> v;
    for (size_t c = 0; c < head.size() && c < f.size(); ++c) v[head[c]] = f[c];
    auto check = [&](bool ok, const char* column) {
      if (!ok) failures += "line " + std::to_string(i + 1) + ": " + column + " \"" + v[column] + "\"\n";
    };
    check(std::regex_match(v["Location"], std::regex("[0-9]+")), "Location");
    check(std::regex_match(v["Frequency"], number) && Frequency::Parse(v["Frequency"]) > Frequency(), "Frequency");
    check(duplex.count(v["Duplex"]), "Duplex");
    check(std::regex_match(v["Offset"], number), "Offset");
    check(tones.count(v["Tone"]), "Tone");
    check(ctcss.count(v["rToneFreq"]), "rToneFreq");
    check(ctcss.count(v["cToneFreq"]), "cToneFreq");
    check(std::regex_match(v["DtcsCode"], code), "DtcsCode");
    check(std::regex_match(v["RxDtcsCode"], code), "RxDtcsCode");
    check(std::regex_match(v["DtcsPolarity"], polarity), "DtcsPolarity");
    check(cross.count(v["CrossMode"]), "CrossMode");
    check(modes.count(v["Mode"]), "Mode");
    check(std::regex_match(v["TStep"], number), "TStep");
    check(skip.count(v["Skip"]), "Skip");
    check(std::regex_match(v["Power"], watts), "Power");
  }
  return failures;
}

// What we export loads in the format's reader: every tone mode, duplex, power level and model.
TEST(ChannelCsv, ExportsPassTheReaderRules) {
  RadioImage image = Blank();
  const char* tones[][2] = {{"OFF", "OFF"},   {"OFF", "67.0"},   {"100.0", "100.0"}, {"D754I", "D754N"},
                            {"71.9", "67.0"}, {"D023N", "67.0"}, {"254.1", "D131I"}, {"82.5", "OFF"},
                            {"D025I", "OFF"}, {"OFF", "D025N"},  {"D026N", "D025I"}, {"D032N", ""}};
  for (int n = 1; n <= 12; ++n) {
    std::string tx = std::string(tones[n - 1][1]).empty() ? "" : n % 2 ? "405.00000" : "401.00000";
    Channel c = MakeChannel("403.00000", tx, tones[n - 1][0], tx.empty() ? "OFF" : tones[n - 1][1]);
    c.setHighPower(n % 3 == 0);
    c.setWide(n % 4 == 0);
    ASSERT_TRUE(SetChannel(image, n, c));
    SetScan(image, n, n % 2 == 0);
  }
  for (const char* model : {"F8", "F9", "F0"}) {
    SCOPED_TRACE(model);
    ChannelContext ctx = Context();
    ctx.modelCode = model;
    std::string csv = ExportChannelsCsv(image, ctx);
    EXPECT_EQ(ReaderRuleFailures(csv), "");
    EXPECT_NE(csv.find(model == std::string("F9") ? ",0.5W," : ",5.0W,"), std::string::npos);
    EXPECT_NE(csv.find(model == std::string("F9") ? ",0.2W," : ",1.0W,"), std::string::npos);
  }
  // The checker itself refuses what the old export wrote.
  std::string old = ExportChannelsCsv(image, Context());
  old.replace(old.find(",5.0W,"), 6, ",High,");
  EXPECT_NE(ReaderRuleFailures(old).find("Power \"High\""), std::string::npos);
}

// Snapping and tone changes are reported on their line and column.
TEST(ChannelCsv, ReportsEveryChangeItMakes) {
  RadioImage base = Blank();
  std::string text = kHeader +
                     "\n"
                     "2,,410.001000,+,1.003900,Tone,88.6,88.5,023,NN,023,Tone->Tone,FM,5.00,,High\n"
                     "3,,410.000000,,0.000000,Cross,88.5,88.5,023,NN,024,->DTCS,FM,6.25,,High\n";
  CsvImport r = Import(text, base);
  ASSERT_TRUE(r.errors.empty());
  ASSERT_EQ(r.notes.size(), 4u);
  auto expect = [&](size_t i, int line, const char* column, CsvNoteKind kind, const char* from, const char* to) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.notes[i].line, line);
    EXPECT_EQ(r.notes[i].column, column);
    EXPECT_EQ(r.notes[i].kind, kind);
    EXPECT_EQ(r.notes[i].from, from);
    EXPECT_EQ(r.notes[i].to, to);
  };
  expect(0, 2, "Frequency", CsvNoteKind::Snapped, "410.001000", "410.000000");
  expect(1, 2, "Offset", CsvNoteKind::Snapped, "411.004900", "411.002500");
  expect(2, 2, "rToneFreq", CsvNoteKind::ToneNearest, "88.6", "88.5");
  expect(3, 3, "RxDtcsCode", CsvNoteKind::ToneRefused, "D024N", "OFF");
  EXPECT_EQ(Tone::FromWord(GetChannel(r.image, 2)->txToneWord).Text("OFF"), "88.5");
  EXPECT_EQ(GetChannel(r.image, 3)->rxToneWord, "FFFF");

  // With unlisted tones allowed, the code stands as written.
  CsvImport free = Import(text, base, true);
  EXPECT_EQ(Tone::FromWord(GetChannel(free.image, 3)->rxToneWord).Text("OFF"), "D024N");
}

// Pasting: rows go to the chosen channels whatever their Location, rows beyond them are left out.
TEST(ChannelCsv, RowsOntoChosenChannels) {
  RadioImage base = Blank();
  ASSERT_TRUE(SetChannel(base, 1, MakeChannel("401.00000", "401.00000", "OFF", "67.0")));
  ASSERT_TRUE(SetChannel(base, 2, MakeChannel("402.00000", "", "D023N", "OFF")));
  std::string rows = Export(base, '\t', {1, 2});
  EXPECT_EQ(rows.find(','), std::string::npos);
  // Without the header line, as rows come from a spreadsheet.
  std::string body = rows.substr(rows.find('\n') + 1);
  ChannelContext ctx = Context();
  CsvImport r = ImportChannelsCsv(body, Blank(), ctx, InitialChannelDefaults(ctx), {7});
  ASSERT_TRUE(r.errors.empty());
  EXPECT_EQ(r.channels, std::vector<int>{7});
  EXPECT_EQ(GetChannel(r.image, 7)->rx, Frequency::MHz(401));
  EXPECT_FALSE(GetChannel(r.image, 8));
  // The second row had no channel to go to: it is counted, not dropped silently.
  EXPECT_EQ(r.rowsLeftOut, 1);
}
