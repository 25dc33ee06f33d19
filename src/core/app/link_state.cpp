#include "core/app/link_state.h"

#include "core/data/codecs.h"

namespace qtr {

WriteSnapshot SnapshotForWrite(const AppState& state) {
  return {state.edition, state.image, state.modelCode, state.generation, state.band};
}

TestDataSnapshot SnapshotForTestData(const AppState& state) {
  return {state.edition, state.modelCode, state.image, state.generation};
}

TestModeSnapshot SnapshotForTestMode(const AppState& state) {
  return {state.edition, state.modelCode, state.image, state.band, state.generation};
}

void ApplyReadResult(AppState& state, const ReadResult& result) {
  if (!result.ok()) return;
  state.SetImage(result.image, result.generation, "", true);
  // The radio says what it is; its memory's identity block may name another model.
  state.modelCode = result.modelCode;
  state.RefreshModel();
}

std::string LastWorkedPort(const Profile& profile) { return TrimText(profile.ReadSetting(kSettingLastWorkedPort)); }

void NoteWorkedPort(const Profile& profile, const std::string& port) {
  std::string name = TrimText(port);
  // Rewriting system.ini after every read of the same port would only wear the disk.
  if (name.empty() || name == LastWorkedPort(profile)) return;
  profile.WriteSetting(kSettingLastWorkedPort, name);
}

}  // namespace qtr
