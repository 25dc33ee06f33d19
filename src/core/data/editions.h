// Editions as data: everything that differs between edition codes, answered from one table.
#pragma once

#include <string>
#include <vector>

#include "core/data/generation.h"

namespace qtr {

// A row of the model box: a fixed text, or (textNumber > 0) a language text.
struct ModelRow {
  std::string text;
  int textNumber = 0;
  std::string code;  // model code the row sets; "" for a row without a model
};

// How an edition accepts a radio's model code on read (messages 3023 / 3022).
enum class ReadAcceptance {
  Any,             // every model code
  OnlyListed,      // only the codes in acceptedModels
  RefuseListed,    // all but refusedModels; "FF" must carry one of ffDescriptors
  OnlyFFSameBand,  // only "FF", and the radio's band must equal the image's
};

// Which test channel the generation-2 adjust step uses.
enum class TestChannelRule { KeepCurrent, FirstAlways, ByItem };

// Which tone groups the tone boxes list.
enum class ToneListRule { AllGroups, BySelector };

struct Edition {
  std::string code{};
  bool languageFromSettings = false;           // else English only
  std::string defaultModel{};                  // model code of the start-up image; "" for none
  std::vector<std::string> restartPrograms{};  // started after a language change, in order
  bool removeLanguageItems = false;
  bool repairMenu = false;                   // drops Options, Test mode, Batch write, Test password
  std::string helpChinese{}, helpEnglish{};  // help file names; "" when none
  std::string dateChinese{}, dateEnglish{};  // About release date, with its leading blank
  int modelTextNumber = 0;                   // About/splash model line as a language text
  std::string modelText{};                   // ... or as a fixed text
  bool hideModelAndHolder = false;           // m7-446, ZB
  int holderTextNumber = 0;                  // holder line as a language text
  std::string holderLine{};                  // ... or as the edition owner's fixed line
  std::vector<ModelRow> modelRows{};
  ReadAcceptance readAcceptance = ReadAcceptance::Any;
  std::vector<std::string> acceptedModels{};  // OnlyListed
  std::vector<std::string> refusedModels{};   // RefuseListed
  std::vector<std::string> ffDescriptors{};   // RefuseListed: band descriptors an "FF" radio may have
  bool askOnWriteMismatch = false;            // question 3019 instead of refusal 3022
  bool writeGen2ImageToGen1 = false;          // a generation-2 image may go to a generation-1 radio
  bool keepPowerSwitchOn433 = false;          // option byte keeps bit 1 on the 433-447 MHz band
  ToneListRule toneList = ToneListRule::AllGroups;
  bool singleVoiceLanguage = false;    // voice language box: off + one language (4072)
  bool smallBandAlways = false;        // ord20, m7-446, ZB: the 433/446 MHz rules always apply
  bool smallBandRules = false;         // the 433/446 MHz rules apply on those bands
  bool on446 = false;                  // the 446 MHz edition: own first channel, voice label 4067
  bool powerFixedOn446Family = false;  // channel edit: 446 MHz model radios have fixed power
  bool narrowWhenNoChannel = false;    // bandwidth summary with no used channel
  bool wideFixed = false;              // channel edit: wide box unticked and disabled
  bool wideAndPowerFixed = false;      // channel edit: wide and power boxes disabled
  bool widenOnceForToneBoxes = false;  // channel edit shows the three tone check boxes
  TestChannelRule testChannel = TestChannelRule::KeepCurrent;
  bool dalvoLabels = false;  // fixed CTS/DCS labels, tail texts without degrees
};

// The edition of a code; an unknown code gets the "any other edition" answers.
const Edition& EditionFor(const std::string& code);
// All edition codes of the table.
const std::vector<std::string>& EditionCodes();

// The model rows shown for an edition and radio generation (generation 1 gets its own list).
const std::vector<ModelRow>& ModelRowsFor(const std::string& edition, Generation generation);
// Help file name for the edition and language (textBase 100000 Chinese).
std::string HelpFileFor(const std::string& edition, int textBase);
// About release date for the edition and language.
std::string ReleaseDateFor(const std::string& edition, int textBase);
// The language base at start: English-only editions never read the setting.
int TextBaseFor(const std::string& edition, const std::string& languageSetting);

// Outcome of checking a radio's model code on read: 0 accepted, else the message number.
// radioBand is needed only when NeedsBandForRead says so.
int ReadAcceptanceMessage(const std::string& edition, const std::string& radioModel, const std::string& radioBand,
                          const std::string& imageBand);
// True when the read check of this model needs the radio's band descriptor.
bool NeedsBandForRead(const std::string& edition, const std::string& radioModel);

// True when the 433-447 / 446-447 MHz rules (voice box, bandwidth, power switch) apply.
bool SmallBandRulesApply(const std::string& edition, const std::string& bandKey);

// Item of the generation-2 adjust step for which the test channel is chosen: 0-based index into the
// listed test channels, or -1 to keep the current one.
int TestChannelIndexFor(const std::string& edition, int item);

}  // namespace qtr
