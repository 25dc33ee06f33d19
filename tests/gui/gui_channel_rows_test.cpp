// Channel rows in the grid as a person works with them: Ctrl+C / Ctrl+V as tab-separated CSV rows, Delete,
// Ctrl+Up / Ctrl+Down, each undoable; and File > Export CSV / Import CSV with the import's report.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "core/app/commands.h"
#include "core/data/memory_map.h"
#include "core/files/channel_csv.h"
#include "core/files/param_file.h"
#include "gui/app/lines_dialog.h"
#include "gui/form/channel_grid.h"
#include "gui/form/main_form.h"
#include "support/gui_test_support.h"

using namespace qtr;
using namespace qtr::gui;
using namespace qtr::gui::test;

namespace {

// Rows selected by keys: Ctrl+Home to the top (Ctrl moves without selecting), Down and Up to select channel
// 1, down to channel first, then Shift+Down to channel last.
void SelectRows(QTableWidget* grid, int first, int last) {
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(grid, Qt::Key_Down);
  QTest::keyClick(grid, Qt::Key_Up);
  for (int n = 1; n < first; ++n) QTest::keyClick(grid, Qt::Key_Down);
  for (int n = first; n < last; ++n) QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
}

QString Rx(QTableWidget* grid, int n) { return grid->item(n - 1, ChannelGrid::kRx)->text(); }

// The report dialog's heading and lines, when the frame runs one.
struct Report {
  bool shown = false;
  QString heading, lines;
};
std::function<int(QDialog&)> CaptureReport(Report& report) {
  return [&report](QDialog& d) {
    auto* lines = qobject_cast<LinesDialog*>(&d);
    if (!lines || d.objectName() != QLatin1String("csvReport")) return int(QDialog::Rejected);
    report.shown = true;
    report.heading = lines->heading()->text();
    QStringList texts;
    for (int i = 0; i < lines->list()->count(); ++i) texts << lines->list()->item(i)->text();
    report.lines = texts.join('\n');
    return int(QDialog::Accepted);
  };
}

}  // namespace

// The cases that work on channel rows start on one desktop: English, channels 1..4 on 401..404 MHz
// (channel 2 not scanned, channel 4 with no transmit), opened from a file so that the history starts there.
class ChannelRowsTest : public QObject {
  Q_OBJECT
  std::unique_ptr<Desk> desk_;
  RadioImage start_;  // the image the desktop started with

  // A fresh desktop as above, tweak applied to its image before it is saved and opened; false when it did
  // not start so.
  bool StartDesk(const std::function<void(RadioImage&)>& tweak = {});
  MainWindow& frame() const { return desk_->frame(); }
  AppState& state() const { return desk_->state(); }
  const RadioImage& image() const { return desk_->state().image; }
  ChannelGrid* grid() const { return desk_->form()->grid(); }
  QAction* undo() const { return frame().CommandAction(Command::EditUndo); }

 private slots:
  void cleanup() { desk_.reset(); }
  void copyPasteDeleteAndMoveAreEditsThatUndo();
  void pastedRowsAreReportedAndBadRowsChangeNothing();
  void exportAndImportThroughTheFileMenu();
  void importTakesWhatFitsAsOneStep();
  void exportNeverReplacesAParameterFileUnasked();
  void theSaveDialogAppendsTheSuffixOfItsFilter();
  void pasteKeepsBytesNoListOffers();
};

bool ChannelRowsTest::StartDesk(const std::function<void(RadioImage&)>& tweak) {
  desk_ = std::make_unique<Desk>();
  if (!desk_->StartActive("qtr20p", QStringLiteral("200000"))) return false;
  RadioImage rows = state().image;
  ClearChannelTable(rows);
  for (int n = 1; n <= 4; ++n) {
    Channel c;
    c.rx = Frequency::MHz(400 + n);
    if (n != 4) c.tx = c.rx;
    SetChannel(rows, n, c);
    SetScan(rows, n, n != 2);
  }
  if (tweak) tweak(rows);
  std::string path = desk_->ws.dir() + "/rows.dat";
  if (SaveParameterFile(path, rows)) return false;
  desk_->services.openFileName = QString::fromStdString(path);
  if (!frame().RunCommand(Command::FileOpen) || image() != rows) return false;
  start_ = rows;
  return true;
}

void ChannelRowsTest::copyPasteDeleteAndMoveAreEditsThatUndo() {
  QVERIFY(StartDesk());

  // Ctrl+C on channels 1 and 2: the header and their two rows, tab-separated.
  SelectRows(grid(), 1, 2);
  QCOMPARE(grid()->SelectedChannels(), (std::vector<int>{1, 2}));
  QTest::keyClick(grid(), Qt::Key_C, Qt::ControlModifier);
  const QString copied = QGuiApplication::clipboard()->text();
  QCOMPARE(copied, QString::fromStdString(ExportChannelsCsv(start_, ChannelContextOf(state()), '\t', {1, 2})));
  QVERIFY(copied.startsWith(QStringLiteral("Location\tName\tFrequency\t")));
  QCOMPARE(copied.count('\n'), 3);

  // Ctrl+V on channel 7 alone fills 7 and 8; the scan flag of channel 2 travels as Skip.
  SelectRows(grid(), 7, 7);
  QTest::keyClick(grid(), Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(Rx(grid(), 7), QStringLiteral("401.00000"));
  QCOMPARE(Rx(grid(), 8), QStringLiteral("402.00000"));
  QCOMPARE(Rx(grid(), 9), QString());
  QVERIFY(GetScan(image(), 7));
  QVERIFY(!GetScan(image(), 8));
  QCOMPARE(grid()->SelectedChannels(), (std::vector<int>{7, 8}));
  QCOMPARE(frame().statusBar()->currentMessage(), QStringLiteral("Pasted into channels 7, 8."));
  QCOMPARE(undo()->text(), QStringLiteral("&Undo paste into channels 7, 8"));
  QVERIFY(frame().isWindowModified());
  const RadioImage pasted = image();

  QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(image(), start_);
  QCOMPARE(Rx(grid(), 7), QString());
  QVERIFY(!frame().isWindowModified());
  QTest::keyClick(grid(), Qt::Key_Y, Qt::ControlModifier);
  QCOMPARE(image(), pasted);

  // Delete empties the selected channels and takes them out of the scan list.
  SelectRows(grid(), 7, 8);
  QTest::keyClick(grid(), Qt::Key_Delete);
  QCOMPARE(Rx(grid(), 7), QString());
  QVERIFY(!GetChannel(image(), 8));
  QVERIFY(!GetScan(image(), 7));
  QCOMPARE(undo()->text(), QStringLiteral("&Undo empty channels 7, 8"));
  QCOMPARE(image(), start_);  // what the paste added is gone again
  QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(image(), pasted);

  // Ctrl+Up moves channel 3 above channel 2 with its scan flag, and the selection goes with it.
  SelectRows(grid(), 3, 3);
  QTest::keyClick(grid(), Qt::Key_Up, Qt::ControlModifier);
  QCOMPARE(Rx(grid(), 2), QStringLiteral("403.00000"));
  QCOMPARE(Rx(grid(), 3), QStringLiteral("402.00000"));
  QVERIFY(GetScan(image(), 2));
  QVERIFY(!GetScan(image(), 3));
  QCOMPARE(grid()->SelectedChannels(), std::vector<int>{2});
  QCOMPARE(undo()->text(), QStringLiteral("&Undo move channel 3"));
  QTest::keyClick(grid(), Qt::Key_Up, Qt::ControlModifier);
  QCOMPARE(Rx(grid(), 1), QStringLiteral("403.00000"));
  const RadioImage top = image();
  QTest::keyClick(grid(), Qt::Key_Up, Qt::ControlModifier);  // already first: nothing moves
  QCOMPARE(image(), top);
  QCOMPARE(grid()->SelectedChannels(), std::vector<int>{1});
  // Ctrl+Down twice puts it back: the image is the pasted one again.
  QTest::keyClick(grid(), Qt::Key_Down, Qt::ControlModifier);
  QTest::keyClick(grid(), Qt::Key_Down, Qt::ControlModifier);
  QCOMPARE(image(), pasted);
  QCOMPARE(grid()->SelectedChannels(), std::vector<int>{3});

  // Ctrl+X is copy and delete.
  SelectRows(grid(), 4, 4);
  QTest::keyClick(grid(), Qt::Key_X, Qt::ControlModifier);
  QVERIFY(!GetChannel(image(), 4));
  QCOMPARE(QGuiApplication::clipboard()->text(),
           QString::fromStdString(ExportChannelsCsv(pasted, ChannelContextOf(state()), '\t', {4})));
}

void ChannelRowsTest::pastedRowsAreReportedAndBadRowsChangeNothing() {
  QVERIFY(StartDesk());
  Report report;
  desk_->services.onDialog = CaptureReport(report);

  // Rows from a spreadsheet without the header, one off the channel step, three rows onto channel 15:
  // the step change is reported and the row that has no channel left is counted.
  const QString row =
      QStringLiteral("\t\t%1\t\t0.000000\t\t88.5\t88.5\t023\tNN\t023\tTone->Tone\tFM\t12.50\t\tHigh\t\t\t\t\t\n");
  QGuiApplication::clipboard()->setText(row.arg("405.003100") + row.arg("406.000000") + row.arg("407.000000"));
  SelectRows(grid(), 15, 15);
  QTest::keyClick(grid(), Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(Rx(grid(), 15), QStringLiteral("405.00250"));
  QCOMPARE(Rx(grid(), 16), QStringLiteral("406.00000"));
  const QString done =
      QStringLiteral("Pasted into channels 15, 16. 1 row(s) not pasted: more rows than selected channels.");
  QCOMPARE(frame().statusBar()->currentMessage(), done);
  QVERIFY(report.shown);
  QCOMPARE(report.heading, done);
  QCOMPARE(report.lines,
           QStringLiteral("Line 1, column Frequency: frequency 405.003100 moved onto the channel step: 405.002500"));
  QVERIFY(ChooseMenuItem(frame(), Command::EditUndo));
  QCOMPARE(image(), start_);

  // A row that cannot be taken names its line and column, and nothing is pasted.
  report = {};
  QGuiApplication::clipboard()->setText(row.arg("401.000000") + row.arg("abc"));
  SelectRows(grid(), 5, 6);
  grid()->setFocus();
  QTest::keyClick(grid(), Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(image(), start_);
  QVERIFY(!undo()->isEnabled());
  QVERIFY(report.shown);
  QCOMPARE(report.heading, QStringLiteral("1 error(s): nothing was written."));
  QCOMPARE(report.lines, QStringLiteral("Line 2, column Frequency: \"abc\" is not a number"));

  // An empty clipboard pastes nothing and says so.
  report = {};
  QGuiApplication::clipboard()->setText(QString());
  QTest::keyClick(grid(), Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(image(), start_);
  QVERIFY(!report.shown);
  QCOMPARE(frame().statusBar()->currentMessage(),
           QStringLiteral("Nothing to paste: the clipboard holds no channel rows."));
}

void ChannelRowsTest::exportAndImportThroughTheFileMenu() {
  QVERIFY(StartDesk());

  // Export: the file form with its CR LF line ends; the name gets .csv when it has no extension.
  desk_->services.saveFileName = desk_->ws.file("channels");
  QVERIFY(ChooseMenuItem(frame(), Command::FileExportCsv));
  QFile file(desk_->ws.file("channels.csv"));
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll().toStdString(), ExportChannelsCsv(start_, ChannelContextOf(state())));
  QVERIFY(frame().statusBar()->currentMessage().startsWith(QStringLiteral("Exported 4 channel(s) to ")));

  // Channels 1 and 2 emptied, then the file imported: they come back exactly, as one undoable step.
  SelectRows(grid(), 1, 2);
  QTest::keyClick(grid(), Qt::Key_Delete);
  QVERIFY(!GetChannel(image(), 1));
  desk_->services.openFileName = desk_->ws.file("channels.csv");
  QVERIFY(ChooseMenuItem(frame(), Command::FileImportCsv));
  QCOMPARE(image(), start_);
  QCOMPARE(frame().statusBar()->currentMessage(),
           QStringLiteral("4 channel(s) taken, 0 row(s) left out. Imported channels 1, 2, 3, 4 from channels.csv."));
  QCOMPARE(frame().CommandAction(Command::EditUndo)->text(), QStringLiteral("&Undo import of channels.csv"));

  // A file that cannot be read is named in a numbered message; nothing changes.
  desk_->services.openFileName = desk_->ws.file("missing.csv");
  QVERIFY(ChooseMenuItem(frame(), Command::FileImportCsv));
  QCOMPARE(image(), start_);
  QVERIFY2(desk_->services.lastMessage().contains(QStringLiteral("missing.csv")),
           qPrintable(desk_->services.lastMessage()));
}

// A file as published: CR line ends, watts, Locations from 0, a row outside the band and one the radio cannot
// do. The rows that fit go onto channels 1.. in file order as one undoable edit; the report is headed by
// the counts and names each row left out.
void ChannelRowsTest::importTakesWhatFitsAsOneStep() {
  QVERIFY(StartDesk());
  Report report;
  desk_->services.onDialog = CaptureReport(report);

  QFile file(desk_->ws.file("published.csv"));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(
      "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode,TStep,Skip,"
      "Power\r"
      "0,Gate,410.000000,,0.000000,,88.5,88.5,023,NN,FM,12.50,,4.0W\r"
      "1,Far,462.562500,,0.000000,,88.5,88.5,023,NN,FM,12.50,,5.0W\r"
      "2,Air,411.000000,,0.000000,,88.5,88.5,023,NN,AM,12.50,,5.0W\r"
      "3,Yard,412.000000,,0.000000,Tone,100.0,88.5,023,NN,NFM,12.50,S,1.0W\r");
  file.close();
  desk_->services.openFileName = file.fileName();
  QVERIFY(ChooseMenuItem(frame(), Command::FileImportCsv));

  QCOMPARE(Rx(grid(), 1), QStringLiteral("410.00000"));
  QCOMPARE(Rx(grid(), 2), QStringLiteral("412.00000"));
  QCOMPARE(Rx(grid(), 3), QStringLiteral("403.00000"));  // untouched
  QVERIFY(GetChannel(image(), 1)->highPower());
  QVERIFY(!GetChannel(image(), 2)->highPower());
  QVERIFY(report.shown);
  QCOMPARE(report.heading,
           QStringLiteral("2 channel(s) taken, 2 row(s) left out. Imported channels 1, 2 from published.csv."));
  QCOMPARE(report.lines,
           QStringLiteral("Line 3, column Frequency: receive 462.562500 MHz lies outside the band 400-420 MHz\n"
                          "Line 4, column Mode: the radio cannot do \"AM\"\n"
                          "The Locations are not all channel numbers 1 to 16: the 4 rows went onto channels 1 to 16 in "
                          "file order.\n"
                          "Line 2, column Power: the radio has no level of 4.0W, taken as the nearer one, 5.0W\n"
                          "Line 2, column Name: the radio stores no channel names; the names of 2 row(s) were not "
                          "taken"));
  QCOMPARE(frame().CommandAction(Command::EditUndo)->text(), QStringLiteral("&Undo import of published.csv"));
  QVERIFY(ChooseMenuItem(frame(), Command::EditUndo));
  QCOMPARE(image(), start_);

  // A file none of whose rows fits changes nothing and says why.
  report = {};
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("Location,Frequency\n1,462.562500\n");
  file.close();
  QVERIFY(ChooseMenuItem(frame(), Command::FileImportCsv));
  QCOMPARE(image(), start_);
  QVERIFY(!frame().CommandAction(Command::EditUndo)->isEnabled());
  QCOMPARE(report.heading, QStringLiteral("None of the 1 row(s) can be taken: nothing written."));
  QCOMPARE(frame().statusBar()->currentMessage(), report.heading);
}

// Export CSV onto the parameter file that is open: the question names it; No keeps it, Yes replaces it.
void ChannelRowsTest::exportNeverReplacesAParameterFileUnasked() {
  QVERIFY(StartDesk());
  const QString dat = desk_->ws.file("rows.dat");
  QFile file(dat);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray before = file.readAll();
  file.close();

  desk_->services.saveFileName = dat;
  desk_->services.answers = {UiServices::Answer::No};
  QVERIFY(ChooseMenuItem(frame(), Command::FileExportCsv));
  QCOMPARE(desk_->services.questionTexts(),
           QStringList{QDir::toNativeSeparators(dat) + QStringLiteral(" is a parameter file. Replace it with the "
                                                                      "channels as CSV rows?")});
  QCOMPARE(desk_->services.buttons.back(), UiServices::Buttons::YesNoDefaultNo);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll(), before);
  file.close();

  desk_->services.answers = {UiServices::Answer::Yes};
  QVERIFY(ChooseMenuItem(frame(), Command::FileExportCsv));
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll().toStdString(), ExportChannelsCsv(image(), ChannelContextOf(state())));
  file.close();

  // A CSV file is replaced without this question (the dialog asked its own).
  desk_->services.saveFileName = desk_->ws.file("rows.csv");
  QVERIFY(ChooseMenuItem(frame(), Command::FileExportCsv));
  QCOMPARE(desk_->services.questionTexts().size(), 2);
}

// The real save dialog, as a person types a name without extension: Export CSV gets .csv, Save .dat.
void ChannelRowsTest::theSaveDialogAppendsTheSuffixOfItsFilter() {
  Workspace ws;
  QtUiServices services;
  for (const QString& filter : {QStringLiteral("CSV files (*.csv)"), QStringLiteral("Parameter files (*.dat)")}) {
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      QVERIFY(name);
      name->setFocus();
      QTest::keyClicks(name, QStringLiteral("channels"));
      QTest::keyClick(name, Qt::Key_Return);
    });
    QString chosen = services.SaveFileName(nullptr, filter, ws.path());
    QCOMPARE(QFileInfo(chosen).fileName(), QStringLiteral("channels.") + DefaultSuffixOf(filter));
  }
}

// A file from the field (voice language 07, time-out 20, look-back 00, identity byte 00): Ctrl+V of a row
// changes that channel's record and scan byte and nothing else.
void ChannelRowsTest::pasteKeepsBytesNoListOffers() {
  QVERIFY(StartDesk([](RadioImage& rows) {
    rows.SetByte(kVoiceLanguageAddr, 0x07);
    rows.SetByte(kTimeOutAddr, 0x20);
    rows.SetByte(kLookBackAddr, 0x00);
    rows.SetByte(0x03D5, 0x00);
  }));
  SelectRows(grid(), 1, 1);
  QTest::keyClick(grid(), Qt::Key_C, Qt::ControlModifier);
  SelectRows(grid(), 9, 9);
  QTest::keyClick(grid(), Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(Rx(grid(), 9), QStringLiteral("401.00000"));
  for (int a = 0; a < kImageBytes; ++a)
    if (a < ChannelAddr(9) || a >= ChannelAddr(10))
      QVERIFY2(image().Byte(a) == start_.Byte(a) || a == kScanListAddr + 8, qPrintable(QString::number(a, 16)));
}

QTEST_MAIN(ChannelRowsTest)
#include "gui_channel_rows_test.moc"
