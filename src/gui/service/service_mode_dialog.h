// TestModeDialog: the test mode's window, a view on TestModeSession. Every exchange runs on the dialog's
// own worker thread, which owns the port for the whole session, so the window keeps painting. What the
// user asks for while a frame is under way waits its turn in order; a live value waits only as the
// newest one.
#pragma once

#include <QAbstractSpinBox>
#include <QDialog>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "core/app/app_state.h"
#include "core/service/service_mode_session.h"
#include "gui/app/ui_services.h"
#include "gui/link/link_dialogs.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QThread;
class QTimer;

namespace qtr::gui {

class ColorListBox;

// The value edit with its up-down: any number of up to three digits may be typed (the slider limits
// it); the arrows step through 0..255 and wrap.
class WrapValueBox : public QAbstractSpinBox {
  Q_OBJECT
 public:
  explicit WrapValueBox(QWidget* parent = nullptr);
  QLineEdit* edit() const { return lineEdit(); }
  void stepBy(int steps) override;
  QValidator::State validate(QString& input, int& pos) const override;

 protected:
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

class TestModeDialog : public QDialog {
  Q_OBJECT
 public:
  TestModeDialog(AppState& state, UiServices& services, PortMaker ports = DefaultPortMaker(),
                 QWidget* parent = nullptr);
  ~TestModeDialog() override;

  // What the session handed back when the dialog ended; only a normal exit carries the tuned image,
  // which the caller takes over.
  const TestModeResult& sessionResult() const { return result_; }
  // An exchange runs or waiting work is queued behind it.
  bool busy() const { return busy_; }
  // Processes events until no exchange runs and nothing waits (or the dialog has ended).
  void WaitIdle();

  QPushButton* exitButton() const { return exit_; }
  QPushButton* adjustModeButton() const { return adjustMode_; }
  ColorListBox* itemList() const { return items_; }
  QPushButton* adjustButton() const { return adjust_; }
  QComboBox* channelBox() const { return channel_; }
  QRadioButton* receiveButton() const { return receive_; }
  QRadioButton* transmitButton() const { return transmit_; }
  QLabel* receiveLabel() const { return rxFrequency_; }
  QLabel* transmitLabel() const { return txFrequency_; }
  QLineEdit* signallingNumber() const { return signallingNumber_; }
  QComboBox* signallingBox() const { return signalling_; }
  QPushButton* toggleButton() const { return toggle_; }
  QPushButton* inputButton() const { return input_; }
  QProgressBar* valueBar() const { return valueBar_; }
  QSlider* slider() const { return slider_; }
  WrapValueBox* valueBox() const { return valueBox_; }
  QPushButton* storeButton() const { return store_; }
  QPushButton* restoreButton() const { return restore_; }
  QPushButton* measureButton() const { return measure_; }
  QLabel* indicator() const { return indicator_; }
  QPlainTextEdit* log() const { return log_; }
  QLabel* hintLine() const { return hint_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  // What a call on the worker thread brings back.
  struct Outcome {
    int message = 0;
    bool ended = false;  // the session is over (failure or exit); result holds what it handed back
    TestModeResult result;
  };
  enum class CallKind { Start, Value, Poll, Other };
  using Call = std::function<void(Outcome&)>;

  void BuildWidgets();
  void LayOut();
  QString Text(int number) const;
  LinkCallbacks Callbacks();

  void Begin();
  void Launch(Call call, CallKind kind = CallKind::Other);
  void Completed(const std::shared_ptr<Outcome>& outcome, CallKind kind);
  // True when the handler was queued because an exchange runs; it then runs when its turn comes.
  bool Defer(void (TestModeDialog::*handler)());
  void RunPending();
  void EndDialog(const Outcome& outcome);
  void CloseWorker();

  void ShowStarted();
  void ShowState(TestPhase before);
  void ShowFrequencies();
  void ShowValue(int value);
  bool AdjustMode() const;
  bool LiveValue() const;

  bool HandleKey(QKeyEvent* event);
  void OnEnterKey();
  void OnEscapeKey();
  void OnF2Key();
  void OnF5Key();
  void OnF9Key();
  void OnClearLog();
  void Nudge(int delta);

  void OnExit();
  void OnAdjustMode();
  void OnAdjust();
  void OnStore();
  void OnRestore();
  void OnMeasure();
  void OnPoll();
  // A command of the normal phase: call runs when the window shows that phase (after the call under way).
  void NormalPhaseCall(void (TestModeDialog::*handler)(), int (TestModeSession::*call)());
  void OnInput();
  void OnToggle();
  void OnTransmit();
  void OnReceive();
  void OnValueTyped();
  void OnSendValue();
  void OnSliderMoved(int position);
  void OnSignallingTyped(const QString& text);

  AppState& state_;
  UiServices& services_;
  PortMaker ports_;

  QPushButton* exit_;
  QPushButton* adjustMode_;
  ColorListBox* items_;
  QPushButton* adjust_;
  QLabel* channelLabel_;
  QComboBox* channel_;
  QRadioButton* receive_;
  QRadioButton* transmit_;
  QLabel* rxFrequency_;
  QLabel* txFrequency_;
  QLabel* signallingLabel_;
  QLineEdit* signallingNumber_;
  QComboBox* signalling_;
  QPushButton* toggle_;
  QPushButton* input_;
  QProgressBar* valueBar_;
  QSlider* slider_;
  QLabel* scaleLow_;
  QLabel* scaleHigh_;
  WrapValueBox* valueBox_;
  QPushButton* store_;
  QPushButton* restore_;
  QPushButton* measure_;
  QLabel* indicator_;
  QPlainTextEdit* log_;
  QLabel* hint_;
  QTimer* measureTimer_;

  // The session and its port live on the worker thread and are made and destroyed there.
  QThread* worker_;
  QObject* runner_;
  std::unique_ptr<ISerialPort> port_;
  std::unique_ptr<TestModeSession> session_;
  std::atomic<bool> cancelRequested_{false};

  bool begun_ = false;
  bool busy_ = false;
  bool ending_ = false;
  CallKind running_ = CallKind::Other;
  std::deque<void (TestModeDialog::*)()> pending_;
  NewestValue newest_;
  bool valueDeferred_ = false;  // a live value waits for a call that is not a value frame
  bool showingValue_ = false;   // the dialog itself writes the value controls: nothing is sent
  bool blink_ = false;
  TestPhase shown_ = TestPhase::NotStarted;
  std::vector<TestModeChannel> channels_;
  TestModeResult result_;
};

}  // namespace qtr::gui
