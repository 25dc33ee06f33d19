/*
 * Edits one channel of the radio image at a time and hands every change straight back to the
 * caller. The constructor builds the widgets, sets their language texts and loads the first
 * channel, in that order, because texts and Show need widgets that already exist. A frequency
 * edit, tone box or switch writes into edit_ through a Commit method or FromSwitches. ApplyEdit
 * then runs the editor's rules, emits channelEdited and repaints every control from edit_ with
 * Show. The showing_ flag keeps Show's own update of the channel number from loading a channel
 * again. Changes the rules make to typed values are reported through notice.
 */
#include "gui/form/channel_edit_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

#include "core/data/codecs.h"
#include "core/data/editions.h"
#include "core/data/memory_map.h"
#include "core/data/tones.h"
#include "core/messages.h"
#include "gui/app/notices.h"

namespace qtr::gui {

namespace {

// The tone boxes' word for no tone.

// The channel number box: a number out of range is corrected in place (17 reads 16, 0 reads 1)
// instead of being refused digit by digit.
class ChannelSpinBox : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;

 protected:
  // Empty input is Intermediate so the box can be cleared while typing. Anything other than one to
  // three digits is refused. Every digit string is clamped and the cursor put at its end. With a
  // range of 1..16: "17" becomes "16", "0" and "000" become "1", and "123" becomes "16".
  QValidator::State validate(QString& input, int& pos) const override {
    if (input.isEmpty()) return QValidator::Intermediate;
    if (input.size() > 3 || !std::all_of(input.begin(), input.end(), [](QChar c) { return c.isDigit(); }))
      return QValidator::Invalid;
    int n = input.toInt();
    int clamped = std::clamp(n, minimum(), maximum());
    if (clamped != n) {
      input = QString::number(clamped);
      pos = static_cast<int>(input.size());
    }
    return QValidator::Acceptable;
  }
};

}  // namespace

// editor_ is built from the caller's context and keeps it. defaults_ is a copy that "save as
// default" replaces.
ChannelEditDialog::ChannelEditDialog(const AppState& state, UiServices& services, const ChannelContext& context,
                                     const ChannelDefaults& defaults, int channel, QWidget* parent)
    : QDialog(parent), state_(state), services_(services), editor_(context), defaults_(defaults) {
  setObjectName("ChannelEditDialog");
  Build();
  ApplyTexts();
  SelectChannel(channel);
}

// Language strings are looked up by number in the state's loaded texts.
QString ChannelEditDialog::Text(int n) const { return QString::fromStdString(state_.LoadText(n)); }

QLabel* ChannelEditDialog::NewLabel(const char* name) {
  auto* label = new QLabel(this);
  label->setObjectName(QLatin1String(name));
  return label;
}

QCheckBox* ChannelEditDialog::NewCheck(const char* name) {
  auto* box = new QCheckBox(this);
  box->setObjectName(QLatin1String(name));
  return box;
}

// The dialog filters this edit's events, so losing the focus or pressing Enter commits what was
// typed (see eventFilter).
QLineEdit* ChannelEditDialog::NewFrequencyEdit(const char* name) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(QLatin1String(name));
  edit->installEventFilter(this);
  return edit;
}

// Not auto-default, so Enter in a field never presses a button. Enter is handled by eventFilter
// and keyPressEvent instead.
QPushButton* ChannelEditDialog::NewButton(const char* name) {
  auto* button = new QPushButton(this);
  button->setObjectName(QLatin1String(name));
  button->setAutoDefault(false);
  return button;
}

// Editable, but NoInsert keeps typed text out of the list; a typed tone only reaches the channel
// through CommitTone.
QComboBox* ChannelEditDialog::NewToneBox(const char* name) {
  auto* box = new QComboBox(this);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setObjectName(QLatin1String(name));
  // The box has the focus and hands keys and focus changes to its line edit directly, past any
  // filter there: the box itself is watched.
  box->installEventFilter(this);
  // A pick from the list commits at once. Choosing a receive tone while transmit is on puts an
  // empty transmit box on its first entry first; CommitTone itself changes only the receive tone.
  connect(box, &QComboBox::activated, this, [this, box](int) {
    if (box == rxToneBox_ && edit_.txEnabled && txToneBox_->currentText().isEmpty()) txToneBox_->setCurrentIndex(0);
    CommitTone(box);
  });
  return box;
}

// Fields and switches sit in one group box with the three buttons below. "Save as default" turns
// the current channel into the defaults that later SetEnabled, SetTxEnabled and CommitRx calls
// receive, and emits them. Exit only rejects: every change has already been handed over through
// channelEdited.
void ChannelEditDialog::Build() {
  QGridLayout* fields = BuildFields();
  QGridLayout* switches = BuildSwitches();
  auto* frame = new QGroupBox(this);
  frame->setObjectName("channelGroup");
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->addLayout(fields);
  frameLayout->addLayout(switches);
  auto* buttons = new QHBoxLayout;
  saveDefaultButton_ = NewButton("saveDefaultButton");
  deleteAllButton_ = NewButton("deleteAllButton");
  exitButton_ = NewButton("exitButton");
  for (QPushButton* button : {saveDefaultButton_, deleteAllButton_, exitButton_}) buttons->addWidget(button);
  connect(saveDefaultButton_, &QPushButton::clicked, this, [this] {
    defaults_ = editor_.AsDefaults(edit_);
    emit defaultsSaved(defaults_);
  });
  connect(deleteAllButton_, &QPushButton::clicked, this, &ChannelEditDialog::DeleteAll);
  connect(exitButton_, &QPushButton::clicked, this, &QDialog::reject);
  // Show sets the spin box itself, which also fires valueChanged. The showing_ check keeps that
  // from loading the channel again in a loop, so only the user's changes select a channel.
  connect(channelSpin_, &QSpinBox::valueChanged, this, [this](int n) {
    if (!showing_) SelectChannel(n);
  });
  auto* all = new QVBoxLayout(this);
  all->addWidget(frame);
  all->addLayout(buttons);
}

// Rows from top: channel, receive, transmit, the tone selector boxes spanning both columns, then
// receive and transmit tone. addRow advances row, so the tone group takes the row between them.
QGridLayout* ChannelEditDialog::BuildFields() {
  auto* grid = new QGridLayout;
  channelSpin_ = new ChannelSpinBox(this);
  channelSpin_->setObjectName("channelSpin");
  channelSpin_->setRange(1, kChannelCount);
  int row = 0;
  // A field with its label on the left; the label's text comes with the language.
  auto addRow = [this, grid, &row](const char* labelName, QWidget* field) {
    QLabel* label = NewLabel(labelName);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row++, 1);
    return label;
  };
  channelLabel_ = addRow("channelLabel", channelSpin_);
  rxEdit_ = NewFrequencyEdit("rxEdit");
  rxLabel_ = addRow("rxLabel", rxEdit_);
  txEdit_ = NewFrequencyEdit("txEdit");
  txLabel_ = addRow("txLabel", txEdit_);
  auto* toneGroup = new QGroupBox(this);
  toneGroup->setObjectName("toneSelectorGroup");
  auto* toneBoxes = new QHBoxLayout(toneGroup);
  dqtBox_ = NewCheck("dqtBox");
  invertBox_ = NewCheck("invertBox");
  extensionBox_ = NewCheck("extensionBox");
  for (auto [box, text] :
       {std::pair{dqtBox_, "DQT"}, std::pair{invertBox_, "Invert"}, std::pair{extensionBox_, "Extension"}}) {
    box->setText(QLatin1String(text));
    toneBoxes->addWidget(box);
    // ToneFlagsAfterClick may reset invert, and invert can only be chosen while the transmit edit
    // is enabled. RefillTones(false) lets a tone the new list lacks fall back by the tone rule.
    // edit_ is not changed here: the new tone reaches the channel only when the box is committed,
    // which eventFilter does on focus loss when the box text differs from the channel's tone.
    connect(box, &QCheckBox::clicked, this, [this] {
      ToneFlags flags =
          ToneFlagsAfterClick({dqtBox_->isChecked(), invertBox_->isChecked(), extensionBox_->isChecked()});
      invertBox_->setChecked(flags.invert);
      invertBox_->setEnabled(InvertChoosable(flags, txEdit_->isEnabled()));
      RefillTones(false);
    });
  }
  auto* toneRow = new QHBoxLayout;
  toneRow->addWidget(toneGroup);
  // The tone selector boxes are shown only for editions whose widenOnceForToneBoxes is set.
  toneGroup->setVisible(EditionFor(state_.edition).widenOnceForToneBoxes);
  grid->addLayout(toneRow, row++, 0, 1, 2);
  rxToneBox_ = NewToneBox("rxToneBox");
  rxToneLabel_ = addRow("rxToneLabel", rxToneBox_);
  txToneBox_ = NewToneBox("txToneBox");
  txToneLabel_ = addRow("txToneLabel", txToneBox_);
  return grid;
}

// Seven switches in two columns: box i goes to row i/2, column i%2, so the last row holds txOnBox_
// alone. The five plain switches copy all their states into edit_ before the rules run. Channel on
// and transmit on go through the editor with the current defaults_.
QGridLayout* ChannelEditDialog::BuildSwitches() {
  auto* switches = new QGridLayout;
  busyLockoutBox_ = NewCheck("busyLockoutBox");
  beatShiftBox_ = NewCheck("beatShiftBox");
  scanBox_ = NewCheck("scanBox");
  wideBox_ = NewCheck("wideBox");
  highPowerBox_ = NewCheck("highPowerBox");
  channelOnBox_ = NewCheck("channelOnBox");
  txOnBox_ = NewCheck("txOnBox");
  int i = 0;
  for (QCheckBox* box : {busyLockoutBox_, beatShiftBox_, scanBox_, wideBox_, highPowerBox_, channelOnBox_, txOnBox_}) {
    switches->addWidget(box, i / 2, i % 2);
    ++i;
  }
  for (QCheckBox* box : {busyLockoutBox_, beatShiftBox_, scanBox_, wideBox_, highPowerBox_})
    connect(box, &QCheckBox::clicked, this, [this] {
      FromSwitches();
      ApplyEdit();
    });
  connect(channelOnBox_, &QCheckBox::clicked, this, [this](bool on) {
    editor_.SetEnabled(edit_, on, defaults_);
    ApplyEdit();
  });
  connect(txOnBox_, &QCheckBox::clicked, this, [this](bool on) {
    editor_.SetTxEnabled(edit_, on, defaults_);
    ApplyEdit();
  });
  return switches;
}

// Editions with dalvoLabels use fixed English captions for the two tone rows instead of language
// texts.
void ChannelEditDialog::ApplyTexts() {
  const Edition& e = EditionFor(state_.edition);
  setWindowTitle(Text(4112));
  channelLabel_->setText(Text(4019));
  rxLabel_->setText(Text(4101));
  txLabel_->setText(Text(4102));
  rxToneLabel_->setText(e.dalvoLabels ? "CTS/DCS Decode" : Text(4103));
  txToneLabel_->setText(e.dalvoLabels ? "CTS/DCS Encode" : Text(4104));
  const std::pair<QCheckBox*, int> checks[] = {{busyLockoutBox_, 4105}, {beatShiftBox_, 4106}, {scanBox_, 4026},
                                               {wideBox_, 4047},        {highPowerBox_, 4107}, {channelOnBox_, 4108},
                                               {txOnBox_, 4109}};
  for (auto [box, text] : checks) box->setText(Text(text));
  saveDefaultButton_->setText(Text(4110));
  deleteAllButton_->setText(Text(4111));
  exitButton_->setText(Text(6));
}

// Out-of-range numbers are clamped to 1..kChannelCount. channelShown is emitted before loading, so
// the caller can mark the grid row; LoadChannel alone does not emit it.
void ChannelEditDialog::SelectChannel(int n) {
  n = std::clamp(n, 1, kChannelCount);
  emit channelShown(n);
  LoadChannel(n);
}

// The tone selector boxes take the flags of the transmit tone when transmit is on, else those of
// the receive tone. They must be set before Show, because RefillTones reads them to choose the
// list.
void ChannelEditDialog::LoadChannel(int n) {
  edit_ = editor_.Load(state_.image, n);
  ToneFlags flags = ToneFlagsOf(edit_.txEnabled ? edit_.txTone : edit_.rxTone);
  dqtBox_->setChecked(flags.dqt);
  invertBox_->setChecked(flags.invert);
  extensionBox_->setChecked(flags.extension);
  Show();
}

// Both boxes get the same list for the checked flags. Each box then shows the channel's current
// tone: as a list index when it is listed, otherwise as edit text when unlisted tones are allowed,
// or as ChooseToneAfterFill decides. Signals are blocked during the refill and the earlier
// blocking state is restored afterwards, which keeps nested calls correct.
void ChannelEditDialog::RefillTones(bool keepUnlisted) {
  ToneFlags flags{dqtBox_->isChecked(), invertBox_->isChecked(), extensionBox_->isChecked()};
  std::string offText = state_.LoadText(kTextToneOff);
  auto items = ToneListItems(state_.edition, flags.selector(), offText);
  QStringList list;
  for (const auto& t : items) list << QString::fromStdString(t);
  for (QComboBox* box : {rxToneBox_, txToneBox_}) {
    std::string previous = (box == rxToneBox_ ? edit_.rxTone : edit_.txTone).Text(offText);
    // The channel's own tone is shown even where no list offers it (100.5 from a radio), as the grid
    // shows it and the image keeps it.
    ToneChoice choice = ChooseToneAfterFill(items, previous, editor_.context().allowIllegalTones || keepUnlisted);
    bool blocked = box->blockSignals(true);
    box->clear();
    box->addItems(list);
    if (choice.index >= 0)
      box->setCurrentIndex(choice.index);
    else
      box->setEditText(QString::fromStdString(choice.text));
    box->blockSignals(blocked);
  }
}

// Repaints every control from edit_. A switched-off channel shows both frequencies blank; when
// transmit is off, the transmit frequency is blank. A shown frequency outside state_.band turns
// red. With the channel off, every control except the channel-on switch is disabled. Width and
// power stay disabled whenever the edition locks them. When transmit is off, the transmit tone box
// is put on its first entry.
void ChannelEditDialog::Show() {
  showing_ = true;
  channelSpin_->setValue(edit_.number);
  auto showFreq = [&](QLineEdit* e, bool shown, Frequency f) {
    e->setText(shown ? QString::fromStdString(f.Text()) : QString());
    bool red = shown && OutOfBand(f, state_.band);
    e->setStyleSheet(red ? "color: rgb(255,0,0);" : "");
  };
  showFreq(rxEdit_, edit_.enabled, edit_.rx);
  showFreq(txEdit_, edit_.enabled && edit_.txEnabled, edit_.tx);
  RefillTones(true);
  busyLockoutBox_->setChecked(edit_.busyLockout);
  beatShiftBox_->setChecked(edit_.beatShift);
  scanBox_->setChecked(edit_.scan);
  wideBox_->setChecked(edit_.wide);
  highPowerBox_->setChecked(edit_.highPower);
  channelOnBox_->setChecked(edit_.enabled);
  txOnBox_->setChecked(edit_.txEnabled);
  ChannelEditLocks locks = ChannelEditLocksFor(state_.edition, state_.modelCode, state_.generation);
  bool on = edit_.enabled;
  txEdit_->setEnabled(on && edit_.txEnabled);
  rxToneBox_->setEnabled(on);
  txToneBox_->setEnabled(on && edit_.txEnabled);
  for (QCheckBox* box : {busyLockoutBox_, beatShiftBox_, scanBox_}) box->setEnabled(on);
  wideBox_->setEnabled(on && !locks.wide);
  highPowerBox_->setEnabled(on && !locks.power && !locks.powerDisabledOnly);
  txOnBox_->setEnabled(on);
  invertBox_->setEnabled(InvertChoosable({dqtBox_->isChecked(), invertBox_->isChecked()}, txEdit_->isEnabled()));
  if (!edit_.txEnabled) txToneBox_->setCurrentIndex(0);
  showing_ = false;
}

// Copies the five plain switches into edit_. The channel-on and transmit-on switches are left
// alone; they have their own editor calls.
void ChannelEditDialog::FromSwitches() {
  edit_.busyLockout = busyLockoutBox_->isChecked();
  edit_.beatShift = beatShiftBox_->isChecked();
  edit_.scan = scanBox_->isChecked();
  edit_.wide = wideBox_->isChecked();
  edit_.highPower = highPowerBox_->isChecked();
}

// The rules may refuse values the edition fixes and set fixedByEdition. The notice names every
// value locked for this edition and model, not only the one that changed. The flag is cleared so
// the next edit does not repeat the notice. channelEdited goes out before Show, so the caller has
// the channel before it is shown again.
void ChannelEditDialog::ApplyEdit() {
  editor_.ApplyRules(edit_);
  if (edit_.fixedByEdition) {
    // The channel did not take what its defaults said: the status bar says what the edition fixed.
    ChannelEditLocks locks = ChannelEditLocksFor(state_.edition, state_.modelCode, state_.generation);
    QStringList fixed;
    if (locks.wide) fixed << Text(4048);
    if (locks.power) fixed << Text(4050);
    emit notice(
        TextWith(state_, kMsgFixedByEdition, {QString::number(edit_.number), fixed.join(QStringLiteral(", "))}));
    edit_.fixedByEdition = false;
  }
  emit channelEdited(edit_);
  Show();
}

// defaults_ goes to the editor along with the typed text. The result is compared with the typed
// text to tell the user what the band or step rule changed.
void ChannelEditDialog::CommitRx() {
  QString typed = rxEdit_->text();
  editor_.CommitRx(edit_, typed.toStdString(), defaults_);
  TellFrequencyChange(typed, edit_.rx);
  ApplyEdit();
}

// The result passed on is nullopt when the commit left transmit off.
void ChannelEditDialog::CommitTx() {
  QString typed = txEdit_->text();
  editor_.CommitTx(edit_, typed.toStdString());
  TellFrequencyChange(typed, edit_.txEnabled ? std::optional<Frequency>(edit_.tx) : std::nullopt);
  // A number the rules read as no frequency (0) switches transmit off: said as for any changed value.
  if (!edit_.txEnabled && !typed.trimmed().isEmpty() &&
      editor_.ExplainCommit(typed.toStdString(), std::nullopt) == FrequencyChange::None)
    emit notice(TextWith(state_, kMsgTxSwitchedOff, {typed.trimmed()}));
  ApplyEdit();
}

// None means the typed value stood as typed, and nothing is said. Otherwise the notice carries
// what was typed, what was kept ("" for none) and the editor's clamp limits.
void ChannelEditDialog::TellFrequencyChange(const QString& typed, std::optional<Frequency> result) {
  FrequencyChange change = editor_.ExplainCommit(typed.toStdString(), result);
  if (change == FrequencyChange::None) return;
  QString shown = result ? QString::fromStdString(result->Text()) : QString();
  emit notice(FrequencyNotice(state_, change, typed, shown, editor_.ClampLimits()));
}

// The box's whole list is passed to NormalizeToneText, which maps the text to an entry or, when
// illegal tones are allowed, may keep it. Text equal to the result apart from letter case brings
// no notice. A result at index 0 is reported as the tone going off.
void ChannelEditDialog::CommitTone(QComboBox* box) {
  std::vector<std::string> items;
  for (int i = 0; i < box->count(); ++i) items.push_back(box->itemText(i).toStdString());
  std::string offText = state_.LoadText(kTextToneOff);
  ToneChoice choice =
      NormalizeToneText(items, box->currentText().toStdString(), editor_.context().allowIllegalTones, offText);
  (box == rxToneBox_ ? edit_.rxTone : edit_.txTone) = ToneOfBoxText(choice.text, offText);
  // A typed tone the list does not hold is taken as the nearest entry, or off: said, as for frequencies.
  QString typed = box->currentText().trimmed();
  if (!typed.isEmpty() && typed.compare(QString::fromStdString(choice.text), Qt::CaseInsensitive) != 0)
    emit notice(choice.index == 0 ? TextWith(state_, kMsgToneOff, {typed})
                                  : TextWith(state_, kMsgToneTakenAs, {typed, QString::fromStdString(choice.text)}));
  ApplyEdit();
}

// The question defaults to Cancel, so Enter never deletes. After the caller empties the table, the
// shown channel is reloaded from the image without emitting channelShown.
void ChannelEditDialog::DeleteAll() {
  if (services_.Ask(this, Text(kMsgAskDeleteAll), Text(4113), UiServices::Buttons::OkCancelDefaultCancel) !=
      UiServices::Answer::Ok)
    return;
  emit deleteAllConfirmed();
  // The emptied channel stays shown, its grid row back in its normal colours.
  LoadChannel(edit_.number);
}

// Focus loss commits a frequency edit only when isModified is set. The setText in Show clears that
// flag, so a commit made by Enter is not repeated when the focus then leaves. A tone box commits
// when its text differs from the channel's tone, but not when the focus only moves to its own
// popup list.
bool ChannelEditDialog::eventFilter(QObject* watched, QEvent* event) {
  auto* toneBox = watched == rxToneBox_ || watched == txToneBox_ ? static_cast<QComboBox*>(watched) : nullptr;
  if (event->type() == QEvent::FocusOut) {
    if (watched == rxEdit_ && rxEdit_->isModified())
      CommitRx();
    else if (watched == txEdit_ && txEdit_->isModified())
      CommitTx();
    // Opening the box's list takes the focus for a moment: the text is still being chosen.
    else if (toneBox && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
             toneBox->currentText().toStdString() !=
                 (toneBox == rxToneBox_ ? edit_.rxTone : edit_.txTone).Text(state_.LoadText(kTextToneOff)))
      CommitTone(toneBox);
  } else if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter commits and walks the fields: receive, then transmit with its text selected, then
    // receive tone, then the next control. Returning true keeps the key from reaching the dialog,
    // where Enter would move the focus a second time.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (watched == rxEdit_) {
        CommitRx();
        txEdit_->setFocus();
        txEdit_->selectAll();
      } else if (watched == txEdit_) {
        CommitTx();
        rxToneBox_->setFocus();
        rxToneBox_->lineEdit()->selectAll();
      } else if (toneBox) {
        CommitTone(toneBox);
        focusNextChild();
      } else {
        return QDialog::eventFilter(watched, event);
      }
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Enter never reaches QDialog, so it never accepts the dialog. On a focused button it clicks the
// button; anywhere else it moves to the next control. Other keys keep QDialog's handling.
void ChannelEditDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
    QDialog::keyPressEvent(event);
    return;
  }
  if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
    button->click();
  else
    focusNextChild();
}

}  // namespace qtr::gui
