/*
 * Builds and changes the application state. StartUp reads marker files and settings from the
 * working directory and installs the edition's default image. The file and model functions send
 * every whole-image change through SetImage or TakeOver, and set the file path and radio flag
 * before the observers are told. The other functions only read the state, to decide the
 * unsaved-changes question, the menu trimming and the context for the channel rules.
 */
#include "core/app/app_state.h"

#include "core/data/codecs.h"
#include "core/data/form_rules.h"
#include "core/data/tones.h"
#include "core/files/param_file.h"
#include "core/files/paths.h"
#include "core/messages.h"
#include "core/settings/ini_file.h"

namespace qtr {

void AppState::SetImage(const RadioImage& newImage, Generation newGeneration, const std::string& newPath,
                        bool newFromRadio) {
  // The path and flag are set before TakeOver because TakeOver tells the observers, and they
  // should already see the new values.
  filePath = newPath;
  fromRadio = newFromRadio;
  // No code is passed, so the model code comes from the image's identity block, or stays as it was
  // when the block names none. No label is passed either, so the history starts afresh.
  TakeOver(newImage, newGeneration, std::nullopt, ImageChangeKind::Load);
}

void TakeModelChange(AppState& state, const RadioImage& image, const std::string& label, const void* by) {
  state.filePath.clear();
  state.fromRadio = false;
  // The generation stays the state's own. A non-empty label makes the model change one undo step
  // instead of resetting the history.
  state.TakeOver(image, state.generation, std::nullopt, ImageChangeKind::Load, label, by);
}

AppState StartUp(const std::string& buildEdition, const std::string& appDir, const std::string& fallbackDir) {
  AppState s;
  s.appDir = appDir;
  s.profile = Profile(appDir, fallbackDir);
  // The all-edition marker overrides the edition the program was built as.
  s.edition = FileExists(JoinPath(appDir, kAllEditionMarker)) ? "qtr20-all" : buildEdition;
  // Both service flags start equal, from the one marker.
  s.serviceMarker = s.serviceUnlocked = FileExists(JoinPath(appDir, kServiceMarker));
  s.secondMarker = FileExists(JoinPath(appDir, kSecondMarker));
  s.port = s.profile.ReadSetting(kSettingPort);
  s.lockInterface = s.profile.ReadSetting(kSettingLockInterface) == "yes";
  const Edition& e = EditionFor(s.edition);
  // The language value is a number however it is written ("0200000", "+200000").
  long long language = 0;
  // When the edition ignores the setting, or the text is not a decimal number, TextBaseFor
  // receives an empty string.
  bool numeric = e.languageFromSettings && ParseDecimalSetting(s.profile.ReadSetting(kSettingLanguage), language);
  s.textBase = TextBaseFor(s.edition, numeric ? std::to_string(language) : "");
  // The profile is given the same base, so LoadText reads the texts of the chosen language.
  s.profile.setTextBase(s.textBase);
  // The model code is set before SetImage; it stays when the default image's identity block names
  // no model.
  s.modelCode = e.defaultModel;
  s.SetImage(DefaultImageForEdition(s.edition), Generation::Two, "", false);
  return s;
}

LoadedFile LoadParameterFileFor(const AppState& s, const std::string& path) {
  // The fallback for a record file is built from the current model code and the band key of the
  // current image.
  return LoadParameterFile(path, DefaultImage(s.modelCode, BandKeyOf(s.image, s.modelCode)));
}

int OpenParameterFile(AppState& s, const std::string& path) {
  LoadedFile f = LoadParameterFileFor(s, path);
  // A nonzero message returns before SetImage, so the state is left untouched.
  if (f.message) return f.message;
  s.SetImage(f.image, f.generation, path, false);
  return 0;
}

int SaveParameterFileAs(AppState& s, const std::string& path) {
  // On failure the path, radio flag and saved copy stay as they were.
  if (int message = SaveParameterFile(path, s.image)) return message;
  s.filePath = path;
  s.fromRadio = false;
  // MarkSaved comes last, so observers told of the save already see the new path and flag.
  s.MarkSaved();
  return 0;
}

int ShownModelRow(const AppState& s) { return RowForImage(s.edition, s.generation, s.modelCode, s.image); }

bool NewConfiguration(AppState& s, int row) {
  Generation generation = s.generation;
  ModelChangePlan plan = PlanModelChange(s.edition, generation, -1, row);
  // The user-defined row starts afresh on the band the image already has.
  if (plan.kind == ModelChangePlan::BandDialog)
    plan.image = ImageForUserBand(s.image, generation);
  else if (plan.kind != ModelChangePlan::NewImage)
    return false;
  // A new configuration has no file and is not a radio read, so closing will record no path.
  s.SetImage(plan.image, generation, "", false);
  return true;
}

// Only an image read from a radio gives 0; a file or default image gives kMsgServiceNeedsRead.
int ServiceToolRefusal(const AppState& s) { return s.fromRadio ? 0 : kMsgServiceNeedsRead; }

bool RecordsFilePathOnClose(const AppState& s) { return !s.fromRadio && !s.filePath.empty(); }

UnsavedQuestion UnsavedQuestionFor(const AppState& s) {
  if (s.fromRadio) return UnsavedQuestion::FromRadio;
  return s.IsModified() ? UnsavedQuestion::Modified : UnsavedQuestion::None;
}

std::string UnsavedQuestionText(const AppState& s) {
  switch (UnsavedQuestionFor(s)) {
    case UnsavedQuestion::FromRadio: return s.LoadText(kMsgAskSaveRead);
    case UnsavedQuestion::Modified:
      // Without a file path, text 90026 stands in front of the question instead.
      return (s.filePath.empty() ? s.LoadText(90026) : s.filePath) + " " + s.LoadText(kMsgAskSaveFile);
    case UnsavedQuestion::None: break;
  }
  return "";
}

MenuTrim MenuTrimFor(const std::string& edition, const std::string& modelCode, int textBase, bool serviceUnlocked) {
  const Edition& e = EditionFor(edition);
  MenuTrim t;
  // These two commands are removed in every edition.
  t.removeCommands = {Command::OptionalFeatures, Command::KeySet};
  if (e.repairMenu) {
    t.removeOptionsSeparator = true;
    t.removeCommands.insert(t.removeCommands.end(),
                            {Command::Options, Command::TestMode, Command::BatchWrite, Command::TestPassword});
  }
  if (e.removeLanguageItems || ModelHidesLanguageItems(modelCode)) {
    t.removeLanguageSeparator = true;
    t.removeCommands.insert(t.removeCommands.end(), {Command::Chinese, Command::English});
  } else {
    // Otherwise only the item of the language already in use goes, so the menu offers the other
    // one.
    t.removeCommands.push_back(textBase == kChineseBase ? Command::Chinese : Command::English);
  }
  if (!serviceUnlocked) {
    // Without the unlock, the service commands stay in the menus but greyed, and the test menu is
    // removed.
    t.greyCommands = ServiceCommands();
    t.removeTestMenu = true;
  }
  return t;
}

std::vector<std::string> RestartProgramsFor(const std::string& edition) { return EditionFor(edition).restartPrograms; }

ChannelContext ChannelContextOf(const AppState& state) {
  ChannelContext c;
  c.edition = state.edition;
  c.modelCode = state.modelCode;
  c.band = state.band;
  c.generation = state.generation;
  c.secondMarker = state.secondMarker;
  // The illegal-tone permission is read from the settings on each call; it is not held in the
  // state.
  c.allowIllegalTones = AllowIllegalToneSetting(state.profile.ReadSetting(kSettingAllowIllegalTones));
  return c;
}

}  // namespace qtr
