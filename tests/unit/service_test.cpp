/*
 * Unit tests for the service-side frequency helpers. They cover snapping typed values to each
 * generation's step, packing test-channel rows into a RadioImage and reading them back, clamping
 * band-range edits, and writing a band range into the image. They also drive the
 * TestFrequencyTable editor through Enter, Open, Commit and Store. Each test builds an image,
 * either filled or DefaultImage("F8"), runs one helper, then compares Frequency::Text output or
 * Span hex text. The table holds its own copy of the rows, so the image it is built from changes
 * only when Store writes into a target image.
 */
#include <gtest/gtest.h>

#include "core/data/codecs.h"
#include "core/data/models.h"
#include "core/data/steps.h"
#include "core/service/service_channels.h"
#include "core/service/service_frequency_table.h"

using namespace qtr;

// Each case pairs the typed text with the five-decimal snapped text and the flag. The cases give
// flag 1 for 146.0, 145.0125, 430.1 and 0, and 0 for the rest, so a value kept exactly (146.01)
// can still carry flag 0. 430.0031 moves down to 430.00250 and 430.0060 to 430.00500, the nearer
// step in each case.
TEST(Steps, SnapToTheNearerGrid) {
  struct Case {
    std::string in;
    Generation generation;
    std::string out;
    int flag;
  } cases[] = {{"146.0", Generation::One, "146.00000", 1},    {"146.01", Generation::One, "146.01000", 0},
               {"146.004", Generation::One, "146.00000", 0},  {"145.0125", Generation::One, "145.01250", 1},
               {"430.1", Generation::Two, "430.10000", 1},    {"430.0025", Generation::Two, "430.00250", 0},
               {"430.0031", Generation::Two, "430.00250", 0}, {"430.0060", Generation::Two, "430.00500", 0},
               {"0", Generation::Two, "0.00000", 1}};
  for (const auto& c : cases) {
    SnappedFrequency s = SnapToStep(Frequency::Parse(c.in), c.generation);
    EXPECT_EQ(s.frequency.Text(), c.out) << c.in;
    EXPECT_EQ(s.flag, c.flag) << c.in;
  }
}

TEST(TestChannels, StoreAndLoad) {
  // The image starts as all zero bytes, so every FF in the checked spans was written by
  // SetTestChannels.
  RadioImage image = RadioImage::Filled(0x00);
  std::vector<TestChannel> rows(16);
  rows[0] = {Frequency::Parse("146.004"), {}};  // receive only: transmit stored as FF
  rows[1] = {{}, Frequency::Parse("150.0")};    // no receive: the whole record is FF
  rows[15] = {Frequency::Parse("146.0"), Frequency::Parse("146.01")};
  ASSERT_TRUE(SetTestChannels(image, rows, Generation::One));
  // Records are 16 bytes from 0x0110, so row 1 sits at 0x0120 and row 15 at 0x0200 (0x0110 + 15 ×
  // 0x10). As row 15 shows, the first four bytes hold receive and the next four transmit. The
  // bytes 13 and 14 follow SnapToStep's flag: 01 for 146.0 and 00 for 146.004 or 146.01.
  EXPECT_EQ(image.Span(0x0110, 16), "00006014FFFFFFFFFFFFFFFFFF0000FF");
  EXPECT_EQ(image.Span(0x0120, 16), std::string(32, 'F'));
  EXPECT_EQ(image.Span(0x0200, 16), "0000601400106014FFFFFFFFFF0100FF");
  // GetTestChannels gives optional receive and transmit values, so an FF half comes back empty and
  // an all-FF record comes back with set() false.
  auto back = GetTestChannels(image);
  EXPECT_EQ(back[0].rx->Text(), "146.00000");
  EXPECT_FALSE(back[0].tx);
  EXPECT_FALSE(back[1].set());
  EXPECT_EQ(back[15].tx->Text(), "146.01000");
  EXPECT_FALSE(back[2].set());  // rows left empty are stored as FF
}

// In these Generation Two cases a low below 100 MHz is raised to 100. The high is held within 70
// MHz of the low (400 gives at most 470), and a high below the low is raised to it. After a high
// edit the low is raised to within 70 MHz (400 gives 330), and a high of 1200 is cut to 999.99500.
TEST(BandRange, EditsAreClampedAsTheDialogDoes) {
  auto range = [](long long low, long long high) {
    return BandRange{Frequency::MHz(low), Frequency::MHz(high), {}, false};
  };
  BandRange r = ClampAfterLowEdit(range(80, 150), Generation::Two);
  EXPECT_EQ(r.low.Text(), "100.00000");
  EXPECT_EQ(r.high.Text(), "150.00000");
  r = ClampAfterLowEdit(range(400, 490), Generation::Two);
  EXPECT_EQ(r.high.Text(), "470.00000");
  r = ClampAfterLowEdit(range(400, 390), Generation::Two);
  EXPECT_EQ(r.high.Text(), "400.00000");
  r = ClampAfterHighEdit(range(300, 400), Generation::Two);
  EXPECT_EQ(r.low.Text(), "330.00000");
  r = ClampAfterHighEdit(range(450, 1200), Generation::Two);
  EXPECT_EQ(r.high.Text(), "999.99500");
  // 120 MHz is cut to 99.99 (shown with two decimals) and a negative value becomes a default
  // Frequency.
  EXPECT_EQ(ClampFirstIf(Frequency::MHz(120)).Text(2), "99.99");
  EXPECT_EQ(ClampFirstIf(Frequency::MHz(-1)), Frequency());
}

// ApplyBandRange writes an 8-byte identity at 0x03D0, whose third byte is FC in the first call and
// FF in the second. It also writes a 13-byte descriptor at 0x0250 holding low, high and the third
// value. Its last byte, 0x025C (0x0250 + 12), is 01 while highSide is set and 0 after it is
// cleared.
TEST(BandRange, ApplyWritesIdentityAndDescriptor) {
  RadioImage image = DefaultImage("F8");
  BandRange range{Frequency::MHz(300), Frequency::MHz(340), Frequency::Parse("45.05"), true};
  ASSERT_TRUE(ApplyBandRange(image, range, Generation::One));
  EXPECT_EQ(image.Span(0x03D0, 8), "0000FC3730313350");
  EXPECT_EQ(image.Span(0x0250, 13), "00000030000000340545FFFF01");
  range.highSide = false;
  ASSERT_TRUE(ApplyBandRange(image, range, Generation::Two));
  EXPECT_EQ(image.Span(0x03D0, 8), "0000FF3730313350");
  EXPECT_EQ(image.Byte(0x025C), 0);
}

// The band limits given to each table; OutOfBand marks cells whose value lies outside 400–420 MHz.
const BandLimits kBand400to420{Frequency::MHz(400), Frequency::MHz(420)};

// Rows run 1–16 and columns 1–2, with row 0 before the first Enter. Each Enter commits the open
// cell and opens the next one, so 32 Enters visit all 16 × 2 cells, walk[31] is (16, 2) and the
// 33rd wraps to (1, 1).
TEST(TestFrequencyTable, EnterOpensTheNextCellAndWrapsToTheFirst) {
  TestFrequencyTable t(DefaultImage("F8"), Generation::Two, kBand400to420);
  EXPECT_EQ(t.row(), 0);
  std::vector<std::pair<int, int>> walk;
  for (int n = 0; n < 34; ++n) {
    // Passing the open cell's own text commits it unchanged, so only the cursor moves.
    t.Enter(t.Cell(t.row(), t.column()));
    walk.emplace_back(t.row(), t.column());
  }
  EXPECT_EQ(walk[0], std::make_pair(1, 1));
  EXPECT_EQ(walk[1], std::make_pair(1, 2));
  EXPECT_EQ(walk[2], std::make_pair(2, 1));
  EXPECT_EQ(walk[31], std::make_pair(16, 2));
  EXPECT_EQ(walk[32], std::make_pair(1, 1));
  // Open jumps straight to a cell; its third argument is what the previously open editor shows,
  // committed first.
  t.Open(5, 2, t.Cell(1, 1));
  EXPECT_EQ(std::make_pair(t.row(), t.column()), std::make_pair(5, 2));
}

// A commit into an empty receive cell also fills the empty transmit cell of that row. note and
// noteArg name what changed: kMsgSnappedToStep, kMsgNotANumber or kMsgFrequencyLimited, with the
// value actually kept. Cells are right-aligned to nine characters, so a stored zero reads "
// 0.00000". Blank input leaves both cells empty with note 0.
TEST(TestFrequencyTable, CommitSnapsCopiesALoneValueAndSaysWhatItChanged) {
  struct Case {
    std::string typed;
    Generation generation;
    std::string rx, tx;  // the row after the commit into its empty receive cell
    int note;
    std::string noteArg;
  } cases[] = {
      {"146.01", Generation::One, "146.01000", "146.01000", 0, ""},
      {"146.004", Generation::One, "146.00000", "146.00000", kMsgSnappedToStep, "146.00000"},
      {"430.0031", Generation::Two, "430.00250", "430.00250", kMsgSnappedToStep, "430.00250"},
      {"abc", Generation::Two, "  0.00000", "  0.00000", kMsgNotANumber, "0.00000"},
      {"146x", Generation::Two, "146.00000", "146.00000", kMsgNotANumber,
       "146.00000"},  // read as far as it is a number
      {"1200", Generation::Two, "999.00000", "999.00000", kMsgFrequencyLimited, "999.00000"},
      {"  ", Generation::Two, "", "", 0, ""},
  };
  RadioImage empty = DefaultImage("F8");
  // 512 hex digits are 256 bytes, the 16 records from 0x0110 to 0x020F, so every row starts empty.
  empty.SetSpan(0x0110, std::string(512, 'F'));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    TestFrequencyTable t(empty, c.generation, kBand400to420);
    // Enter from row 0 opens row 1's receive cell without committing anything.
    t.Enter("");
    t.Commit(c.typed);
    EXPECT_EQ(t.Cell(1, TestFrequencyTable::kRx), c.rx);
    EXPECT_EQ(t.Cell(1, TestFrequencyTable::kTx), c.tx);
    EXPECT_EQ(t.note(), c.note);
    EXPECT_EQ(t.noteArg(), c.noteArg);
  }
}

// Walk through: 410 into row 1 transmit also fills receive, and 421 goes into row 2 receive and
// its transmit. The blank Enter then clears that transmit, and x makes row 3 zero in both cells.
// After that, 415 goes into row 4 receive and its transmit.
TEST(TestFrequencyTable, StoreWritesTheTableAndMarksOutOfBandValues) {
  RadioImage image = DefaultImage("F8");
  image.SetSpan(0x0110, std::string(512, 'F'));
  RadioImage untouched = image;
  TestFrequencyTable t(image, Generation::One, kBand400to420);
  // Returning the open cell's own text lets each Open commit that cell unchanged.
  auto shown = [&t] { return t.Cell(t.row(), t.column()); };  // the editor left as it was
  t.Open(1, 2, shown());
  t.Enter("410");  // only a transmit value: the receive cell gets it too
  t.Enter("421");  // row 2, out of band, kept; copied into the empty transmit cell
  t.Enter("");     // and taken out of it again
  t.Enter("x");    // row 3: not a number, stored as 0
  t.Open(4, 1, shown());
  t.Enter("415");
  t.Open(4, 1, shown());
  EXPECT_TRUE(t.OutOfBand(2, 1));
  EXPECT_FALSE(t.OutOfBand(1, 1));
  EXPECT_FALSE(t.OutOfBand(3, 1));  // 0 is never marked
  // Edits live only in the table until Store, so the image matches its copy taken before the table
  // was built.
  EXPECT_EQ(image, untouched);      // nothing before OK
  // OK commits the open cell first: row 4 loses its receive value and is stored empty.
  ASSERT_TRUE(t.Store(image, ""));
  // Store commits the open cell (4, 1) with the blank text given, which clears receive but keeps
  // transmit. A row without receive is stored all FF.
  EXPECT_EQ(t.Cell(4, 2), "415.00000");
  EXPECT_EQ(image.Span(0x0110, 16), "0000004100000041FFFFFFFFFF0101FF");
  EXPECT_EQ(image.Span(0x0120, 16), "00001042FFFFFFFFFFFFFFFFFF0100FF");
  EXPECT_EQ(image.Span(0x0130, 16), "0000000000000000FFFFFFFFFF0101FF");
  EXPECT_EQ(image.Span(0x0140, 16), std::string(32, 'F'));
  // 0xC0 bytes from 0x0150 are the 12 records of rows 5–16, so their hex text is 0x180 F digits.
  EXPECT_EQ(image.Span(0x0150, 0xC0), std::string(0x180, 'F'));
}
