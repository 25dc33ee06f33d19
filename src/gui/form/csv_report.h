// What a CSV import or a paste of channel rows did, for the person who asked for it: the changes it made
// to values and the rows it could not take, one numbered message per line.
#pragma once

#include <QString>
#include <QStringList>

#include "core/app/app_state.h"
#include "core/files/channel_csv.h"
#include "gui/app/ui_services.h"

class QWidget;

namespace qtr::gui {

// The notes and errors of an import as texts, errors first.
QStringList CsvReportLines(const AppState& state, const CsvImport& result);

// A dialog with heading above the report lines; nothing is shown when there are none.
void ShowCsvReport(UiServices& services, QWidget* parent, const AppState& state, const QString& heading,
                   const CsvImport& result);

}  // namespace qtr::gui
