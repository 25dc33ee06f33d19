#include "core/app/app_state.h"

#include "core/data/codecs.h"
#include "core/data/form_rules.h"
#include "core/files/param_file.h"
#include "core/settings/profile.h"

namespace qtr {

namespace {

// Command ids of the main menu.
constexpr int kCmdEnglish = 202, kCmdChinese = 203, kCmdOptionalFeatures = 204, kCmdKeySet = 205,
              kCmdTestFrequency = 206, kCmdTestMode = 209, kCmdTestPassword = 210, kCmdBatchWrite = 32780,
              kCmdOptions = 32783;

}  // namespace

void AppState::SetImage(const RadioImage& image, int generation, const std::string& filePath, bool fromRadio) {
  g_strImage = image;
  g_strImageRef = image;
  g_nRadioGeneration = generation;
  g_strFilePath = filePath;
  g_bImageFromRadio = fromRadio;
  std::string code = ModelCodeOfImage(g_strImage);
  if (!code.empty()) g_strModelCode = code;
  RefreshModel();
}

void AppState::RefreshModel() { g_band = BandLimitsOf(g_strImage, g_strModelCode); }

AppState StartUp(const std::string& buildEdition, const std::string& appDir, const std::string& fallbackDir) {
  AppState s;
  s.g_strAppDir = appDir;
  s.profile = Profile(appDir, fallbackDir);
  s.g_strEdition = FileExists(JoinPath(appDir, kAllEditionMarker)) ? "qtr20-all" : buildEdition;
  s.g_bServiceMarker = s.g_bServiceUnlocked = FileExists(JoinPath(appDir, kServiceMarker));
  s.g_bSecondMarker = FileExists(JoinPath(appDir, kSecondMarker));
  s.g_strPort = s.profile.ReadSetting("computer", "com");
  s.g_bLockInterface = s.profile.ReadSetting("option", "lock_interface") == "yes";
  const Edition& e = EditionFor(s.g_strEdition);
  // The language value is a number however it is written ("0200000", "+200000").
  long long language = 0;
  bool numeric = e.languageFromSettings && ParseDecimalSetting(s.profile.ReadSetting("language", "language"), language);
  s.g_nTextBase = TextBaseFor(s.g_strEdition, numeric ? std::to_string(language) : "");
  s.profile.setTextBase(s.g_nTextBase);
  s.g_strModelCode = e.defaultModel;
  s.SetImage(DefaultImageForEdition(s.g_strEdition), 2, "", false);
  return s;
}

int OpenParameterFile(AppState& s, const std::string& path) {
  // A record file starts from the default image of the current model and band.
  RadioImage base = DefaultImage(s.g_strModelCode, BandKeyOf(s.g_strImage, s.g_strModelCode));
  LoadedFile f = LoadParameterFile(path, base);
  if (f.message) return f.message;
  s.SetImage(f.image, f.generation, path, false);
  return 0;
}

int SaveParameterFileAs(AppState& s, const std::string& path) {
  if (int message = SaveParameterFile(path, s.g_strImage)) return message;
  s.g_strFilePath = path;
  s.g_bImageFromRadio = false;
  s.g_strImageRef = s.g_strImage;
  return 0;
}

int ShownModelRow(const AppState& s) {
  return RowForImage(s.g_strEdition, s.g_nRadioGeneration, s.g_strModelCode, s.g_strImage);
}

bool NewConfiguration(AppState& s, int row) {
  int generation = s.g_nRadioGeneration;
  ModelChangePlan plan = PlanModelChange(s.g_strEdition, generation, -1, row);
  // The user-defined row starts afresh on the band the image already has.
  if (plan.kind == ModelChangePlan::BandDialog)
    plan.image = ImageForUserBand(s.g_strImage, generation);
  else if (plan.kind != ModelChangePlan::NewImage)
    return false;
  s.SetImage(plan.image, generation, "", false);
  return true;
}

bool RecordsFilePathOnClose(const AppState& s) { return !s.g_bImageFromRadio && !s.g_strFilePath.empty(); }

UnsavedQuestion UnsavedQuestionFor(const AppState& s) {
  if (s.g_bImageFromRadio) return UnsavedQuestion::FromRadio;
  return s.IsModified() ? UnsavedQuestion::Modified : UnsavedQuestion::None;
}

std::string UnsavedQuestionText(const AppState& s) {
  switch (UnsavedQuestionFor(s)) {
    case UnsavedQuestion::FromRadio: return s.LoadText(2002);
    case UnsavedQuestion::Modified:
      return (s.g_strFilePath.empty() ? s.LoadText(90026) : s.g_strFilePath) + " " + s.LoadText(2004);
    case UnsavedQuestion::None: break;
  }
  return "";
}

MenuTrim MenuTrimFor(const std::string& edition, const std::string& modelCode, int textBase, bool serviceUnlocked) {
  const Edition& e = EditionFor(edition);
  MenuTrim t;
  t.removeCommands = {kCmdOptionalFeatures, kCmdKeySet};
  if (e.repairMenu) {
    t.removeOptionsSeparator = true;
    t.removeCommands.insert(t.removeCommands.end(), {kCmdOptions, kCmdTestMode, kCmdBatchWrite, kCmdTestPassword});
  }
  if (e.removeLanguageItems || ModelHidesLanguageItems(modelCode)) {
    t.removeLanguageSeparator = true;
    t.removeCommands.insert(t.removeCommands.end(), {kCmdChinese, kCmdEnglish});
  } else {
    t.removeCommands.push_back(textBase == kChineseBase ? kCmdChinese : kCmdEnglish);
  }
  if (!serviceUnlocked) {
    t.greyCommands = {kCmdTestMode, kCmdBatchWrite, kCmdTestFrequency};
    t.removeTestMenu = true;
  }
  return t;
}

std::vector<std::string> RestartProgramsFor(const std::string& edition) { return EditionFor(edition).restartPrograms; }

}  // namespace qtr
