/*
 * Converts between numbers, hex text and '0'/'1' bit strings for the hex-text form of the radio
 * memory, and adds a few text helpers and a sleep. HexValue is the one digit reader: ReadNumber,
 * HexToBits and IsHexText all build on it. The bit accessors all work the same way: hex to bits
 * through HexToBits, edit the bit string, then back through BitsToHex. A bad argument shows up in
 * the result as "", -1 or a cleared text, as each function's declaration states, so callers test
 * for those values.
 */
#include "core/data/codecs.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <thread>

namespace qtr {

// Only ASCII 0-9, A-F and a-f count. Digits give 0..9 and letters give 10..15, so 'c' gives 12.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

namespace {

// Entry d is the four-digit binary form of d, highest bit first, so entry 11 is "1011".
const char* const kGroups[16] = {"0000", "0001", "0010", "0011", "0100", "0101", "0110", "0111",
                                 "1000", "1001", "1010", "1011", "1100", "1101", "1110", "1111"};

// Shared by HexToInt and DecToInt. It skips leading white space and takes one sign. For base 16 it
// drops a "0x" prefix only when a hex digit follows it, so "0x" alone reads the '0' and stops at
// 'x', giving 0.
long long ReadNumber(const std::string& text, int base) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (base == 16 && i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
      i + 2 < text.size() && HexValue(text[i + 2]) >= 0)
    i += 2;
  long long value = 0;
  for (; i < text.size(); ++i) {
    int d = HexValue(text[i]);
    // HexValue accepts letters, so in base 10 the d >= base test is what stops at one: "12A" gives
    // 12, and in base 16 "12G" gives 18.
    if (d < 0 || d >= base) break;
    if (value > (1LL << 55)) break;  // keeps absurd inputs from overflowing
    value = value * base + d;
  }
  // The sign is applied after all digits are read, so "-1F" gives -31.
  return negative ? -value : value;
}

}  // namespace

long long HexToInt(const std::string& text) { return ReadNumber(text, 16); }

long long DecToInt(const std::string& text) { return ReadNumber(text, 10); }

// A second point falls into the else branch and fails. An empty text or a lone "." fails because
// no digit was seen.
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

// bytes above 8 is refused because 16 digits already hold any non-negative long long.
std::string IntToHex(long long value, int bytes) {
  if (value < 0 || bytes < 0 || bytes > 8) return "";
  char buf[40];
  // The %0*llX width pads but never truncates. A value too wide for the field prints longer and is
  // rejected below: IntToHex(300, 1) prints "12C", three digits against two, so the result is "".
  std::snprintf(buf, sizeof buf, "%0*llX", bytes * 2, value);
  std::string out(buf);
  return static_cast<int>(out.size()) > bytes * 2 ? "" : out;
}

// Nothing partial is returned: a bad character anywhere discards the groups already built. "A3"
// gives "10100011".
std::string HexToBits(const std::string& hex) {
  std::string out;
  out.reserve(hex.size() * 4);
  for (char c : hex) {
    int d = HexValue(c);
    if (d < 0) return "";
    out += kGroups[d];
  }
  return out;
}

std::string BitsToHex(const std::string& bits) {
  std::string padded(bits);
  // The string is padded on the left to a whole group, so "101" becomes "0101" and gives "5".
  if (padded.size() % 4) padded.insert(0, 4 - padded.size() % 4, '0');
  std::string out;
  for (size_t i = 0; i < padded.size(); i += 4) {
    int d = 0;
    for (size_t j = i; j < i + 4; ++j) {
      if (padded[j] != '0' && padded[j] != '1') return "";
      d = d * 2 + (padded[j] - '0');
    }
    out += "0123456789ABCDEF"[d];
  }
  return out;
}

// Bit 0 is the lowest, so bits[7 - bit] maps bit 0 to the last character. For "80", bit 7 reads
// bits[0], which is 1.
int GetBit(const std::string& byteHex, int bit) {
  if (byteHex.size() != 2 || bit < 0 || bit > 7) return -1;
  std::string bits = HexToBits(byteHex);
  if (bits.empty()) return -1;
  return bits[7 - bit] - '0';
}

void SetBit(std::string& byteHex, int bit, int value) {
  // A wrong length, non-hex text, or an out-of-range bit or value clears byteHex. The result comes
  // back in upper case: "0a" with bit 0 set to 1 becomes "0B".
  std::string bits = byteHex.size() == 2 ? HexToBits(byteHex) : "";
  if (bits.empty() || bit < 0 || bit > 7 || value < 0 || value > 1) {
    byteHex.clear();
    return;
  }
  bits[7 - bit] = static_cast<char>('0' + value);
  byteHex = BitsToHex(bits);
}

// w is four bits per hex digit, and bits s..s+n-1 counted from the low end start at w-s-n. For
// "F0" with s=4 and n=4, w is 8 and substr(0,4) gives "1111".
std::string GetBitField(const std::string& hex, int s, int n) {
  std::string bits = HexToBits(hex);
  int w = static_cast<int>(bits.size());
  if (bits.empty() || s < 0 || s > w - 1 || n < 1 || n > w || s + n > w) return "";
  return bits.substr(w - s - n, n);
}

void SetBitField(std::string& hex, int s, int n, const std::string& v) {
  std::string bits = HexToBits(hex);
  int w = static_cast<int>(bits.size());
  if (bits.empty() || s < 0 || s > w - 1 || n < 1 || n > w || s + n > w || static_cast<int>(v.size()) < n) {
    hex.clear();
    return;
  }
  // Only the last n characters of v are used, so a longer v loses its left part. A character other
  // than '0' or '1' makes BitsToHex, and so hex, return "".
  bits.replace(w - s - n, n, v.substr(v.size() - n));
  hex = BitsToHex(bits);
}

std::string RepeatToLength(const std::string& t, int n) {
  // An empty t would never make out grow, so the loop below would not end; it is refused here.
  // ("ab", 5) gives "ababa".
  if (t.empty() || n <= 0) return "";
  std::string out;
  while (static_cast<int>(out.size()) < n) out += t;
  return out.substr(0, n);
}

std::string TrimText(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  return text.substr(b, e - b);
}

// If p equals the size, insert is appended. A negative n replaces nothing, so insert goes in at p.
// An n past the end replaces up to the end, because std::string::replace caps the count.
std::string ReplaceSpan(const std::string& text, int p, int n, const std::string& insert) {
  if (p < 0 || p > static_cast<int>(text.size())) return text;
  std::string out(text);
  out.replace(p, std::max(0, n), insert);
  return out;
}

// Groups are cut from the right, so the leftmost group takes the shortfall. "12345" with k=2
// collects "45", "23", "1" and gives "45231".
std::string ReverseGroups(const std::string& text, int k) {
  if (k <= 0) return text;
  std::string out;
  int i = static_cast<int>(text.size());
  while (i > 0) {
    int start = std::max(0, i - k);
    out += text.substr(start, i - start);
    i = start;
  }
  return out;
}

bool SameHex(const std::string& a, const std::string& b) {
  // The four-iterator std::equal also requires equal lengths. Only case is folded, so "0a" matches
  // "0A" but not "a".
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
  });
}

std::string ToUpper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string ToLower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool IsHexText(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return HexValue(c) >= 0; });
}

// Zero or a negative ms returns at once without sleeping.
void DelayMs(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace qtr
