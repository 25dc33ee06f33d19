// Parameter files (.dat, the image as hex text) and record files (logged write frames).
#pragma once

#include <string>

#include "core/data/generation.h"
#include "core/data/radio_image.h"

namespace qtr {

// Largest file taken in: a whole image or a record file is far smaller, so bigger files are refused
// before they are read into memory.
constexpr long long kMaxParameterFileBytes = 1 << 20;

// The file's bytes as upper-case hex ("%02X" each); the byte count, or -1 when it cannot be read.
long long ReadHexFile(const std::string& path, std::string& hex);
// The file's characters; the length, or -1 when it cannot be read.
long long ReadTextFile(const std::string& path, std::string& text);
// Applies a record file (hex of its bytes, starting with "Voicemeter") to a copy of base;
// an empty image when a record is invalid.
RadioImage DecodeRecordFile(const std::string& hex, const RadioImage& base);
// True when the hex of a file starts with the record file's word.
bool IsRecordFile(const std::string& hex);

struct LoadedFile {
  int message = 0;  // 0 success, else the text number to show (2011, 2015)
  RadioImage image;
  Generation generation = Generation::Two;
};
// Opens a parameter or record file; base is the default image a record file starts from.
LoadedFile LoadParameterFile(const std::string& path, const RadioImage& base);
// Saves the image text; 0 on success, else 2016 (the target is no regular file), 2017 (no space left)
// or 2014 (any other failure, a write-protected target among them).
int SaveParameterFile(const std::string& path, const RadioImage& image);
// Any other file the program writes (a CSV export), with the same messages.
int SaveTextFile(const std::string& path, const std::string& data);

}  // namespace qtr
