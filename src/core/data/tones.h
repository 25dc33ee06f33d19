// The tone lists of the tone boxes and what a box shows; the tone itself is a Tone (tone.h).
#pragma once

#include <string>
#include <vector>

#include "core/data/tone.h"

namespace qtr {

// The six fixed tone groups (1..6), each in display order.
const std::vector<std::string>& ToneGroup(int group);
// Tone selector bits: DQT = 1, Invert = 2, Extension = 4; the group it names, or 0 for none.
int ToneGroupForSelector(int selector);
// Items of a tone box: the OFF text, then the groups the edition shows for the selector.
std::vector<std::string> ToneListItems(const std::string& edition, int selector, const std::string& offText);
// Index of the first item that begins with text (case-insensitive); -1 when none does.
int FindItemByPrefix(const std::vector<std::string>& items, const std::string& text);

// The tone a box's text names: offText (or "") is none, as is a text that names no tone.
Tone ToneOfBoxText(const std::string& text, const std::string& offText);

// Result of refilling or normalising a tone box: the item to select, or a free text to show.
struct ToneChoice {
  int index = 0;     // item to select; -1 when text stands in the edit field
  std::string text;  // the text the box shows
};
// What a refilled tone box shows, given what it showed before.
ToneChoice ChooseToneAfterFill(const std::vector<std::string>& items, const std::string& previous, bool allowIllegal);
// What a tone box shows after the user typed text and left it.
ToneChoice NormalizeToneText(const std::vector<std::string>& items, const std::string& typed, bool allowIllegal,
                             const std::string& offText);

// The three tone check boxes implied by a tone.
struct ToneFlags {
  bool dqt = false, invert = false, extension = false;
  int selector() const { return (dqt ? 1 : 0) | (invert ? 2 : 0) | (extension ? 4 : 0); }
};
ToneFlags ToneFlagsOf(const Tone& tone);

// True only for the exact setting value "yes".
bool AllowIllegalToneSetting(const std::string& value);

}  // namespace qtr
