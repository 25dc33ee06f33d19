#include "core/data/editions.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "core/data/codecs.h"
#include "core/data/models.h"

namespace qtr {

namespace {

const std::vector<std::string> kOpenModels = {"F9", "FA", "FB", "FC"};

ModelRow Row(const std::string& text, const std::string& code) { return {text, 0, code}; }
ModelRow UserRow(const std::string& code) { return {"", 4027, code}; }

std::vector<ModelRow> Rq710Rows(bool all, bool userRow) {
  std::vector<ModelRow> rows = {Row("RQ710-01 (400-420MHz)", "F8"), Row("RQ710-02 (450-470MHz)", "F4")};
  if (all) {
    rows.push_back(Row("RQ710-03 (446MHz)", "F9"));
    rows.push_back(Row("RQ710-04 (433MHz)", "FA"));
  }
  for (auto r :
       {Row("RQ710-05 (400-450MHz)", "F5"), Row("RQ710-06 (420-470MHz)", "F6"), Row("RQ710-07 (470-490MHz)", "F2"),
        Row("RQ710-08 (470-512MHz)", "F7"), Row("RQ710-09 (490-512MHz)", "F3")})
    rows.push_back(r);
  if (all) {
    rows.push_back(Row("RQ710-10 (462-468MHz)", "FC"));
    rows.push_back(Row("RQ710-11 (476-478MHz)", "FB"));
  }
  for (auto r : {Row("RQ710-12 (350-370MHz)", "FE"), Row("RQ710-13 (370-390MHz)", "FD"),
                 Row("RQ710-14 (136-150MHz)", "F1"), Row("RQ710-15 (146-174MHz)", "FF")})
    rows.push_back(r);
  if (all) {
    rows.push_back(Row("RQ710-16 (433-447MHz)", "FF"));
    rows.push_back(Row("ZB (446-447MHz)", "FF"));
    rows.push_back(Row("UHF (350-390MHz)", "FF"));
    if (userRow) rows.push_back(UserRow("FF"));
  }
  return rows;
}

std::vector<ModelRow> FamilyRows(const std::string& name, const std::string& second) {
  return {Row(name + "-1 (420-470MHz)", "F6"), Row(name + "-2 (" + second + ")", "F5"),
          Row(name + "-3 (470-512MHz)", "F7"), Row(name + "-4 (146-174MHz)", "FF"),
          Row(name + "-5 (136-150MHz)", "F1")};
}

std::vector<ModelRow> OemRows(const std::string& name) {
  return {Row(name + " (420-470MHz)", "F6"), Row(name + " (400-450MHz)", "F5"), Row(name + " (470-512MHz)", "F7"),
          Row(name + " (146-174MHz)", "FF"), Row(name + " (136-150MHz)", "F1")};
}

// The editions that refuse the open codes and check the band of an "FF" radio.
Edition Dealer(const std::string& code, std::vector<std::string> extraRefused) {
  Edition e;
  e.code = code;
  e.readAcceptance = ReadAcceptance::RefuseListed;
  e.refusedModels = kOpenModels;
  e.refusedModels.insert(e.refusedModels.end(), extraRefused.begin(), extraRefused.end());
  e.ffDescriptors = {DescriptorForKey("146-174")};
  e.testChannel = TestChannelRule::ByItem;
  return e;
}

// An English-only edition of a distributor: one voice language, its own program, help and holder line.
Edition Oem(const std::string& code, std::vector<std::string> refused, const std::string& defaultModel,
            const std::string& date, const std::string& model) {
  Edition e = Dealer(code, std::move(refused));
  e.defaultModel = defaultModel;
  e.restartPrograms = {code};
  e.removeLanguageItems = true;
  e.helpChinese = e.helpEnglish = code + "_e.chm";
  e.dateChinese = e.dateEnglish = date;
  e.modelText = model;
  e.holderLine = model + " programming software, provided by the " + model + " distributor";
  e.singleVoiceLanguage = true;
  return e;
}

std::map<std::string, Edition> BuildTable() {
  std::map<std::string, Edition> t;
  const std::vector<std::string> qtr23Refused = {"F2", "F3", "F4", "F8", "FD", "FE"};

  Edition e = Dealer("qtr20p", {});
  e.languageFromSettings = true;
  e.defaultModel = "F8";
  e.restartPrograms = {"qtr20p"};
  e.helpChinese = "qtr20p_c.chm";
  e.helpEnglish = "qtr20p_e.chm";
  e.dateChinese = " 2006-01-25";
  e.dateEnglish = " 01/25/2006";
  e.modelTextNumber = 7212;
  e.holderTextNumber = 7206;
  e.modelRows = Rq710Rows(false, false);
  e.writeGen2ImageToGen1 = true;
  t[e.code] = e;

  for (const char* code : {"qtr20-all", "qtr20repair"}) {
    Edition a;
    a.code = code;
    bool repair = a.code == "qtr20repair";
    a.languageFromSettings = true;
    a.defaultModel = "F8";
    a.restartPrograms = {"qtr20s", "qtr20p"};
    a.repairMenu = repair;
    a.helpChinese = repair ? "qtr20repair_c.chm" : "qtr20p_c.chm";
    a.helpEnglish = repair ? "qtr20repair_e.chm" : "qtr20p_e.chm";
    a.dateChinese = repair ? " 2007-09-25" : " 2006-01-25";
    a.dateEnglish = repair ? " 2007-09-25" : " 01/25/2006";
    a.modelTextNumber = 7211;
    a.holderTextNumber = 7206;
    a.modelRows = Rq710Rows(true, !repair);
    a.askOnWriteMismatch = true;
    a.writeGen2ImageToGen1 = true;
    a.keepPowerSwitchOn433 = true;
    a.smallBandRules = true;
    a.wideAndPowerFixed = true;
    a.testChannel = repair ? TestChannelRule::KeepCurrent : TestChannelRule::ByItem;
    t[a.code] = a;
  }

  for (const char* code : {"qtr20s", "qtr20s1"}) {
    Edition s;
    s.code = code;
    s.defaultModel = "F9";
    s.restartPrograms = {s.code};
    s.removeLanguageItems = true;
    s.helpChinese = s.helpEnglish = s.code + "_e.chm";
    bool s1 = s.code == "qtr20s1";
    s.dateChinese = s1 ? " 12/06/2006" : " 2006-01-25";
    s.dateEnglish = s1 ? " 12/06/2006" : " 01/25/2006";
    s.modelTextNumber = 7213;
    s.holderTextNumber = 7206;
    s.modelRows = {Row("RQ710-03 (446MHz)", "F9"), Row("RQ710-04 (433MHz)", "FA"), Row("RQ710-10 (462-468MHz)", "FC"),
                   Row("RQ710-11 (476-478MHz)", "FB")};
    s.readAcceptance = ReadAcceptance::OnlyListed;
    s.acceptedModels = kOpenModels;
    s.testChannel = TestChannelRule::FirstAlways;
    s.powerFixedOnF9 = s.code == "qtr20s1";
    t[s.code] = s;
  }

  for (const char* code : {"qtr23", "qtr23a", "qtr23k", "qtr23v"}) {
    std::string c = code;
    Edition q = Dealer(c, c == "qtr23a" ? std::vector<std::string>{"F1", "F2", "F3", "F8", "FD", "FE"} : qtr23Refused);
    q.languageFromSettings = c == "qtr23";
    q.defaultModel = "F6";
    if (c == "qtr23") q.restartPrograms = {"qtr23"};
    q.removeLanguageItems = c != "qtr23";
    q.helpChinese = (c == "qtr23" || c == "qtr23a") ? c + "_c.chm" : c + "_e.chm";
    q.helpEnglish = c + "_e.chm";
    q.dateChinese = q.dateEnglish = c == "qtr23a" ? " 10/20/2006" : c == "qtr23k" ? " 05/30/2006" : " 04/30/2006";
    q.modelText = "RQ9300";
    q.holderTextNumber = 7206;
    q.modelRows = FamilyRows("RQ9300", c == "qtr23v" ? "400-470MHz" : "400-450MHz");
    if (c == "qtr23a") q.modelRows.push_back(Row("RQ9300-15 (450-470MHz)", "F4"));
    q.singleVoiceLanguage = c != "qtr23";
    if (c == "qtr23k") {
      q.toneList = ToneListRule::BySelector;
      q.narrowWhenNoChannel = true;
      q.wideFixed = true;
      q.widenOnceForToneBoxes = true;
    }
    t[c] = q;
  }

  for (const auto& [code, model, date] :
       {std::tuple{"wnb23", "V800", " 12/06/2006"}, std::tuple{"lyd12", "FJ2633", " 07/05/2008"}}) {
    Edition o = Oem(code, qtr23Refused, "F6", date, model);
    o.modelRows = OemRows(model);
    t[o.code] = o;
  }

  Edition q6 = Dealer("qtr668", {"F1", "F2", "F3", "F4", "F8", "FD", "FE"});
  q6.languageFromSettings = true;
  q6.defaultModel = "F5";
  q6.restartPrograms = {"qtr668"};
  q6.helpChinese = "qtr668_c.chm";
  q6.helpEnglish = "qtr668_e.chm";
  q6.dateChinese = q6.dateEnglish = " 06/20/2006";
  q6.modelText = "RQ860";
  q6.holderTextNumber = 7206;
  q6.modelRows = {Row("RQ860-1 (400-450MHz)", "F5"), Row("RQ860-2 (420-470MHz)", "F6"),
                  Row("RQ860-3 (470-512MHz)", "F7"), Row("RQ860-4 (146-174MHz)", "FF"),
                  Row("RQ860-5 (350-390MHz)", "FF")};
  q6.ffDescriptors = {DescriptorForKey("146-174"), DescriptorForKey("350-390")};
  t[q6.code] = q6;

  Edition d = Oem("dalvo5100", {"F2", "F3", "F4", "F7", "F8", "FD", "FE"}, "FF", " 06/16/2006", "RQV9300/RQU9300");
  d.modelRows = {Row("RQV9300A: 146-174MHz", "FF"), Row("RQV9300B: 136-150MHz", "F1"),
                 Row("RQU9300A: 420-470MHz", "F6"), Row("RQU9300B: 400-450MHz", "F5")};
  d.dalvoLabels = true;
  t[d.code] = d;

  Edition sb = Oem("sabin20p", {}, "FE", " 07/26/2007", "FIELD RADIO");
  sb.modelRows = {Row("FIELD RADIO (350-370MHz)", "")};
  t[sb.code] = sb;

  for (const char* code : {"ord20", "m7-446", "ZB"}) {
    Edition o;
    o.code = code;
    o.defaultModel = "FF";
    o.removeLanguageItems = true;
    o.helpChinese = o.helpEnglish = o.code + "_e.chm";
    o.readAcceptance = ReadAcceptance::OnlyFFSameBand;
    o.acceptedModels = {"FF"};
    o.smallBandAlways = o.smallBandRules = true;
    o.narrowWhenNoChannel = true;
    o.testChannel = TestChannelRule::ByItem;
    if (o.code == "ord20") {
      o.dateChinese = " 2006-01-25";
      o.dateEnglish = " 01/25/2006";
      o.modelText = "LT-446XS";
      o.holderLine = "LT-446XS programming software, provided by the LT-446XS distributor";
      o.modelRows = {Row("UHF:433-447MHz", "FF")};
      o.keepPowerSwitchOn433 = true;
    } else if (o.code == "m7-446") {
      o.dateChinese = o.dateEnglish = " 04/10/2006";
      o.hideModelAndHolder = true;
      o.modelRows = {Row("UHF:433-447MHz", "FF")};
      o.keepPowerSwitchOn433 = true;
    } else {
      o.dateChinese = o.dateEnglish = " 07/13/2006";
      o.hideModelAndHolder = true;
      o.modelRows = {Row("UHF: 446MHz", "FF")};
      o.wideAndPowerFixed = true;
      o.on446 = true;
    }
    t[o.code] = o;
  }
  return t;
}

const std::map<std::string, Edition>& Table() {
  static const std::map<std::string, Edition> table = BuildTable();
  return table;
}

bool Contains(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

const Edition& EditionFor(const std::string& code) {
  static const Edition other;
  auto it = Table().find(code);
  return it == Table().end() ? other : it->second;
}

const std::vector<std::string>& EditionCodes() {
  static const std::vector<std::string> codes = [] {
    std::vector<std::string> out;
    for (const auto& [code, e] : Table()) out.push_back(code);
    return out;
  }();
  return codes;
}

const std::vector<ModelRow>& ModelRowsFor(const std::string& edition, int generation) {
  static const std::vector<ModelRow> gen1 = {Row("VHF:136-150MHz", "F1"),
                                             Row("VHF:146-174MHz", "F0"),
                                             Row("UHF:350-370MHz", "FE"),
                                             Row("UHF:370-390MHz", "FD"),
                                             Row("UHF:400-420MHz", "F8"),
                                             Row("UHF:450-470MHz", "F4"),
                                             UserRow("FC")};
  return generation == 1 ? gen1 : EditionFor(edition).modelRows;
}

std::string HelpFileFor(const std::string& edition, int textBase) {
  const Edition& e = EditionFor(edition);
  return textBase == 100000 ? e.helpChinese : e.helpEnglish;
}

std::string ReleaseDateFor(const std::string& edition, int textBase) {
  const Edition& e = EditionFor(edition);
  return textBase == 100000 ? e.dateChinese : e.dateEnglish;
}

int TextBaseFor(const std::string& edition, const std::string& languageSetting) {
  if (!EditionFor(edition).languageFromSettings) return 200000;
  std::string v = TrimText(languageSetting);
  bool digits = !v.empty() && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
  return digits && v == "200000" ? 200000 : 100000;
}

bool ModelHidesLanguageItems(const std::string& modelCode) { return Contains(kOpenModels, modelCode); }

bool NeedsBandForRead(const std::string& edition, const std::string& radioModel) {
  const Edition& e = EditionFor(edition);
  if (e.readAcceptance == ReadAcceptance::OnlyFFSameBand) return radioModel == "FF";
  return e.readAcceptance == ReadAcceptance::RefuseListed && radioModel == "FF";
}

int ReadAcceptanceMessage(const std::string& edition, const std::string& radioModel, const std::string& radioBand,
                          const std::string& imageBand) {
  const Edition& e = EditionFor(edition);
  switch (e.readAcceptance) {
    case ReadAcceptance::Any: return 0;
    case ReadAcceptance::OnlyListed: return Contains(e.acceptedModels, radioModel) ? 0 : 3023;
    case ReadAcceptance::RefuseListed:
      if (Contains(e.refusedModels, radioModel)) return 3023;
      if (radioModel == "FF" && std::none_of(e.ffDescriptors.begin(), e.ffDescriptors.end(),
                                             [&](const std::string& d) { return SameHex(d, radioBand); }))
        return 3023;
      return 0;
    case ReadAcceptance::OnlyFFSameBand:
      if (radioModel != "FF") return 3023;
      return SameHex(radioBand, imageBand) ? 0 : 3022;
  }
  return 0;
}

bool SmallBandRulesApply(const std::string& edition, const std::string& bandKey) {
  const Edition& e = EditionFor(edition);
  return e.smallBandAlways || (e.smallBandRules && (bandKey == "433-447" || bandKey == "446-447"));
}

int TestChannelIndexFor(const std::string& edition, int item) {
  switch (EditionFor(edition).testChannel) {
    case TestChannelRule::KeepCurrent: return -1;
    case TestChannelRule::FirstAlways: return 0;
    case TestChannelRule::ByItem:
      if (item == 1 || item == 4 || item == 14) return 0;
      if (item == 3 || item == 6 || item == 16) return 2;
      return 1;
  }
  return -1;
}

}  // namespace qtr
