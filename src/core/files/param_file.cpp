/*
 * Loads and saves the radio image as a parameter file. LoadParameterFile first reads the file as
 * hex; if it starts with the record word, DecodeRecordFile patches a copy of base record by
 * record, otherwise the file is read again as text and must hold a whole image in hex. Saving goes
 * through WriteFileAtomically, and its error is mapped to a message number.
 */
#include "core/files/param_file.h"

#include <algorithm>
#include <cctype>

#include "core/data/codecs.h"
#include "core/data/memory_map.h"
#include "core/data/models.h"
#include "core/files/atomic_file.h"
#include "core/messages.h"

namespace qtr {

namespace {

const std::string kRecordWord = "566F6963656D65746572";  // "Voicemeter"
constexpr size_t kWordBytes = 10;
// A record is 12 bytes: the byte 0x57, a two-byte address, one byte that is skipped, then 8 data
// bytes.
constexpr size_t kRecordStep = 12;

bool ReadBytes(const std::string& path, std::string& data) {
  return static_cast<bool>(ReadRegularFile(path, kMaxParameterFileBytes, data));
}

}  // namespace

// Each byte becomes two digits, so 0x5A gives "5A". The count returned is the number of bytes,
// which is half the hex length.
long long ReadHexFile(const std::string& path, std::string& hex) {
  std::string data;
  hex.clear();
  if (!ReadBytes(path, data)) return -1;
  static const char* digits = "0123456789ABCDEF";
  hex.reserve(data.size() * 2);
  for (unsigned char c : data) {
    hex += digits[c >> 4];
    hex += digits[c & 0x0F];
  }
  return static_cast<long long>(data.size());
}

long long ReadTextFile(const std::string& path, std::string& text) {
  text.clear();
  if (!ReadBytes(path, text)) return -1;
  return static_cast<long long>(text.size());
}

bool IsRecordFile(const std::string& hex) { return hex.compare(0, kRecordWord.size(), kRecordWord) == 0; }

RadioImage DecodeRecordFile(const std::string& hex, const RadioImage& base) {
  // A failed decode is signalled by an empty image, which LoadParameterFile checks for.
  if (!IsRecordFile(hex) || !base.IsWhole()) return RadioImage();
  RadioImage image = base;
  size_t bytes = hex.size() / 2;
  size_t off = kWordBytes;
  // A partial record of fewer than 12 bytes at the end is ignored.
  while (off + kRecordStep <= bytes) {
    if (HexToInt(hex.substr(2 * off, 2)) != 0x57) return RadioImage();
    int addr = static_cast<int>(HexToInt(hex.substr(2 * off + 2, 4)));
    // The record at kFirstIfAddr ends decoding, and its data is not applied.
    if (addr == kFirstIfAddr) break;
    // A record outside the memory would write past the image: the file is not a valid log.
    if (!image.SetSpan(addr, hex.substr(2 * off + 8, 16))) return RadioImage();
    // The record at kFeatureAAddr is followed by one extra byte, which this step skips.
    off += addr == kFeatureAAddr ? kRecordStep + 1 : kRecordStep;
  }
  return image;
}

LoadedFile LoadParameterFile(const std::string& path, const RadioImage& base) {
  LoadedFile result;
  std::string hex;
  if (ReadHexFile(path, hex) < 0) {
    result.message = kMsgFileInvalid;
    return result;
  }
  if (IsRecordFile(hex)) {
    result.image = DecodeRecordFile(hex, base);
    if (result.image.empty()) result.message = kMsgRecordOutside;
  } else {
    std::string text;
    // The file is read again as text because the hex form has double its length.
    if (ReadTextFile(path, text) < 0) {
      result.message = kMsgFileInvalid;
      return result;
    }
    // Anything but a whole image (2048 hex digits, then only white space) would break the views
    // and the writer: such files are refused.
    bool trailingBlank = std::all_of(text.begin() + std::min(text.size(), size_t(kImageChars)), text.end(),
                                     [](unsigned char c) { return std::isspace(c) != 0; });
    if (text.size() < kImageChars || !IsHexText(text.substr(0, kImageChars)) || !trailingBlank) {
      result.message = kMsgFileInvalid;
      return result;
    }
    result.image = RadioImage(text.substr(0, kImageChars));
  }
  // The generation is set only when there is no message, so a failed load keeps its default.
  if (result.message == 0) result.generation = GenerationOfImage(result.image);
  return result;
}

int SaveParameterFile(const std::string& path, const RadioImage& image) { return SaveTextFile(path, image.text()); }

int SaveTextFile(const std::string& path, const std::string& data) {
  switch (WriteFileAtomically(path, data).error) {
    case FileError::None: return 0;
    case FileError::NotRegular: return kMsgNotRegularFile;
    case FileError::NoSpace: return kMsgDiskFull;
    // Any error other than the two named ones becomes the general save message.
    default: return kMsgCannotSave;
  }
}

}  // namespace qtr
