#include "core/app/link_state.h"

namespace qtr {

WriteSnapshot SnapshotForWrite(const AppState& state) {
  return {state.edition, state.image, state.modelCode, state.generation, state.band};
}

TestDataSnapshot SnapshotForTestData(const AppState& state) {
  return {state.edition, state.modelCode, state.image, state.generation};
}

TestModeSnapshot SnapshotForTestMode(const AppState& state) {
  return {state.edition, state.modelCode, state.image, state.band};
}

void ApplyReadResult(AppState& state, const ReadResult& result) {
  if (!result.ok()) return;
  state.SetImage(result.image, result.generation, "", true);
  // The radio says what it is; its memory's identity block may name another model.
  state.modelCode = result.modelCode;
  state.RefreshModel();
}

}  // namespace qtr
