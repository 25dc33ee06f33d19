// The printout: pages, header and page numbers read back from the PDF, the Print and Print
// Preview commands, and qtrprog print.
#include <QDir>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "core/app/commands.h"
#include "core/data/memory_map.h"
#include "core/data/tones.h"
#include "core/files/param_file.h"
#include "print/config_printout.h"
#include "support/gui_test_support.h"
#include "support/programs.h"

using namespace qtr;
using namespace qtr::gui;
using namespace qtr::print;
using namespace qtr::gui::test;

namespace {

// A fixed print time lets the header line be matched exactly: the page loop expects it as
// year-month-day hours:minutes:seconds.
const QDateTime kPrintedAt(QDate(2024, 5, 6), QTime(7, 8, 9));

// Finds the tool on PATH and returns its standard output. When the tool is absent it returns a
// "missing" text instead, so the callers' checks fail on that text. The wait is at most 30
// seconds, and whatever output exists by then is returned.
QString Run(const QString& tool, const QStringList& args) {
  QString exe = QStandardPaths::findExecutable(tool);
  if (exe.isEmpty()) return "missing " + tool;
  QProcess p;
  p.start(exe, args);
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Takes the page count from pdfinfo's "Pages:" line: the text after the six-character label,
// trimmed and read as a number. Returns -1 when no such line appears, for instance when pdfinfo is
// missing, so every page comparison then fails.
int PdfPages(const QString& pdf) {
  for (const QString& line : Run("pdfinfo", {pdf}).split('\n'))
    if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
  return -1;
}

// Extracts a single page (first and last both set to page). -layout keeps the line arrangement,
// and "-" sends the text to standard output, which Run returns.
QString PdfText(const QString& pdf, int page) {
  return Run("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), "-layout", pdf, "-"});
}

// Channel 3 on 146.52 MHz with a 67.0 Hz decode tone and D023N encode tone.
void PutChannel(AppState& s) {
  // Receive and transmit share one frequency. Tone::Ctcss takes tenths of a hertz (670 prints as
  // 67.0), and the Dcs tone with false is expected to print as D023N.
  Channel c;
  c.rx = Frequency::Parse("146.52000");
  c.tx = c.rx;
  c.rxToneWord = Tone::Ctcss(670).Word();
  c.txToneWord = Tone::Dcs(0x023, false).Word();
  // QVERIFY returns only from this helper on failure, so the calling test goes on and fails later
  // on the missing channel text.
  QVERIFY(SetChannel(s.image, 3, c));
}

}  // namespace

class PrintTest : public QObject {
  Q_OBJECT
 private slots:
  void pdfPagesCarryHeaderAndPageNumbers_data();
  void pdfPagesCarryHeaderAndPageNumbers();
  void printCommandAndPreviewMakeTheSamePages();
  void commandLinePrintsWithoutDisplay();
};

// Each row holds the language setting, whether the service side is on, and the expected page
// count; the service side adds a second page.
void PrintTest::pdfPagesCarryHeaderAndPageNumbers_data() {
  QTest::addColumn<QString>("language");
  QTest::addColumn<bool>("service");
  QTest::addColumn<int>("pages");
  QTest::newRow("Chinese") << "100000" << false << 1;
  QTest::newRow("English") << "200000" << false << 1;
  QTest::newRow("Chinese, service side") << "100000" << true << 2;
  QTest::newRow("English, service side") << "200000" << true << 2;
}

void PrintTest::pdfPagesCarryHeaderAndPageNumbers() {
  QFETCH(QString, language);
  QFETCH(bool, service);
  QFETCH(int, pages);
  Workspace ws;
  ws.setSetting("language", "language", language.toStdString());
  // An empty file of this name in the workspace turns the service side on, which the rows expect
  // to add its page and text 8054.
  if (service) ws.touch("qmwrtplk57.txt");
  AppState s = StartUp("qtr20p", ws.dir());
  PutChannel(s);
  // textBase picks the shipped texts the expected strings come from, and whether the page number
  // is in its Chinese or English form.
  const int base = s.textBase;
  QString pdf = ws.file("out.pdf");
  QCOMPARE(WriteConfigPdf(s, pdf, kPrintedAt), 0);
  QCOMPARE(PdfPages(pdf), pages);

  QString all;
  // Every page must carry the header with the edition name, the fixed print time and its own "page
  // i of pages".
  for (int i = 1; i <= pages; ++i) {
    QString text = PdfText(pdf, i);
    all += text;
    QVERIFY2(text.contains(ShippedText(4073, base) + " - QTR20P"), qPrintable(text));
    QVERIFY(text.contains(ShippedText(8050, base) + ": 2024-05-06 07:08:09"));
    QString number = base == kChineseBase ? QString("第 %1 页/共 %2 页").arg(i).arg(pages)
                                          : QString("Page %1/Total %2").arg(i).arg(pages);
    QVERIFY2(text.contains(number), qPrintable(number + "\n" + text));
  }
  // These may land on any page, so they are looked up in the joined text of all pages.
  for (const QString& expected : {ShippedText(4005, base), ShippedText(4013, base), QString("RQ710-01 (400-420MHz)"),
                                  QString("146.52000"), QString("67.0"), QString("D023N")})
    QVERIFY2(all.contains(expected), qPrintable(expected));
  // Every label and value is printed whole: none loses its end to an ellipsis.
  QVERIFY2(!all.contains(QChar(0x2026)), qPrintable(all));
  // Text 8054 appears exactly when the service side is on.
  QCOMPARE(all.contains(ShippedText(8054, base)), service);
  if (service) QVERIFY(PdfText(pdf, 2).contains("410.05000"));  // a test channel of the F8 default image
}

void PrintTest::printCommandAndPreviewMakeTheSamePages() {
  Desk desk;
  desk.ws.touch("qmwrtplk57.txt");
  desk.Start("qtr20p", "200000");
  PutChannel(desk.state());
  QString printed = desk.ws.file("printed.pdf");
  // The print dialog is never shown: the handler points its printer at a PDF file and accepts, so
  // the command prints into that file.
  desk.services.onDialog = [&](QDialog& d) {
    auto* dialog = qobject_cast<QPrintDialog*>(&d);
    if (!dialog) return int(QDialog::Rejected);
    dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog->printer()->setOutputFileName(printed);
    return int(QDialog::Accepted);
  };
  QVERIFY(desk.frame().RunCommand(Command::FilePrint));
  QString reference = desk.ws.file("reference.pdf");
  // The command's own print time is not fixed, so the reference serves only for the page count;
  // page numbers and the channel frequency are checked directly.
  QCOMPARE(WriteConfigPdf(desk.state(), reference, kPrintedAt), 0);
  const int pages = PdfPages(reference);
  QCOMPARE(PdfPages(printed), pages);
  QVERIFY(PdfText(printed, pages).contains(QString("Page %1/Total %1").arg(pages)));
  QVERIFY(PdfText(printed, 1).contains("146.52000"));

  int previewPages = -1;
  desk.services.onDialog = [&](QDialog& d) {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(&d);
    if (!preview) return int(QDialog::Rejected);
    auto* widget = preview->findChild<QPrintPreviewWidget*>();
    if (!widget) return int(QDialog::Rejected);
    // updatePreview lays out the document first, so pageCount counts the rendered pages.
    widget->updatePreview();
    previewPages = widget->pageCount();
    return int(QDialog::Accepted);
  };
  QVERIFY(desk.frame().RunCommand(Command::FilePrintPreview));
  QCOMPARE(previewPages, pages);
}

void PrintTest::commandLinePrintsWithoutDisplay() {
  Workspace ws;
  ws.touch("qmwrtplk57.txt");
  AppState s = StartUp("qtr20p", ws.dir());
  PutChannel(s);
  QString dat = ws.file("radio.dat");
  QCOMPARE(SaveParameterFile(dat.toStdString(), s.image), 0);
  // The state switches to English texts so that the reference matches the run with --lang en.
  s.textBase = kEnglishBase;
  s.profile.setTextBase(kEnglishBase);
  s.filePath = dat.toStdString();
  QString reference = ws.file("reference.pdf");
  QCOMPARE(WriteConfigPdf(s, reference, kPrintedAt), 0);

  // Runs qtrprog on the workspace with every display variable unset, so printing must work without
  // a display. Standard error goes into err when asked, and the exit code is returned.
  auto qtrprog = [&](const QStringList& args, QString* err = nullptr) {
    std::vector<std::string> argv = {qtr::test::kQtrprog, "--dir", ws.dir()};
    for (const QString& a : args) argv.push_back(a.toStdString());
    qtr::test::RunOptions options;
    options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    options.errPath = ws.file("qtrprog.err").toStdString();
    qtr::test::Outcome o = qtr::test::Run(argv, options);
    if (err) *err = QString::fromStdString(o.err);
    return o.code;
  };
  QString out = ws.file("cli.pdf");
  QCOMPARE(qtrprog({"--lang", "en", "print", dat, "-o", out}), 0);
  const int pages = PdfPages(reference);
  QCOMPARE(PdfPages(out), pages);
  QString first = PdfText(out, 1);
  QVERIFY(first.contains(ShippedText(4073, kEnglishBase) + " - QTR20P"));
  QVERIFY(first.contains(ShippedText(8050, kEnglishBase) + ": "));
  QVERIFY(PdfText(out, pages).contains(ShippedText(8054, kEnglishBase)));
  QVERIFY(PdfText(out, pages).contains(QString("Page %1/Total %1").arg(pages)));

  QString err;
  // Exit code 3 comes for an unreadable input and for an unwritable output, whose message carries
  // 8058 and the path; 2 comes when -o is left out.
  QCOMPARE(qtrprog({"print", ws.file("missing.dat"), "-o", out}, &err), 3);
  QCOMPARE(qtrprog({"print", dat}, &err), 2);
  QCOMPARE(qtrprog({"--lang", "en", "print", dat, "-o", "/nonexistent-dir/x.pdf"}, &err), 3);
  QVERIFY2(err.contains("[8058]") && err.contains("/nonexistent-dir/x.pdf"), qPrintable(err));
}

QTEST_MAIN(PrintTest)
#include "gui_print_test.moc"
