// Texts that present the running edition: splash lines, About labels, the About menu item.
#pragma once

#include <QString>

#include "core/app/app_state.h"

namespace qtr::gui {

// A language text of the state as a QString.
QString Text(const AppState& state, int number);
// The edition code in upper case.
QString EditionUpper(const AppState& state);
// "Models:" and the edition's model line; "" when the edition has none.
QString ModelLine(const AppState& state);
// The edition holder's line; "" when the edition has none.
QString HolderLine(const AppState& state);
// Menu text of the About item: "关于QTR20P (&A)" in Chinese, "&About QTR20P" in English.
QString AboutMenuText(const AppState& state);
// The port as the status bar shows it: "COM3" for a numbered port, other names as stored.
QString PortDisplayName(const std::string& port);
// Caption of application messages: the edition code in upper case.
QString MessageCaption(const AppState& state);

}  // namespace qtr::gui
