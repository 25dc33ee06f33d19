// The numbered option lists of the form: what each stored code of an option stands for, and the entries
// its box offers. The option field table builds its numbered rows from these scales.
#pragma once

#include <string>
#include <vector>

#include "core/data/form_rules.h"

namespace qtr {

// Options whose codes count seconds (or tenths of a second) in even steps.
enum class NumberedOption { TimeOut, PreAlert, Rekey, Reset, Squelch, TxPause, Dwell, LookBack };

// How the codes of a numbered option map to values.
struct OptionScale {
  int count = 0;           // codes 0 .. count - 1
  bool offAtZero = false;  // code 0 is "off" and the numbered codes start at 1
  int first = 0;           // value of the first numbered code
  int step = 1;            // value between neighbouring codes
  bool tenths = false;     // values are tenths of a second, shown with one decimal
};
const OptionScale& ScaleOf(NumberedOption option);

// The value a code stands for, in seconds or tenths (see ScaleOf); 0 for "off".
int OptionValue(NumberedOption option, int code);
// A code as the boxes and the printout show it ("30", "2.5"); "" for "off".
std::string OptionValueText(NumberedOption option, int code);
// The entries of an option's box: "off" (kTextListOff) first where code 0 is off, then the values.
std::vector<ComboEntry> OptionEntries(NumberedOption option);

// The entries of the bandwidth summary box (all wide, all narrow, mixed); the option fields' own entries
// are rows of the option field table (option_fields.h).
const std::vector<ComboEntry>& BandwidthEntries();

}  // namespace qtr
