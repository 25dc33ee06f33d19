/*
 * Implements the hex-text image, two characters per byte. Byte and bit access go through Span and
 * SetSpan, which hold the bounds and hex checks, so failures come back as "", -1 or false.
 */
#include "core/data/radio_image.h"

#include "core/data/codecs.h"

namespace qtr {

// The value is masked to one byte, so Filled(0x1FF) fills with FF.
RadioImage RadioImage::Filled(int value) { return RadioImage(RepeatToLength(IntToHex(value & 0xFF, 1), kImageChars)); }

bool RadioImage::operator==(const RadioImage& other) const { return SameHex(hex_, other.hex_); }

bool RadioImage::IsWhole() const { return hex_.size() == kImageChars && IsHexText(hex_); }

std::string RadioImage::Span(int addr, int len) const {
  // The span must end inside the text: on a whole image, addr 0x3FF with len 1 fits, and len 2
  // gives "".
  if (addr < 0 || len < 0 || static_cast<size_t>(2 * (addr + len)) > hex_.size()) return "";
  return hex_.substr(2 * addr, 2 * len);
}

bool RadioImage::SetSpan(int addr, const std::string& hex) {
  if (addr < 0 || hex.empty() || hex.size() % 2 || !IsHexText(hex)) return false;
  if (static_cast<size_t>(2 * addr) + hex.size() > hex_.size()) return false;
  // Digits are stored in upper case, and the text's length does not change.
  hex_.replace(2 * addr, hex.size(), ToUpper(hex));
  return true;
}

int RadioImage::Byte(int addr) const {
  std::string b = Span(addr, 1);
  if (b.size() != 2 || !IsHexText(b)) return -1;
  return static_cast<int>(HexToInt(b));
}

bool RadioImage::SetByte(int addr, int value) {
  if (value < 0 || value > 0xFF) return false;
  return SetSpan(addr, IntToHex(value, 1));
}

int RadioImage::Bit(int addr, int bit) const { return GetBit(Span(addr, 1), bit); }

bool RadioImage::SetBit(int addr, int bit, bool on) {
  std::string b = Span(addr, 1);
  qtr::SetBit(b, bit, on ? 1 : 0);
  // An address outside the image gives "", and so false, before any write.
  return !b.empty() && SetSpan(addr, b);
}

}  // namespace qtr
