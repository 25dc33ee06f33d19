/*
 * Turns the errors and notes of a channel import into text lines and shows them in a lines dialog.
 * The profile fills each message's number and arguments into the text of that line.
 */
#include "gui/form/csv_report.h"

#include "gui/app/edition_texts.h"
#include "gui/app/lines_dialog.h"

namespace qtr::gui {

namespace {

QString LineOf(const AppState& state, const CsvMessage& message) {
  return QString::fromStdString(state.profile.MessageText(message.number, message.args));
}

}  // namespace

QStringList CsvReportLines(const AppState& state, const CsvImport& result) {
  QStringList lines;
  // The errors are read in full before any note, so the first line of the report is always an
  // error when there is one.
  for (const CsvError& error : result.errors) lines << LineOf(state, MessageOf(error));
  for (const CsvNote& note : result.notes) lines << LineOf(state, MessageOf(note));
  return lines;
}

void ShowCsvReport(UiServices& services, QWidget* parent, const AppState& state, const QString& heading,
                   const CsvImport& result) {
  QStringList lines = CsvReportLines(state, result);
  if (lines.isEmpty()) return;
  LinesDialog dialog(Text(state, 8411), heading, QString(), lines, parent);
  // The object name lets the dialog be found by that name.
  dialog.setObjectName("csvReport");
  services.Exec(dialog);
}

}  // namespace qtr::gui
