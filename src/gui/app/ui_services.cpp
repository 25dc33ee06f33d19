/*
 * Qt-backed dialogs behind UiServices: message and question boxes, file dialogs and the detached
 * start of a program. Two helpers go with them: one takes a default file suffix from a filter, and
 * one guards unsaved data with a Yes/No/Cancel question before it is discarded.
 */
#include "gui/app/ui_services.h"

#include <QDialog>
#include <QFileDialog>
#include <QProcess>
#include <QRegularExpression>

#include "core/app/app_state.h"
#include "gui/app/edition_texts.h"

namespace qtr::gui {

void QtUiServices::Message(QWidget* parent, const QString& text, const QString& caption) {
  QMessageBox::information(parent, caption, text, QMessageBox::Ok);
}

UiServices::Answer QtUiServices::Ask(QWidget* parent, const QString& text, const QString& caption, Buttons buttons,
                                     QMessageBox::Icon icon) {
  bool okCancel = buttons == Buttons::OkCancel || buttons == Buttons::OkCancelDefaultCancel;
  bool yesNo = buttons == Buttons::YesNo || buttons == Buttons::YesNoDefaultNo;
  // Both Ok kinds get Ok/Cancel, both Yes/No kinds get Yes/No, and any other kind gets
  // Yes/No/Cancel.
  QMessageBox::StandardButtons set = okCancel ? QMessageBox::Ok | QMessageBox::Cancel
                                     : yesNo  ? QMessageBox::Yes | QMessageBox::No
                                              : QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  QMessageBox box(icon, caption, text, set, parent);
  switch (buttons) {
    case Buttons::OkCancel: box.setDefaultButton(QMessageBox::Ok); break;
    case Buttons::OkCancelDefaultCancel: box.setDefaultButton(QMessageBox::Cancel); break;
    case Buttons::YesNoDefaultNo: box.setDefaultButton(QMessageBox::No); break;
    case Buttons::YesNo:
    case Buttons::YesNoCancel: box.setDefaultButton(QMessageBox::Yes); break;
  }
  switch (box.exec()) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    // Any other result, such as Escape or closing the box, reads as No where the box has no Cancel
    // button and as Cancel otherwise.
    default: return yesNo ? Answer::No : Answer::Cancel;
  }
}

int QtUiServices::Exec(QDialog& dialog) { return dialog.exec(); }

QString QtUiServices::SaveFileName(QWidget* parent, const QString& filter, const QString& dir) {
  QFileDialog dialog(parent, QString(), dir, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // A name typed without an extension gets the filter's first suffix; a cancelled dialog yields an
  // empty string.
  dialog.setDefaultSuffix(DefaultSuffixOf(filter));
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                 : QString();
}

QString QtUiServices::OpenFileName(QWidget* parent, const QString& filter, const QString& dir) {
  return QFileDialog::getOpenFileName(parent, QString(), dir, filter);
}

bool QtUiServices::StartProgram(const QString& program, const QStringList& arguments, const QString& workingDir) {
  return QProcess::startDetached(program, arguments, workingDir);
}

QString DefaultSuffixOf(const QString& filter) {
  // Takes the first *.ext of the filter: "Parameter files (*.qtr *.bak)" gives "qtr", while "*.*"
  // has no match and gives an empty suffix.
  static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
  QRegularExpressionMatch m = pattern.match(filter);
  return m.hasMatch() ? m.captured(1) : QString();
}

bool ProtectUnsavedData(UiServices& services, QWidget* parent, const AppState& state,
                        const std::function<bool()>& save) {
  // When there is nothing to lose, returns true without asking.
  if (UnsavedQuestionFor(state) == UnsavedQuestion::None) return true;
  switch (services.Ask(parent, QString::fromStdString(UnsavedQuestionText(state)), Text(state, 90006),
                       UiServices::Buttons::YesNoCancel)) {
    // Yes goes on only if the save succeeds or no save function was given; Cancel, or closing the
    // box, returns false so that the data is kept.
    case UiServices::Answer::Yes: return !save || save();
    case UiServices::Answer::No: return true;
    default: return false;
  }
}

}  // namespace qtr::gui
