/*
 * A dialog that runs a radio's test mode through a TestModeSession on a worker thread. Launch
 * posts one call at a time to runner_ on the worker and marks the dialog busy; Completed comes
 * back on the GUI thread, redraws the phase-dependent controls, sends any newer slider value and
 * then runs the commands deferred meanwhile. Every command goes through Defer first, so a key or
 * click during a call is queued in pending_, not lost. Key presses for any widget of this window
 * are taken by an application-wide filter. The dialog ends through EndDialog, and the destructor
 * closes the session and port on the worker thread. WrapValueBox is a spin box whose steps wrap
 * within 0 to 255.
 */
#include "gui/service/service_mode_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app/link_state.h"
#include "core/link/port_names.h"
#include "core/messages.h"
#include "gui/app/edition_texts.h"
#include "gui/service/color_list_box.h"

namespace qtr::gui {

namespace {

// This is the top of the value range shared by the slider, the value bar, the value box and its
// wrapping.
constexpr int kMaxValue = 255;
// While measuring, the live value is polled once a second.
constexpr int kPollMs = 1000;
// The measure indicator uses this colour, alternating with white while polling.
const QColor kIndicatorOn(0, 0, 255);

// Keeps a hidden control's room, so the window does not jump as the adjust controls come and go.
void KeepRoom(QWidget* w) {
  QSizePolicy policy = w->sizePolicy();
  // A hidden widget still keeps its space in the layout.
  policy.setRetainSizeWhenHidden(true);
  w->setSizePolicy(policy);
}

QPushButton* Button(const QString& text, const char* name, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  b->setAutoDefault(false);  // Enter has its own meaning in this window
  return b;
}

}  // namespace

WrapValueBox::WrapValueBox(QWidget* parent) : QAbstractSpinBox(parent) {
  setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  // The box takes three digits at most; LimitValue brings the value into range when it is read.
  lineEdit()->setMaxLength(3);
}

void WrapValueBox::stepBy(int steps) {
  int value = LimitValue(lineEdit()->text().toLongLong());
  // Steps wrap modulo 256, and the double modulo keeps negative results in range: 0 minus 1 gives
  // 255, and 255 plus 1 gives 0.
  value = ((value + steps) % (kMaxValue + 1) + kMaxValue + 1) % (kMaxValue + 1);
  lineEdit()->setText(QString::number(value));
  selectAll();
}

QValidator::State WrapValueBox::validate(QString& input, int&) const {
  static const QRegularExpression kDigits(QStringLiteral("\\d{0,3}"));
  // Between zero and three digits make up the whole input, so an empty box is acceptable and "12a"
  // or "1234" is refused.
  return kDigits.match(input).hasMatch() && kDigits.match(input).capturedLength() == input.size()
             ? QValidator::Acceptable
             : QValidator::Invalid;
}

TestModeDialog::TestModeDialog(AppState& state, UiServices& services, PortMaker ports, QWidget* parent)
    : QDialog(parent),
      state_(state),
      services_(services),
      ports_(std::move(ports)),
      worker_(new QThread(this)),
      runner_(new QObject) {
  setObjectName(QStringLiteral("TestModeDialog"));
  setWindowTitle(Text(6826));
  BuildWidgets();
  LayOut();
  // Any call posted to runner_ runs on worker_, one after another in the order posted.
  runner_->moveToThread(worker_);
  worker_->start();
  // An application-wide filter lets key presses reach HandleKey before the focused control;
  // eventFilter limits it to this window's widgets.
  qApp->installEventFilter(this);
}

TestModeDialog::~TestModeDialog() {
  // The filter is removed before the worker is closed, so no key reaches a half-destroyed dialog.
  qApp->removeEventFilter(this);
  CloseWorker();
}

QString TestModeDialog::Text(int number) const { return qtr::gui::Text(state_, number); }

void TestModeDialog::BuildWidgets() {
  exit_ = Button(Text(6), "exitButton", this);
  adjustMode_ = Button(Text(6816), "adjustModeButton", this);
  // Wide enough for both of its texts.
  for (int text : {6816, 6817})
    adjustMode_->setMinimumWidth(
        std::max(adjustMode_->minimumWidth(), adjustMode_->fontMetrics().horizontalAdvance(Text(text)) + 24));
  items_ = new ColorListBox(this);
  items_->setObjectName(QStringLiteral("itemList"));
  adjust_ = Button(Text(6819), "adjustButton", this);
  channelLabel_ = new QLabel(Text(6820), this);
  channel_ = new QComboBox(this);
  channel_->setObjectName(QStringLiteral("channelBox"));
  receive_ = new QRadioButton(Text(5002), this);
  receive_->setObjectName(QStringLiteral("receiveButton"));
  transmit_ = new QRadioButton(Text(5003), this);
  transmit_->setObjectName(QStringLiteral("transmitButton"));
  receive_->setChecked(true);
  rxFrequency_ = new QLabel(this);
  rxFrequency_->setObjectName(QStringLiteral("receiveFrequency"));
  txFrequency_ = new QLabel(this);
  txFrequency_->setObjectName(QStringLiteral("transmitFrequency"));
  signallingLabel_ = new QLabel(Text(6821), this);
  signallingNumber_ = new QLineEdit(QStringLiteral("0"), this);
  signallingNumber_->setObjectName(QStringLiteral("signallingNumber"));
  // The signalling number accepts at most two digits; OnSignallingTyped checks the range.
  signallingNumber_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), signallingNumber_));
  signallingNumber_->setMaximumWidth(signallingNumber_->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
  signalling_ = new QComboBox(this);
  signalling_->setObjectName(QStringLiteral("signallingBox"));
  // The tone-off text is given to SignallingText for each entry's caption.
  const std::string off = state_.LoadText(kTextToneOff);
  for (int entry = 0; entry < kSignallingEntries; ++entry)
    signalling_->addItem(QString::fromStdString(SignallingText(entry, off)));
  toggle_ = Button(Text(6822), "toggleButton", this);
  input_ = Button(Text(6823), "inputButton", this);
  valueBar_ = new QProgressBar(this);
  valueBar_->setObjectName(QStringLiteral("valueBar"));
  valueBar_->setRange(0, kMaxValue);
  valueBar_->setTextVisible(false);
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName(QStringLiteral("valueSlider"));
  slider_->setRange(0, kMaxValue);
  scaleLow_ = new QLabel(QStringLiteral("0"), this);
  scaleHigh_ = new QLabel(QStringLiteral("255"), this);
  valueBox_ = new WrapValueBox(this);
  valueBox_->setObjectName(QStringLiteral("valueBox"));
  valueBox_->setMinimumWidth(valueBox_->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 32);
  store_ = Button(Text(90000), "storeButton", this);
  restore_ = Button(Text(90001), "restoreButton", this);
  measure_ = Button(Text(90037), "measureButton", this);
  indicator_ = new QLabel(this);
  indicator_->setObjectName(QStringLiteral("measureIndicator"));
  indicator_->setFixedSize(14, 14);
  indicator_->setAutoFillBackground(true);
  log_ = new QPlainTextEdit(this);
  log_->setObjectName(QStringLiteral("frameLog"));
  log_->setReadOnly(true);
  log_->setMaximumBlockCount(2000);
  hint_ = new QLabel(Text(6827), this);
  hint_->setObjectName(QStringLiteral("hintLine"));
  measureTimer_ = new QTimer(this);
  measureTimer_->setInterval(kPollMs);

  // The adjust controls start hidden but keep their room, and ShowState shows them for the adjust
  // phases.
  for (QWidget* w : std::initializer_list<QWidget*>{items_, adjust_, valueBar_, slider_, scaleLow_, scaleHigh_,
                                                    valueBox_, store_, restore_, measure_, indicator_}) {
    KeepRoom(w);
    w->hide();
  }

  // Each button's click runs its command handler, and each handler goes through Defer.
  const std::pair<QAbstractButton*, void (TestModeDialog::*)()> commands[] = {
      {exit_, &TestModeDialog::OnExit},         {adjustMode_, &TestModeDialog::OnAdjustMode},
      {adjust_, &TestModeDialog::OnAdjust},     {store_, &TestModeDialog::OnStore},
      {restore_, &TestModeDialog::OnRestore},   {measure_, &TestModeDialog::OnMeasure},
      {input_, &TestModeDialog::OnInput},       {toggle_, &TestModeDialog::OnToggle},
      {transmit_, &TestModeDialog::OnTransmit}, {receive_, &TestModeDialog::OnReceive}};
  for (auto [button, handler] : commands) connect(button, &QAbstractButton::clicked, this, handler);
  // Double-clicking an item does the same as the Adjust button.
  connect(items_, &QListWidget::itemDoubleClicked, this, &TestModeDialog::OnAdjust);
  connect(measureTimer_, &QTimer::timeout, this, &TestModeDialog::OnPoll);
  // Choosing a channel updates the receive and transmit frequency labels.
  connect(channel_, &QComboBox::currentIndexChanged, this, &TestModeDialog::ShowFrequencies);
  // The signalling box and the number edit mirror each other: choosing entry 7 writes "7", and
  // typing a valid number selects that entry.
  connect(signalling_, &QComboBox::currentIndexChanged, this,
          [this](int entry) { signallingNumber_->setText(QString::number(entry)); });
  connect(signallingNumber_, &QLineEdit::textChanged, this, &TestModeDialog::OnSignallingTyped);
  // A typed value, and a value set by the slider, both reach OnValueTyped, which may send it.
  connect(valueBox_->edit(), &QLineEdit::textChanged, this, &TestModeDialog::OnValueTyped);
  connect(slider_, &QSlider::valueChanged, this, &TestModeDialog::OnSliderMoved);
}

void TestModeDialog::LayOut() {
  auto* normal = new QGridLayout;
  normal->addWidget(channelLabel_, 0, 0);
  normal->addWidget(channel_, 0, 1);
  normal->addWidget(receive_, 0, 2);
  normal->addWidget(transmit_, 0, 3);
  normal->addWidget(rxFrequency_, 1, 2);
  normal->addWidget(txFrequency_, 1, 3);
  normal->addWidget(signallingLabel_, 2, 0);
  normal->addWidget(signallingNumber_, 2, 1);
  normal->addWidget(signalling_, 2, 2, 1, 2);
  normal->addWidget(toggle_, 3, 2);
  normal->addWidget(input_, 3, 3);

  auto* commands = new QVBoxLayout;
  commands->addWidget(adjustMode_);
  commands->addWidget(exit_);
  commands->addStretch();

  auto* top = new QHBoxLayout;
  top->addLayout(normal, 1);
  top->addLayout(commands);

  auto* list = new QVBoxLayout;
  list->addWidget(items_, 1);
  list->addWidget(adjust_);

  auto* scale = new QHBoxLayout;
  scale->addWidget(scaleLow_);
  scale->addWidget(slider_, 1);
  scale->addWidget(scaleHigh_);
  auto* entry = new QHBoxLayout;
  entry->addWidget(valueBox_);
  entry->addWidget(indicator_);
  entry->addStretch();
  auto* keys = new QGridLayout;
  keys->addWidget(store_, 0, 0);
  keys->addWidget(restore_, 0, 1);
  keys->addWidget(measure_, 0, 1);  // the two share their place; one of them shows
  auto* value = new QVBoxLayout;
  value->addWidget(valueBar_);
  value->addLayout(scale);
  value->addLayout(entry);
  value->addLayout(keys);
  value->addStretch();

  auto* middle = new QHBoxLayout;
  middle->addLayout(list, 1);
  middle->addLayout(value, 1);

  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addLayout(middle, 3);
  all->addWidget(log_, 2);
  all->addWidget(hint_);
  resize(640, 640);
}

LinkCallbacks TestModeDialog::Callbacks() {
  // These callbacks are called on the worker thread; each one that touches a widget posts its work
  // to the GUI thread with a queued call.
  LinkCallbacks cb;
  cb.logLine = [this](const std::string& line) {
    QMetaObject::invokeMethod(
        this, [this, text = QString::fromStdString(line)] { log_->appendPlainText(text); }, Qt::QueuedConnection);
  };
  cb.logCleared = [this] {
    QMetaObject::invokeMethod(
        this, [this] { log_->clear(); }, Qt::QueuedConnection);
  };
  cb.progress = [this](int position, int maximum) {
    QMetaObject::invokeMethod(
        this,
        [this, position, maximum] {
          // The progress sets the bar's range and position together. ShowStarted later resets the
          // range to 0 to 255.
          valueBar_->setRange(0, maximum);
          valueBar_->setValue(position);
        },
        Qt::QueuedConnection);
  };
  // The cancel flag is atomic because the worker reads it while the GUI thread sets it from Esc or
  // CloseWorker.
  cb.cancelled = [this] { return cancelRequested_.load(); };
  return cb;
}

void TestModeDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The window paints first; the radio is woken from the event loop.
  if (!begun_) QTimer::singleShot(0, this, &TestModeDialog::Begin);
}

void TestModeDialog::Begin() {
  // begun_ guards against a second start if Begin is queued twice.
  if (begun_) return;
  begun_ = true;
  // With no port configured, the dialog ends at once with the no-port message, without using the
  // worker.
  if (ResolvePortName(state_.port).kind == PortKind::None) {
    Outcome none;
    none.result.message = kMsgNoPort;
    EndDialog(none);
    return;
  }
  // The start-up's block reads show on the value bar until the controls take it over.
  valueBar_->setRange(0, 1);
  valueBar_->setValue(0);
  valueBar_->show();
  Launch(
      [this, snap = SnapshotForTestMode(state_), port = state_.port](Outcome& o) {
        port_ = ports_(port, snap.edition);
        // A port that fails to open ends the dialog with the port-open message and the port name.
        if (!port_) {
          o.ended = true;
          o.result.message = kMsgPortOpen;
          o.result.messageArg = port;
          return;
        }
        session_ = std::make_unique<TestModeSession>(*port_, snap, Callbacks());
        // Start's message is shown by Completed, and the session keeps running.
        o.message = session_->Start();
      },
      CallKind::Start);
}

void TestModeDialog::Launch(Call call, CallKind kind) {
  // Channel and signalling choices are passed to the session only in the normal phase and only
  // between calls, so the worker never reads them while a call runs.
  if (session_ && shown_ == TestPhase::Normal) {
    // The boxes the user set while frames were under way reach the session only now, between calls.
    session_->SelectChannel(channel_->currentIndex());
    session_->SelectSignalling(signalling_->currentIndex());
  }
  // busy_ stays set until Completed, and Defer queues commands while it is set.
  busy_ = true;
  running_ = kind;
  setCursor(Qt::BusyCursor);
  auto outcome = std::make_shared<Outcome>();
  // The call is queued to runner_, so it runs on the worker after any call already posted.
  QMetaObject::invokeMethod(
      runner_,
      [this, call = std::move(call), outcome, kind] {
        call(*outcome);
        // A session that ended itself during the call, for example on a link loss, is exited here
        // so the dialog closes with its result.
        if (!outcome->ended && session_ && session_->phase() == TestPhase::Ended) {
          outcome->result = session_->Exit();
          outcome->ended = true;
        }
        // The outcome is posted back, so Completed runs on the GUI thread.
        QMetaObject::invokeMethod(
            this, [this, outcome, kind] { Completed(outcome, kind); }, Qt::QueuedConnection);
      },
      Qt::QueuedConnection);
}

void TestModeDialog::Completed(const std::shared_ptr<Outcome>& outcome, CallKind kind) {
  busy_ = false;
  unsetCursor();
  if (outcome->ended) {
    EndDialog(*outcome);
    return;
  }
  // The phase shown before this call is kept, so ShowState can tell whether the phase changed.
  TestPhase before = shown_;
  // After Start, the channel and item lists are filled once.
  if (kind == CallKind::Start) ShowStarted();
  ShowState(before);
  // After a poll, the live value is shown.
  if (kind == CallKind::Poll) ShowValue(session_->liveValue());
  if (outcome->message)  // the only message that leaves the session running: no item chosen
    services_.Message(this, QString::fromStdString(state_.profile.MessageText(outcome->message)),
                      MessageCaption(state_));
  if (kind == CallKind::Value) {
    // After a value send, any newer value that newest_ holds is sent at once, before deferred
    // commands. For example, typing 120 and then 130 while 120 is on its way sends 130 next.
    if (std::optional<int> next = newest_.Completed()) {
      int value = *next;
      Launch([this, value](Outcome& o) { o.message = session_->SendValue(value); }, CallKind::Value);
      return;
    }
  }
  // Commands deferred during the call run now.
  RunPending();
}

bool TestModeDialog::Defer(void (TestModeDialog::*handler)()) {
  // When the dialog is idle, a command may run unless the dialog is ending. While busy, it is
  // queued and the caller stops.
  if (!busy_) return ending_;
  pending_.push_back(handler);
  return true;
}

void TestModeDialog::RunPending() {
  // Handlers run one at a time until one of them starts a call or ends the dialog. For example, a
  // queued Enter that stores makes the dialog busy, so a queued Esc waits for the next Completed.
  while (!busy_ && !ending_ && !pending_.empty()) {
    auto handler = pending_.front();
    pending_.pop_front();
    (this->*handler)();
  }
}

void TestModeDialog::EndDialog(const Outcome& outcome) {
  // ending_ makes Defer stop every later command, and the queued ones are discarded.
  ending_ = true;
  pending_.clear();
  measureTimer_->stop();
  result_ = outcome.result;
  // A start-up the user stopped needs no message to say so.
  if (result_.message && result_.message != kMsgCancelled)
    services_.Message(this, QString::fromStdString(state_.profile.MessageText(result_.message, result_.messageArg)),
                      MessageCaption(state_));
  // QDialog::done is called directly, because the done override would send a close back through
  // the Esc path.
  QDialog::done(QDialog::Rejected);
}

void TestModeDialog::CloseWorker() {
  // This does nothing if the worker has already stopped.
  if (!worker_->isRunning()) return;
  // The cancel flag stops a call under way between frames.
  cancelRequested_ = true;
  // After the call under way: the session closes its port, on the thread that opened it.
  QMetaObject::invokeMethod(
      runner_,
      [this] {
        session_.reset();
        port_.reset();
      },
      Qt::BlockingQueuedConnection);
  // The thread is stopped and joined before runner_ is deleted, so runner_ is not deleted while
  // its thread still runs.
  worker_->quit();
  worker_->wait();
  delete runner_;
  runner_ = nullptr;
}

void TestModeDialog::WaitIdle() {
  // A shown dialog that has not begun yet is about to.
  while ((busy_ || (!begun_ && isVisible())) && !ending_)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // One more pass delivers events posted by the last call.
  QCoreApplication::processEvents();
}

void TestModeDialog::done(int result) {
  // Closing the window leaves the test mode the way Esc does; the port is the worker's until then.
  if (ending_ || !begun_) {
    QDialog::done(result);
    return;
  }
  OnEscapeKey();
}

void TestModeDialog::closeEvent(QCloseEvent* event) {
  // The close event is ignored; done() decides whether and when the window goes.
  event->ignore();
  done(QDialog::Rejected);
}

// --- What the window shows.

void TestModeDialog::ShowStarted() {
  // The channel list is cached, so the frequency labels in the normal phase need no call to the
  // session.
  channels_ = session_->channels();
  // Signals are blocked so that clearing and refilling the box does not run ShowFrequencies on
  // partial data.
  channel_->blockSignals(true);
  channel_->clear();
  for (const auto& c : channels_) channel_->addItem(QString::number(c.number));
  channel_->setCurrentIndex(0);
  channel_->blockSignals(false);
  items_->clear();
  for (const AdjustItem& item : session_->items())
    items_->AddItem(QStringLiteral(" ") + Text(item.textNumber), item.grey ? ColorListBox::GreyColour() : QColor());
  // The bar goes back to the value range after showing the start-up progress.
  valueBar_->setRange(0, kMaxValue);
}

void TestModeDialog::ShowState(TestPhase before) {
  const TestPhase phase = session_->phase();
  // shown_ is updated first, so ShowFrequencies below reads the new phase.
  shown_ = phase;
  const bool normal = phase == TestPhase::Normal;
  const bool adjusting = phase == TestPhase::Adjusting;
  const bool adjustMode = phase == TestPhase::Adjust || adjusting;
  const int item = session_->adjustedItem();
  // An item counts as measured only while it is being adjusted and has a valid index.
  const bool measured = adjusting && item >= 0 && session_->items()[static_cast<size_t>(item)].measured;
  const bool measuring = session_->measuring();

  // The normal-phase controls, including Exit, are usable only in the normal phase.
  for (QWidget* w : std::initializer_list<QWidget*>{channel_, receive_, transmit_, signallingNumber_, signalling_,
                                                    toggle_, input_, exit_})
    w->setEnabled(normal);
  // The mode button is disabled while an item is being adjusted.
  adjustMode_->setEnabled(!adjusting);
  adjustMode_->setText(Text(adjustMode ? 6817 : 6816));
  items_->setVisible(adjustMode);
  adjust_->setVisible(adjustMode);
  items_->setEnabled(phase == TestPhase::Adjust);
  adjust_->setEnabled(phase == TestPhase::Adjust);
  for (QWidget* w : std::initializer_list<QWidget*>{valueBar_, slider_, scaleLow_, scaleHigh_, valueBox_, store_})
    w->setVisible(adjusting);
  // Restore and measure share one grid cell; a measured item shows measure and the others show
  // restore.
  restore_->setVisible(adjusting && !measured);
  measure_->setVisible(measured);
  slider_->setEnabled(!measured);
  valueBox_->setEnabled(!measured);
  store_->setEnabled(!measuring);
  indicator_->setVisible(measuring);
  measure_->setText(Text(measuring ? 90039 : 90037));
  if (!measuring) measureTimer_->stop();
  // Each phase has its own hint text.
  hint_->setText(Text(normal ? 6827 : adjusting ? 6829 : 6828));
  receive_->setChecked(session_->receiving());
  transmit_->setChecked(!session_->receiving());
  // In the normal phase the channel box is the user's; otherwise the session chooses the channel.
  if (!normal || before != TestPhase::Normal) {
    channel_->blockSignals(true);
    channel_->setCurrentIndex(session_->channelIndex());
    channel_->blockSignals(false);
  }
  ShowFrequencies();

  // Focus and the first value change only on a phase change, so a call does not move the user's
  // focus.
  if (before == phase) return;
  if (normal) {
    channel_->setFocus();
  } else if (phase == TestPhase::Adjust) {
    // Entering the adjust phase from the normal phase selects the first item.
    if (before == TestPhase::Normal) items_->setCurrentRow(0);
    items_->setFocus();
  } else if (adjusting) {
    ShowValue(session_->liveValue());
    if (measured) {
      // A measured item starts with the indicator in its on-colour.
      QPalette pal = indicator_->palette();
      pal.setColor(QPalette::Window, kIndicatorOn);
      indicator_->setPalette(pal);
      measure_->setFocus();
    } else {
      valueBox_->setFocus();
      valueBox_->selectAll();
    }
  }
}

void TestModeDialog::ShowFrequencies() {
  auto text = [](std::optional<Frequency> f) {
    // A missing frequency leaves only the unit.
    return (f ? QString::fromStdString(f->PaddedText()) : QString()) + QStringLiteral("MHz");
  };
  if (shown_ == TestPhase::Normal) {
    int index = channel_->currentIndex();
    // An empty or out-of-range channel index leaves the labels as they are.
    if (index < 0 || index >= static_cast<int>(channels_.size())) return;
    rxFrequency_->setText(text(channels_[static_cast<size_t>(index)].rx));
    txFrequency_->setText(text(channels_[static_cast<size_t>(index)].tx));
  } else if (session_ && !busy_) {
    rxFrequency_->setText(text(session_->receiveFrequency()));
    txFrequency_->setText(text(session_->transmitFrequency()));
  }
}

void TestModeDialog::ShowValue(int value) {
  // showingValue_ stops the text and slider handlers from sending back a value that only came from
  // the session.
  showingValue_ = true;
  valueBox_->edit()->setText(QString::number(value));
  slider_->setValue(value);
  valueBar_->setValue(value);
  showingValue_ = false;
  valueBox_->selectAll();
}

bool TestModeDialog::AdjustMode() const { return shown_ == TestPhase::Adjust || shown_ == TestPhase::Adjusting; }

bool TestModeDialog::LiveValue() const {
  // A live value exists only while adjusting an unmeasured item. isVisibleTo checks this even
  // before the window is shown.
  return shown_ == TestPhase::Adjusting && valueBox_->isVisibleTo(this) && !measure_->isVisibleTo(this);
}

// --- Keys, taken before the focused control sees them.

bool TestModeDialog::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses for widgets in this dialog's window are handled, so other windows keep their
  // keys.
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this && HandleKey(static_cast<QKeyEvent*>(event)))
    return true;
  return QDialog::eventFilter(watched, event);
}

bool TestModeDialog::HandleKey(QKeyEvent* event) {
  QWidget* focus = focusWidget();
  switch (event->key()) {
    // Each of these keys is always consumed, whatever the phase.
    case Qt::Key_Escape: OnEscapeKey(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: OnEnterKey(); return true;
    case Qt::Key_F2: OnF2Key(); return true;
    case Qt::Key_F5: OnF5Key(); return true;
    case Qt::Key_F9: OnF9Key(); return true;
    case Qt::Key_F12: OnClearLog(); return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
      const bool left = event->key() == Qt::Key_Left;
      // In the adjust phases the arrows nudge the value; in the normal phase they move focus
      // between the channel box and the signalling number.
      if (AdjustMode()) {
        Nudge(left ? -1 : 1);
        return true;
      }
      if (left && focus == signallingNumber_) {
        channel_->setFocus();
        return true;
      }
      if (!left && focus == channel_) {
        signallingNumber_->setFocus();
        signallingNumber_->selectAll();
        return true;
      }
      // Other left and right presses go to the focused control.
      return false;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
      // Up and down step the signalling entry only from the number edit; Up moves back one entry.
      if (focus != signallingNumber_) return false;
      signallingNumber_->setText(
          QString::number(StepSignalling(signalling_->currentIndex(), event->key() == Qt::Key_Up ? -1 : 1)));
      signallingNumber_->selectAll();
      return true;
    default: return false;
  }
}

void TestModeDialog::Nudge(int delta) {
  if (!LiveValue()) return;
  // Setting the text triggers OnValueTyped, which moves the slider and sends the new value.
  valueBox_->edit()->setText(QString::number(NudgeValue(valueBox_->edit()->text().toInt(), delta)));
}

void TestModeDialog::OnEnterKey() {
  if (Defer(&TestModeDialog::OnEnterKey)) return;
  if (!AdjustMode()) {
    // In the normal phase, Enter sends Input.
    OnInput();
  } else if (store_->isVisibleTo(this) && measure_->isVisibleTo(this)) {
    OnMeasure();
  } else if (store_->isVisibleTo(this)) {
    OnStore();
  } else {
    OnAdjust();
  }
}

void TestModeDialog::OnEscapeKey() {
  // A start-up may wait long on a silent radio: Esc stops it between frames.
  if (busy_ && running_ == CallKind::Start) cancelRequested_ = true;
  if (Defer(&TestModeDialog::OnEscapeKey)) return;
  // When adjusting, Restore is launched first, which makes the dialog busy, so the OnExit that
  // follows is deferred until the restore completes.
  if (store_->isVisibleTo(this)) OnRestore();
  OnExit();
}

void TestModeDialog::OnF2Key() {
  if (Defer(&TestModeDialog::OnF2Key)) return;
  // F2 works only when the radio buttons are enabled, which is the normal phase.
  if (!receive_->isEnabled()) return;
  if (receive_->isChecked()) {
    // The radio is checked here because setChecked sends no clicked signal, so the handler is
    // called directly.
    transmit_->setChecked(true);
    OnTransmit();
  } else {
    receive_->setChecked(true);
    OnReceive();
  }
}

void TestModeDialog::OnF5Key() {
  if (Defer(&TestModeDialog::OnF5Key)) return;
  if (restore_->isVisibleTo(this)) OnRestore();
}

void TestModeDialog::OnF9Key() {
  if (Defer(&TestModeDialog::OnF9Key)) return;
  if (adjustMode_->isEnabled()) OnAdjustMode();
}

void TestModeDialog::OnClearLog() {
  // The dialog's log clears at once even while busy; the session's log is cleared later, when the
  // deferred call runs.
  log_->clear();
  if (Defer(&TestModeDialog::OnClearLog)) return;
  if (session_) session_->ClearLog();
}

// --- Commands.

void TestModeDialog::OnExit() {
  if (Defer(&TestModeDialog::OnExit)) return;
  // With no running session, the dialog ends with an empty outcome and sends no exit frames.
  if (!session_ || !session_->running()) {
    EndDialog(Outcome{});
    return;
  }
  Launch([this](Outcome& o) {
    o.result = session_->Exit();
    o.ended = true;
  });
}

void TestModeDialog::OnAdjustMode() {
  if (Defer(&TestModeDialog::OnAdjustMode)) return;
  if (shown_ == TestPhase::Normal) {
    Launch([this](Outcome& o) { o.message = session_->EnterAdjust(); });
  } else if (shown_ == TestPhase::Adjust) {
    // Leaving the adjust phase needs no worker call; passing Adjust as the earlier phase makes
    // ShowState move focus for the normal phase.
    session_->LeaveAdjust();
    ShowState(TestPhase::Adjust);
  }
}

void TestModeDialog::OnAdjust() {
  if (Defer(&TestModeDialog::OnAdjust)) return;
  if (shown_ != TestPhase::Adjust) return;
  // A current row without a selection counts as no choice, and the select-item message is shown.
  const int row = items_->selectedItems().isEmpty() ? -1 : items_->currentRow();
  if (row < 0) {
    services_.Message(this, QString::fromStdString(state_.profile.MessageText(kMsgSelectItem)), MessageCaption(state_));
    return;
  }
  // Grey items are ignored without a message.
  if (items_->IsGrey(row)) return;
  Launch([this, row](Outcome& o) { o.message = session_->Adjust(row); });
}

void TestModeDialog::OnStore() {
  if (Defer(&TestModeDialog::OnStore)) return;
  // Store works only while the store button is shown and enabled; it is disabled while measuring.
  if (!store_->isVisibleTo(this) || !store_->isEnabled()) return;
  // The slider's position is the value stored.
  const int position = slider_->value();
  Launch([this, position](Outcome& o) { o.message = session_->Store(position); });
}

void TestModeDialog::OnRestore() {
  if (Defer(&TestModeDialog::OnRestore)) return;
  if (!store_->isVisibleTo(this)) return;
  // Polling stops before the restore, so no poll follows it.
  measureTimer_->stop();
  Launch([this](Outcome& o) { o.message = session_->Restore(); });
}

void TestModeDialog::OnMeasure() {
  if (Defer(&TestModeDialog::OnMeasure)) return;
  if (!measure_->isVisibleTo(this)) return;
  // Measuring is switched on the session and the controls without a call; the timer's polls do the
  // radio work.
  const bool on = !session_->measuring();
  session_->SetMeasuring(on);
  indicator_->setVisible(on);
  measure_->setText(Text(on ? 90039 : 90037));
  store_->setEnabled(!on);
  if (on)
    measureTimer_->start();
  else
    measureTimer_->stop();
}

void TestModeDialog::OnPoll() {
  // A poll still under way lets this tick go by: polls never pile up.
  if (busy_ || ending_) return;
  // The indicator alternates between white and the on-colour on each tick.
  blink_ = !blink_;
  QPalette pal = indicator_->palette();
  pal.setColor(QPalette::Window, blink_ ? QColor(Qt::white) : kIndicatorOn);
  indicator_->setPalette(pal);
  Launch([this](Outcome& o) { o.message = session_->Poll(); }, CallKind::Poll);
}

void TestModeDialog::NormalPhaseCall(void (TestModeDialog::*handler)(), int (TestModeSession::*call)()) {
  if (Defer(handler)) return;
  // These commands apply only in the normal phase; in any other phase they are dropped.
  if (shown_ == TestPhase::Normal) Launch([this, call](Outcome& o) { o.message = (session_.get()->*call)(); });
}

void TestModeDialog::OnInput() { NormalPhaseCall(&TestModeDialog::OnInput, &TestModeSession::Input); }
void TestModeDialog::OnToggle() { NormalPhaseCall(&TestModeDialog::OnToggle, &TestModeSession::ToggleTransmit); }
void TestModeDialog::OnTransmit() { NormalPhaseCall(&TestModeDialog::OnTransmit, &TestModeSession::Transmit); }
void TestModeDialog::OnReceive() { NormalPhaseCall(&TestModeDialog::OnReceive, &TestModeSession::Receive); }

void TestModeDialog::OnValueTyped() {
  // Values the dialog set itself are ignored, and so is any value typed when there is no live
  // value.
  if (showingValue_ || !LiveValue()) return;
  const QString text = valueBox_->edit()->text();
  if (text.isEmpty()) return;  // the user is about to type a number
  // The typed number is brought into range before it reaches the slider and the bar.
  const int value = LimitValue(text.toLongLong());
  showingValue_ = true;
  slider_->setValue(value);  // the slider's limits are the value's
  valueBar_->setValue(value);
  showingValue_ = false;
  OnSendValue();
}

void TestModeDialog::OnSendValue() {
  if (!LiveValue()) {
    valueDeferred_ = false;
    return;
  }
  // While a different call is running, one deferred send is queued, and valueDeferred_ keeps it to
  // one. When it runs, it reads the slider's value at that time.
  if (busy_ && !newest_.busy()) {
    // Another call is under way: the value current when it completes follows it.
    if (!valueDeferred_) pending_.push_back(&TestModeDialog::OnSendValue);
    valueDeferred_ = true;
    return;
  }
  valueDeferred_ = false;
  const int value = slider_->value();
  // Offer says whether to send now; otherwise newest_ keeps the value for Completed to send.
  if (newest_.Offer(value))
    Launch([this, value](Outcome& o) { o.message = session_->SendValue(value); }, CallKind::Value);
}

void TestModeDialog::OnSliderMoved(int position) {
  if (showingValue_) return;
  valueBar_->setValue(position);
  // The text is set only when it differs. Setting it runs OnValueTyped, which sends the value.
  if (valueBox_->edit()->text() != QString::number(position)) valueBox_->edit()->setText(QString::number(position));
}

void TestModeDialog::OnSignallingTyped(const QString& text) {
  bool ok = false;
  const int entry = text.toInt(&ok);
  // Text that is empty, not a number or out of range leaves the signalling box unchanged.
  if (ok && entry >= 0 && entry < kSignallingEntries) signalling_->setCurrentIndex(entry);
}

}  // namespace qtr::gui
