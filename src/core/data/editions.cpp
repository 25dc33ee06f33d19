/*
 * Holds one configuration row per program edition and answers the per-edition questions the rest
 * of the program asks. These cover the rows the model box offers, the help file and release date
 * shown, the text base, whether a radio just read is accepted, whether the small-band rules apply,
 * and which test channel to pick. EditionRows builds the rows, Table keys them by code once, and
 * every public lookup goes through EditionFor. For an unknown code, EditionFor hands back a
 * default-constructed Edition, so each answer then comes from Edition's own defaults. A field a
 * row leaves out likewise keeps its default.
 */
#include "core/data/editions.h"

#include <algorithm>
#include <map>

#include "core/data/codecs.h"
#include "core/data/models.h"
#include "core/messages.h"

namespace qtr {

namespace {

// Row and UserRow differ only in the second field, 0 versus 4027, and in UserRow leaving the
// display text empty.
ModelRow Row(const std::string& text, const std::string& code) { return {text, 0, code}; }
ModelRow UserRow(const std::string& code) { return {"", 4027, code}; }

// The model box of the dealer editions; the full one adds the small-band models and the open code's
// band rows.
const std::vector<ModelRow> kRq710Rows = {
    Row("RQ710-01 (400-420MHz)", "F8"), Row("RQ710-02 (450-470MHz)", "F4"), Row("RQ710-05 (400-450MHz)", "F5"),
    Row("RQ710-06 (420-470MHz)", "F6"), Row("RQ710-07 (470-490MHz)", "F2"), Row("RQ710-08 (470-512MHz)", "F7"),
    Row("RQ710-09 (490-512MHz)", "F3"), Row("RQ710-12 (350-370MHz)", "FE"), Row("RQ710-13 (370-390MHz)", "FD"),
    Row("RQ710-14 (136-150MHz)", "F1"), Row("RQ710-15 (146-174MHz)", "FF")};
// Holds every row of kRq710Rows plus more. Several rows share code "FF", so a code alone does not
// identify a row in this list.
const std::vector<ModelRow> kRq710AllRows = {
    Row("RQ710-01 (400-420MHz)", "F8"), Row("RQ710-02 (450-470MHz)", "F4"), Row("RQ710-03 (446MHz)", "F9"),
    Row("RQ710-04 (433MHz)", "FA"),     Row("RQ710-05 (400-450MHz)", "F5"), Row("RQ710-06 (420-470MHz)", "F6"),
    Row("RQ710-07 (470-490MHz)", "F2"), Row("RQ710-08 (470-512MHz)", "F7"), Row("RQ710-09 (490-512MHz)", "F3"),
    Row("RQ710-10 (462-468MHz)", "FC"), Row("RQ710-11 (476-478MHz)", "FB"), Row("RQ710-12 (350-370MHz)", "FE"),
    Row("RQ710-13 (370-390MHz)", "FD"), Row("RQ710-14 (136-150MHz)", "F1"), Row("RQ710-15 (146-174MHz)", "FF"),
    Row("RQ710-16 (433-447MHz)", "FF"), Row("ZB (446-447MHz)", "FF"),       Row("UHF (350-390MHz)", "FF")};
// Takes the list by value and appends a UserRow with code "FF". Only the edition whose box needs
// that extra row gets it, and kRq710AllRows itself stays unchanged for the others.
std::vector<ModelRow> WithUserRow(std::vector<ModelRow> rows) {
  rows.push_back(UserRow("FF"));
  return rows;
}
// Four of the rows kRq710AllRows has beyond kRq710Rows. They are used by the editions whose read
// acceptance is OnlyListed.
const std::vector<ModelRow> kRq710SmallBandRows = {Row("RQ710-03 (446MHz)", "F9"), Row("RQ710-04 (433MHz)", "FA"),
                                                   Row("RQ710-10 (462-468MHz)", "FC"),
                                                   Row("RQ710-11 (476-478MHz)", "FB")};
const std::vector<ModelRow> kRq9300Rows = {Row("RQ9300-1 (420-470MHz)", "F6"), Row("RQ9300-2 (400-450MHz)", "F5"),
                                           Row("RQ9300-3 (470-512MHz)", "F7"), Row("RQ9300-4 (146-174MHz)", "FF"),
                                           Row("RQ9300-5 (136-150MHz)", "F1")};
// Five rows in the same code order as kRq9300Rows (F6, F5, F7, FF, F1), each with the given name
// before the band text. A name "X" gives a first row of "X (420-470MHz)".
std::vector<ModelRow> OemRows(const std::string& name) {
  return {Row(name + " (420-470MHz)", "F6"), Row(name + " (400-450MHz)", "F5"), Row(name + " (470-512MHz)", "F7"),
          Row(name + " (146-174MHz)", "FF"), Row(name + " (136-150MHz)", "F1")};
}

// The small-band models, which every dealer edition refuses on read, followed by more.
std::vector<std::string> SmallBandAnd(std::vector<std::string> more) {
  // Copies the shared list and appends more, so the small-band codes come first and the extra
  // refusals follow.
  std::vector<std::string> codes = SmallBandModels();
  codes.insert(codes.end(), more.begin(), more.end());
  return codes;
}

// One row per edition. The dealer editions refuse the small-band models and check the band of an "FF"
// radio; the distributors' editions speak English only, with one voice language and their own holder.
std::vector<Edition> EditionRows() {
  // EditionRows is in the unnamed namespace and called only by Table's initializer, so these
  // descriptor lookups run once. Designated initializers must follow Edition's member order, so a
  // field added to a row goes where that order puts it. Every RefuseListed row lists band146 as an
  // ffDescriptor, and the one with band350 also accepts that band.
  const std::string band146 = DescriptorForKey("146-174"), band350 = DescriptorForKey("350-390");
  // clang-format off
  return {
      {.code = "qtr20p", .languageFromSettings = true, .defaultModel = "F8", .restartPrograms = {"qtr20p"},
       .helpChinese = "qtr20p_c.chm", .helpEnglish = "qtr20p_e.chm",
       .dateChinese = " 2006-01-25", .dateEnglish = " 01/25/2006",
       .modelTextNumber = 7212, .holderTextNumber = 7206, .modelRows = kRq710Rows,
       .readAcceptance = ReadAcceptance::RefuseListed, .refusedModels = SmallBandModels(), .ffDescriptors = {band146},
       .writeGen2ImageToGen1 = true, .testChannel = TestChannelRule::ByItem},
      {.code = "qtr20-all", .languageFromSettings = true, .defaultModel = "F8", .restartPrograms = {"qtr20s", "qtr20p"},
       .helpChinese = "qtr20p_c.chm", .helpEnglish = "qtr20p_e.chm",
       .dateChinese = " 2006-01-25", .dateEnglish = " 01/25/2006",
       .modelTextNumber = 7211, .holderTextNumber = 7206, .modelRows = WithUserRow(kRq710AllRows),
       .askOnWriteMismatch = true, .writeGen2ImageToGen1 = true, .keepPowerSwitchOn433 = true, .smallBandRules = true,
       .wideAndPowerFixed = true, .testChannel = TestChannelRule::ByItem},
      {.code = "qtr20repair", .languageFromSettings = true, .defaultModel = "F8",
       .restartPrograms = {"qtr20s", "qtr20p"}, .repairMenu = true,
       .helpChinese = "qtr20repair_c.chm", .helpEnglish = "qtr20repair_e.chm",
       .dateChinese = " 2007-09-25", .dateEnglish = " 2007-09-25",
       .modelTextNumber = 7211, .holderTextNumber = 7206, .modelRows = kRq710AllRows,
       .askOnWriteMismatch = true, .writeGen2ImageToGen1 = true, .keepPowerSwitchOn433 = true, .smallBandRules = true,
       .wideAndPowerFixed = true, .testChannel = TestChannelRule::KeepCurrent},
      {.code = "qtr20s", .defaultModel = "F9", .restartPrograms = {"qtr20s"}, .removeLanguageItems = true,
       .helpChinese = "qtr20s_e.chm", .helpEnglish = "qtr20s_e.chm",
       .dateChinese = " 2006-01-25", .dateEnglish = " 01/25/2006",
       .modelTextNumber = 7213, .holderTextNumber = 7206, .modelRows = kRq710SmallBandRows,
       .readAcceptance = ReadAcceptance::OnlyListed, .acceptedModels = SmallBandModels(),
       .testChannel = TestChannelRule::FirstAlways},
      {.code = "qtr20s1", .defaultModel = "F9", .restartPrograms = {"qtr20s1"}, .removeLanguageItems = true,
       .helpChinese = "qtr20s1_e.chm", .helpEnglish = "qtr20s1_e.chm",
       .dateChinese = " 12/06/2006", .dateEnglish = " 12/06/2006",
       .modelTextNumber = 7213, .holderTextNumber = 7206, .modelRows = kRq710SmallBandRows,
       .readAcceptance = ReadAcceptance::OnlyListed, .acceptedModels = SmallBandModels(),
       .powerFixedOn446Family = true, .testChannel = TestChannelRule::FirstAlways},
      {.code = "qtr23", .languageFromSettings = true, .defaultModel = "F6", .restartPrograms = {"qtr23"},
       .helpChinese = "qtr23_c.chm", .helpEnglish = "qtr23_e.chm",
       .dateChinese = " 04/30/2006", .dateEnglish = " 04/30/2006",
       .modelText = "RQ9300", .holderTextNumber = 7206, .modelRows = kRq9300Rows,
       .readAcceptance = ReadAcceptance::RefuseListed,
       .refusedModels = SmallBandAnd({"F2", "F3", "F4", "F8", "FD", "FE"}), .ffDescriptors = {band146},
       .testChannel = TestChannelRule::ByItem},
      {.code = "qtr23a", .defaultModel = "F6", .removeLanguageItems = true,
       .helpChinese = "qtr23a_c.chm", .helpEnglish = "qtr23a_e.chm",
       .dateChinese = " 10/20/2006", .dateEnglish = " 10/20/2006",
       .modelText = "RQ9300", .holderTextNumber = 7206,
       .modelRows = {Row("RQ9300-1 (420-470MHz)", "F6"), Row("RQ9300-2 (400-450MHz)", "F5"),
                     Row("RQ9300-3 (470-512MHz)", "F7"), Row("RQ9300-4 (146-174MHz)", "FF"),
                     Row("RQ9300-5 (136-150MHz)", "F1"), Row("RQ9300-15 (450-470MHz)", "F4")},
       .readAcceptance = ReadAcceptance::RefuseListed,
       .refusedModels = SmallBandAnd({"F1", "F2", "F3", "F8", "FD", "FE"}), .ffDescriptors = {band146},
       .singleVoiceLanguage = true, .testChannel = TestChannelRule::ByItem},
      {.code = "qtr23k", .defaultModel = "F6", .removeLanguageItems = true,
       .helpChinese = "qtr23k_e.chm", .helpEnglish = "qtr23k_e.chm",
       .dateChinese = " 05/30/2006", .dateEnglish = " 05/30/2006",
       .modelText = "RQ9300", .holderTextNumber = 7206, .modelRows = kRq9300Rows,
       .readAcceptance = ReadAcceptance::RefuseListed,
       .refusedModels = SmallBandAnd({"F2", "F3", "F4", "F8", "FD", "FE"}), .ffDescriptors = {band146},
       .toneList = ToneListRule::BySelector, .singleVoiceLanguage = true, .narrowWhenNoChannel = true,
       .wideFixed = true, .widenOnceForToneBoxes = true, .testChannel = TestChannelRule::ByItem},
      {.code = "qtr23v", .defaultModel = "F6", .removeLanguageItems = true,
       .helpChinese = "qtr23v_e.chm", .helpEnglish = "qtr23v_e.chm",
       .dateChinese = " 04/30/2006", .dateEnglish = " 04/30/2006",
       .modelText = "RQ9300", .holderTextNumber = 7206,
       .modelRows = {Row("RQ9300-1 (420-470MHz)", "F6"), Row("RQ9300-2 (400-470MHz)", "F5"),
                     Row("RQ9300-3 (470-512MHz)", "F7"), Row("RQ9300-4 (146-174MHz)", "FF"),
                     Row("RQ9300-5 (136-150MHz)", "F1")},
       .readAcceptance = ReadAcceptance::RefuseListed,
       .refusedModels = SmallBandAnd({"F2", "F3", "F4", "F8", "FD", "FE"}), .ffDescriptors = {band146},
       .singleVoiceLanguage = true, .testChannel = TestChannelRule::ByItem},
      {.code = "wnb23", .defaultModel = "F6", .restartPrograms = {"wnb23"}, .removeLanguageItems = true,
       .helpChinese = "wnb23_e.chm", .helpEnglish = "wnb23_e.chm",
       .dateChinese = " 12/06/2006", .dateEnglish = " 12/06/2006",
       .modelText = "V800", .holderLine = "V800 programming software, provided by the V800 distributor",
       .modelRows = OemRows("V800"),
       .readAcceptance = ReadAcceptance::RefuseListed,
       .refusedModels = SmallBandAnd({"F2", "F3", "F4", "F8", "FD", "FE"}), .ffDescriptors = {band146},
       .singleVoiceLanguage = true, .testChannel = TestChannelRule::ByItem},
      {.code = "lyd12", .defaultModel = "F6", .restartPrograms = {"lyd12"}, .removeLanguageItems = true,
       .helpChinese = "lyd12_e.chm", .helpEnglish = "lyd12_e.chm",
       .dateChinese = " 07/05/2008", .dateEnglish = " 07/05/2008",
       .modelText = "FJ2633", .holderLine = "FJ2633 programming software, provided by the FJ2633 distributor",
       .modelRows = OemRows("FJ2633"),
       .readAcceptance = ReadAcceptance::RefuseListed,
       .refusedModels = SmallBandAnd({"F2", "F3", "F4", "F8", "FD", "FE"}), .ffDescriptors = {band146},
       .singleVoiceLanguage = true, .testChannel = TestChannelRule::ByItem},
      {.code = "qtr668", .languageFromSettings = true, .defaultModel = "F5", .restartPrograms = {"qtr668"},
       .helpChinese = "qtr668_c.chm", .helpEnglish = "qtr668_e.chm",
       .dateChinese = " 06/20/2006", .dateEnglish = " 06/20/2006",
       .modelText = "RQ860", .holderTextNumber = 7206,
       .modelRows = {Row("RQ860-1 (400-450MHz)", "F5"), Row("RQ860-2 (420-470MHz)", "F6"),
                     Row("RQ860-3 (470-512MHz)", "F7"), Row("RQ860-4 (146-174MHz)", "FF"),
                     Row("RQ860-5 (350-390MHz)", "FF")},
       .readAcceptance = ReadAcceptance::RefuseListed,
       .refusedModels = SmallBandAnd({"F1", "F2", "F3", "F4", "F8", "FD", "FE"}),
       .ffDescriptors = {band146, band350}, .testChannel = TestChannelRule::ByItem},
      {.code = "dalvo5100", .defaultModel = "FF", .restartPrograms = {"dalvo5100"}, .removeLanguageItems = true,
       .helpChinese = "dalvo5100_e.chm", .helpEnglish = "dalvo5100_e.chm",
       .dateChinese = " 06/16/2006", .dateEnglish = " 06/16/2006",
       .modelText = "RQV9300/RQU9300",
       .holderLine = "RQV9300/RQU9300 programming software, provided by the RQV9300/RQU9300 distributor",
       .modelRows = {Row("RQV9300A: 146-174MHz", "FF"), Row("RQV9300B: 136-150MHz", "F1"),
                     Row("RQU9300A: 420-470MHz", "F6"), Row("RQU9300B: 400-450MHz", "F5")},
       .readAcceptance = ReadAcceptance::RefuseListed,
       .refusedModels = SmallBandAnd({"F2", "F3", "F4", "F7", "F8", "FD", "FE"}), .ffDescriptors = {band146},
       .singleVoiceLanguage = true, .testChannel = TestChannelRule::ByItem, .dalvoLabels = true},
      {.code = "sabin20p", .defaultModel = "FE", .restartPrograms = {"sabin20p"}, .removeLanguageItems = true,
       .helpChinese = "sabin20p_e.chm", .helpEnglish = "sabin20p_e.chm",
       .dateChinese = " 07/26/2007", .dateEnglish = " 07/26/2007",
       .modelText = "FIELD RADIO",
       .holderLine = "FIELD RADIO programming software, provided by the FIELD RADIO distributor",
       .modelRows = {Row("FIELD RADIO (350-370MHz)", "")},
       .readAcceptance = ReadAcceptance::RefuseListed, .refusedModels = SmallBandModels(), .ffDescriptors = {band146},
       .singleVoiceLanguage = true, .testChannel = TestChannelRule::ByItem},
      {.code = "ord20", .defaultModel = "FF", .removeLanguageItems = true,
       .helpChinese = "ord20_e.chm", .helpEnglish = "ord20_e.chm",
       .dateChinese = " 2006-01-25", .dateEnglish = " 01/25/2006",
       .modelText = "LT-446XS", .holderLine = "LT-446XS programming software, provided by the LT-446XS distributor",
       .modelRows = {Row("UHF:433-447MHz", "FF")},
       .readAcceptance = ReadAcceptance::OnlyFFSameBand, .acceptedModels = {"FF"},
       .keepPowerSwitchOn433 = true, .smallBandAlways = true, .smallBandRules = true, .narrowWhenNoChannel = true,
       .testChannel = TestChannelRule::ByItem},
      {.code = "m7-446", .defaultModel = "FF", .removeLanguageItems = true,
       .helpChinese = "m7-446_e.chm", .helpEnglish = "m7-446_e.chm",
       .dateChinese = " 04/10/2006", .dateEnglish = " 04/10/2006", .hideModelAndHolder = true,
       .modelRows = {Row("UHF:433-447MHz", "FF")},
       .readAcceptance = ReadAcceptance::OnlyFFSameBand, .acceptedModels = {"FF"},
       .keepPowerSwitchOn433 = true, .smallBandAlways = true, .smallBandRules = true, .narrowWhenNoChannel = true,
       .testChannel = TestChannelRule::ByItem},
      {.code = "ZB", .defaultModel = "FF", .removeLanguageItems = true,
       .helpChinese = "ZB_e.chm", .helpEnglish = "ZB_e.chm",
       .dateChinese = " 07/13/2006", .dateEnglish = " 07/13/2006", .hideModelAndHolder = true,
       .modelRows = {Row("UHF: 446MHz", "FF")},
       .readAcceptance = ReadAcceptance::OnlyFFSameBand, .acceptedModels = {"FF"},
       .smallBandAlways = true, .smallBandRules = true, .on446 = true, .narrowWhenNoChannel = true,
       .wideAndPowerFixed = true, .testChannel = TestChannelRule::ByItem},
  };
  // clang-format on
}

// Built on the first call. A function-local static is initialized once, even when the first calls
// run at the same time, and every lookup then shares this map.
const std::map<std::string, Edition>& Table() {
  static const std::map<std::string, Edition> table = [] {
    std::map<std::string, Edition> t;
    // Each row is copied in by code. A code repeated in EditionRows would keep only its last row.
    for (auto& e : EditionRows()) t[e.code] = e;
    return t;
  }();
  return table;
}

bool Contains(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// An unknown code gets the static default Edition. Either way the reference stays valid for the
// program's life, and callers never need to check for a missing row.
const Edition& EditionFor(const std::string& code) {
  static const Edition other;
  auto it = Table().find(code);
  return it == Table().end() ? other : it->second;
}

// Codes come in std::map order, sorted by byte value rather than in EditionRows order. Upper-case
// "ZB" therefore comes before every lower-case code.
const std::vector<std::string>& EditionCodes() {
  static const std::vector<std::string> codes = [] {
    std::vector<std::string> out;
    for (const auto& [code, e] : Table()) out.push_back(code);
    return out;
  }();
  return codes;
}

const std::vector<ModelRow>& ModelRowsFor(const std::string& edition, Generation generation) {
  static const std::vector<ModelRow> gen1 = {Row("VHF:136-150MHz", "F1"),
                                             Row("VHF:146-174MHz", "F0"),
                                             Row("UHF:350-370MHz", "FE"),
                                             Row("UHF:370-390MHz", "FD"),
                                             Row("UHF:400-420MHz", "F8"),
                                             Row("UHF:450-470MHz", "F4"),
                                             UserRow("FC")};
  // Generation One ignores the edition and always gets the fixed seven-row list, which ends in a
  // UserRow with code "FC". Generation Two gets the edition's own rows, and an unknown edition
  // gets the default Edition's rows.
  return generation == Generation::One ? gen1 : EditionFor(edition).modelRows;
}

std::string HelpFileFor(const std::string& edition, int textBase) {
  const Edition& e = EditionFor(edition);
  // Only 100000 picks helpChinese; any other value, 200000 included, picks helpEnglish.
  // TextBaseFor only ever returns those two values.
  return textBase == 100000 ? e.helpChinese : e.helpEnglish;
}

// Follows the same choice as HelpFileFor: 100000 selects dateChinese, everything else dateEnglish.
std::string ReleaseDateFor(const std::string& edition, int textBase) {
  const Edition& e = EditionFor(edition);
  return textBase == 100000 ? e.dateChinese : e.dateEnglish;
}

int TextBaseFor(const std::string& edition, const std::string& languageSetting) {
  // Editions that do not take the language from the settings always use 200000, whatever the
  // setting holds.
  if (!EditionFor(edition).languageFromSettings) return 200000;
  std::string v = TrimText(languageSetting);
  bool digits = !v.empty() && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
  // Only a setting that is exactly "200000" after trimming keeps 200000. " 200000 " gives 200000,
  // while "", "2e5" or any other number gives 100000.
  return digits && v == "200000" ? 200000 : 100000;
}

bool NeedsBandForRead(const std::string& edition, const std::string& radioModel) {
  const Edition& e = EditionFor(edition);
  // Only these two acceptance rules look at the radio's band.
  bool checked = e.readAcceptance == ReadAcceptance::OnlyFFSameBand || e.readAcceptance == ReadAcceptance::RefuseListed;
  // The band has to be read before deciding acceptance only when the edition checks bands and
  // IsOpenCode holds for the radio's model code. For every other pairing the model code alone
  // decides.
  return checked && IsOpenCode(radioModel, Generation::Two);
}

// Returns 0 when the read is accepted, otherwise the nonzero number of the message to show. An
// edition with the Any rule accepts every radio.
int ReadAcceptanceMessage(const std::string& edition, const std::string& radioModel, const std::string& radioBand,
                          const std::string& imageBand) {
  const Edition& e = EditionFor(edition);
  switch (e.readAcceptance) {
    case ReadAcceptance::Any: return 0;
    // OnlyListed accepts exactly the models in acceptedModels and ignores both bands.
    case ReadAcceptance::OnlyListed: return Contains(e.acceptedModels, radioModel) ? 0 : 3023;
    case ReadAcceptance::RefuseListed:
      // RefuseListed first refuses a listed model outright. An open-code radio is then accepted
      // only when its band matches one of the edition's ffDescriptors, with case ignored through
      // SameHex. With band146 and band350 listed, an open-code radio on either band passes, and
      // other models pass unchecked.
      if (Contains(e.refusedModels, radioModel)) return kMsgNotServed;
      if (IsOpenCode(radioModel, Generation::Two) &&
          std::none_of(e.ffDescriptors.begin(), e.ffDescriptors.end(),
                       [&](const std::string& d) { return SameHex(d, radioBand); }))
        return kMsgNotServed;
      return 0;
    case ReadAcceptance::OnlyFFSameBand:
      // OnlyFFSameBand accepts only open-code radios. The radio's band must then equal the image's
      // band, case ignored, or a separate nonzero code is returned.
      if (!IsOpenCode(radioModel, Generation::Two)) return kMsgNotServed;
      return SameHex(radioBand, imageBand) ? 0 : 3022;
  }
  return 0;
}

bool SmallBandRulesApply(const std::string& edition, const std::string& bandKey) {
  const Edition& e = EditionFor(edition);
  // An edition with smallBandAlways applies the rules for any band. One with only smallBandRules
  // applies them just for the band keys "433-447" and "446-447". Neither flag means never.
  return e.smallBandAlways || (e.smallBandRules && (bandKey == "433-447" || bandKey == "446-447"));
}

// Returns -1 when the current test channel is to be kept, otherwise a zero-based index.
// FirstAlways always gives 0, whatever the item.
int TestChannelIndexFor(const std::string& edition, int item) {
  switch (EditionFor(edition).testChannel) {
    case TestChannelRule::KeepCurrent: return -1;
    case TestChannelRule::FirstAlways: return 0;
    case TestChannelRule::ByItem:
      // ByItem maps items 1, 4 and 14 to index 0 and items 3, 6 and 16 to index 2. Every other
      // item, 2 and out-of-range values included, falls through to index 1.
      if (item == 1 || item == 4 || item == 14) return 0;
      if (item == 3 || item == 6 || item == 16) return 2;
      return 1;
  }
  return -1;
}

}  // namespace qtr
