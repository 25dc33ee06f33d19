#include "gui/form/csv_report.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "gui/app/edition_texts.h"

namespace qtr::gui {

namespace {

QString LineOf(const AppState& state, const CsvMessage& message) {
  return QString::fromStdString(state.profile.MessageText(message.number, message.args));
}

}  // namespace

QStringList CsvReportLines(const AppState& state, const CsvImport& result) {
  QStringList lines;
  for (const CsvError& error : result.errors) lines << LineOf(state, MessageOf(error));
  for (const CsvNote& note : result.notes) lines << LineOf(state, MessageOf(note));
  return lines;
}

void ShowCsvReport(UiServices& services, QWidget* parent, const AppState& state, const QString& heading,
                   const CsvImport& result) {
  QStringList lines = CsvReportLines(state, result);
  if (lines.isEmpty()) return;
  QDialog dialog(parent);
  dialog.setObjectName("csvReport");
  dialog.setWindowTitle(Text(state, 8411));
  auto* layout = new QVBoxLayout(&dialog);
  auto* label = new QLabel(heading, &dialog);
  label->setObjectName("reportHeading");
  label->setWordWrap(true);
  auto* text = new QPlainTextEdit(lines.join('\n'), &dialog);
  text->setObjectName("reportLines");
  text->setReadOnly(true);
  text->setLineWrapMode(QPlainTextEdit::NoWrap);
  text->setMinimumSize(text->fontMetrics().averageCharWidth() * 70, text->fontMetrics().lineSpacing() * 10);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  layout->addWidget(label);
  layout->addWidget(text, 1);
  layout->addWidget(buttons);
  services.Exec(dialog);
}

}  // namespace qtr::gui
