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
#include "core/data/form_rules.h"
#include "core/data/memory_map.h"
#include "core/data/tones.h"
#include "gui/form/channel_grid.h"
#include "gui/form/main_form.h"

namespace qtr::gui {

namespace {

enum Id {
  kRx = 1051,
  kTx = 1052,
  kRxTone = 1053,
  kTxTone = 1054,
  kBusy = 1055,
  kBeat = 1056,
  kScan = 1057,
  kWide = 1058,
  kHigh = 1059,
  kOn = 1060,
  kTxOn = 1061,
  kDqt = 1122,
  kInvert = 1123,
  kExtension = 1124,
  kSaveDefault = 1003,
  kDeleteAll = 1004,
  kExit = 1069
};

const std::pair<int, int> kCheckTexts[] = {{kBusy, 4105}, {kBeat, 4106}, {kScan, 4026}, {kWide, 4047},
                                           {kHigh, 4107}, {kOn, 4108},   {kTxOn, 4109}};

}  // namespace

ChannelEditDialog::ChannelEditDialog(MainForm& form, int channel, QWidget* parent)
    : QDialog(parent ? parent : &form), form_(form), editor_(form.channelContext()) {
  setObjectName("ChannelEditDialog");
  Build();
  ApplyTexts();
  SelectChannel(channel);
}

QString ChannelEditDialog::Text(int n) const { return QString::fromStdString(form_.state().LoadText(n)); }
QLineEdit* ChannelEditDialog::edit(int id) const { return edits_.at(id); }
QComboBox* ChannelEditDialog::combo(int id) const { return combos_.at(id); }
QCheckBox* ChannelEditDialog::check(int id) const { return checks_.at(id); }
QPushButton* ChannelEditDialog::button(int id) const { return buttons_.at(id); }

void ChannelEditDialog::Build() {
  auto* grid = new QGridLayout;
  spin_ = new QSpinBox(this);
  spin_->setObjectName("spin1046");
  spin_->setRange(1, kChannelCount);
  auto addLabel = [this, grid](int id, int row) {
    auto* l = new QLabel(this);
    l->setObjectName(QString("label%1").arg(id));
    grid->addWidget(l, row, 0);
  };
  addLabel(1044, 0);
  grid->addWidget(spin_, 0, 1);
  int row = 1;
  for (int id : {kRx, kTx}) {
    addLabel(id == kRx ? 1047 : 1048, row);
    auto* e = new QLineEdit(this);
    e->setObjectName(QString("edit%1").arg(id));
    e->installEventFilter(this);
    edits_[id] = e;
    grid->addWidget(e, row++, 1);
  }
  auto* toneRow = new QHBoxLayout;
  auto* toneGroup = new QGroupBox(this);
  toneGroup->setObjectName("group1126");
  auto* toneBoxes = new QHBoxLayout(toneGroup);
  for (auto [id, text] : {std::pair{kDqt, "DQT"}, std::pair{kInvert, "Invert"}, std::pair{kExtension, "Extension"}}) {
    auto* c = new QCheckBox(text, this);
    c->setObjectName(QString("check%1").arg(id));
    checks_[id] = c;
    toneBoxes->addWidget(c);
    connect(c, &QCheckBox::clicked, this, [this, id = id] {
      if (id == kDqt && !check(kDqt)->isChecked()) check(kInvert)->setChecked(false);
      check(kInvert)->setEnabled(check(kDqt)->isChecked() && edit(kTx)->isEnabled());
      RefillTones();
    });
  }
  toneRow->addWidget(toneGroup);
  toneGroup->setVisible(EditionFor(form_.state().edition).widenOnceForToneBoxes);
  grid->addLayout(toneRow, row++, 0, 1, 2);
  for (int id : {kRxTone, kTxTone}) {
    addLabel(id == kRxTone ? 1049 : 1050, row);
    auto* c = new QComboBox(this);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setObjectName(QString("combo%1").arg(id));
    c->installEventFilter(this);
    c->lineEdit()->installEventFilter(this);
    combos_[id] = c;
    grid->addWidget(c, row++, 1);
    connect(c, &QComboBox::activated, this, [this, id](int) {
      if (id == kRxTone && edit_.txEnabled && combo(kTxTone)->currentText().isEmpty())
        combo(kTxTone)->setCurrentIndex(0);
      CommitTone(id);
    });
  }
  auto* switches = new QGridLayout;
  int i = 0;
  for (int id : {kBusy, kBeat, kScan, kWide, kHigh, kOn, kTxOn}) {
    auto* c = new QCheckBox(this);
    c->setObjectName(QString("check%1").arg(id));
    checks_[id] = c;
    switches->addWidget(c, i / 2, i % 2);
    ++i;
    connect(c, &QCheckBox::clicked, this, [this, id](bool on) {
      if (id == kOn)
        editor_.SetEnabled(edit_, on, form_.channelDefaults());
      else if (id == kTxOn)
        editor_.SetTxEnabled(edit_, on, form_.channelDefaults());
      else
        FromSwitches();
      Store();
    });
  }
  auto* frame = new QGroupBox(this);
  frame->setObjectName("group1125");
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->addLayout(grid);
  frameLayout->addLayout(switches);
  auto* buttons = new QHBoxLayout;
  for (int id : {kSaveDefault, kDeleteAll, kExit}) {
    auto* b = new QPushButton(this);
    b->setObjectName(QString("button%1").arg(id));
    b->setAutoDefault(false);
    buttons_[id] = b;
    buttons->addWidget(b);
  }
  connect(button(kSaveDefault), &QPushButton::clicked, this,
          [this] { form_.channelDefaults() = editor_.AsDefaults(edit_); });
  connect(button(kDeleteAll), &QPushButton::clicked, this, &ChannelEditDialog::DeleteAll);
  connect(button(kExit), &QPushButton::clicked, this, &QDialog::reject);
  connect(spin_, &QSpinBox::valueChanged, this, [this](int n) {
    if (!showing_) SelectChannel(n);
  });
  auto* all = new QVBoxLayout(this);
  all->addWidget(frame);
  all->addLayout(buttons);
}

void ChannelEditDialog::ApplyTexts() {
  const Edition& e = EditionFor(form_.state().edition);
  setWindowTitle(Text(4112));
  findChild<QLabel*>("label1044")->setText(Text(4019));
  findChild<QLabel*>("label1047")->setText(Text(4101));
  findChild<QLabel*>("label1048")->setText(Text(4102));
  findChild<QLabel*>("label1049")->setText(e.dalvoLabels ? "CTS/DCS Decode" : Text(4103));
  findChild<QLabel*>("label1050")->setText(e.dalvoLabels ? "CTS/DCS Encode" : Text(4104));
  for (auto [id, text] : kCheckTexts) check(id)->setText(Text(text));
  button(kSaveDefault)->setText(Text(4110));
  button(kDeleteAll)->setText(Text(4111));
  button(kExit)->setText(Text(6));
}

void ChannelEditDialog::SelectChannel(int n) {
  n = std::clamp(n, 1, kChannelCount);
  edit_ = editor_.Load(form_.state().image, n);
  form_.grid()->SetOpenedRow(n);
  ToneFlags flags = ToneFlagsFromText(edit_.rxTone);
  if (edit_.txEnabled) flags = ToneFlagsFromText(edit_.txTone);
  check(kDqt)->setChecked(flags.dqt);
  check(kInvert)->setChecked(flags.invert);
  check(kExtension)->setChecked(flags.extension);
  Show();
}

void ChannelEditDialog::RefillTones() {
  const AppState& s = form_.state();
  int selector = (check(kDqt)->isChecked() ? 1 : 0) | (check(kInvert)->isChecked() ? 2 : 0) |
                 (check(kExtension)->isChecked() ? 4 : 0);
  std::string off = s.LoadText(90020);
  auto items = ToneListItems(s.edition, selector, off);
  bool allow = AllowIllegalToneSetting(s.profile.ReadSetting("option", "allow_illegal_qtdqt"));
  QStringList list;
  for (const auto& t : items) list << QString::fromStdString(t);
  for (int id : {kRxTone, kTxTone}) {
    QComboBox* box = combo(id);
    std::string previous = (id == kRxTone ? edit_.rxTone : edit_.txTone);
    ToneChoice choice = ChooseToneAfterFill(items, previous, allow);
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
  const AppState& s = form_.state();
  spin_->setValue(edit_.number);
  auto showFreq = [&](int id, bool shown, Frequency f) {
    QLineEdit* e = edit(id);
    e->setText(shown ? QString::fromStdString(f.Text()) : QString());
    bool red = shown && OutOfBand(f, s.band);
    e->setStyleSheet(red ? "color: rgb(255,0,0);" : "");
  };
  showFreq(kRx, edit_.enabled, edit_.rx);
  showFreq(kTx, edit_.enabled && edit_.txEnabled, edit_.tx);
  RefillTones();
  check(kBusy)->setChecked(edit_.busyLockout);
  check(kBeat)->setChecked(edit_.beatShift);
  check(kScan)->setChecked(edit_.scan);
  check(kWide)->setChecked(edit_.wide);
  check(kHigh)->setChecked(edit_.highPower);
  check(kOn)->setChecked(edit_.enabled);
  check(kTxOn)->setChecked(edit_.txEnabled);
  ChannelEditLocks locks = ChannelEditLocksFor(s.edition, s.modelCode, s.generation);
  bool on = edit_.enabled;
  edit(kTx)->setEnabled(on && edit_.txEnabled);
  combo(kRxTone)->setEnabled(on);
  combo(kTxTone)->setEnabled(on && edit_.txEnabled);
  for (int id : {kBusy, kBeat, kScan}) check(id)->setEnabled(on);
  check(kWide)->setEnabled(on && !locks.wide);
  check(kHigh)->setEnabled(on && !locks.power && !locks.powerDisabledOnly);
  check(kTxOn)->setEnabled(on);
  check(kInvert)->setEnabled(check(kDqt)->isChecked() && edit(kTx)->isEnabled());
  if (!edit_.txEnabled) combo(kTxTone)->setCurrentIndex(0);
  showing_ = false;
}

void ChannelEditDialog::FromSwitches() {
  edit_.busyLockout = check(kBusy)->isChecked();
  edit_.beatShift = check(kBeat)->isChecked();
  edit_.scan = check(kScan)->isChecked();
  edit_.wide = check(kWide)->isChecked();
  edit_.highPower = check(kHigh)->isChecked();
}

void ChannelEditDialog::Store() {
  editor_.ApplyRules(edit_);
  editor_.Store(form_.state().image, edit_);
  form_.ChannelEdited();
  Show();
}

void ChannelEditDialog::CommitRx() {
  editor_.CommitRx(edit_, edit(kRx)->text().toStdString(), form_.channelDefaults());
  Store();
}

void ChannelEditDialog::CommitTx() {
  editor_.CommitTx(edit_, edit(kTx)->text().toStdString());
  Store();
}

void ChannelEditDialog::CommitTone(int id) {
  const AppState& s = form_.state();
  QComboBox* box = combo(id);
  std::vector<std::string> items;
  for (int i = 0; i < box->count(); ++i) items.push_back(box->itemText(i).toStdString());
  bool allow = AllowIllegalToneSetting(s.profile.ReadSetting("option", "allow_illegal_qtdqt"));
  ToneChoice choice = NormalizeToneText(items, box->currentText().toStdString(), allow, s.LoadText(90020));
  (id == kRxTone ? edit_.rxTone : edit_.txTone) = choice.text;
  Store();
}

void ChannelEditDialog::DeleteAll() {
  AppState& s = form_.state();
  auto answer = form_.services().Ask(this, Text(90006), Text(4113), UiServices::Buttons::OkCancel);
  if (answer != UiServices::Answer::Ok) return;
  DeleteAllChannels(s.image);
  Options o = GetOptions(s.image);
  o.scanFunction = o.priorityChannel = 0;
  o.revertCode = RevertCode(0, s.generation, false);
  o.txPause = o.dwell = 5;
  o.lookBack = 0;
  SetOptions(s.image, o);
  form_.ChannelEdited();
  SelectChannel(edit_.number);
}

bool ChannelEditDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (watched == edit(kRx) && edit(kRx)->isModified())
      CommitRx();
    else if (watched == edit(kTx) && edit(kTx)->isModified())
      CommitTx();
    else if (watched == combo(kRxTone)->lineEdit() && combo(kRxTone)->lineEdit()->isModified())
      CommitTone(kRxTone);
    else if (watched == combo(kTxTone)->lineEdit() && combo(kTxTone)->lineEdit()->isModified())
      CommitTone(kTxTone);
  } else if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (watched == edit(kRx)) {
        CommitRx();
        edit(kTx)->setFocus();
        edit(kTx)->selectAll();
      } else if (watched == edit(kTx)) {
        CommitTx();
        combo(kRxTone)->setFocus();
        combo(kRxTone)->lineEdit()->selectAll();
      } else {
        if (watched == combo(kRxTone)->lineEdit()) CommitTone(kRxTone);
        if (watched == combo(kTxTone)->lineEdit()) CommitTone(kTxTone);
        focusNextChild();
      }
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace qtr::gui
