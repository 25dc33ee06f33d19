// Text codecs over the hex-text form of the radio's memory: every caller agrees on them.
#pragma once

#include <string>

namespace qtr {

// Base-16 value of a text; leading blanks and a sign accepted, stops at the first non-hex character.
long long HexToInt(const std::string& text);
// Decimal value of a text the same way (used for fields whose hex digits read as decimal).
long long DecToInt(const std::string& text);
// Upper-case hex zero-padded to 2n digits; "" when the value needs more digits or is negative.
std::string IntToHex(long long value, int bytes);
// Each hex digit as its 4-character bit group; "" as soon as a character is not hex.
std::string HexToBits(const std::string& hex);
// '0'/'1' text padded on the left to groups of 4, each group as one hex digit; "" on a bad group.
std::string BitsToHex(const std::string& bits);
// Bit 0..7 of a two-character byte text; -1 when the text or the bit is out of range.
int GetBit(const std::string& byteHex, int bit);
// Sets bit 0..7 of a two-character byte text; the text becomes "" on a bad argument.
void SetBit(std::string& byteHex, int bit, int value);
// Bits s..s+n-1 of a hex text as a bit string (highest first); "" on a bad argument.
std::string GetBitField(const std::string& hex, int s, int n);
// Puts the last n characters of v into bits s+n-1..s; the text becomes "" on a bad argument.
void SetBitField(std::string& hex, int s, int n, const std::string& v);
// t repeated until at least n characters long, cut to n.
std::string RepeatToLength(const std::string& t, int n);
// The text without leading and trailing white space.
std::string TrimText(const std::string& text);
// The text with n characters at p replaced by insert.
std::string ReplaceSpan(const std::string& text, int p, int n, const std::string& insert);
// Groups of k characters taken from the right, in reverse order (k = 2 swaps byte order).
std::string ReverseGroups(const std::string& text, int k);
// True when two hex texts hold the same digits, in either case.
bool SameHex(const std::string& a, const std::string& b);
// True for digits with at most one point among them, and at least one digit ("88.5", ".5", "7.").
bool IsDecimal(const std::string& t);
// Upper-case copy of an ASCII text.
std::string ToUpper(std::string text);
// Lower-case copy of an ASCII text.
std::string ToLower(std::string text);
// The value of a hex digit, either case; -1 for any other character.
int HexValue(char c);
// True when every character is a hex digit (either case).
bool IsHexText(const std::string& text);
// Returns after at least ms milliseconds; sleeps instead of spinning.
void DelayMs(int ms);

}  // namespace qtr
