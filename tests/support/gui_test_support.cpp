#include "support/gui_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QTest>

#include "core/settings/ini_file.h"
#include "gui/form/channel_edit_dialog.h"
#include "gui/form/channel_grid.h"
#include "gui/form/main_form.h"

namespace qtr::gui::test {

void FakeServices::Message(QWidget*, const QString& text, const QString& caption) {
  messages.push_back({text, caption});
}

UiServices::Answer FakeServices::Ask(QWidget*, const QString& text, const QString& caption, Buttons set,
                                     QMessageBox::Icon) {
  questions.push_back({text, caption});
  buttons << set;
  if (answers.empty()) return defaultAnswer;
  Answer a = answers.front();
  answers.pop_front();
  return a;
}

int FakeServices::Exec(QDialog& dialog) {
  if (!onDialog) return QDialog::Rejected;
  return onDialog(dialog);
}

bool FakeServices::StartProgram(const QString& program, const QStringList& arguments, const QString& workingDir) {
  started.push_back({program, arguments, workingDir});
  if (onStart) onStart(started.back());
  return true;
}

QStringList FakeServices::messageTexts() const {
  QStringList texts;
  for (const Shown& m : messages) texts << m.text;
  return texts;
}

QStringList FakeServices::questionTexts() const {
  QStringList texts;
  for (const Shown& q : questions) texts << q.text;
  return texts;
}

Workspace::Workspace() {
  QFile::copy(QStringLiteral(QTR_SOURCE_DIR "/res/language.sys"), file(QStringLiteral("language.sys")));
}

QString Workspace::file(const QString& name) const { return QDir(path()).filePath(name); }

void Workspace::setSetting(const std::string& section, const std::string& key, const std::string& value) const {
  WriteProfileString(file(QStringLiteral("system.ini")).toStdString(), section, key, value);
}

std::string Workspace::setting(const std::string& section, const std::string& key) const {
  return ReadProfileString(file(QStringLiteral("system.ini")).toStdString(), section, key);
}

void Workspace::touch(const QString& name) const {
  QFile f(file(name));
  f.open(QIODevice::WriteOnly);
}

QByteArray Workspace::settingsFile() const {
  QFile f(file(QStringLiteral("system.ini")));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString ShippedText(int number, int textBase) {
  return QString::fromStdString(
      ReadProfileString(QTR_SOURCE_DIR "/res/language.sys", "language", std::to_string(number + textBase)));
}

void AddLanguageRows() {
  QTest::addColumn<QString>("language");
  QTest::newRow("Chinese") << QString::number(kChineseBase);
  QTest::newRow("English") << QString::number(kEnglishBase);
}

std::unique_ptr<DesktopApp> Start(const std::string& edition, const Workspace& ws, FakeServices& services,
                                  bool splash) {
  StartOptions options;
  options.edition = edition;
  options.appDir = ws.dir();
  options.programDir = "/opt/qtrprog/bin";
  options.splash = splash;
  return std::make_unique<DesktopApp>(options, services);
}

std::unique_ptr<DesktopApp> StartActive(const std::string& edition, const Workspace& ws, FakeServices& services) {
  auto app = Start(edition, ws, services);
  app->frame().activateWindow();
  if (!QTest::qWaitForWindowActive(&app->frame())) return nullptr;
  return app;
}

std::unique_ptr<DesktopApp> StartEnglishSim(const Workspace& ws, FakeServices& services) {
  ws.setSetting("language", "language", "200000");
  ws.setSetting("computer", "com", "sim");
  return StartActive("qtr20p", ws, services);
}

bool ShowAndActivate(QDialog& dialog) {
  dialog.show();
  dialog.activateWindow();
  return QTest::qWaitFor([&dialog] { return QApplication::activeWindow() == &dialog; });
}

void RetypeAndEnter(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Return);
}

bool RetypeChannelReceive(MainWindow& frame, FakeServices& services, int channel, const QString& rx) {
  auto* form = qobject_cast<MainForm*>(frame.mainForm());
  if (!form) return false;
  QTableWidget* grid = form->grid();
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
  for (int i = 1; i < channel; ++i) QTest::keyClick(grid, Qt::Key_Down);
  bool shown = false;
  services.onDialog = [&shown, rx](QDialog& d) {
    auto* edit = qobject_cast<ChannelEditDialog*>(&d);
    if (!edit || !ShowAndActivate(d)) return int(QDialog::Rejected);
    shown = true;
    RetypeAndEnter(edit->rxEdit(), rx);
    return int(QDialog::Accepted);
  };
  QTest::keyClick(grid, Qt::Key_F2);
  services.onDialog = nullptr;
  return shown;
}

bool ChooseMenuItem(MainWindow& frame, Command id) {
  QAction* item = frame.CommandAction(id);
  if (!item) return false;
  frame.activateWindow();
  if (!QTest::qWaitForWindowActive(&frame)) return false;
  QMenuBar* bar = frame.menuBar();
  for (QAction* top : bar->actions()) {
    QMenu* menu = top->menu();
    if (!menu || !menu->actions().contains(item)) continue;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); })) return false;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    return true;
  }
  return false;
}

void ClickIndicator(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

bool ClickButton(QAbstractButton* button) {
  if (!button->isEnabled()) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  return true;
}

QStringList CutTexts(const QWidget* form) {
  // As a person sees the form: every group laid out anew at its present size.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QStringList cut;
  for (const QComboBox* box : form->findChildren<QComboBox*>()) {
    if (!box->isVisibleTo(form)) continue;
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    int field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width();
    // The closed box draws its text a pixel inside the field on either side, and clips it there.
    for (int i = 0; i < box->count(); ++i)
      if (box->fontMetrics().horizontalAdvance(box->itemText(i)) > field - 2)
        cut << box->objectName() + ": " + box->itemText(i);
  }
  for (const QLabel* label : form->findChildren<QLabel*>()) {
    if (!label->isVisibleTo(form)) continue;
    if (label->wordWrap() ? label->height() < label->heightForWidth(label->width())
                          : label->width() < label->sizeHint().width())
      cut << label->text();
  }
  for (const QCheckBox* check : form->findChildren<QCheckBox*>())
    if (check->isVisibleTo(form) && check->width() < check->sizeHint().width()) cut << check->text();
  for (const QGroupBox* group : form->findChildren<QGroupBox*>())
    if (group->width() < group->fontMetrics().horizontalAdvance(group->title()) + 8) cut << group->title();
  return cut;
}

}  // namespace qtr::gui::test
