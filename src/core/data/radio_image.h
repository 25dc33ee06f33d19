// The radio's 1 KiB configuration memory as hex text, with checked span access.
#pragma once

#include <string>

namespace qtr {

constexpr int kImageBytes = 0x400;            // 0000..03FF, what a read fills
constexpr int kImageChars = kImageBytes * 2;  // hex text length of a whole image
constexpr int kBlockBytes = 8;                // one link block

// One radio image: byte at address A is held by characters 2A and 2A+1 of text().
class RadioImage {
 public:
  RadioImage() = default;
  explicit RadioImage(std::string hex) : hex_(std::move(hex)) {}
  // A whole image with every byte set to value.
  static RadioImage Filled(int value = 0xFF);

  const std::string& text() const { return hex_; }
  std::string& text() { return hex_; }
  bool empty() const { return hex_.empty(); }
  // Holds exactly 1024 bytes of hex digits.
  bool IsWhole() const;

  // len bytes at addr as hex text; "" when the span lies outside the image.
  std::string Span(int addr, int len) const;
  // Replaces the bytes at addr; refused (false) unless hex is whole bytes inside the image.
  bool SetSpan(int addr, const std::string& hex);
  // The byte at addr, or -1 when it is outside the image or not hex.
  int Byte(int addr) const;
  bool SetByte(int addr, int value);
  // One bit of a byte; -1 when the byte is unavailable.
  int Bit(int addr, int bit) const;
  // Sets one bit, keeping the other bits of the byte.
  bool SetBit(int addr, int bit, bool on);

  // The same bytes, whatever the case of the hex digits (a file may hold lower case).
  bool operator==(const RadioImage& other) const;
  bool operator!=(const RadioImage& other) const { return !(*this == other); }

 private:
  std::string hex_;
};

}  // namespace qtr
