// File > Compare with file / with radio: the dialog lists what `qtrprog diff` prints, from the open
// configuration to the other one, and the open configuration, its modified mark and its history stay.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/app/commands.h"
#include "core/data/codecs.h"
#include "core/data/image_diff.h"
#include "core/data/memory_map.h"
#include "core/files/backups.h"
#include "core/files/param_file.h"
#include "core/settings/language.h"
#include "gui/app/lines_dialog.h"
#include "gui/link/link_dialogs.h"
#include "support/gui_test_support.h"
#include "support/programs.h"

using namespace qtr;
using namespace qtr::gui;
using namespace qtr::gui::test;

namespace {

// What a comparison dialog showed before Escape closed it.
struct Shown {
  int count = 0;
  bool closed = false;  // Escape closed it
  QString heading, summary;
  QStringList lines;
};

// qtrsim at line rate on a pseudo-terminal, stopped when it goes out of scope.
struct PacedSim {
  qtr::test::SimProcess process;
  explicit PacedSim(std::vector<std::string> args) {
    args.push_back("--pace");
    process = qtr::test::StartSim(args);
  }
  ~PacedSim() { qtr::test::StopSim(process); }
};

// Answers the compare dialog as a person reads it and closes it with Escape; a read dialog is started
// with its button and left to finish.
std::function<int(QDialog&)> ReadAndLook(Shown& shown, QString* readTitle = nullptr) {
  return [&shown, readTitle](QDialog& d) {
    if (auto* link = qobject_cast<ReadDialog*>(&d)) {
      if (readTitle) *readTitle = link->windowTitle();
      QTest::mouseClick(link->actionButton(), Qt::LeftButton);
      link->WaitForOperation();
      return link->result();
    }
    auto* c = qobject_cast<LinesDialog*>(&d);
    if (!c || !ShowAndActivate(d)) return int(QDialog::Rejected);
    ++shown.count;
    shown.heading = c->heading()->text();
    shown.summary = c->summary()->text();
    shown.lines.clear();
    if (c->list()->isVisible())
      for (int i = 0; i < c->list()->count(); ++i) shown.lines << c->list()->item(i)->text();
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &d, Qt::Key_Escape);
    shown.closed = !d.isVisible();
    return d.result();
  };
}

// The image with channel 3 on 401.0125 MHz (transmit the same), or with the given receive frequency and
// scanning time-operated.
RadioImage WithChannel3(RadioImage image, const char* rx = "401.0125", int scanFunction = 0) {
  Channel channel;
  channel.rx = Frequency::Parse(rx);
  channel.tx = Frequency::Parse("401.0125");
  SetChannel(image, 3, channel);
  Options options = GetOptions(image);
  options.scanFunction = scanFunction;
  SetOptions(image, options);
  return image;
}

RadioImage Changed(const RadioImage& image) { return WithChannel3(image, "402", 1); }

// Opens a configuration with channel 3 through File > Open: unmodified, with no history.
bool OpenChannel3(MainWindow& frame, FakeServices& ui, const QString& path) {
  if (SaveParameterFile(path.toStdString(), WithChannel3(frame.state().image))) return false;
  ui.openFileName = path;
  return frame.RunCommand(Command::FileOpen) && frame.state().filePath == path.toStdString();
}

QStringList Lines(const std::vector<FieldChange>& changes) {
  QStringList lines;
  for (const FieldChange& c : changes) lines << QString::fromStdString(c.Text());
  return lines;
}

}  // namespace

class CompareTest : public QObject {
  Q_OBJECT
  std::unique_ptr<Desk> desk_;

 private slots:
  // Every case starts from the English desktop with a configuration opened from open.dat.
  void init() {
    desk_ = std::make_unique<Desk>();
    QVERIFY(desk_->StartEnglishSim());
    QVERIFY(OpenChannel3(desk_->frame(), desk_->services, desk_->ws.file("open.dat")));
  }
  void cleanup() { desk_.reset(); }
  void fileShowsTheLinesOfDiffAndLeavesTheImage();
  void radioIsReadOverAPacedLineWithoutTakingItsMemory();
};

void CompareTest::fileShowsTheLinesOfDiffAndLeavesTheImage() {
  const Workspace& ws = desk_->ws;
  FakeServices& ui = desk_->services;
  MainWindow& frame = desk_->frame();
  AppState& s = desk_->state();
  const QString openPath = ws.file("open.dat"), otherPath = ws.file("other.dat");
  const RadioImage open = s.image;
  QCOMPARE(SaveParameterFile(otherPath.toStdString(), Changed(open)), 0);
  QSignalSpy changed(&frame, &MainWindow::imageChanged);

  Shown shown;
  ui.onDialog = ReadAndLook(shown);
  ui.openFileName = otherPath;
  QVERIFY(ChooseMenuItem(frame, Command::FileCompareFile));
  QCOMPARE(shown.count, 1);
  QVERIFY(shown.closed);
  QCOMPARE(shown.heading, QStringLiteral("From the open configuration (left) to the file other.dat (right):"));
  // The command line's diff of the same two files prints the same lines.
  qtr::test::RunOptions run;
  run.workingDir = ws.dir();
  run.outPath = ws.dir() + "/diff.txt";
  qtr::test::Outcome diff =
      qtr::test::Run({qtr::test::kQtrprog, "diff", openPath.toStdString(), otherPath.toStdString()}, run);
  QCOMPARE(diff.code, 1);
  QCOMPARE(shown.lines, QString::fromStdString(diff.out).split('\n', Qt::SkipEmptyParts));
  QVERIFY2(shown.lines.contains(QStringLiteral("channel 3 RX frequency (MHz): 401.01250 -> 402.00000")),
           qPrintable(shown.lines.join('\n')));
  QVERIFY(shown.lines.contains(QStringLiteral("Scan mode: Off -> Time-operated")));
  QCOMPARE(shown.summary, QStringLiteral("%1 fields differ.").arg(shown.lines.size()));
  QCOMPARE(s.image, open);
  QVERIFY(!s.IsModified() && !frame.isWindowModified());
  QVERIFY(!frame.CommandAction(Command::EditUndo)->isEnabled());
  QCOMPARE(changed.count(), 0);

  // The same configuration: no lines, a sentence that says so.
  ui.openFileName = openPath;
  QVERIFY(ChooseMenuItem(frame, Command::FileCompareFile));
  QCOMPARE(shown.count, 2);
  QVERIFY(shown.lines.isEmpty());
  QCOMPARE(shown.summary, QStringLiteral("The two configurations are equal."));

  // A byte no field shows still makes them differ, by its address.
  RadioImage byteOnly = open;
  byteOnly.SetByte(0x03CA, open.Byte(0x03CA) ^ 0x5A);
  const QString bytePath = ws.file("byte.dat");
  QCOMPARE(SaveParameterFile(bytePath.toStdString(), byteOnly), 0);
  ui.openFileName = bytePath;
  QVERIFY(ChooseMenuItem(frame, Command::FileCompareFile));
  QCOMPARE(shown.lines, QStringList{QStringLiteral("bytes 03CA: %1 -> %2")
                                        .arg(QString::fromStdString(IntToHex(open.Byte(0x03CA), 1)),
                                             QString::fromStdString(IntToHex(byteOnly.Byte(0x03CA), 1)))});
  QCOMPARE(shown.summary, QStringLiteral("1 fields differ."));

  // In the Chinese interface the lines are Chinese, the same as the command line's with --lang zh.
  s.textBase = kChineseBase;
  s.profile.setTextBase(kChineseBase);
  ui.openFileName = otherPath;
  QVERIFY(ChooseMenuItem(frame, Command::FileCompareFile));
  diff = qtr::test::Run({qtr::test::kQtrprog, "--lang", "zh", "diff", openPath.toStdString(), otherPath.toStdString()},
                        run);
  QCOMPARE(shown.lines, QString::fromStdString(diff.out).split('\n', Qt::SkipEmptyParts));
  QVERIFY2(shown.lines.contains(QStringLiteral("信道 3 接收频率(MHz): 401.01250 -> 402.00000")),
           qPrintable(shown.lines.join('\n')));
  s.textBase = kEnglishBase;
  s.profile.setTextBase(kEnglishBase);

  // A file that is no configuration gets the message Open gives, and no list; no file chosen, nothing.
  const QString junk = ws.file("junk.dat");
  QFile f(junk);
  QVERIFY(f.open(QIODevice::WriteOnly) && f.write("not a configuration\n") > 0);
  f.close();
  ui.openFileName = junk;
  QVERIFY(ChooseMenuItem(frame, Command::FileCompareFile));
  QCOMPARE(ui.messages.size(), size_t(1));
  QVERIFY(frame.RunCommand(Command::FileOpen));
  QCOMPARE(ui.messageTexts(), QStringList(2, ui.messageTexts().front()));
  ui.openFileName.clear();
  QVERIFY(ChooseMenuItem(frame, Command::FileCompareFile));
  QCOMPARE(shown.count, 4);
  QCOMPARE(s.image, open);
}

void CompareTest::radioIsReadOverAPacedLineWithoutTakingItsMemory() {
  const Workspace& ws = desk_->ws;
  FakeServices& ui = desk_->services;
  MainWindow& frame = desk_->frame();
  AppState& s = desk_->state();

  // An edit of channel 5 through its dialog: the image is modified and has a step to undo.
  QVERIFY(RetypeChannelReceive(frame, ui, 5, "405.5"));
  QAction* undo = frame.CommandAction(Command::EditUndo);
  QCOMPARE(undo->text(), QStringLiteral("&Undo edit channel 5"));
  QVERIFY(s.IsModified());
  const RadioImage edited = s.image;
  const RadioImage saved = s.savedImage;
  const bool fromRadio = s.fromRadio;

  // The radio holds the file's configuration with channel 3 and the scan mode changed.
  const RadioImage radio = Changed(saved);
  const QString radioPath = ws.file("radio.dat");
  QCOMPARE(SaveParameterFile(radioPath.toStdString(), radio), 0);
  PacedSim sim({"--model", s.modelCode, "--generation", std::to_string(GenerationNumber(s.generation)), "--image",
                radioPath.toStdString()});
  QVERIFY(!sim.process.device.empty());
  s.port = sim.process.device;
  QSignalSpy changed(&frame, &MainWindow::imageChanged);

  Shown shown;
  QString readTitle;
  ui.onDialog = ReadAndLook(shown, &readTitle);
  QVERIFY(ChooseMenuItem(frame, Command::FileCompareRadio));
  QVERIFY2(ui.messageTexts().isEmpty(), qPrintable(ui.messageTexts().join(';')));
  QCOMPARE(readTitle, QStringLiteral("Read from Radio to Compare"));
  QCOMPARE(shown.count, 1);
  QCOMPARE(shown.heading, QStringLiteral("From the open configuration (left) to the radio %1 (right):")
                              .arg(QString::fromStdString(s.modelCode)));
  QCOMPARE(shown.lines, Lines(DiffImages(edited, s.generation, radio, s.generation,
                                         {[&s](int n) { return s.LoadText(n); }, s.edition})));
  QVERIFY(shown.lines.contains(QStringLiteral("channel 3 RX frequency (MHz): 401.01250 -> 402.00000")));
  QVERIFY(shown.lines.contains(QStringLiteral("channel 5 RX frequency (MHz): 405.50000 -> -")));
  QVERIFY(shown.lines.contains(QStringLiteral("Scan mode: Off -> Time-operated")));

  // Nothing of the open configuration changed: image, reference copy, mark, history.
  QCOMPARE(changed.count(), 0);
  QCOMPARE(s.image, edited);
  QCOMPARE(s.savedImage, saved);
  QCOMPARE(s.fromRadio, fromRadio);
  QVERIFY(frame.isWindowModified());
  QCOMPARE(undo->text(), QStringLiteral("&Undo edit channel 5"));
  QVERIFY(!frame.CommandAction(Command::EditRedo)->isEnabled());
  // The read kept its backup as every read does: the radio's memory.
  std::vector<BackupEntry> kept = ListBackups(ws.dir());
  QCOMPARE(kept.size(), size_t(1));
  QVERIFY(kept[0].kind == BackupKind::Read);
  QCOMPARE(LoadParameterFile(kept[0].path, RadioImage()).image, radio);

  // With the radio gone the read fails: its message, and no list.
  qtr::test::StopSim(sim.process);
  QVERIFY(ChooseMenuItem(frame, Command::FileCompareRadio));
  QCOMPARE(ui.messages.size(), size_t(1));
  QVERIFY2(ui.lastMessage().contains(QString::fromStdString(s.port)), qPrintable(ui.lastMessage()));
  QCOMPARE(shown.count, 1);
  QCOMPARE(s.image, edited);
  QCOMPARE(changed.count(), 0);
}

QTEST_MAIN(CompareTest)
#include "gui_compare_test.moc"
