// The read and write dialogs: the operation runs on a worker thread while the dialog stays modal,
// repaints, shows progress and the frame log, and offers Cancel between frames.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "core/app/app_state.h"
#include "core/app/link_state.h"
#include "core/data/generation.h"
#include "core/link/protocol.h"
#include "core/link/read_operation.h"
#include "core/link/serial_port.h"
#include "core/link/write_batch.h"
#include "gui/app/ui_services.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QThread;

namespace qtr::gui {

// Makes the port for a stored port name; called on the worker thread, which then owns the port.
using PortMaker = std::function<std::unique_ptr<ISerialPort>(const std::string& name, const std::string& edition)>;
PortMaker DefaultPortMaker();

// Processes events until current() gives no thread (the handler of the thread's end clears it).
void WaitForWorker(const std::function<QThread*()>& current);

class LinkDialog : public QDialog {
  Q_OBJECT
 public:
  LinkDialog(AppState& state, UiServices& services, PortMaker ports, QWidget* parent);
  ~LinkDialog() override;

  QPushButton* actionButton() const { return action_; }
  QPushButton* cancelButton() const { return cancel_; }
  // Closes the dialog once no operation runs, as Escape does then.
  QPushButton* closeButton() const { return close_; }
  QCheckBox* autoCloseBox() const { return autoClose_; }
  QProgressBar* progress() const { return progress_; }
  QPlainTextEdit* log() const { return log_; }
  // The line that says what the last operation did; empty until one went through.
  QLabel* doneLine() const { return done_; }
  bool running() const { return worker_ != nullptr; }
  // Blocks (processing events) until a running operation has ended; for tests and close.
  void WaitForOperation();

 signals:
  // An operation ended: what it did, or that it failed or was cancelled, for the main window's
  // status bar too.
  void operationDone(const QString& text);

 protected:
  // Starts the operation on a worker thread.
  virtual void Start() = 0;
  void RunInWorker(std::function<void()> work, std::function<void()> done);
  // RunInWorker for an operation on the chosen port, which is made on the worker thread; a port that
  // cannot be made gives message 3030 in result. A port the operation went through on is remembered
  // as the last one that worked.
  template <class Result>
  void RunOnPort(std::shared_ptr<Result> result, const std::string& edition,
                 std::function<Result(ISerialPort&)> operation, std::function<void()> done) {
    RunInWorker(
        [=, this, port = state_.port] {
          auto p = ports_(port, edition);
          if (!p) {
            result->message = kMsgPortOpen;
            result->messageArg = port;
            return;
          }
          *result = operation(*p);
        },
        [this, result, port = state_.port, done = std::move(done)] {
          if (result->ok()) NoteWorkedPort(state_.profile, port);
          done();
        });
  }
  LinkCallbacks Callbacks();
  // After success: the done line and operationDone say what was done with which radio, and how long
  // it took.
  void TellDone(bool write, const std::string& model, Generation generation);
  // After a failure, a cancel or a refusal: the done line and operationDone say so, so that the
  // notice of an earlier success does not stand.
  void TellNotDone(const QString& text);
  // Shows the message of a failed operation; after success, closes when the box says so.
  void Finish(int message, const std::string& arg, bool close);
  void Finish(const QString& text, bool close);
  // Text of a message with %1 filled in.
  QString MessageText(int message, const std::string& arg) const;
  QString MessageText(int message, const std::vector<std::string>& args) const;
  // False (with a message) while no port is chosen in the settings.
  bool PortChosen();
  // Cancel and closing the window while an operation runs: asks it to stop between frames.
  virtual void RequestCancel();
  // Progress bar, then the buttons (with an extra one before the action, idle like it while an
  // operation runs, and an option box after the auto-close box), then the log.
  void LayOut(QPushButton* extra = nullptr, QCheckBox* option = nullptr);
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;
  QString Text(int n) const;

  AppState& state_;
  UiServices& services_;
  PortMaker ports_;
  QPushButton* action_;
  QPushButton* cancel_;
  QPushButton* close_;
  QCheckBox* autoClose_;
  QProgressBar* progress_;
  QPlainTextEdit* log_;
  QLabel* done_;
  QPushButton* extra_ = nullptr;
  QElapsedTimer elapsed_;
  QThread* worker_ = nullptr;
  std::atomic<bool> cancelRequested_{false};

 private slots:
  void AppendLog(const QString& line);
  void ClearLog();
  void SetProgress(int position, int maximum);
};

class ReadDialog : public LinkDialog {
  Q_OBJECT
 public:
  ReadDialog(AppState& state, UiServices& services, PortMaker ports = DefaultPortMaker(), QWidget* parent = nullptr);
  // Compare with radio: a successful read is held for the comparison and closes the dialog; the working
  // image, its modified flag and its history stay as they are. The backup is kept as for any read.
  void ReadForComparison();
  // The radio read for a comparison; empty until one went through.
  const std::optional<ReadResult>& comparedRead() const { return compared_; }

 protected:
  void Start() override;

 private:
  bool forComparison_ = false;
  std::optional<ReadResult> compared_;
};

class WriteDialog : public LinkDialog {
  Q_OBJECT
 public:
  WriteDialog(AppState& state, UiServices& services, PortMaker ports = DefaultPortMaker(), QWidget* parent = nullptr);
  QPushButton* testButton() const { return test_; }
  // Verify after writing: stored in system.ini, on unless switched off there.
  QCheckBox* verifyBox() const { return verify_; }
  // Radio after radio: after a success the action button says "Write next radio (N)", after a failure it
  // writes the same radio again under its number; every write of this dialog is counted, and with [option] batch_report
  // in system.ini it gets a row in that report.
  const WriteBatchLog& batch() const { return batch_; }
  // The Test button: the frames of a write, logged with the reply 06; no port is touched.
  void DryRun();

 protected:
  void Start() override;
  // Stopping a write may leave the radio half written: asked first, No being the default.
  void RequestCancel() override;

 private:
  bool AskMismatch();
  QPushButton* test_;
  QCheckBox* verify_;
  WriteBatchLog batch_;
};

}  // namespace qtr::gui
