/*
 * Runs a radio read or write behind a dialog: LinkDialog owns the shared buttons, progress bar,
 * done line, frame log and worker thread, and ReadDialog and WriteDialog supply Start. Start
 * checks the port and snapshots what the operation needs, then hands the operation and a
 * completion function to RunOnPort. RunInWorker runs work on a QThread and calls its completion on
 * the GUI thread once the thread has finished. Callbacks from the worker reach the widgets only
 * through queued calls, and cancellation is an atomic flag the operation reads. While running()
 * holds, closing, Escape and done() are refused.
 */
#include "gui/link/link_dialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QThread>
#include <QVBoxLayout>

#include "core/app/link_state.h"
#include "core/files/backups.h"
#include "core/link/port_factory.h"
#include "core/link/port_names.h"
#include "core/link/protocol.h"
#include "core/link/read_operation.h"
#include "core/link/write_operation.h"
#include "core/messages.h"
#include "gui/app/notices.h"
#include "sim/built_in_radio.h"

namespace qtr::gui {

// The maker is called with a port name and the edition; the edition picks the built-in ports
// passed on to MakePort.
PortMaker DefaultPortMaker() {
  return [](const std::string& name, const std::string& edition) { return MakePort(name, sim::BuiltInPorts(edition)); };
}

// None of the buttons is auto-default, so Enter is left to keyPressEvent. The log keeps at most
// 2000 blocks and drops the oldest. Cancel stays disabled until RunInWorker enables it. The
// auto-close box is checked only when the saved setting is exactly "yes".
LinkDialog::LinkDialog(AppState& state, UiServices& services, PortMaker ports, QWidget* parent)
    : QDialog(parent), state_(state), services_(services), ports_(std::move(ports)) {
  action_ = new QPushButton(this);
  cancel_ = new QPushButton(Text(3034), this);
  close_ = new QPushButton(Text(kMsgCloseButton), this);
  autoClose_ = new QCheckBox(Text(3003), this);
  progress_ = new QProgressBar(this);
  log_ = new QPlainTextEdit(this);
  done_ = new QLabel(this);
  done_->setObjectName("doneLine");
  action_->setObjectName("actionButton");
  cancel_->setObjectName("cancelButton");
  close_->setObjectName("closeButton");
  autoClose_->setObjectName("autoCloseBox");
  progress_->setObjectName("progressBar");
  log_->setObjectName("frameLog");
  log_->setReadOnly(true);
  log_->setMaximumBlockCount(2000);
  action_->setAutoDefault(false);
  cancel_->setAutoDefault(false);
  cancel_->setEnabled(false);
  close_->setAutoDefault(false);
  progress_->setValue(0);
  autoClose_->setChecked(state_.profile.ReadSetting(kSettingAutoCloseLinkWindow) == "yes");
  // The frame log is a service aid: without the service side it stays out of sight.
  log_->setVisible(state_.serviceMarker);
  // Each handler checks running() again, so a click that arrives in the wrong state does nothing.
  connect(cancel_, &QPushButton::clicked, this, [this] {
    if (running()) RequestCancel();
  });
  connect(action_, &QPushButton::clicked, this, [this] {
    if (!running()) Start();
  });
  connect(close_, &QPushButton::clicked, this, [this] {
    if (!running()) reject();
  });
}

// Blocks until a running worker has finished and its finished handler has run, because the
// worker's callbacks refer to this dialog.
LinkDialog::~LinkDialog() { WaitForOperation(); }

// Called once by each subclass constructor; extra is remembered so that RunInWorker can disable it
// during an operation. The log is added last with stretch 1 and takes the spare height.
void LinkDialog::LayOut(QPushButton* extra, QCheckBox* option) {
  extra_ = extra;
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(autoClose_);
  if (option) buttons->addWidget(option);
  buttons->addStretch();
  if (extra) buttons->addWidget(extra);
  buttons->addWidget(action_);
  buttons->addWidget(cancel_);
  buttons->addWidget(close_);
  auto* all = new QVBoxLayout(this);
  all->addWidget(progress_);
  all->addWidget(done_);
  all->addLayout(buttons);
  all->addWidget(log_, 1);
  action_->setFocus();
}

QString LinkDialog::Text(int n) const { return QString::fromStdString(state_.LoadText(n)); }

// Built on the GUI thread, but the functions run on the worker. Progress, log lines and clearing
// are posted as queued calls by name, so those methods must stay invokable under these names;
// cancelled only reads the atomic flag.
LinkCallbacks LinkDialog::Callbacks() {
  LinkCallbacks cb;
  cb.progress = [this](int position, int maximum) {
    QMetaObject::invokeMethod(this, "SetProgress", Qt::QueuedConnection, Q_ARG(int, position), Q_ARG(int, maximum));
  };
  cb.logLine = [this](const std::string& line) {
    QMetaObject::invokeMethod(this, "AppendLog", Qt::QueuedConnection, Q_ARG(QString, QString::fromStdString(line)));
  };
  cb.logCleared = [this] { QMetaObject::invokeMethod(this, "ClearLog", Qt::QueuedConnection); };
  cb.cancelled = [this] { return cancelRequested_.load(); };
  return cb;
}

void LinkDialog::AppendLog(const QString& line) { log_->appendPlainText(line); }
void LinkDialog::ClearLog() { log_->clear(); }
// The range starts at 1, so position 1 shows an empty bar and position maximum shows a full one.
void LinkDialog::SetProgress(int position, int maximum) {
  progress_->setRange(1, maximum);
  progress_->setValue(position);
}

// Clears the cancel flag, disables every button but Cancel and starts the timer that TellDone
// reads. The finished handler runs on the GUI thread with this as context: it schedules the thread
// for deletion, clears worker_ (which WaitForOperation watches), restores the buttons and only
// then calls done.
void LinkDialog::RunInWorker(std::function<void()> work, std::function<void()> done) {
  cancelRequested_ = false;
  action_->setEnabled(false);
  if (extra_) extra_->setEnabled(false);
  cancel_->setEnabled(true);
  close_->setEnabled(false);
  setCursor(Qt::BusyCursor);
  done_->clear();
  elapsed_.start();
  worker_ = QThread::create(std::move(work));
  connect(worker_, &QThread::finished, this, [this, done = std::move(done)] {
    worker_->deleteLater();
    worker_ = nullptr;
    unsetCursor();
    cancel_->setEnabled(false);
    close_->setEnabled(true);
    action_->setEnabled(true);
    if (extra_) extra_->setEnabled(true);
    done();
  });
  worker_->start();
}

// Loops until current() returns null, which happens only once the finished handler has cleared the
// pointer. A thread that is still running is waited for in a local event loop; for one that has
// already finished, processing events is enough. The second processEvents delivers the queued
// finished handler.
void WaitForWorker(const std::function<QThread*()>& current) {
  while (QThread* worker = current()) {
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    if (worker->isFinished())
      QCoreApplication::processEvents();
    else
      loop.exec();
    QCoreApplication::processEvents();
  }
}

void LinkDialog::WaitForOperation() {
  WaitForWorker([this] { return worker_; });
}

QString LinkDialog::MessageText(int message, const std::string& arg) const {
  return QString::fromStdString(state_.profile.MessageText(message, arg));
}

QString LinkDialog::MessageText(int message, const std::vector<std::string>& args) const {
  return QString::fromStdString(state_.profile.MessageText(message, args));
}

// The elapsed time is passed in seconds with fractions: 12345 ms gives 12.345.
void LinkDialog::TellDone(bool write, const std::string& model, Generation generation) {
  QString text = LinkDoneNotice(state_, write, model, generation, elapsed_.elapsed() / 1000.0);
  done_->setText(text);
  emit operationDone(text);
}

// simplified joins a multi-line message into the single line that the label and the signal carry.
void LinkDialog::TellNotDone(const QString& text) {
  QString line = text.simplified();
  done_->setText(line);
  emit operationDone(line);
}

// Message 0 stands for no message; Finish then gets an empty text and may close the dialog.
void LinkDialog::Finish(int message, const std::string& arg, bool close) {
  Finish(message ? MessageText(message, arg) : QString(), close);
}

// A non-empty text is shown in a message box and the dialog stays open, whatever close says; only
// an empty text lets a checked auto-close box accept the dialog.
void LinkDialog::Finish(const QString& text, bool close) {
  if (!text.isEmpty()) {
    services_.Message(this, text, QString::fromStdString(state_.edition).toUpper());
    return;
  }
  action_->setFocus();
  if (close && autoClose_->isChecked()) accept();
}

void LinkDialog::RequestCancel() { cancelRequested_ = true; }

void LinkDialog::keyPressEvent(QKeyEvent* event) {
  // Enter starts the operation; Escape closes the dialog once no operation runs (stopping one is
  // Cancel's, which may ask first).
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (!running()) action_->click();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    if (!running()) reject();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Closing during an operation only asks for cancellation and ignores the close; the window can be
// closed once the operation has ended.
void LinkDialog::closeEvent(QCloseEvent* event) {
  if (running()) {  // the port and the image are the operation's until it ends
    RequestCancel();
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

// Every accept and reject passes through here, so this check blocks them all while an operation
// runs; the auto-close choice is saved only when the dialog really ends.
void LinkDialog::done(int result) {
  if (running()) return;
  state_.profile.WriteSetting(kSettingAutoCloseLinkWindow, autoClose_->isChecked() ? "yes" : "no");
  QDialog::done(result);
}

ReadDialog::ReadDialog(AppState& state, UiServices& services, PortMaker ports, QWidget* parent)
    : LinkDialog(state, services, std::move(ports), parent) {
  setObjectName("ReadDialog");
  setWindowTitle(Text(3017));
  action_->setText(Text(3004));
  LayOut();
}

// A port name that resolves to no kind shows the no-port message without closing, and Start
// returns before any thread is made.
bool LinkDialog::PortChosen() {
  if (ResolvePortName(state_.port).kind != PortKind::None) return true;
  Finish(kMsgNoPort, "", false);
  return false;
}

// The edition and a copy of the image are captured by value, so the worker never reads state_. On
// success the backup's message and path replace the read's, so a good read reports only a backup
// that could not be kept.
void ReadDialog::Start() {
  if (!PortChosen()) return;
  auto result = std::make_shared<ReadResult>();
  std::string edition = state_.edition;
  RadioImage current = state_.image;
  LinkCallbacks cb = Callbacks();
  RunOnPort<ReadResult>(
      result, edition, [=](ISerialPort& p) { return ReadOperation(p, edition, current, cb).Run(); },
      [this, result] {
        int message = result->message;
        std::string arg = result->messageArg;
        // A read for comparison keeps its result in compared_ and leaves the working image
        // untouched.
        if (result->ok() && forComparison_) {
          compared_ = *result;
        } else if (result->ok()) {
          ApplyReadResult(state_, *result, Text(8310).toStdString());
        }
        if (result->ok()) {
          // A backup that cannot be kept is told; the read is taken all the same.
          BackupOutcome kept = KeepBackup(state_.profile.appDir(), BackupKind::Read, result->modelCode, result->image);
          message = kept.message;
          arg = kept.path;
          TellDone(false, result->modelCode, result->generation);
        } else {
          TellNotDone(MessageText(kMsgReadNotDone, MessageText(message, arg).toStdString()));
        }
        // Finish shows any message first; a comparison read is then accepted whatever the
        // auto-close box says.
        Finish(message, arg, true);
        // The comparison is what was asked for: it follows at once.
        if (compared_) accept();
      });
}

// Has an effect only when called before Start; it changes where the result goes and the title.
void ReadDialog::ReadForComparison() {
  forComparison_ = true;
  setWindowTitle(Text(8457));
}

// The test button shows only on the service side. Verify is checked unless the setting is exactly
// "no", and each toggle is saved at once.
WriteDialog::WriteDialog(AppState& state, UiServices& services, PortMaker ports, QWidget* parent)
    : LinkDialog(state, services, std::move(ports), parent),
      batch_(state.profile, state.profile.ReadSetting(kSettingBatchReport), WriteBatchLog::AfterFailure::SameRadio) {
  setObjectName("WriteDialog");
  setWindowTitle(Text(3018));
  action_->setText(Text(3005));
  test_ = new QPushButton(Text(3033), this);
  test_->setObjectName("testButton");
  test_->setAutoDefault(false);
  test_->setVisible(state_.serviceMarker);
  connect(test_, &QPushButton::clicked, this, &WriteDialog::DryRun);
  verify_ = new QCheckBox(Text(kMsgVerifyOption), this);
  verify_->setObjectName("verifyAfterWriting");
  verify_->setChecked(state_.profile.ReadSetting(kSettingVerifyAfterWrite) != "no");
  connect(verify_, &QCheckBox::toggled, this,
          [this](bool on) { state_.profile.WriteSetting(kSettingVerifyAfterWrite, on ? "yes" : "no"); });
  LayOut(test_, verify_);
}

bool WriteDialog::AskMismatch() {
  return services_.Ask(this, Text(kMsgAskMismatch), Text(90006), UiServices::Buttons::YesNoDefaultNo) ==
         UiServices::Answer::Yes;
}

// Asks before stopping; the base flag is set only after Yes, and only if the write is still
// running.
void WriteDialog::RequestCancel() {
  if (services_.Ask(this, Text(kMsgAskStopWrite), Text(90006), UiServices::Buttons::YesNoDefaultNo,
                    QMessageBox::Warning) != UiServices::Answer::Yes)
    return;
  // The write may have ended while the question was open.
  if (running()) LinkDialog::RequestCancel();
}

// The snapshot and the verify choice are fixed when the write starts. kept is shared: the worker
// writes it during progress, and the completion reads it only after the thread has finished.
void WriteDialog::Start() {
  if (!PortChosen()) return;
  auto result = std::make_shared<WriteResult>();
  WriteSnapshot snap = SnapshotForWrite(state_);
  snap.verify = verify_->isChecked();
  progress_->resetFormat();
  LinkCallbacks cb = Callbacks();
  // The image is kept once the first block is about to overwrite the radio's memory (the progress of
  // block 1), not for a write that ends before: no radio, or No to the model question. A backup that
  // cannot be kept is told at the end and the write goes on.
  auto kept = std::make_shared<std::optional<BackupOutcome>>();
  cb.progress = [progress = cb.progress, kept, dir = state_.profile.appDir(), model = state_.modelCode,
                 image = state_.image](int position, int maximum) {
    if (position == 1 && !*kept) *kept = KeepBackup(dir, BackupKind::Write, model, image);
    progress(position, maximum);
  };
  // The question is asked on the GUI thread while the worker waits for the answer.
  MismatchQuestion ask = [this] {
    bool yes = false;
    QMetaObject::invokeMethod(
        this, [this, &yes] { yes = AskMismatch(); }, Qt::BlockingQueuedConnection);
    return yes;
  };
  RunOnPort<WriteResult>(
      result, snap.edition, [=](ISerialPort& p) { return WriteOperation(p, snap, cb, ask).Run(); },
      [this, result, kept] {
        // The result is applied even when the write was declined or failed. A declined write shows
        // only the nothing-written line and returns before Finish, so there is no message box, no
        // auto-close, and the action text and batch record stay as they were.
        ApplyWriteResult(state_, *result, Text(8316).toStdString());
        if (result->declined) {
          TellNotDone(Text(kMsgNothingWritten));
          return;
        }
        if (result->ok())
          TellDone(true, result->radioModel, *result->radioGeneration);  // it answered
        else
          TellNotDone(
              MessageText(kMsgWriteNotDone, MessageText(result->message, WriteMessageArgs(*result)).toStdString()));
        // The batch record's line becomes the progress bar's text; resetFormat in Start clears it
        // before the next write.
        progress_->setFormat(QString::fromStdString(batch_.Record(*result, state_.port)));
        // The message box text is built in order: the failure itself, each write note, a backup
        // that could not be kept, then a report that could not be written.
        QString text = result->ok() ? QString() : MessageText(result->message, WriteMessageArgs(*result));
        for (const WriteNote& note : WriteNotes(*result)) text += "\n\n" + MessageText(note.message, note.args);
        if (*kept && (*kept)->message)
          text += (text.isEmpty() ? "" : "\n\n") + MessageText((*kept)->message, (*kept)->path);
        if (batch_.reportFailed())
          text += (text.isEmpty() ? "" : "\n\n") + MessageText(kMsgReportFailed, batch_.report());
        // After a radio that failed, the same radio is the one to write again.
        if (!result->ok() && batch_.tally().written > 0)
          action_->setText(Text(kMsgWriteAgain));
        else if (batch_.tally().written > 0)
          action_->setText(MessageText(kMsgWriteNextRadio, std::to_string(batch_.radios() + 1)));
        // By now the action button names what comes next: after a failure once a radio has been
        // written, the same radio again; otherwise the next radio's number, radios() + 1, so 3
        // after two. Any collected text keeps the dialog open.
        Finish(text, true);
      });
}

// Runs on the GUI thread with no worker and no port, and only this run's frames stay in the
// cleared log. processEvents delivers the queued log and progress calls from Callbacks before the
// result is applied and Finish may close the dialog.
void WriteDialog::DryRun() {
  if (running()) return;  // its frames would mix with the live log
  log_->clear();
  WriteResult r = DryRunWrite(SnapshotForWrite(state_), Callbacks());
  QCoreApplication::processEvents();
  ApplyWriteResult(state_, r, Text(8316).toStdString());
  Finish(0, "", true);
}

}  // namespace qtr::gui
