// The interface language reaches Qt's own dialogs and buttons, and the key setting view's texts.
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "gui/views/key_assign_view.h"
#include "support/gui_test_support.h"

using namespace qtr;
using namespace qtr::gui;
using namespace qtr::gui::test;

namespace {

// True when any character falls in the CJK Unified Ideographs range U+4E00 to U+9FFF, so one
// Chinese character is enough and mixed text counts as Chinese.
bool HasChinese(const QString& text) {
  return text.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]")));
}

}  // namespace

class LanguageTest : public QObject {
  Q_OBJECT
 private slots:
  void qtDialogsSpeakTheInterfaceLanguage_data() { AddLanguageRows(); }
  void qtDialogsSpeakTheInterfaceLanguage();
  void keySettingViewNamesViewAndGroup_data() { AddLanguageRows(); }
  void keySettingViewNamesViewAndGroup();
};

void LanguageTest::qtDialogsSpeakTheInterfaceLanguage() {
  QFETCH(QString, language);
  // Only the Chinese base counts as Chinese; every other language row, and a string that is not a
  // number (toInt gives 0), expects no Chinese in any text.
  const bool chinese = language.toInt() == kChineseBase;
  Desk desk;
  desk.Start("qtr20p", language);
  MainWindow& frame = desk.frame();
  QtUiServices real;

  // A question as the program asks it, and the file dialog of Open.
  for (int i = 0; i < 2; ++i) {
    QStringList buttons;
    // A zero-delay timer runs once the event loop spins, which happens inside the modal dialog's
    // own loop opened below; it reads the dialog and presses Escape so that the blocking call
    // returns.
    QTimer::singleShot(0, [&buttons] {
      QWidget* dialog = QApplication::activeModalWidget();
      QVERIFY(dialog);
      for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (qobject_cast<QDialogButtonBox*>(button->parentWidget()) && button->isVisible()) buttons << button->text();
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
    if (i == 0)
      real.Ask(&frame, "?", "QTR20P", UiServices::Buttons::YesNo, QMessageBox::Question);
    else
      real.OpenFileName(&frame, "*.dat", desk.ws.path());
    // At least two buttons keeps the language check below from passing on an empty list.
    QVERIFY(buttons.size() >= 2);
    for (const QString& text : buttons) QVERIFY2(HasChinese(text) == chinese, qPrintable(text));
  }

  // The print preview's page buttons, reached through the File menu.
  QStringList actions;
  // The hook collects every non-empty action text of a print preview dialog and answers Rejected
  // for whatever dialog it gets.
  desk.services.onDialog = [&actions](QDialog& dialog) {
    if (qobject_cast<QPrintPreviewDialog*>(&dialog))
      for (QAction* action : dialog.findChildren<QAction*>())
        if (!action->text().isEmpty()) actions << action->text();
    return int(QDialog::Rejected);
  };
  QVERIFY(ChooseMenuItem(frame, Command::FilePrintPreview));
  // More than five texts keeps the check below from passing on a near-empty action list.
  QVERIFY(actions.size() > 5);
  for (const QString& text : actions) QVERIFY2(HasChinese(text) == chinese, qPrintable(text));
}

void LanguageTest::keySettingViewNamesViewAndGroup() {
  QFETCH(QString, language);
  const int base = language.toInt();
  Desk desk;
  desk.Start("qtr20p", language);
  MainWindow& frame = desk.frame();
  frame.OpenChildView(Command::KeySet);
  QMdiSubWindow* child = frame.ChildFrame(Command::KeySet);
  QVERIFY(child);
  auto* group = child->widget()->findChild<QGroupBox*>();
  QVERIFY(group);
  QCOMPARE(child->windowTitle(), base == kChineseBase ? QString("键设定") : QString("Key setting"));
  QCOMPARE(group->title(), base == kChineseBase ? QString("监听键") : QString("Monitor key"));
}

QTEST_MAIN(LanguageTest)
#include "gui_language_test.moc"
