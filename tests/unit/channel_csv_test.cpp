#include "core/files/channel_csv.h"

#include <gtest/gtest.h>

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
  ctx.generation = 2;
  ctx.allowIllegalTones = allowIllegal;
  return ctx;
}

// The model's default image without its channels.
RadioImage Blank() {
  RadioImage image = DefaultImage("F8");
  ClearChannelTable(image);
  return image;
}

CsvImport Import(const std::string& text, const RadioImage& base, bool allowIllegal = false) {
  ChannelContext ctx = Context(allowIllegal);
  return ImportChannelsCsv(text, base, ctx, InitialChannelDefaults(ctx));
}

Channel MakeChannel(const std::string& rx, const std::string& tx, const std::string& rxTone,
                    const std::string& txTone) {
  Channel c;
  c.rx = Frequency::Parse(rx);
  if (!tx.empty()) c.tx = Frequency::Parse(tx);
  c.rxToneWord = EncodeTone(rxTone, "OFF");
  c.txToneWord = EncodeTone(txTone, "OFF");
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
      {"401.01250", "401.01250", "OFF", "OFF", "401.012500,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High"},
      {"401.00000", "406.00000", "OFF", "67.0",
       "401.000000,+,5.000000,Tone,67.0,88.5,023,NN,023,Tone->Tone,FM,6.25,,High"},
      {"410.00000", "402.50000", "100.0", "100.0",
       "410.000000,-,7.500000,TSQL,100.0,100.0,023,NN,023,Tone->Tone,FM,6.25,,High"},
      {"410.00250", "410.00250", "D754I", "D754N",
       "410.002500,,0.000000,DTCS,88.5,88.5,754,NR,754,Tone->Tone,FM,2.50,,High"},
      {"410.00000", "410.00000", "71.9", "67.0",
       "410.000000,,0.000000,Cross,67.0,71.9,023,NN,023,Tone->Tone,FM,6.25,,High"},
      {"410.00000", "410.00000", "D023N", "67.0",
       "410.000000,,0.000000,Cross,67.0,88.5,023,NN,023,Tone->DTCS,FM,6.25,,High"},
      {"410.00000", "410.00000", "254.1", "D131I",
       "410.000000,,0.000000,Cross,88.5,254.1,131,RN,023,DTCS->Tone,FM,6.25,,High"},
      {"410.00000", "410.00000", "82.5", "OFF", "410.000000,,0.000000,Cross,88.5,82.5,023,NN,023,->Tone,FM,6.25,,High"},
      {"410.00000", "410.00000", "D025I", "OFF",
       "410.000000,,0.000000,Cross,88.5,88.5,023,NR,025,->DTCS,FM,6.25,,High"},
      {"410.00000", "410.00000", "OFF", "D025N",
       "410.000000,,0.000000,Cross,88.5,88.5,025,NN,023,DTCS->,FM,6.25,,High"},
      {"410.00000", "410.00000", "D026N", "D025I",
       "410.000000,,0.000000,Cross,88.5,88.5,025,RN,026,DTCS->DTCS,FM,6.25,,High"},
      // Transmit off: the receive tone alone, and a transmit tone word that stays in the image.
      {"419.99375", "", "D032N", "67.0", "419.993750,off,0.000000,Cross,88.5,88.5,023,NN,032,->DTCS,FM,6.25,,High"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.rx) + " " + k.tx + " " + k.rxTone + " " + k.txTone);
    RadioImage base = Blank();
    Channel c = MakeChannel(k.rx, k.tx, k.rxTone, k.txTone);
    c.rxStep = SnapToStep(c.rx, 2).flag;
    if (c.tx) c.txStep = SnapToStep(*c.tx, 2).flag;
    c.setHighPower(true);
    c.setBusyLockout(true);  // not in the format: kept from the base
    ASSERT_TRUE(SetChannel(base, 5, c));
    SetScan(base, 5, true);
    std::string csv = ExportChannelsCsv(base, 2);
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
    EXPECT_EQ(DecodeTone(got->rxToneWord, "OFF"), k.rxTone);
    if (c.tx) {
      EXPECT_EQ(DecodeTone(got->txToneWord, "OFF"), k.txTone);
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
  std::string csv = ExportChannelsCsv(base, 2);
  EXPECT_EQ(RowOf(csv, 1), "1,,402.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,6.25,S,Low,,,,,");
  // A frequency on both grids keeps a fine step flag through the round trip.
  Channel fine = MakeChannel("405.00000", "405.00000", "OFF", "OFF");
  fine.rxStep = fine.txStep = 0;
  ASSERT_TRUE(SetChannel(base, 2, fine));
  csv = ExportChannelsCsv(base, 2);
  EXPECT_NE(RowOf(csv, 2).find(",2.50,"), std::string::npos);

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
  EXPECT_EQ(DecodeTone(c3->txToneWord, "OFF"), "88.5");
  EXPECT_FALSE(c3->highPower());
  auto c4 = GetChannel(r.image, 4);
  ASSERT_TRUE(c4);
  EXPECT_EQ(c4->tx, c4->rx);
  EXPECT_TRUE(c4->highPower());
}

// A row that cannot be taken names its line and column, and nothing is taken from any row.
TEST(ChannelCsv, ErrorsNameLineAndColumnAndWriteNothing) {
  struct Case {
    const char* row;  // line 3; line 2 is a good row
    const char* column;
    CsvErrorKind kind;
  };
  const Case cases[] = {
      {"17,,410.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High", "Location",
       CsvErrorKind::BadLocation},
      {"x,,410.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High", "Location", CsvErrorKind::BadLocation},
      {"4,,41o.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High", "Frequency", CsvErrorKind::NotANumber},
      {"4,,430.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High", "Frequency", CsvErrorKind::OutOfBand},
      {"4,,410.000000,+,15.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High", "Offset", CsvErrorKind::OutOfBand},
      {"4,,410.000000,x,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High", "Duplex", CsvErrorKind::UnknownValue},
      {"4,,410.000000,,0.000000,TSQL-R,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High", "Tone",
       CsvErrorKind::UnknownToneMode},
      {"4,,410.000000,,0.000000,Cross,88.5,88.5,023,NN,023,Tone->X,FM,6.25,,High", "CrossMode",
       CsvErrorKind::UnknownToneMode},
      {"4,,410.000000,,0.000000,Tone,abc,88.5,023,NN,023,Tone->Tone,FM,6.25,,High", "rToneFreq",
       CsvErrorKind::NotANumber},
      {"4,,410.000000,,0.000000,DTCS,88.5,88.5,089,NN,023,Tone->Tone,FM,6.25,,High", "DtcsCode",
       CsvErrorKind::NotANumber},
      {"4,,410.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,6.25,,High", "Mode", CsvErrorKind::UnknownValue},
  };
  RadioImage base = Blank();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.row);
    std::string text =
        kHeader + "\n1,,401.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High\n" + k.row + "\n";
    CsvImport r = Import(text, base);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].line, 3);
    EXPECT_EQ(r.errors[0].column, k.column);
    EXPECT_EQ(r.errors[0].kind, k.kind);
    EXPECT_EQ(r.image.text(), base.text());
  }
  CsvImport noHeader = Import("Location,Name,Tone\n1,,\n", base);
  ASSERT_EQ(noHeader.errors.size(), 1u);
  EXPECT_EQ(noHeader.errors[0].column, "Frequency");
  EXPECT_EQ(noHeader.errors[0].kind, CsvErrorKind::MissingColumn);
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
  EXPECT_EQ(DecodeTone(GetChannel(r.image, 2)->txToneWord, "OFF"), "88.5");
  EXPECT_EQ(GetChannel(r.image, 3)->rxToneWord, "FFFF");

  // With unlisted tones allowed, the code stands as written.
  CsvImport free = Import(text, base, true);
  EXPECT_EQ(DecodeTone(GetChannel(free.image, 3)->rxToneWord, "OFF"), "D024N");
}

// Pasting: rows go to the chosen channels whatever their Location, rows beyond them are left out.
TEST(ChannelCsv, RowsOntoChosenChannels) {
  RadioImage base = Blank();
  ASSERT_TRUE(SetChannel(base, 1, MakeChannel("401.00000", "401.00000", "OFF", "67.0")));
  ASSERT_TRUE(SetChannel(base, 2, MakeChannel("402.00000", "", "D023N", "OFF")));
  std::string rows = ExportChannelsCsv(base, 2, '\t', {1, 2});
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
