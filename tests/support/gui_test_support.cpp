/*
 * Implements the test helpers declared in gui_test_support.h. FakeServices stands in for every
 * dialog, message and program start: it records what the program shows and returns scripted
 * answers. Workspace keeps system.ini and language.sys in a temporary folder that Desk and
 * FormFixture start the program from. The remaining helpers drive widgets with real key and mouse
 * events, and they wait for activation so that the keys reach the intended window.
 */
#include "support/gui_test_support.h"

#include <QAbstractButton>
#include <QAbstractItemView>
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
#include <QMessageBox>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QTest>
#include <fstream>

#include "core/data/memory_map.h"
#include "core/data/models.h"
#include "core/settings/ini_file.h"
#include "gui/form/channel_edit_dialog.h"
#include "gui/form/channel_grid.h"
#include "gui/form/main_form.h"

namespace qtr::gui::test {

void FakeServices::Message(QWidget*, const QString& text, const QString& caption) {
  messages.push_back({text, caption});
}

// The question is recorded before it is answered. Answers are used first in, first out, and
// defaultAnswer is used once they run out. For example, with answers {Yes}, the first Ask returns
// Yes and the second returns defaultAnswer, which is Cancel unless the test changes it.
UiServices::Answer FakeServices::Ask(QWidget*, const QString& text, const QString& caption, Buttons set,
                                     QMessageBox::Icon) {
  questions.push_back({text, caption});
  buttons << set;
  if (answers.empty()) return defaultAnswer;
  Answer a = answers.front();
  answers.pop_front();
  return a;
}

// No real event loop runs here. onDialog decides the result, so a test that scripts nothing sees
// every dialog rejected.
int FakeServices::Exec(QDialog& dialog) {
  if (!onDialog) return QDialog::Rejected;
  return onDialog(dialog);
}

// The entry is pushed before onStart runs, so the callback gets the recorded entry itself. Every
// start counts as a success.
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

// The temporary folder is new, so the copy has no older file to meet.
Workspace::Workspace() {
  QFile::copy(QStringLiteral(QTR_SOURCE_DIR "/res/language.sys"), file(QStringLiteral("language.sys")));
}

QString Workspace::file(const QString& name) const { return QDir(path()).filePath(name); }

// Settings go through the system.ini in this workspace only, so tests never touch the real
// program's settings.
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

// The key is number plus textBase: number 12 with base B reads the entry B+12 of the [language]
// section.
QString ShippedText(int number, int textBase) {
  return QString::fromStdString(
      ReadProfileString(QTR_SOURCE_DIR "/res/language.sys", "language", std::to_string(number + textBase)));
}

void AddLanguageRows() {
  QTest::addColumn<QString>("language");
  QTest::newRow("Chinese") << QString::number(kChineseBase);
  QTest::newRow("English") << QString::number(kEnglishBase);
}

// The previous program is destroyed before system.ini changes and the new one is built, so two
// programs never exist at once.
void Desk::Start(const std::string& edition, const QString& language, bool splash) {
  app.reset();
  if (!language.isEmpty()) ws.setSetting("language", "language", language.toStdString());
  StartOptions options;
  options.edition = edition;
  options.appDir = ws.dir();
  options.programDir = "/opt/qtrprog/bin";
  options.splash = splash;
  app = std::make_unique<DesktopApp>(options, services);
}

bool Desk::StartActive(const std::string& edition, const QString& language) {
  Start(edition, language);
  app->frame().activateWindow();
  return QTest::qWaitForWindowActive(&app->frame());
}

bool Desk::StartEnglishSim() {
  ws.setSetting("computer", "com", "sim");
  // 200000 is the language value that FormFixture::Reset also writes for English.
  return StartActive("qtr20p", QStringLiteral("200000"));
}

MainForm* Desk::form() const { return app->frame().mainForm(); }

bool ShowAndActivate(QDialog& dialog) {
  dialog.show();
  dialog.activateWindow();
  // The check is QApplication::activeWindow and not qWaitForWindowActive, because a dialog counts
  // as active while its parent is.
  return QTest::qWaitFor([&dialog] { return QApplication::activeWindow() == &dialog; });
}

void RetypeAndEnter(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Return);
}

// Ctrl+Home goes to the first row, then channel-1 Down keys are pressed: channel 3 takes two.
// onDialog captures the local shown by reference, so it is cleared after F2 and does not outlive
// this call.
bool RetypeChannelReceive(MainWindow& frame, FakeServices& services, int channel, const QString& rx) {
  MainForm* form = frame.mainForm();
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

// Only the menus directly on the bar are searched, so an item that sits in a submenu is not found.
// The function returns right after the item is clicked, without waiting for the command to finish.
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

// The click lands 6 pixels from the left edge, at half the button's height.
void ClickIndicator(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

bool ClickButton(QAbstractButton* button) {
  if (!button->isEnabled()) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  return true;
}

// The temporary ofstream is closed at the end of its statement, so StartUp reads the complete
// file. The FakeServices are replaced, which drops the earlier records and scripted answers.
void FormFixture::Reset(const std::string& edition, bool english, const std::string& option) {
  QFile::remove(ws_.file("system.ini"));
  std::ofstream(ws_.file("system.ini").toStdString())
      << "[language]\nlanguage=" << (english ? "200000" : "100000") << "\n[computer]\ncom=sim\n[option]\n"
      << option << "\n";
  state_ = StartUp(edition, ws_.dir());
  ui_ = FakeServices();
}

StartOptions FormFixture::Options() {
  StartOptions options;
  options.edition = "qtr20p";
  options.appDir = ws_.dir();
  // show is false as well, so the program window stays hidden.
  options.splash = options.show = false;
  return options;
}

// Every 20 ms, the timer presses Enter on whatever message box is the active modal widget, for as
// long as this object lives. A box still open at the next tick has its text recorded again.
EnterOnEveryBox::EnterOnEveryBox() {
  QObject::connect(&timer, &QTimer::timeout, [this] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      texts << box->text();
      QTest::keyClick(box, Qt::Key_Return);
    }
  });
  timer.start(20);
}

// A single SharedRadio backs every port the maker makes, and the port arguments are ignored. Its
// memory therefore persists from one open to the next, and keep lets the test inspect it.
PortMaker RadioWith(const RadioImage& memory, const std::string& model, Generation generation,
                    std::shared_ptr<sim::SharedRadio>* keep, const std::string& fault) {
  sim::RadioConfig config;
  std::string error;
  if (!fault.empty()) config.faults.Add(fault, error);
  config.model = model;
  config.generation = generation;
  config.memory = memory;
  auto radio = std::make_shared<sim::SharedRadio>(config);
  if (keep) *keep = radio;
  return [radio](const std::string&, const std::string&) { return std::make_unique<sim::SimPort>(radio); };
}

// This uses selectAll, where RetypeAndEnter uses Ctrl+A, so select-all key handling plays no part
// here.
void TypeAndEnter(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Return);
}

bool ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

// QVERIFY and QTRY_VERIFY return from this function when they fail and record the failure for the
// running test. QTRY_VERIFY waits until the list has closed.
void ChooseRow(QComboBox* box, int row) {
  QTest::keyClick(box, Qt::Key_F4);
  QVERIFY(box->view()->isVisible());
  QTest::keyClick(box->view(), Qt::Key_Home);
  for (int i = 0; i < row; ++i) QTest::keyClick(box->view(), Qt::Key_Down);
  QTest::keyClick(box->view(), Qt::Key_Return);
  QTRY_VERIFY(!box->view()->isVisible());
}

// For empty text, Delete clears the selected contents, since typing nothing would leave them in
// place.
void TypeIntoBox(QComboBox* box, const QString& text) {
  QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
  QVERIFY(box->hasFocus());
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  if (text.isEmpty())
    QTest::keyClick(box, Qt::Key_Delete);
  else
    QTest::keyClicks(box, text);
}

// f is captured by reference and is only used during EditChannel. The dialog is always rejected,
// so only what f does inside it takes effect.
void EditChannelWith(MainForm& form, FakeServices& ui, int n, const std::function<void(ChannelEditDialog&)>& f) {
  ui.onDialog = [&f](QDialog& d) {
    auto* dialog = qobject_cast<ChannelEditDialog*>(&d);
    if (!dialog) return int(QDialog::Rejected);
    d.show();
    d.activateWindow();
    // A dialog counts as active while its parent is; the keys must reach the dialog itself.
    if (QTest::qWaitFor([&d] { return QApplication::activeWindow() == &d; }))
      f(*dialog);
    else
      QTest::qFail("the channel dialog never became the active window", __FILE__, __LINE__);
    return int(QDialog::Rejected);
  };
  form.EditChannel(n);
  ui.onDialog = nullptr;
}

// For example, channel 1 gets rx Units(40001250) plus 1 MHz, with tx equal to rx, and is scanned.
// Channel 2 gets plus 2 MHz and is not scanned.
RadioImage FullTable() {
  RadioImage image = DefaultImage("F8");
  for (int n = 1; n <= kChannelCount; ++n) {
    Channel c;
    c.rx = Frequency::Units(40001250) + Frequency::MHz(n);
    c.tx = c.rx;
    c.rxToneWord = "7006";
    c.flags = 0xFB;
    c.rxStep = c.txStep = 1;  // 6.25 kHz steps
    SetChannel(image, n, c);
    SetScan(image, n, n % 2 == 1);
  }
  return image;
}

// Labels are checked differently depending on wrapping. A wrapping label is cut when it is shorter
// than the height its text needs at its width. Any other label is cut when it is narrower than its
// size hint.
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
  // Groups are checked even when hidden, and the 8 pixels are added to the title's width.
  for (const QGroupBox* group : form->findChildren<QGroupBox*>())
    if (group->width() < group->fontMetrics().horizontalAdvance(group->title()) + 8) cut << group->title();
  return cut;
}

}  // namespace qtr::gui::test
