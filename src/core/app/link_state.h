// What a read or write takes from the application state, and how a successful read is taken over.
// The operations themselves never see AppState.
#pragma once

#include "core/app/app_state.h"
#include "core/link/calibration_data_operation.h"
#include "core/link/read_operation.h"
#include "core/link/write_operation.h"
#include "core/service/service_mode_session.h"

namespace qtr {

// The copy of the state a write works on.
WriteSnapshot SnapshotForWrite(const AppState& state);
// The copy of the state a batch write of test data works on.
TestDataSnapshot SnapshotForTestData(const AppState& state);
// The copy of the state a test-mode session works on.
TestModeSnapshot SnapshotForTestMode(const AppState& state);

// Takes a successful read over: working and reference image, generation, the model code of the radio's
// identification, from-radio flag, no file path.
void ApplyReadResult(AppState& state, const ReadResult& result);

// The port a radio last answered on: a read, write or test-data write that went through, or a search
// that found a radio there. Kept apart from the chosen port, which only the user sets.
std::string LastWorkedPort(const Profile& profile);
void NoteWorkedPort(const Profile& profile, const std::string& port);

}  // namespace qtr
