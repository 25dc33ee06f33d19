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

#include "core/data/codecs.h"
#include "core/data/editions.h"
#include "core/data/memory_map.h"
#include "core/data/tones.h"

namespace qtr::gui {

ChannelEditDialog::ChannelEditDialog(const AppState& state, UiServices& services, const ChannelContext& context,
                                     const ChannelDefaults& defaults, int channel, QWidget* parent)
    : QDialog(parent), state_(state), services_(services), editor_(context), defaults_(defaults) {
  setObjectName("ChannelEditDialog");
  Build();
  ApplyTexts();
  SelectChannel(channel);
}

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

QLineEdit* ChannelEditDialog::NewFrequencyEdit(const char* name) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(QLatin1String(name));
  edit->installEventFilter(this);
  return edit;
}

QPushButton* ChannelEditDialog::NewButton(const char* name) {
  auto* button = new QPushButton(this);
  button->setObjectName(QLatin1String(name));
  button->setAutoDefault(false);
  return button;
}

QComboBox* ChannelEditDialog::NewToneBox(const char* name) {
  auto* box = new QComboBox(this);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setObjectName(QLatin1String(name));
  box->installEventFilter(this);
  box->lineEdit()->installEventFilter(this);
  connect(box, &QComboBox::activated, this, [this, box](int) {
    if (box == rxToneBox_ && edit_.txEnabled && txToneBox_->currentText().isEmpty()) txToneBox_->setCurrentIndex(0);
    CommitTone(box);
  });
  return box;
}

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
  connect(channelSpin_, &QSpinBox::valueChanged, this, [this](int n) {
    if (!showing_) SelectChannel(n);
  });
  auto* all = new QVBoxLayout(this);
  all->addWidget(frame);
  all->addLayout(buttons);
}

QGridLayout* ChannelEditDialog::BuildFields() {
  auto* grid = new QGridLayout;
  channelSpin_ = new QSpinBox(this);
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
    connect(box, &QCheckBox::clicked, this, [this, box = box] {
      if (box == dqtBox_ && !dqtBox_->isChecked()) invertBox_->setChecked(false);
      invertBox_->setEnabled(dqtBox_->isChecked() && txEdit_->isEnabled());
      RefillTones();
    });
  }
  auto* toneRow = new QHBoxLayout;
  toneRow->addWidget(toneGroup);
  toneGroup->setVisible(EditionFor(state_.edition).widenOnceForToneBoxes);
  grid->addLayout(toneRow, row++, 0, 1, 2);
  rxToneBox_ = NewToneBox("rxToneBox");
  rxToneLabel_ = addRow("rxToneLabel", rxToneBox_);
  txToneBox_ = NewToneBox("txToneBox");
  txToneLabel_ = addRow("txToneLabel", txToneBox_);
  return grid;
}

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
      Store();
    });
  connect(channelOnBox_, &QCheckBox::clicked, this, [this](bool on) {
    editor_.SetEnabled(edit_, on, defaults_);
    Store();
  });
  connect(txOnBox_, &QCheckBox::clicked, this, [this](bool on) {
    editor_.SetTxEnabled(edit_, on, defaults_);
    Store();
  });
  return switches;
}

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

void ChannelEditDialog::SelectChannel(int n) {
  n = std::clamp(n, 1, kChannelCount);
  edit_ = editor_.Load(state_.image, n);
  emit channelShown(n);
  ToneFlags flags = ToneFlagsFromText(edit_.txEnabled ? edit_.txTone : edit_.rxTone);
  dqtBox_->setChecked(flags.dqt);
  invertBox_->setChecked(flags.invert);
  extensionBox_->setChecked(flags.extension);
  Show();
}

void ChannelEditDialog::RefillTones() {
  ToneFlags flags{dqtBox_->isChecked(), invertBox_->isChecked(), extensionBox_->isChecked()};
  auto items = ToneListItems(state_.edition, flags.selector(), editor_.context().offText);
  QStringList list;
  for (const auto& t : items) list << QString::fromStdString(t);
  for (QComboBox* box : {rxToneBox_, txToneBox_}) {
    const std::string& previous = box == rxToneBox_ ? edit_.rxTone : edit_.txTone;
    ToneChoice choice = ChooseToneAfterFill(items, previous, editor_.context().allowIllegalTones);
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
  RefillTones();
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
  invertBox_->setEnabled(dqtBox_->isChecked() && txEdit_->isEnabled());
  if (!edit_.txEnabled) txToneBox_->setCurrentIndex(0);
  showing_ = false;
}

void ChannelEditDialog::FromSwitches() {
  edit_.busyLockout = busyLockoutBox_->isChecked();
  edit_.beatShift = beatShiftBox_->isChecked();
  edit_.scan = scanBox_->isChecked();
  edit_.wide = wideBox_->isChecked();
  edit_.highPower = highPowerBox_->isChecked();
}

void ChannelEditDialog::Store() {
  editor_.ApplyRules(edit_);
  emit channelEdited(edit_);
  Show();
}

void ChannelEditDialog::CommitRx() {
  editor_.CommitRx(edit_, rxEdit_->text().toStdString(), defaults_);
  Store();
}

void ChannelEditDialog::CommitTx() {
  editor_.CommitTx(edit_, txEdit_->text().toStdString());
  Store();
}

void ChannelEditDialog::CommitTone(QComboBox* box) {
  std::vector<std::string> items;
  for (int i = 0; i < box->count(); ++i) items.push_back(box->itemText(i).toStdString());
  ToneChoice choice = NormalizeToneText(items, box->currentText().toStdString(), editor_.context().allowIllegalTones,
                                        editor_.context().offText);
  (box == rxToneBox_ ? edit_.rxTone : edit_.txTone) = choice.text;
  Store();
}

void ChannelEditDialog::DeleteAll() {
  if (services_.Ask(this, Text(90006), Text(4113), UiServices::Buttons::OkCancel) != UiServices::Answer::Ok) return;
  emit deleteAllConfirmed();
  SelectChannel(edit_.number);
}

bool ChannelEditDialog::eventFilter(QObject* watched, QEvent* event) {
  QLineEdit* rxTone = rxToneBox_->lineEdit();
  QLineEdit* txTone = txToneBox_->lineEdit();
  if (event->type() == QEvent::FocusOut) {
    if (watched == rxEdit_ && rxEdit_->isModified())
      CommitRx();
    else if (watched == txEdit_ && txEdit_->isModified())
      CommitTx();
    else if (watched == rxTone && rxTone->isModified())
      CommitTone(rxToneBox_);
    else if (watched == txTone && txTone->isModified())
      CommitTone(txToneBox_);
  } else if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (watched == rxEdit_) {
        CommitRx();
        txEdit_->setFocus();
        txEdit_->selectAll();
      } else if (watched == txEdit_) {
        CommitTx();
        rxToneBox_->setFocus();
        rxTone->selectAll();
      } else {
        if (watched == rxTone) CommitTone(rxToneBox_);
        if (watched == txTone) CommitTone(txToneBox_);
        focusNextChild();
      }
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace qtr::gui
