/*
 * Tests the text codecs and the radio image's byte access: hex and bit strings, single bits and
 * bit fields, text helpers, and how frequencies and tones read and print. The codecs report bad
 * input by returning an empty string or -1, so each test pairs valid cases with out-of-range ones.
 * The locale test sets a comma decimal point through the CommaNumerics guard and skips when that
 * locale is unavailable.
 */
#include "core/data/codecs.h"

#include <gtest/gtest.h>

#include <clocale>

#include "core/data/memory_map.h"
#include "core/data/models.h"
#include "core/data/radio_image.h"
#include "core/data/tones.h"
#include "core/service/service_channels.h"
#include "support/comma_locale.h"

using namespace qtr;

TEST(Codecs, HexAndBitTextConversions) {
  EXPECT_EQ(HexToBits("a5"), "10100101");
  EXPECT_EQ(HexToBits("A5"), "10100101");
  // A non-hex digit gives an empty result.
  EXPECT_EQ(HexToBits("G1"), "");
  EXPECT_EQ(BitsToHex("101"), "5");
  EXPECT_EQ(BitsToHex("10100101"), "A5");
  EXPECT_EQ(BitsToHex("10201111"), "");
  EXPECT_EQ(HexToInt("  ff"), 255);
  // Reading stops at the first non-hex character, so only "1F" is read, giving 31.
  EXPECT_EQ(HexToInt("1Fz9"), 31);
  EXPECT_EQ(HexToInt(""), 0);
  EXPECT_EQ(HexToInt("-10"), -16);
  EXPECT_EQ(IntToHex(255, 1), "FF");
  // 256 needs two bytes, so it does not fit the one byte asked for.
  EXPECT_EQ(IntToHex(256, 1), "");
  EXPECT_EQ(IntToHex(5, 2), "0005");
  EXPECT_EQ(IntToHex(-1, 1), "");
}

TEST(Codecs, SingleBitsAndBitFields) {
  // Bit 7 is the most significant bit of the byte, so 0x80 has it set.
  EXPECT_EQ(GetBit("80", 7), 1);
  EXPECT_EQ(GetBit("80", 0), 0);
  EXPECT_EQ(GetBit("800", 0), -1);
  EXPECT_EQ(GetBit("80", 8), -1);
  std::string b = "00";
  SetBit(b, 4, 1);
  EXPECT_EQ(b, "10");
  SetBit(b, 4, 2);
  EXPECT_EQ(b, "");
  // Bits count up from the least significant bit, so bits 4..7 of 0xA5 are its high nibble 1010.
  EXPECT_EQ(GetBitField("A5", 4, 4), "1010");
  EXPECT_EQ(GetBitField("A5", 8, 1), "");
  EXPECT_EQ(GetBitField("", 0, 1), "");
  std::string f = "A5";
  SetBitField(f, 0, 4, "0011");
  EXPECT_EQ(f, "A3");
  f = "A5";
  // 0xA5 is 10100101; bits 6..7 become 01, giving 01100101, which is 0x65.
  SetBitField(f, 6, 2, "xx01");  // only the last n characters count
  EXPECT_EQ(f, "65");
  f = "A5";
  SetBitField(f, 0, 9, "000000000");
  EXPECT_EQ(f, "");
}

TEST(Codecs, TextHelpers) {
  EXPECT_EQ(RepeatToLength("FF", 5), "FFFFF");
  EXPECT_EQ(RepeatToLength("FF", 0), "");
  // Groups are cut from the right (A, BC, DE) and their order is reversed.
  EXPECT_EQ(ReverseGroups("ABCDE", 2), "DEBCA");
  EXPECT_EQ(ReverseGroups("A1B2C3", 2), "C3B2A1");
  EXPECT_EQ(ReverseGroups("", 2), "");
  EXPECT_EQ(TrimText("  x y \r\n"), "x y");
  EXPECT_EQ(ReplaceSpan("00112233", 2, 2, "AA"), "00AA2233");
}

// Qt puts LC_NUMERIC on the user's locale; frequencies and tones must still read and print with a point.
TEST(Codecs, NumbersIgnoreACommaLocale) {
  qtr::test::CommaNumerics comma;
  if (!comma.active()) GTEST_SKIP() << comma.kSkipReason;
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  // What a print and a channel edit do with frequencies and tones.
  EXPECT_EQ(Tone::FromWord("4125").Text("OFF"), "254.1");
  EXPECT_EQ(Tone::Parse("67.0")->Word(), "7006");
  EXPECT_EQ(GetTestChannels(DefaultImage("F8"))[0].rx->Text(), "400.05000");
  RadioImage image = DefaultImage("F8");
  Channel c = *GetChannel(image, 1);
  c.rx = Frequency::Parse("410.0125");
  c.tx = c.rx;
  ASSERT_TRUE(SetChannel(image, 1, c));
  // Receive and transmit each hold 410.0125 as BCD digits 41001250, written with the byte order
  // reversed.
  EXPECT_EQ(image.Span(ChannelAddr(1), 8), "5012004150120041");
}

TEST(RadioImage, SpansAreCheckedAndKeepTheLength) {
  RadioImage image = RadioImage::Filled(0xFF);
  ASSERT_TRUE(image.IsWhole());
  EXPECT_TRUE(image.SetSpan(0x03D0, "0000f83730313350"));
  EXPECT_EQ(image.Span(0x03D0, 8), "0000F83730313350");
  // 0x03FF is the last byte, since Byte(0x400) is -1, so a two-byte span there runs past the end.
  EXPECT_FALSE(image.SetSpan(0x03FF, "0000"));  // runs past the end
  EXPECT_FALSE(image.SetSpan(0x0010, "ABC"));   // not whole bytes
  EXPECT_FALSE(image.SetSpan(0x0010, "ZZ"));
  EXPECT_EQ(image.text().size(), static_cast<size_t>(kImageChars));
  EXPECT_EQ(image.Span(0x03FF, 2), "");
  EXPECT_EQ(image.Byte(0x400), -1);
  EXPECT_TRUE(image.SetBit(0x03C4, 1, false));
  // Clearing bit 1 of 0xFF leaves 0xFD.
  EXPECT_EQ(image.Byte(0x03C4), 0xFD);
}
