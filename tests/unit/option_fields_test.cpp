#include "core/data/option_fields.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

using namespace qtr;

namespace {

// Images as radios and other programs leave them: every option byte holding something, often a value no
// list offers, and bytes around them that no field owns.
std::vector<RadioImage> MessyImages() {
  std::vector<RadioImage> images;
  for (unsigned seed : {1u, 7u, 42u, 2024u}) {
    std::mt19937 random(seed);
    RadioImage image = RadioImage::Filled(0x00);
    for (int addr = 0; addr < kImageBytes; ++addr) image.SetByte(addr, static_cast<int>(random() & 0xFF));
    images.push_back(image);
  }
  images.push_back(RadioImage::Filled(0xFF));
  images.push_back(RadioImage::Filled(0x00));
  return images;
}

// The entries a row's field can hold: its list's positions, or every byte for a stored code.
std::vector<int> EntriesToTry(const OptionFieldRow& row) {
  std::vector<int> entries;
  int count = row.coding == OptionCoding::Raw ? 256 : row.count;
  for (int e = 0; e < count; ++e) entries.push_back(e);
  return entries;
}

}  // namespace

TEST(OptionFields, RowsOwnDistinctBitsInsideTheWrittenBytes) {
  std::set<std::string> diffKeys, jsonKeys;
  std::map<int, int> owned;  // bits of each byte some row owns
  for (const OptionFieldRow& row : OptionFieldTable()) {
    SCOPED_TRACE(row.diffKey);
    EXPECT_EQ((row.number != nullptr) + (row.flag != nullptr) + (row.power != nullptr), 1) << "one field";
    EXPECT_GT(row.mask, 0);
    EXPECT_EQ(row.mask & ~0xFF, 0);
    EXPECT_TRUE(row.addr >= 0 && row.addr < kWriteEnd) << "a normal write sends the field";
    EXPECT_EQ(owned[row.addr] & row.mask, 0) << "two fields own the same bits";
    owned[row.addr] |= row.mask;
    EXPECT_TRUE(diffKeys.insert(row.diffKey).second);
    EXPECT_TRUE(jsonKeys.insert(row.jsonKey).second);
    if (row.json == OptionJson::Word) {
      EXPECT_EQ(row.jsonWords.size(), row.entries.size());
    }
    if (row.coding != OptionCoding::Raw) {
      EXPECT_GT(row.count, 1);
    }
    if (row.flag) {
      EXPECT_EQ(row.count, 2);
    }
    bool oneBit = (row.mask & (row.mask - 1)) == 0;
    if (row.coding == OptionCoding::Bit || row.coding == OptionCoding::ClearBit) {
      EXPECT_TRUE(oneBit);
    }
    // Where a row's entries are listed, each stores its own position.
    for (size_t i = 0; i < row.entries.size(); ++i) EXPECT_EQ(row.entries[i].code, static_cast<int>(i));
  }
  // A row reaches its field and no other.
  for (const OptionFieldRow& row : OptionFieldTable())
    EXPECT_EQ(row.flag ? &OptionRow(row.flag) : row.power ? &OptionRow(row.power) : &OptionRow(row.number), &row);
}

// Every entry of every field, set on a messy image, reads back as set; only the field's own bits change,
// and every other field still reads as before.
TEST(OptionFields, EveryEntryRoundTripsAndTouchesOnlyItsBits) {
  for (const RadioImage& messy : MessyImages()) {
    const Options before = GetOptions(messy);
    for (const OptionFieldRow& row : OptionFieldTable()) {
      SCOPED_TRACE(row.diffKey);
      for (int entry : EntriesToTry(row)) {
        RadioImage image = messy;
        Options wanted = before;
        SetEntry(row, wanted, entry);
        ASSERT_TRUE(UpdateOptions(image, wanted));
        Options read = GetOptions(image);
        EXPECT_EQ(EntryOf(row, read), entry);
        SetEntry(row, read, EntryOf(row, before));
        EXPECT_EQ(read, before) << "entry " << entry << " changed another field";
        for (int addr = 0; addr < kImageBytes; ++addr) {
          int untouched = addr == row.addr ? ~row.mask & 0xFF : 0xFF;
          ASSERT_EQ(image.Byte(addr) & untouched, messy.Byte(addr) & untouched) << "entry " << entry << " at " << addr;
        }
      }
    }
  }
}

// Writing every field as it reads back changes no field: a byte no list offers reads as the entry its
// box falls back to, and stays as it is until its own field is changed.
TEST(OptionFields, UnchangedFieldsKeepUnlistedBytes) {
  for (const RadioImage& messy : MessyImages()) {
    RadioImage image = messy;
    ASSERT_TRUE(UpdateOptions(image, GetOptions(messy)));
    EXPECT_EQ(image.text(), messy.text());
    RadioImage rewritten = messy;
    ASSERT_TRUE(SetOptions(rewritten, GetOptions(messy)));
    EXPECT_EQ(GetOptions(rewritten), GetOptions(messy));
  }
}
