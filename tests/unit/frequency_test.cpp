#include "core/data/frequency.h"

#include <gtest/gtest.h>

#include "../support/comma_locale.h"
#include "core/data/steps.h"

using namespace qtr;

namespace {

Frequency U(long long units) { return Frequency::Units(units); }

}  // namespace

TEST(Frequency, ParseReadsTheLeadingNumberRoundedTo10Hz) {
  struct Case {
    const char* text;
    long long units;
  } cases[] = {
      {"146", 14600000},
      {"446.00625", 44600625},
      {" 430.1234", 43012340},
      {"+3.5x", 350000},
      {".5", 50000},
      {"400.000005", 40000001},
      {"400.0000049", 40000000},
      {"-1.000005", -100001},
      {"410,0125", 41000000},
      {"abc", 0},
      {"", 0},
      {"1e3", 100000},
      {"999.99999", 99999999},
      {"0012.5", 1250000},
  };
  for (const auto& c : cases) EXPECT_EQ(Frequency::Parse(c.text).units(), c.units) << c.text;
}

TEST(Frequency, TextHasAPointAndRoundsHalfAwayFromZero) {
  struct Case {
    long long units;
    int decimals;
    const char* text;
  } cases[] = {
      {14600000, 5, "146.00000"}, {44600625, 5, "446.00625"}, {5000000, 5, "50.00000"}, {0, 5, "0.00000"},
      {44600625, 3, "446.006"},   {40001250, 3, "400.013"},   {4995000, 2, "49.95"},    {4999500, 2, "50.00"},
      {-150000, 5, "-1.50000"},   {-4, 3, "0.000"},           {14600000, 0, "146"},     {99999999, 9, "999.99999"},
  };
  for (const auto& c : cases) EXPECT_EQ(U(c.units).Text(c.decimals), c.text) << c.units << " " << c.decimals;
  EXPECT_EQ(U(0).PaddedText(), "  0.00000");
  EXPECT_EQ(U(5000000).PaddedText(), " 50.00000");
  EXPECT_EQ(U(44600625).PaddedText(), "446.00625");
}

// Qt puts LC_NUMERIC on the user's locale; a frequency still reads and prints with a point.
TEST(Frequency, IgnoresACommaLocale) {
  qtr::test::CommaNumerics comma;
  if (!comma.active()) GTEST_SKIP() << comma.kSkipReason;
  EXPECT_EQ(Frequency::Parse("400.05").Text(), "400.05000");
  EXPECT_EQ(U(4995000).Text(2), "49.95");
}

TEST(Frequency, BcdBytes) {
  EXPECT_EQ(Frequency::FromBcd("00004017").Text(), "174.00000");
  EXPECT_EQ(Frequency::FromBcd("00006014").Text(), "146.00000");
  EXPECT_EQ(Frequency::FromBcd("25066044"), U(44600625));
  // Digits count up to the first one that is not decimal.
  EXPECT_EQ(Frequency::FromBcd("FFFFFFFF"), Frequency());
  EXPECT_EQ(Frequency::FromBcd("0A201043"), U(4310200));
  EXPECT_EQ(Frequency::MHz(146).ToBcd(), "00006014");
  EXPECT_EQ(U(44600625).ToBcd(), "25066044");
  EXPECT_EQ(Frequency::Parse("430.125").ToBcd(), "00250143");
  EXPECT_EQ(Frequency::Parse("9.5").ToBcd(), "");
  EXPECT_EQ(U(99900001).ToBcd(), "");
  EXPECT_EQ(Frequency::MHz(1000).ToBcd(), "");
  EXPECT_EQ(U(-1).ToBcd(), "");
  // A field that holds lower frequencies still refuses negative ones and those above 999 MHz.
  EXPECT_EQ(U(0).ToBcd(Frequency()), "00000000");
  EXPECT_EQ(Frequency::Parse("9.5").ToBcd(Frequency()), "00009500");
  EXPECT_EQ(U(-1).ToBcd(Frequency()), "");
  EXPECT_EQ(U(99900001).ToBcd(Frequency()), "");
  // Exactly the decimal value, so that JSON shows 446.0 and not 446.00000000000006.
  EXPECT_EQ(Frequency::FromBcd("00006044").mhz(), 446.0);
  EXPECT_EQ(Frequency::FromBcd("25066044").mhz(), 446.00625);
  for (long long units : {1000000LL, 13601250LL, 44600625LL, 99900000LL, 12345678LL})
    EXPECT_EQ(Frequency::FromBcd(U(units).ToBcd()), U(units)) << units;
}

// Both generations' grids: on a grid the frequency stays with that grid's flag (coarse first);
// between points it goes to the nearer of the two points below it, a tie to the fine grid.
TEST(Steps, SnapTable) {
  struct Case {
    Generation generation;
    long long in, out;
    int flag;
  } cases[] = {
      {Generation::One, 14600000, 14600000, 1},  // on both grids: coarse
      {Generation::One, 14601000, 14601000, 0},  // 10 kHz only
      {Generation::One, 14601250, 14601250, 1},  // 12.5 kHz only
      {Generation::One, 14600400, 14600000, 0},  // below both first points: tie
      {Generation::One, 14601100, 14601000, 0},  // 10 kHz point nearer than 12.5 kHz point 146.00000
      {Generation::One, 14602400, 14602000, 0},  // never rounds up: 146.0250 lies above
      {Generation::One, 14602600, 14602500, 1},
      {Generation::Two, 43010000, 43010000, 1},  // 6.25 kHz
      {Generation::Two, 43000250, 43000250, 0},  // 2.5 kHz
      {Generation::Two, 43000310, 43000250, 0},
      {Generation::Two, 43000600, 43000500, 0},
      {Generation::Two, 43000630, 43000625, 1},
      {Generation::Two, 1, 0, 0},
      {Generation::Two, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SnappedFrequency s = SnapToStep(U(c.in), c.generation);
    EXPECT_EQ(s.frequency, U(c.out)) << GenerationNumber(c.generation) << " " << c.in;
    EXPECT_EQ(s.flag, c.flag) << GenerationNumber(c.generation) << " " << c.in;
  }
}
