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

void ApplyReadResult(AppState& state, const ReadResult& result, const std::string& label) {
  if (!result.ok()) return;
  state.filePath.clear();
  state.fromRadio = true;
  // The radio says what it is; its memory's identity block may name another model.
  state.TakeOver(result.image, result.generation, result.modelCode, ImageChangeKind::Read, label);
}

bool ApplyWriteResult(AppState& state, const WriteResult& result, const std::string& label) {
  // Only a whole write takes the option byte into the application image.
  if (!result.ok() || !result.optionByteApplied) return false;
  return state.Edit(label, [&](ImageSnapshot& s) { s.image = result.image; });
}

bool ApplyTestModeResult(AppState& state, const TestModeResult& result, const std::string& label) {
  // Only a normal exit hands back the tuned values; the image then differs from the saved one.
  if (!result.applied || result.image == state.image) return false;
  return state.Edit(label, [&](ImageSnapshot& s) {
    s.image = result.image;
    s.generation = result.generation.value_or(s.generation);
  });
}

std::string LastWorkedPort(const Profile& profile) { return TrimText(profile.ReadSetting(kSettingLastWorkedPort)); }

void NoteWorkedPort(const Profile& profile, const std::string& port) {
  std::string name = TrimText(port);
  // Rewriting system.ini after every read of the same port would only wear the disk.
  if (name.empty() || name == LastWorkedPort(profile)) return;
  profile.WriteSetting(kSettingLastWorkedPort, name);
}

}  // namespace qtr
