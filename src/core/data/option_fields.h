// Every option field of the image, one row each: the bits it owns, how they code the entry its box
// shows, the entries of that box, its words in a comparison and in the printout, and its JSON key. The
// memory map's GetOptions / SetOptions, the comparison, `qtrprog show` and the printout walk this table;
// a new option field is a row here, a member of Options and its control on the main form.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/data/form_rules.h"
#include "core/data/generation.h"
#include "core/data/memory_map.h"
#include "core/data/option_lists.h"

namespace qtr {

// How the bits of a field give the entry of its box (out-of-range bytes read as entry 0).
enum class OptionCoding {
  Bit,        // the masked bit set: entry 1
  ClearBit,   // the masked bit clear: entry 1
  Decimal,    // the byte's hex digits read as a decimal number (0x09 is 9)
  Byte,       // byte = entry + offset
  ByteOrFF,   // entry 0 is FF, the others byte = entry + offset
  Raw,        // the byte itself, whatever it holds
  Tail,       // 00 = 180°, 10 = 120°, 11 = 120°+180°; 01 (never written) reads as 120°
  PowerMode,  // per-channel bit set: per channel (the all-high bit kept); else the all-high bit
};

// Where the entries of a field's box come from.
enum class OptionList {
  Fixed,          // the row's entries, entry = code = position
  Tail,           // the row's entries; editions with plain labels drop the degree signs
  VoiceLanguage,  // the edition's, model's and band's voice lists, by stored code
  VoiceType,
  Priority,  // none, then the scanned channels, by channel number
  Revert,    // by generation and priority state (RevertEntries)
};

// The form of a field's JSON value in `qtrprog show --json`.
enum class OptionJson {
  Flag,            // true / false
  Word,            // the row's JSON word of the entry
  Entry,           // the entry as a number
  Code,            // the stored byte as a number
  Value,           // the numbered option's value (seconds)
  Seconds,         // the numbered option's tenths as seconds
  SecondsOrNull,   // the same, null for "off"
  ChannelOrNull,   // the channel number, null for none
  RevertCodeEntry  // the stored byte, then "<key minus _code>_entry" with its entry
};

// Which block of the printout and which JSON object ("options" or "scan") a field belongs to.
enum class OptionGroup { Features, Scan };

struct OptionFieldRow {
  int Options::*number = nullptr;  // the field in Options: a number, a flag or the power choice
  bool Options::*flag = nullptr;
  PowerChoice Options::*power = nullptr;
  int addr = 0;
  int mask = 0xFF;  // the bits of the byte the field owns
  OptionCoding coding = OptionCoding::Byte;
  int offset = 0;  // Byte, ByteOrFF
  int count = 0;   // entries the coding reads (Fixed lists: their size)
  OptionList list = OptionList::Fixed;
  std::optional<NumberedOption> numbered = {};  // a numbered option: its entries and values come from its scale
  std::vector<ComboEntry> entries = {};         // Fixed, Tail (numbered options: filled from the scale)
  const char* diffKey = "";                     // names the field in a comparison in any language
  int diffName = 0;                             // its name in a comparison
  int printName = 0;                            // its name in the printout (see PrintNameOf)
  int printAt = 0;                              // its place in its printout block; 0: not printed
  OptionGroup group = OptionGroup::Features;
  const char* jsonKey = "";
  OptionJson json = OptionJson::Entry;
  std::vector<const char*> jsonWords = {};  // Word: one for each entry
};

// The table, in the order of the comparison and of `qtrprog show`.
const std::vector<OptionFieldRow>& OptionFieldTable();
const OptionFieldRow& OptionRow(int Options::*field);
const OptionFieldRow& OptionRow(bool Options::*field);
const OptionFieldRow& OptionRow(PowerChoice Options::*field);

// The entry (or stored code: Raw) a row's field holds in o, and setting it.
int EntryOf(const OptionFieldRow& row, const Options& o);
void SetEntry(const OptionFieldRow& row, Options& o, int entry);
// The entry the field's bits in the image code; writing an entry rewrites only the field's bits.
int ReadEntry(const OptionFieldRow& row, const RadioImage& image);
bool WriteEntry(const OptionFieldRow& row, RadioImage& image, int entry);

// What the lists of some fields depend on.
struct OptionListContext {
  std::string edition = "qtr20p";
  std::string modelCode = "";
  std::string bandKey = "";
  Generation generation = Generation::Two;
  const RadioImage* image = nullptr;  // Priority: the scanned channels
  bool prioritySet = false;           // Revert
};
// The entries of a row's box.
std::vector<ComboEntry> EntriesOf(const OptionFieldRow& row, const OptionListContext& context);
// The text of the field's value in o, with the language texts of text: the entry's text; a stored code
// no voice entry lists shows as its hex byte (hexUnlisted) or as the entry the box falls back to.
std::string OptionValueWords(const OptionFieldRow& row, const Options& o, const OptionListContext& context,
                             const std::function<std::string(int)>& text, bool hexUnlisted);
// The row's name in the printout (the voice language label depends on the model).
int PrintNameOf(const OptionFieldRow& row, const OptionListContext& context);

}  // namespace qtr
