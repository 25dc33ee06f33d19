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

// The hand-overs of what the radio operations give back; each goes through the image's owner.
// A successful read: working image and saved copy, generation, the model code of the radio's
// identification, from-radio flag, no file path. With a label it is an undo step, else the history starts
// afresh.
void ApplyReadResult(AppState& state, const ReadResult& result, const std::string& label = "");
// A whole write (or its test run) whose option-byte rule changed the image: one undo step under label.
bool ApplyWriteResult(AppState& state, const WriteResult& result, const std::string& label);
// A test-mode session's normal exit: its image with the tuned values and the radio's generation, one undo
// step under label. A batch write of test data gives nothing back.
bool ApplyTestModeResult(AppState& state, const TestModeResult& result, const std::string& label);

// The port a radio last answered on: a read, write or test-data write that went through, or a search
// that found a radio there. Kept apart from the chosen port, which only the user sets.
std::string LastWorkedPort(const Profile& profile);
void NoteWorkedPort(const Profile& profile, const std::string& port);

}  // namespace qtr
