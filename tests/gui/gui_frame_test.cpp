// The main frame's commands: password gate, guarded service commands, accelerators,
// child views, the Test menu, closing, the language switch and the About box.
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>

#include "core/app/commands.h"
#include "core/data/editions.h"
#include "core/data/form_rules.h"
#include "core/data/memory_map.h"
#include "core/files/param_file.h"
#include "core/messages.h"
#include "gui/app/about_dialog.h"
#include "gui/app/service_password.h"
#include "gui/form/main_form.h"
#include "gui/link/port_view.h"
#include "gui/service/hex_view_dialog.h"
#include "gui/service/service_password_dialog.h"
#include "gui/views/options_dialog.h"
#include "support/gui_test_support.h"

using namespace qtr;
using namespace qtr::gui;
using namespace qtr::gui::test;
using Answer = UiServices::Answer;

// Registering QList<int> lets QTest keep it in a data column, as the language switch rows do with
// their answers.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// Types the password into the real dialog and presses Enter.
std::function<int(QDialog&)> TypePassword(const QString& password) {
  // The returned handler rejects any dialog that is not the password dialog. It also rejects the
  // password dialog when its field does not hide the typed text, so such a dialog fails the test.
  // The dialog is shown so the key events reach it. The returned result is whatever the dialog set
  // when Enter was pressed.
  return [password](QDialog& d) {
    auto* dialog = qobject_cast<ServicePasswordDialog*>(&d);
    if (!dialog) return int(QDialog::Rejected);
    if (dialog->passwordEdit()->echoMode() != QLineEdit::Password) return int(QDialog::Rejected);
    d.show();
    QTest::keyClicks(dialog->passwordEdit(), password);
    QTest::keyClick(dialog->passwordEdit(), Qt::Key_Return);
    return d.result();
  };
}

// This is true only when the action of every service command is enabled. A false answer therefore
// means at least one is greyed, not necessarily all.
bool ServiceItemsEnabled(MainWindow& frame) {
  for (Command id : ServiceCommands())
    if (!frame.CommandAction(id)->isEnabled()) return false;
  return true;
}

// Key clicks sent to the frame reach its shortcuts only while it is the active window, so the
// tests that type keys call this first.
void Activate(MainWindow& frame) {
  frame.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&frame));
}

// Makes a folder read-only for this process, as root too: root ignores file modes, so it gets a
// read-only bind mount in a mount namespace of its own. False when neither is possible.
bool MakeReadOnly(const QString& folder) {
  // The path is encoded the way Qt encodes file names, so the system calls see the same bytes Qt
  // uses.
  QByteArray path = QFile::encodeName(folder);
  // Without root, dropping the write bits with chmod is enough.
  if (::geteuid() != 0) return ::chmod(path.constData(), 0555) == 0;
  // The namespace is created once per process and kept in a static for later calls. Making "/"
  // recursively private keeps the bind mounts below from propagating outside this process's
  // namespace.
  static bool ownNamespace =
      ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  // On Linux the first bind mount ignores MS_RDONLY, so the folder is bound onto itself and then
  // remounted read-only in a second step.
  return ownNamespace && ::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) == 0 &&
         ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

// This undoes MakeReadOnly: chmod 0755 for a normal user, or a lazy unmount of the bind for root,
// which brings the writable folder back.
void MakeWritable(const QString& folder) {
  QByteArray path = QFile::encodeName(folder);
  if (::geteuid() != 0)
    ::chmod(path.constData(), 0755);
  else
    ::umount2(path.constData(), MNT_DETACH);
}

}  // namespace

class FrameTest : public QObject {
  Q_OBJECT
 private slots:
  // The current folder is recorded before each test and restored afterwards, so a change made by
  // one test does not carry into the next.
  void init() { cwd_ = QDir::currentPath(); }
  void cleanup() { QDir::setCurrent(cwd_); }

  void passwordDigestFollowsPbkdf2AndRejectsMalformedDigests();
  void passwordGateOpensAndClosesServiceItems();
  void passwordSettingReplacesTheBuiltInPassword();
  void guardedServiceCommandsNeedImageFromRadio();
  void plainKeysRunTheirCommands();
  void childViewsExistOnce();
  void fileNewBuildsTheModelShown_data();
  void fileNewBuildsTheModelShown();
  void testMenuItems();
  void closeOffersToSaveAndRecordsFilePath_data();
  void closeOffersToSaveAndRecordsFilePath();
  void languageSwitchWritesSettingThenRestarts_data();
  void languageSwitchWritesSettingThenRestarts();
  void aboutBoxShowsEditionTexts_data();
  void aboutBoxShowsEditionTexts();
  void failedSettingsWritesAreToldAndStopTheLanguageSwitch_data();
  void failedSettingsWritesAreToldAndStopTheLanguageSwitch();

 private:
  QString cwd_;
};

void FrameTest::passwordDigestFollowsPbkdf2AndRejectsMalformedDigests() {
  // PBKDF2-HMAC-SHA256 test vector (P = "passwd", S = "salt", c = 1), first 32 bytes.
  const QString vector = "pbkdf2-sha256$1$73616c74$55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc";
  // One iteration over "salt" reproduces the vector. The stored form is algorithm, iteration
  // count, salt and digest joined by '$', with the salt and digest written in hex.
  QCOMPARE(HashServicePassword("passwd", "salt", 1), vector);
  QVERIFY(VerifyServicePassword("passwd", vector));
  // Verification is case-sensitive, and an empty password is refused.
  QVERIFY(!VerifyServicePassword("Passwd", vector));
  QVERIFY(!VerifyServicePassword("", vector));
  // The right password must still fail against each malformed stored value: empty, no separators,
  // another algorithm, zero iterations, an empty salt, or a digest shorter than 32 bytes.
  for (const QString& bad :
       {QString(), QString("passwd"), QString("sha1$1$73616c74$55ac"),
        QString("pbkdf2-sha256$0$73616c74$55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"),
        QString("pbkdf2-sha256$1$$55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"),
        QString("pbkdf2-sha256$1$73616c74$55ac046e")})
    QVERIFY2(!VerifyServicePassword("passwd", bad), qPrintable(bad));
  // Fresh salts make different digests of the same password, each verifying.
  QString a = HashServicePassword("x1"), b = HashServicePassword("x1");
  QVERIFY(a != b);
  QVERIFY(VerifyServicePassword("x1", a) && VerifyServicePassword("x1", b));
}

void FrameTest::passwordGateOpensAndClosesServiceItems() {
  Desk desk;
  desk.Start("qtr20p");
  MainWindow& frame = desk.frame();
  // At start every service item is greyed.
  QVERIFY(!ServiceItemsEnabled(frame));

  // Rejecting the password dialog leaves the gate closed and shows no message.
  desk.services.onDialog = [](QDialog&) { return int(QDialog::Rejected); };
  QVERIFY(frame.RunCommand(Command::TestPassword));
  QVERIFY(!ServiceItemsEnabled(frame) && desk.services.messages.empty());

  // The built-in password opens the gate and sets serviceUnlocked.
  desk.services.onDialog = TypePassword("qmwrtplk57");
  QVERIFY(frame.RunCommand(Command::TestPassword));
  QVERIFY(ServiceItemsEnabled(frame));
  QVERIFY(desk.state().serviceUnlocked);
  QVERIFY(desk.services.messages.empty());

  // A wrong password (here only the case differs) closes a gate that was open. It shows one
  // message, captioned with the upper-cased edition code, and that message does not echo what was
  // typed.
  desk.services.onDialog = TypePassword("QMWRTPLK57");
  QVERIFY(frame.RunCommand(Command::TestPassword));
  QVERIFY(!ServiceItemsEnabled(frame));
  QVERIFY(!desk.state().serviceUnlocked);
  QCOMPARE(desk.services.messages.size(), size_t(1));
  QCOMPARE(desk.services.lastMessage(), ShippedText(kMsgPasswordWrong, kChineseBase));
  QCOMPARE(desk.services.messages.back().caption, QStringLiteral("QTR20P"));
  QVERIFY(!desk.services.lastMessage().contains("QMWRTPLK57", Qt::CaseInsensitive));
  // The gate changes nothing in system.ini.
  QVERIFY(desk.ws.settingsFile().isEmpty());
}

void FrameTest::passwordSettingReplacesTheBuiltInPassword() {
  Desk desk;
  // A stored hash under service/password_hash is read at start. It is made here with a fixed salt
  // and 1000 iterations, so the test does not depend on a random salt.
  desk.ws.setSetting("service", "password_hash",
                     HashServicePassword("bench-7", QByteArray("0123456789abcdef"), 1000).toStdString());
  desk.Start("qtr20p");
  desk.services.onDialog = TypePassword("qmwrtplk57");
  // Once a hash is stored, the built-in password no longer opens the gate.
  desk.frame().RunCommand(Command::TestPassword);
  QVERIFY(!ServiceItemsEnabled(desk.frame()));
  desk.services.onDialog = TypePassword("bench-7");
  desk.frame().RunCommand(Command::TestPassword);
  QVERIFY(ServiceItemsEnabled(desk.frame()));
}

void FrameTest::guardedServiceCommandsNeedImageFromRadio() {
  Desk desk;
  // With this file in the working folder, the service keys work without the password dialog;
  // plainKeysRunTheirCommands shows the same keys ignored when it is absent.
  desk.ws.touch("qmwrtplk57.txt");
  desk.Start("qtr20p");
  MainWindow& frame = desk.frame();
  Activate(frame);
  // Without an image from the radio, the test mode command refuses with the needs-read message
  // instead of opening its dialog.
  QVERIFY(frame.RunCommand(Command::TestMode));
  QCOMPARE(desk.services.lastMessage(), ShippedText(kMsgServiceNeedsRead, kChineseBase));
  // The T key is guarded the same way and adds a second identical message.
  QTest::keyClick(&frame, Qt::Key_T);  // batch write of test data
  QCOMPARE(desk.services.messages.size(), size_t(2));
  QCOMPARE(desk.services.lastMessage(), ShippedText(kMsgServiceNeedsRead, kChineseBase));

  // Setting fromRadio directly satisfies the guard. Both keys then open their dialogs, which the
  // handler records and rejects, and the message count stays at 2.
  desk.state().fromRadio = true;
  QStringList dialogs;
  desk.services.onDialog = [&dialogs](QDialog& d) {
    dialogs << d.objectName();
    return int(QDialog::Rejected);
  };
  QTest::keyClick(&frame, Qt::Key_M);  // test mode
  QTest::keyClick(&frame, Qt::Key_T);
  QCOMPARE(desk.services.messages.size(), size_t(2));
  QCOMPARE(dialogs, (QStringList{"TestModeDialog", "TestDataDialog"}));
}

void FrameTest::plainKeysRunTheirCommands() {
  Desk desk;
  desk.Start("qtr20p");
  MainWindow& frame = desk.frame();
  Activate(frame);
  // Greyed service items ignore their keys.
  QStringList dialogs;
  desk.services.onDialog = [&dialogs](QDialog& d) {
    dialogs << d.objectName();
    return int(QDialog::Rejected);
  };
  // Without the gate opened, M and T do nothing: no message and no dialog.
  QTest::keyClick(&frame, Qt::Key_M);
  QTest::keyClick(&frame, Qt::Key_T);
  QVERIFY(desk.services.messages.empty());
  QVERIFY(dialogs.isEmpty());
  // W opens the write dialog even without the gate, because Write is not a service command.
  QTest::keyClick(&frame, Qt::Key_W);
  QCOMPARE(dialogs, QStringList{"WriteDialog"});
  // With no dialog handler from here on, the save goes only through the scripted saveFileName.
  desk.services.onDialog = nullptr;
  // S saves: the file dialog is asked, and cancelling it writes nothing.
  desk.state().image.SetByte(0x03C1, 7);
  // The first S meets an empty saveFileName, which acts as a cancelled file dialog, so the image
  // stays modified.
  QTest::keyClick(&frame, Qt::Key_S);
  QVERIFY(desk.state().IsModified());
  // The name is given without an extension; the save appends ".dat", as the recorded path shows.
  desk.services.saveFileName = desk.ws.file("keyed");
  QTest::keyClick(&frame, Qt::Key_S);
  QVERIFY(!desk.state().IsModified());
  QCOMPARE(QString::fromStdString(desk.state().filePath), desk.ws.file("keyed.dat"));
  QFile saved(desk.ws.file("keyed.dat"));
  QVERIFY(saved.open(QIODevice::ReadOnly));
  // The file holds exactly the image's text form.
  QCOMPARE(saved.readAll().toStdString(), desk.state().image.text());
  // Ctrl+C reaches the widget with the focus.
  frame.OpenChildView(Command::CommPort);
  QLineEdit* edit = desk.view<PortView>(Command::CommPort)->pathEdit();
  edit->setText("/dev/ttyACM3");
  edit->selectAll();
  edit->setFocus();
  // Ctrl+Insert is one of the standard copy keys. The copy must reach the focused line edit, not
  // be taken by a frame shortcut.
  QTest::keyClick(edit, Qt::Key_Insert, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("/dev/ttyACM3"));
}

void FrameTest::fileNewBuildsTheModelShown_data() {
  QTest::addColumn<bool>("allEdition");
  QTest::addColumn<Generation>("generation");
  // An empty row stands for the shipped text 4027 in the current text base.
  QTest::addColumn<QString>("row");  // the model box's row before and after New
  QTest::newRow("user-defined band") << true << Generation::Two << "";
  QTest::newRow("generation 1") << false << Generation::One << "VHF:146-174MHz";
}

void FrameTest::fileNewBuildsTheModelShown() {
  QFETCH(bool, allEdition);
  QFETCH(Generation, generation);
  QFETCH(QString, row);
  Desk desk;
  // The marker file is touched only for the user-defined band row.
  if (allEdition) desk.ws.touch(kAllEditionMarker);
  // A file on the model the test is about, with changes that New must drop.
  RadioImage fresh;
  // `fresh` is the image that New is expected to build for the model the file shows.
  if (generation == Generation::One) {
    fresh = DefaultImage("F0", "", Generation::One);
  } else {
    RadioImage edited = DefaultImage("FF");
    QVERIFY(SetBandDescriptor(edited, {true, Frequency::MHz(300), Frequency::MHz(340), Frequency::MHz(45), false}));
    fresh = ImageForUserBand(edited, Generation::Two);
  }
  // The file differs from `fresh` by one byte and by channel 2 being a copy of channel 1. After
  // New the image must equal `fresh`, so both changes must be gone.
  RadioImage file = fresh;
  file.SetByte(0x03C1, 2);
  file.SetSpan(ChannelAddr(2), file.Span(ChannelAddr(1), 16));
  QVERIFY(SaveParameterFile(desk.ws.file("radio.dat").toStdString(), file) == 0);
  desk.Start("qtr20p");
  MainWindow& frame = desk.frame();
  desk.services.openFileName = desk.ws.file("radio.dat");
  QVERIFY(frame.RunCommand(Command::FileOpen));
  MainForm* form = desk.form();
  QVERIFY(form);
  QComboBox* model = form->modelBox();
  QString shown = model->currentText();
  QCOMPARE(shown, row.isEmpty() ? ShippedText(4027, desk.state().textBase) : row);

  // File, then New, clicked in the menu.
  Activate(frame);
  QMenuBar* bar = frame.menuBar();
  QAction* fileMenu = bar->actions().at(0);
  // File and New are clicked through the menu bar rather than called with RunCommand, so the menu
  // path itself is tested. QTRY waits for the popup to open and close.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(fileMenu).center());
  QMenu* menu = fileMenu->menu();
  QTRY_VERIFY(menu->isVisible());
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(frame.CommandAction(Command::FileNew)).center());
  QTRY_VERIFY(!menu->isVisible());

  const AppState& s = desk.state();
  // New builds the default for the model and generation in the model box, not for the edition's
  // own model.
  QCOMPARE(s.image, fresh);
  QCOMPARE(s.generation, generation);
  QCOMPARE(s.filePath, std::string());
  QVERIFY(!s.IsModified());
  // The model box keeps the row it showed before New.
  QCOMPARE(model->currentText(), shown);
}

void FrameTest::childViewsExistOnce() {
  Desk desk;
  desk.Start("qtr20p");
  MainWindow& frame = desk.frame();
  QVERIFY(frame.RunCommand(Command::CommPort));
  QMdiSubWindow* first = frame.ChildFrame(Command::CommPort);
  QVERIFY(first);
  // The first child view is placed at least 200 pixels right and 50 down inside the area.
  QVERIFY(first->pos().x() >= 200 && first->pos().y() >= 50);
  // Running the command again reuses and activates the existing view instead of making a second
  // one.
  QVERIFY(frame.RunCommand(Command::CommPort));
  QCOMPARE(frame.ChildFrame(Command::CommPort), first);
  QCOMPARE(frame.mdiArea()->activeSubWindow(), first);
  for (Command view : {Command::OptionalFeatures, Command::KeySet}) {
    frame.OpenChildView(view);
    QMdiSubWindow* child = frame.ChildFrame(view);
    frame.OpenChildView(view);
    QCOMPARE(frame.ChildFrame(view), child);
  }
  // Three views were opened here, so one of the four sub-windows was already in the area.
  QCOMPARE(frame.mdiArea()->subWindowList().size(), 4);
  // Closing forgets the view, so the command opens a new one.
  first->close();
  QTRY_VERIFY(!frame.ChildFrame(Command::CommPort));
  QVERIFY(frame.RunCommand(Command::CommPort));
  QVERIFY(frame.ChildFrame(Command::CommPort));
  // The count returns to four: the closed view was replaced, not added to.
  QCOMPARE(frame.mdiArea()->subWindowList().size(), 4);
  // Optional features and key set are never in the menu.
  QVERIFY(!frame.RunCommand(Command::OptionalFeatures));
  QVERIFY(!frame.RunCommand(Command::KeySet));
}

void FrameTest::testMenuItems() {
  Desk desk;
  desk.ws.touch("qmwrtplk57.txt");
  desk.Start("qtr20p");
  MainWindow& frame = desk.frame();
  // With the file present, Test2 shows a fixed text captioned with the upper-cased edition code.
  QVERIFY(frame.RunCommand(Command::Test2));
  QCOMPARE(desk.services.lastMessage(), QStringLiteral("1231231231"));
  QCOMPARE(desk.services.messages.back().caption, QStringLiteral("QTR20P"));

  QStringList lines;
  bool readOnly = false;
  // The handler keeps the hex dialog's text and read-only state and accepts every dialog.
  desk.services.onDialog = [&](QDialog& d) {
    if (auto* hex = qobject_cast<HexViewDialog*>(&d)) {
      lines = hex->view()->toPlainText().split('\n');
      readOnly = hex->view()->isReadOnly();
    }
    return int(QDialog::Accepted);
  };
  QVERIFY(frame.RunCommand(Command::Test1));
  QVERIFY(readOnly);
  // Sixty-four lines of 16 bytes cover 1024 bytes (0x400), so the last line starts at 03F0.
  QCOMPARE(lines.size(), 64);
  // Channel 1 sits at 0010: its line shows the record's bytes.
  const RadioImage& image = desk.state().image;
  QString expected = "0010  ";
  // Each line is the address, two spaces, then bytes separated by one space. A second space
  // follows byte 0x17, the eighth byte, which splits the line into two halves of eight.
  for (int a = 0x10; a < 0x20; ++a) expected += QString::asprintf(a == 0x17 ? "%02X  " : "%02X ", image.Byte(a));
  QVERIFY2(lines[1].startsWith(expected), qPrintable(lines[1] + " / " + expected));
  QVERIFY(lines[63].startsWith("03F0  "));

  Desk plain;
  plain.Start("qtr20p");
  // Without the file in the working folder, Test2 does not run.
  QVERIFY(!plain.frame().RunCommand(Command::Test2));
}

void FrameTest::closeOffersToSaveAndRecordsFilePath_data() {
  QTest::addColumn<bool>("modified");
  QTest::addColumn<bool>("fromRadio");
  QTest::addColumn<QString>("path");
  QTest::addColumn<int>("answer");
  QTest::addColumn<QString>("saveName");
  QTest::addColumn<int>("question");  // 0 none, else the text number asked
  QTest::addColumn<bool>("closes");
  QTest::addColumn<QString>("recorded");  // file/file_path afterwards, "" for none
  const int yes = int(Answer::Yes), no = int(Answer::No);
  QTest::newRow("unchanged file") << false << false << "a.dat" << no << "" << 0 << true << "a.dat";
  QTest::newRow("changed, No") << true << false << "a.dat" << no << "" << kMsgAskSaveFile << true << "a.dat";
  QTest::newRow("changed, Yes saves") << true << false << "a.dat" << yes << "" << kMsgAskSaveFile << true << "a.dat";
  // An untitled image with Yes takes the name from the save dialog, "b", saves it as b.dat and
  // records that path.
  QTest::newRow("untitled, Yes, saved as") << true << false << "" << yes << "b" << kMsgAskSaveFile << true << "b.dat";
  // Cancelling the save dialog aborts the close: the window stays open, nothing is recorded and
  // the image stays modified.
  QTest::newRow("untitled, Yes, dialog cancelled")
      << true << false << "" << yes << "" << kMsgAskSaveFile << false << "";
  // An unchanged image that was read from the radio still asks, with the read-specific question.
  QTest::newRow("read from radio, No") << false << true << "" << no << "" << kMsgAskSaveRead << true << "";
  QTest::newRow("untitled, unchanged") << false << false << "" << no << "" << 0 << true << "";
}

void FrameTest::closeOffersToSaveAndRecordsFilePath() {
  QFETCH(bool, modified);
  QFETCH(bool, fromRadio);
  QFETCH(QString, path);
  QFETCH(int, answer);
  QFETCH(QString, saveName);
  QFETCH(int, question);
  QFETCH(bool, closes);
  QFETCH(QString, recorded);
  Desk desk;
  desk.services.answers = {Answer(answer)};
  // An empty saveFileName makes the save dialog behave as cancelled.
  desk.services.saveFileName = saveName.isEmpty() ? QString() : desk.ws.file(saveName);
  desk.Start("qtr20p");
  AppState& s = desk.state();
  if (!path.isEmpty()) s.filePath = desk.ws.file(path).toStdString();
  s.fromRadio = fromRadio;
  if (modified) s.image.SetByte(0x03C1, 3);
  MainWindow& frame = desk.frame();
  QVERIFY(frame.isVisible());
  // close() goes through the frame's close event, where the question and the recording of the path
  // happen.
  frame.close();
  QCOMPARE(desk.services.questions.size(), size_t(question ? 1 : 0));
  if (question) {
    // The read question stands alone. The file question is the file path, or text 90026 when
    // untitled, then a space and the ask-save text.
    QString text = question == kMsgAskSaveRead
                       ? ShippedText(kMsgAskSaveRead, kChineseBase)
                       : (path.isEmpty() ? ShippedText(90026, kChineseBase) : desk.ws.file(path)) + " " +
                             ShippedText(kMsgAskSaveFile, kChineseBase);
    QCOMPARE(desk.services.questions[0].text, text);
    QCOMPARE(desk.services.questions[0].caption, ShippedText(90005, kChineseBase));
  }
  QCOMPARE(frame.isVisible(), !closes);
  // file/file_path is written only when the window closes with a path.
  QCOMPARE(QString::fromStdString(desk.ws.setting("file", "file_path")),
           recorded.isEmpty() ? QString() : desk.ws.file(recorded));
  // After Yes, the file on disk matches the image and the state is no longer modified.
  if (answer == int(Answer::Yes) && closes) {
    QFile f(desk.ws.file(recorded));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll().toStdString(), s.image.text());
    QVERIFY(!s.IsModified());
  }
  if (!closes) QVERIFY(s.IsModified());
}

void FrameTest::languageSwitchWritesSettingThenRestarts_data() {
  QTest::addColumn<QString>("edition");
  // Answers are consumed in order: the first answers the restart notice, the second the save
  // question that only a modified image raises.
  QTest::addColumn<QList<int>>("answers");
  QTest::addColumn<bool>("modified");
  QTest::addColumn<QStringList>("programs");
  QTest::addColumn<QString>("setting");
  const int ok = int(Answer::Ok), cancel = int(Answer::Cancel), yes = int(Answer::Yes), no = int(Answer::No);
  QTest::newRow("cancelled") << "qtr20p" << QList<int>{cancel} << false << QStringList{} << "";
  QTest::newRow("qtr20p restarts itself") << "qtr20p" << QList<int>{ok} << false << QStringList{"qtr20p"} << "200000";
  QTest::newRow("repair starts both programs")
      << "qtr20repair" << QList<int>{ok} << false << QStringList{"qtr20s", "qtr20p"} << "200000";
  QTest::newRow("unsaved, not saved") << "qtr20p" << QList<int>{ok, no} << true << QStringList{"qtr20p"} << "200000";
  // Yes with no saveFileName cancels the save, which stops the switch before the setting is
  // written or anything is started.
  QTest::newRow("unsaved, save cancelled") << "qtr20p" << QList<int>{ok, yes} << true << QStringList{} << "";
}

void FrameTest::languageSwitchWritesSettingThenRestarts() {
  QFETCH(QString, edition);
  QFETCH(QList<int>, answers);
  QFETCH(bool, modified);
  QFETCH(QStringList, programs);
  QFETCH(QString, setting);
  Desk desk;
  for (int a : answers) desk.services.answers.push_back(Answer(a));
  QStringList settingAtStart;
  // Each program start records the language setting at that moment, so the setting must be written
  // before any restart begins.
  desk.services.onStart = [&](const FakeServices::Started&) {
    settingAtStart << QString::fromStdString(desk.ws.setting("language", "language"));
  };
  desk.Start(edition.toStdString());
  if (modified) desk.state().image.SetByte(0x03C1, 3);
  QVERIFY(desk.frame().RunCommand(Command::English));
  // The restart notice is asked in English, with an English caption.
  QCOMPARE(desk.services.questions[0].text, QStringLiteral("Language has changed, you need to restart the software."));
  QCOMPARE(desk.services.questions[0].caption, QStringLiteral("Message"));
  // There is one question per scripted answer: the save question appears only on the modified
  // rows.
  QCOMPARE(desk.services.questions.size(), size_t(answers.size()));
  QCOMPARE(QString::fromStdString(desk.ws.setting("language", "language")), setting);
  QStringList started;
  for (const auto& s : desk.services.started) {
    started << QFileInfo(s.program).fileName();
    // Every program is started from /opt/qtrprog/bin, in the working folder, with no arguments.
    QCOMPARE(QFileInfo(s.program).path(), QStringLiteral("/opt/qtrprog/bin"));
    QCOMPARE(s.workingDir, desk.ws.path());
    QVERIFY(s.arguments.isEmpty());
  }
  QCOMPARE(started, programs);
  for (const QString& value : settingAtStart) QCOMPARE(value, QStringLiteral("200000"));
  // The frame closes exactly when programs were started.
  QCOMPARE(desk.frame().isVisible(), programs.isEmpty());
}

void FrameTest::aboutBoxShowsEditionTexts_data() {
  QTest::addColumn<QString>("edition");
  QTest::addColumn<QString>("language");
  QTest::addColumn<QString>("models");  // "" when hidden
  QTest::addColumn<QString>("date");
  QTest::addColumn<QString>("holder");  // "" when hidden
  const int zh = kChineseBase, en = kEnglishBase;
  QTest::newRow("qtr20p Chinese") << "qtr20p"
                                  << "100000" << ShippedText(7210, zh) + " " + ShippedText(7212, zh) << " 2006-01-25"
                                  << ShippedText(7206, zh);
  QTest::newRow("qtr20p English") << "qtr20p"
                                  << "200000" << ShippedText(7210, en) + " " + ShippedText(7212, en) << " 01/25/2006"
                                  << ShippedText(7206, en);
  // An empty language leaves the edition's default. This edition names its models directly and
  // takes its holder line from EditionFor.
  QTest::newRow("dalvo5100") << "dalvo5100"
                             << "" << ShippedText(7210, en) + " RQV9300/RQU9300"
                             << " 06/16/2006" << QString::fromStdString(EditionFor("dalvo5100").holderLine);
  QTest::newRow("qtr20repair") << "qtr20repair"
                               << "" << ShippedText(7210, zh) + " " + ShippedText(7211, zh) << " 2007-09-25"
                               << ShippedText(7206, zh);
  // ZB shows neither a models line nor a holder line.
  QTest::newRow("ZB") << "ZB"
                      << ""
                      << ""
                      << " 07/13/2006"
                      << "";
}

void FrameTest::aboutBoxShowsEditionTexts() {
  QFETCH(QString, edition);
  QFETCH(QString, language);
  QFETCH(QString, models);
  QFETCH(QString, date);
  QFETCH(QString, holder);
  Desk desk;
  desk.Start(edition.toStdString(), language);
  const int base = desk.state().textBase;
  const QString code = edition.toUpper();
  QString title;
  struct Line {
    QString text;
    bool visible = false;
    int y = 0;
  } programLine, modelsLine, versionLine, dateLine, holderLine;
  // The dialog is shown, so label visibility and positions are real. Each label's text, visibility
  // and y are captured before the dialog is accepted.
  desk.services.onDialog = [&](QDialog& d) {
    if (auto* about = qobject_cast<AboutDialog*>(&d)) {
      d.show();
      title = d.windowTitle();
      const std::pair<Line*, QLabel*> lines[] = {{&programLine, about->programLabel()},
                                                 {&modelsLine, about->modelsLabel()},
                                                 {&versionLine, about->versionLabel()},
                                                 {&dateLine, about->dateLabel()},
                                                 {&holderLine, about->holderLabel()}};
      for (auto [line, label] : lines) *line = {label->text(), label->isVisible(), label->y()};
    }
    return int(QDialog::Accepted);
  };
  QVERIFY(desk.frame().RunCommand(Command::About));
  QCOMPARE(title, ShippedText(7201, base) + " " + code);
  QCOMPARE(programLine.text, ShippedText(7208, base) + " " + code + " " + ShippedText(7209, base));
  QCOMPARE(versionLine.text, ShippedText(7204, base) + " 2.47a");
  // The expected date keeps a leading space. Its format follows the language: year-month-day in
  // Chinese, month/day/year in English.
  QCOMPARE(dateLine.text, ShippedText(7205, base) + date);
  QCOMPARE(modelsLine.visible, !models.isEmpty());
  QCOMPARE(holderLine.visible, !holder.isEmpty());
  if (!models.isEmpty()) QCOMPARE(modelsLine.text, models);
  if (holderLine.visible) QVERIFY(!holderLine.text.isEmpty());
  if (!holder.isEmpty()) QCOMPARE(holderLine.text, holder);
  // Hidden lines leave no gap: the version line follows the line above it at the usual step.
  int step = dateLine.y - versionLine.y;
  QVERIFY(step > 0);
  QCOMPARE(versionLine.y - (models.isEmpty() ? programLine.y : modelsLine.y), step);
}

void FrameTest::failedSettingsWritesAreToldAndStopTheLanguageSwitch_data() {
  QTest::addColumn<bool>("readOnlyFolder");  // else system.ini is a folder
  QTest::addColumn<int>("reason");
  QTest::newRow("system.ini is a folder") << false << kMsgReasonNotRegular;
  QTest::newRow("read-only working folder") << true << kMsgReasonNoPermission;
}

void FrameTest::failedSettingsWritesAreToldAndStopTheLanguageSwitch() {
  QFETCH(bool, readOnlyFolder);
  QFETCH(int, reason);
  Desk desk;
  // A setting is written before start; the read-only row checks at the end that it survived.
  desk.ws.setSetting("computer", "com", "COM3");
  if (!readOnlyFolder) {
    // A folder named system.ini makes every settings write fail because the target is not a
    // regular file.
    QFile::remove(desk.ws.file("system.ini"));
    QVERIFY(QDir(desk.ws.path()).mkdir(QStringLiteral("system.ini")));
  } else if (!MakeReadOnly(desk.ws.path())) {
    QSKIP("the working folder cannot be made read-only here");
  }
  // The guard makes the folder writable again even when a failed check returns early, so the
  // workspace can still be removed.
  auto restore = qScopeGuard([&] {
    if (readOnlyFolder) MakeWritable(desk.ws.path());
  });
  desk.Start("qtr20p");
  MainWindow& frame = desk.frame();
  // The expected message fills %1 with the native path of system.ini and %2 with the reason text
  // for this row.
  const QString told = ShippedText(kMsgSettingsNotSaved, kChineseBase)
                           .replace(QStringLiteral("%1"), QDir::toNativeSeparators(desk.ws.file("system.ini")))
                           .replace(QStringLiteral("%2"), ShippedText(reason, kChineseBase));

  // The lock setting of the options dialog is the first write: it is told.
  desk.services.onDialog = [](QDialog& d) {
    auto* dialog = qobject_cast<OptionsDialog*>(&d);
    if (!dialog) return int(QDialog::Rejected);
    d.show();
    ClickIndicator(dialog->lockBox());
    ClickButton(dialog->okButton());
    return d.result();
  };
  QVERIFY(frame.RunCommand(Command::Options));
  QCOMPARE(desk.services.messages.size(), size_t(1));
  QCOMPARE(desk.services.lastMessage(), told);

  // The port view's write fails the same way: not told again.
  QVERIFY(frame.RunCommand(Command::CommPort));
  auto* view = desk.view<PortView>(Command::CommPort);
  ClickIndicator(view->comButton(10));
  QTest::mouseClick(view->okButton(), Qt::LeftButton);
  QCOMPARE(desk.services.messages.size(), size_t(1));

  // A language switch whose setting cannot be stored would restart in the old language: it says why
  // and stays.
  desk.services.answers = {Answer::Ok};
  // The language switch reports its failed write even after the earlier one. It starts nothing and
  // leaves the frame open.
  QVERIFY(frame.RunCommand(Command::English));
  QCOMPARE(desk.services.messages.size(), size_t(2));
  QCOMPARE(desk.services.lastMessage(), told);
  QVERIFY(desk.services.started.empty());
  QVERIFY(frame.isVisible());
  // The earlier setting is still in the file after the failed writes.
  if (readOnlyFolder) QCOMPARE(desk.ws.setting("computer", "com"), std::string("COM3"));
}

QTEST_MAIN(FrameTest)
#include "gui_frame_test.moc"
