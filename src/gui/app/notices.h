// Notices of the status bar: what a read or write did, what became of a typed frequency, and
// the interface lock. Each is a numbered language text with its values filled in.
#pragma once

#include <QString>
#include <QStringList>

#include "core/app/app_state.h"
#include "core/data/channel_editor.h"
#include "core/data/generation.h"

namespace qtr::gui {

// Language text number with %1, %2 ... filled from args; "message N" when no language has it.
QString TextWith(const AppState& state, int number, const QStringList& args);
// "Read from radio F8 (generation 2) in 2.7 s", or the same for a write.
QString LinkDoneNotice(const AppState& state, bool write, const std::string& model, Generation generation,
                       double seconds);
// Why the text typed into a frequency box now reads result ("" when the transmit frequency went
// off); "" when it was taken as typed.
QString FrequencyNotice(const AppState& state, FrequencyChange change, const QString& typed, const QString& result,
                        const BandLimits& limits);

}  // namespace qtr::gui
