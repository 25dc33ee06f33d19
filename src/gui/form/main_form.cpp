/*
 * Builds the options form above the channel grid, ties each option box and check to its field in
 * the image, and turns user choices into edits of the shared image. RefreshFromImage loads every
 * control from the image with filling_ set, and records what it showed in shown_, shownBandwidth_
 * and unlisted_. A user change then reaches Edited, which stores the controls inside state_.Edit
 * and compares them with what was shown. The grid only emits requests. The form carries out the
 * edit, paste, empty and move requests through EditChannels, and each one ends with a full
 * refresh. Model changes follow a plan that may need a confirmation, an unsaved-data check and the
 * band range dialog.
 */
#include "gui/form/main_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "core/data/codecs.h"
#include "core/data/form_rules.h"
#include "core/data/memory_map.h"
#include "core/data/option_fields.h"
#include "core/data/tones.h"
#include "core/messages.h"
#include "gui/app/notices.h"
#include "gui/form/channel_edit_dialog.h"
#include "gui/form/channel_grid.h"
#include "gui/form/csv_report.h"
#include "gui/service/band_range_dialog.h"
#include "gui/views/form_view.h"

namespace qtr::gui {

namespace {

// Marks the entry that shows a byte no list offers.
constexpr int kUnlistedRole = Qt::UserRole + 1;

// A box with its label; the label is made first, then the box.
struct Labelled {
  // The loop writes the new box through this pointer into its member.
  QComboBox** box;
  const char* label;
  const char* name;
  // The number of the label's text.
  int text;
};

}  // namespace

// BindOptionFields needs the boxes that BuildControls made, and the defaults come before
// RefreshLanguage. RefreshLanguage fills the lists and then every value from the image.
MainForm::MainForm(AppState& state, UiServices& services, std::function<bool()> save, QWidget* parent)
    : QWidget(parent), state_(state), services_(services), save_(std::move(save)) {
  setObjectName("MainForm");
  BuildControls();
  BindOptionFields();
  WireControls();
  defaults_ = InitialChannelDefaults(channelContext());
  RefreshLanguage();
  QScreen* screen = this->screen();
  // The options close up only when the screen is narrower than the layout's natural width plus 60
  // pixels. With no screen the natural layout stays.
  if (screen && screen->availableGeometry().width() < layout()->sizeHint().width() + 60) FitNarrowScreen();
}

// On a screen too narrow for the options at their natural width (800 px in English, or a scaled desktop)
// the options close up instead of their boxes giving way: slimmer margins and gaps, Wide/Narrow beside
// Power, and feature labels that may wrap. Every closed box keeps its longest entry in view, the form fits
// beside nothing and only the table scrolls.
void MainForm::FitNarrowScreen() {
  // Only the left and right margins shrink, to 3 pixels; the top and bottom margins stay as they
  // were.
  for (QGroupBox* group : findChildren<QGroupBox*>()) {
    QMargins margins = group->layout()->contentsMargins();
    group->layout()->setContentsMargins(3, margins.top(), 3, margins.bottom());
  }
  // Item 0 of the outer layout is the top grid from BuildControls, which holds the three option
  // columns.
  static_cast<QGridLayout*>(layout()->itemAt(0)->layout())->setHorizontalSpacing(2);
  auto* features = static_cast<QGridLayout*>(findChild<QGroupBox*>("featuresGroup")->layout());
  features->setHorizontalSpacing(3);
  std::vector<QWidget*> placed;
  // The widgets are gathered first and removed afterwards, because removing them while counting
  // would shift the indexes still to visit.
  for (int i = 0; i < features->count(); ++i) placed.push_back(features->itemAt(i)->widget());
  for (QWidget* w : placed) features->removeWidget(w);
  // Finds a label and its box by the shared stem with the Label or Box suffix, so each stem must
  // match the object names given in BuildFeatures.
  auto labelled = [this, features](const char* name, int row, int column) {
    auto* label = findChild<QLabel*>(QLatin1String(name) + "Label");
    label->setWordWrap(true);
    features->addWidget(label, row, column);
    features->addWidget(findChild<QComboBox*>(QLatin1String(name) + "Box"), row, column + 1);
  };
  int row = 0;
  // In the left column, the five time-out and squelch rows come first, then battery save across
  // two columns, then the ratio. Bandwidth moves to the right column.
  for (const char* name : {"timeOut", "preAlert", "rekey", "reset", "squelch"}) labelled(name, row++, 0);
  features->addWidget(batterySaveBox_, row++, 0, 1, 2);
  labelled("ratio", row, 0);
  row = 0;
  // The right column starts again at row 0, with power, the power-switch check, bandwidth, tail
  // and the four checks.
  labelled("power", row++, 2);
  features->addWidget(disablePowerSwitchBox_, row++, 2, 1, 2);
  labelled("bandwidth", row++, 2);
  labelled("tail", row++, 2);
  for (QCheckBox* box : {beepBox_, wiredCloneBox_, emergencyBox_, manualAdjustBox_})
    features->addWidget(box, row++, 2, 1, 2);
}

QString MainForm::Text(int n) const { return QString::fromStdString(state_.LoadText(n)); }

ChannelContext MainForm::channelContext() const { return ChannelContextOf(state_); }

// The group's text number is recorded in texts_, so RefreshLanguage can set its title again in the
// current language.
QGroupBox* MainForm::NewGroup(const char* name, int text) {
  auto* group = new QGroupBox(this);
  group->setObjectName(QLatin1String(name));
  texts_.push_back({group, text});
  return group;
}

// Boxes get no entry in texts_ because FillEntries fills their texts.
QComboBox* MainForm::NewBox(const char* name) {
  auto* box = new QComboBox(this);
  box->setObjectName(QLatin1String(name));
  // Every entry shows whole in the box, in either language.
  box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // The filter lets eventFilter swallow clicks and wheel turns on the box while the interface lock
  // is on.
  box->installEventFilter(this);
  return box;
}

QCheckBox* MainForm::NewCheck(const char* name, int text) {
  auto* box = new QCheckBox(this);
  box->setObjectName(QLatin1String(name));
  box->installEventFilter(this);
  texts_.push_back({box, text});
  return box;
}

QLabel* MainForm::NewLabel(const char* name, int text) {
  auto* label = new QLabel(this);
  label->setObjectName(QLatin1String(name));
  texts_.push_back({label, text});
  return label;
}

void MainForm::BuildControls() {
  auto* top = new QGridLayout;
  top->setHorizontalSpacing(4);
  // The top row holds three columns: the model, key and voice groups, then the features, then the
  // scan options.
  top->addLayout(BuildLeftColumn(), 0, 0);
  top->addWidget(BuildFeatures(), 0, 1);
  top->addWidget(BuildScanOptions(), 0, 2);

  grid_ = new ChannelGrid(state_, this);
  grid_->installEventFilter(this);
  // The viewport needs the filter too, because mouse events on the cells go to the viewport rather
  // than to the table.
  grid_->viewport()->installEventFilter(this);
  // The grid only asks. Each change to the image is made here as an edit, followed by a refresh.
  connect(grid_, &ChannelGrid::editRequested, this, &MainForm::EditChannel);
  connect(grid_, &ChannelGrid::pasteRequested, this, &MainForm::PasteRows);
  connect(grid_, &ChannelGrid::emptyRequested, this, &MainForm::EmptyChannelRows);
  connect(grid_, &ChannelGrid::moveRequested, this, &MainForm::MoveChannelRows);
  // The options keep their size; only the table gives way when the window is small, and scrolls itself.
  auto* all = new QVBoxLayout(this);
  all->setContentsMargins(2, 2, 2, 2);
  all->setSpacing(4);
  all->addLayout(top);
  all->addWidget(grid_, 1);
}

QVBoxLayout* MainForm::BuildLeftColumn() {
  auto* model = NewGroup("modelGroup", 4001);
  modelBox_ = NewBox("modelBox");
  (new QVBoxLayout(model))->addWidget(modelBox_);
  auto* key = NewGroup("keyGroup", 4003);
  monitorKeyBox_ = NewBox("monitorKeyBox");
  (new QVBoxLayout(key))->addWidget(monitorKeyBox_);
  auto* voice = NewGroup("voiceGroup", 4052);
  // Labels above their boxes keep the side columns narrow enough for the 790-pixel frame.
  auto* voiceColumn = new QVBoxLayout(voice);
  voiceColumn->setSpacing(2);
  voiceLanguageLabel_ = NewLabel("voiceLanguageLabel", 4064);
  voiceLanguageBox_ = NewBox("voiceLanguageBox");
  QLabel* voiceTypeLabel = NewLabel("voiceTypeLabel", 4066);
  voiceTypeBox_ = NewBox("voiceTypeBox");
  for (QWidget* w :
       std::initializer_list<QWidget*>{voiceLanguageLabel_, voiceLanguageBox_, voiceTypeLabel, voiceTypeBox_})
    voiceColumn->addWidget(w);
  auto* left = new QVBoxLayout;
  left->addWidget(model);
  left->addWidget(key);
  left->addWidget(voice);
  left->addStretch();
  return left;
}

QGroupBox* MainForm::BuildFeatures() {
  auto* features = NewGroup("featuresGroup", 4005);
  auto* fg = new QGridLayout(features);
  fg->setVerticalSpacing(2);
  int row = 0;
  // Each entry makes its label, then its box, and stores the box in the member that its first
  // field points to. Row counts down the left column.
  for (const Labelled& l :
       {Labelled{&timeOutBox_, "timeOutLabel", "timeOutBox", 4006},
        Labelled{&preAlertBox_, "preAlertLabel", "preAlertBox", 4007},
        Labelled{&rekeyBox_, "rekeyLabel", "rekeyBox", 4008}, Labelled{&resetBox_, "resetLabel", "resetBox", 4009},
        Labelled{&squelchBox_, "squelchLabel", "squelchBox", 4010},
        Labelled{&bandwidthBox_, "bandwidthLabel", "bandwidthBox", 4011}}) {
    fg->addWidget(NewLabel(l.label, l.text), row, 0);
    *l.box = NewBox(l.name);
    fg->addWidget(*l.box, row++, 1);
  }
  batterySaveBox_ = NewCheck("batterySaveBox", 4029);
  // The battery-save check takes column 0 only; its ratio box sits on the next row.
  fg->addWidget(batterySaveBox_, row++, 0);
  fg->addWidget(NewLabel("ratioLabel", 4079), row, 0);
  ratioBox_ = NewBox("ratioBox");
  fg->addWidget(ratioBox_, row++, 1);
  // The right-hand column: power, the power-switch box where the band has one, tail, beep, clone, alarm.
  row = 0;
  fg->addWidget(NewLabel("powerLabel", 4012), row, 2);
  powerBox_ = NewBox("powerBox");
  fg->addWidget(powerBox_, row++, 3);
  disablePowerSwitchBox_ = NewCheck("disablePowerSwitchBox", 4028);
  fg->addWidget(disablePowerSwitchBox_, row++, 2, 1, 2);
  fg->addWidget(NewLabel("tailLabel", 4078), row, 2);
  tailBox_ = NewBox("tailBox");
  fg->addWidget(tailBox_, row++, 3);
  beepBox_ = NewCheck("beepBox", 4030);
  wiredCloneBox_ = NewCheck("wiredCloneBox", 4054);
  emergencyBox_ = NewCheck("emergencyBox", 4077);
  manualAdjustBox_ = NewCheck("manualAdjustBox", 4053);
  for (QCheckBox* box : {beepBox_, wiredCloneBox_, emergencyBox_, manualAdjustBox_}) fg->addWidget(box, row++, 2, 1, 2);
  // The check is hidden, yet it stays bound in fieldChecks_, so ControlValues still writes its
  // state into the options.
  manualAdjustBox_->hide();
  return features;
}

QGroupBox* MainForm::BuildScanOptions() {
  auto* scan = NewGroup("scanGroup", 4013);
  auto* sg = new QVBoxLayout(scan);
  sg->setSpacing(1);
  for (const Labelled& l : {Labelled{&scanFunctionBox_, "scanFunctionLabel", "scanFunctionBox", 4014},
                            Labelled{&priorityBox_, "priorityLabel", "priorityBox", 4015},
                            Labelled{&revertBox_, "revertLabel", "revertBox", 4016},
                            Labelled{&txPauseBox_, "txPauseLabel", "txPauseBox", 4017},
                            Labelled{&dwellBox_, "dwellLabel", "dwellBox", 4018},
                            Labelled{&lookBackBox_, "lookBackLabel", "lookBackBox", 4055}}) {
    sg->addWidget(NewLabel(l.label, l.text));
    *l.box = NewBox(l.name);
    sg->addWidget(*l.box);
  }
  sg->addStretch();
  return scan;
}

void MainForm::WireControls() {
  // A choice of the user, also of the row already shown: the user-defined band row then reopens its
  // band range dialog.
  connect(modelBox_, &QComboBox::activated, this, [this](int row) {
    if (!filling_) OnModelSelected(row);
  });
  // Every other box stores the form after its own reaction, if it has one.
  using Reaction = void (MainForm::*)();
  // A null reaction means the box only stores the form.
  const std::pair<QComboBox*, Reaction> boxes[] = {
      {monitorKeyBox_, nullptr},
      {voiceLanguageBox_, nullptr},
      {voiceTypeBox_, nullptr},
      {timeOutBox_, &MainForm::UpdateTimeOutControls},
      {preAlertBox_, nullptr},
      {rekeyBox_, nullptr},
      {resetBox_, nullptr},
      {squelchBox_, nullptr},
      {bandwidthBox_, nullptr},
      {ratioBox_, nullptr},
      {powerBox_, &MainForm::OnPowerChanged},
      {tailBox_, nullptr},
      {scanFunctionBox_, &MainForm::UpdateScanControls},
      {priorityBox_, &MainForm::OnPriorityChanged},
      {revertBox_, nullptr},
      {txPauseBox_, nullptr},
      {dwellBox_, nullptr},
      {lookBackBox_, nullptr},
  };
  for (auto [box, reaction] : boxes)
    connect(box, &QComboBox::currentIndexChanged, this, [this, reaction = reaction] {
      // While a refill sets the controls, filling_ is true and nothing is stored, so loading an
      // image never counts as an edit.
      if (filling_) return;
      if (reaction) (this->*reaction)();
      Edited();
    });
  for (QCheckBox* box :
       {batterySaveBox_, disablePowerSwitchBox_, beepBox_, wiredCloneBox_, emergencyBox_, manualAdjustBox_})
    connect(box, &QCheckBox::toggled, this, [this] {
      if (!filling_) Edited();
    });
}

// Picks the entry whose data equals code. When no entry has that code, the box takes row fallback,
// or row 0 when the box has no such row; for example, fallback 1 in a box with one entry gives row
// 0.
void MainForm::SelectCode(QComboBox* box, int code, int fallback) {
  int index = box->findData(code);
  box->setCurrentIndex(index >= 0 ? index : (fallback < box->count() ? fallback : 0));
}

// A box with no current entry gives code 0.
int MainForm::CodeOf(QComboBox* box) const { return box->currentIndex() >= 0 ? box->currentData().toInt() : 0; }

// Bandwidth, voice, priority and revert are left out of these pairs. Their own code in
// RefreshFromImage, ShowUnlistedValues and ControlValues handles them, because they store codes or
// depend on the generation.
void MainForm::BindOptionFields() {
  fieldBoxes_ = {{monitorKeyBox_, &OptionRow(&Options::monitorKey)},
                 {timeOutBox_, &OptionRow(&Options::timeOut)},
                 {preAlertBox_, &OptionRow(&Options::totPreAlert)},
                 {rekeyBox_, &OptionRow(&Options::totRekey)},
                 {resetBox_, &OptionRow(&Options::totReset)},
                 {squelchBox_, &OptionRow(&Options::squelch)},
                 {ratioBox_, &OptionRow(&Options::batterySaveRatio)},
                 {tailBox_, &OptionRow(&Options::tailElimination)},
                 {powerBox_, &OptionRow(&Options::power)},
                 {scanFunctionBox_, &OptionRow(&Options::scanFunction)},
                 {txPauseBox_, &OptionRow(&Options::txPause)},
                 {dwellBox_, &OptionRow(&Options::dwell)},
                 {lookBackBox_, &OptionRow(&Options::lookBack)}};
  fieldChecks_ = {{beepBox_, &OptionRow(&Options::beep)},
                  {batterySaveBox_, &OptionRow(&Options::batterySave)},
                  {emergencyBox_, &OptionRow(&Options::emergencyAlarm)},
                  {disablePowerSwitchBox_, &OptionRow(&Options::disablePowerSwitch)},
                  {wiredCloneBox_, &OptionRow(&Options::wiredClone)},
                  {manualAdjustBox_, &OptionRow(&Options::manualAdjust)}};
}

// Each bound box gets the entries of its option row for the edition. Bandwidth has no option row
// and gets its own list.
void MainForm::FillStaticLists() {
  OptionListContext context{state_.edition};
  for (auto [box, row] : fieldBoxes_) FillEntries(box, EntriesOf(*row, context), state_);
  FillEntries(bandwidthBox_, BandwidthEntries(), state_);
}

void MainForm::FillModelList() {
  std::vector<ComboEntry> rows;
  int i = 0;
  // Each model row's data is its position i, so the box's index and its data agree.
  for (const auto& r : ModelRowsFor(state_.edition, state_.generation)) rows.push_back({r.textNumber, r.text, i++});
  FillEntries(modelBox_, rows, state_);
}

void MainForm::FillVoiceLists() {
  // The voice lists depend on the edition, the model code and the band, so every image refresh
  // fills them again.
  std::string band = BandKeyOf(state_.image, state_.modelCode);
  FillEntries(voiceLanguageBox_, VoiceLanguageEntries(state_.edition, state_.modelCode, band), state_);
  FillEntries(voiceTypeBox_, VoiceTypeEntries(state_.edition, state_.modelCode, band), state_);
  voiceLanguageLabel_->setText(Text(VoiceLanguageLabel(state_.edition, state_.modelCode)));
}

// Priority comes first: whether a priority channel is set, meaning any row past 0, decides which
// revert entries exist. RevertEntry then places the stored revert code in that list.
void MainForm::FillPriorityAndRevert(int priorityCode, int revertCode) {
  FillEntries(priorityBox_, PriorityEntries(state_.image), state_);
  SelectCode(priorityBox_, priorityCode, 0);
  prioritySet_ = priorityBox_->currentIndex() > 0;
  auto entries = RevertEntries(state_.generation, prioritySet_);
  FillEntries(revertBox_, entries, state_);
  revertBox_->setCurrentIndex(RevertEntry(revertCode, state_.generation, prioritySet_));
}

void MainForm::LayOutFeatures() {
  disablePowerSwitchBox_->setVisible(ShowsPowerSwitchBox(state_.edition, BandKeyOf(state_.image, state_.modelCode)));
}

void MainForm::RefreshLanguage() {
  // The language texts, the grid layout and the fixed lists change with filling_ held. It is
  // released before RefreshFromImage, which sets it and clears it again itself.
  filling_ = true;
  for (auto [widget, text] : texts_) {
    if (auto* group = qobject_cast<QGroupBox*>(widget))
      group->setTitle(Text(text));
    else if (auto* label = qobject_cast<QLabel*>(widget))
      label->setText(Text(text));
    else if (auto* box = qobject_cast<QCheckBox*>(widget))
      box->setText(Text(text));
  }
  setWindowTitle(Text(4073));
  grid_->BuildLayout();
  FillStaticLists();
  filling_ = false;
  RefreshFromImage();
}

void MainForm::RefreshFromImage() {
  filling_ = true;
  // The entries that a previous refresh added for unlisted bytes go first. They are removed from
  // the end, so the indexes still to visit stay valid.
  for (const Unlisted& u : unlisted_)
    for (int i = u.box->count() - 1; i >= 0; --i)
      if (u.box->itemData(i, kUnlistedRole).toBool()) u.box->removeItem(i);
  unlisted_.clear();
  state_.RefreshModel();
  const RadioImage& image = state_.image;
  Options o = GetOptions(image);
  FillModelList();
  modelRow_ = ShownModelRow(state_);
  modelBox_->setCurrentIndex(modelRow_);
  FillVoiceLists();
  LayOutFeatures();
  // The bound boxes take positions from the image's options. A check is on only when its field's
  // entry is 1.
  for (auto [box, row] : fieldBoxes_) box->setCurrentIndex(EntryOf(*row, o));
  for (auto [box, row] : fieldChecks_) box->setChecked(EntryOf(*row, o) == 1);
  // A voice code that no entry holds falls back to row 1.
  SelectCode(voiceLanguageBox_, o.voiceLanguage, 1);
  SelectCode(voiceTypeBox_, o.voiceType, 1);
  // Both voice boxes are usable only where the generation has voice options.
  for (QComboBox* box : {voiceLanguageBox_, voiceTypeBox_}) box->setEnabled(HasVoiceOptions(state_.generation));
  // The power-switch check is usable only while power is not chosen per channel. OnPowerChanged
  // keeps it in step after a user choice.
  disablePowerSwitchBox_->setEnabled(o.power != PowerChoice::PerChannel);
  grid_->FillFromImage();
  // A negative bandwidth summary takes the default entry for the edition, model and band.
  int bw = BandwidthSummary(image);
  bandwidthBox_->setCurrentIndex(
      bw >= 0 ? bw : DefaultBandwidthEntry(state_.edition, state_.modelCode, BandKeyOf(image, state_.modelCode)));
  FillPriorityAndRevert(o.priorityChannel, o.revertCode);
  // Unlisted entries come after every list is filled and selected, because adding one also selects
  // it.
  ShowUnlistedValues();
  UpdateScanControls();
  UpdateTimeOutControls();
  // Records what the controls show now, so StoreControls can later tell which choices changed and
  // which unlisted entry was picked again.
  for (Unlisted& u : unlisted_) u.shownIndex = u.box->currentIndex();
  shown_ = ControlValues();
  shownBandwidth_ = bandwidthBox_->currentIndex();
  filling_ = false;
}

void MainForm::ShowUnlistedValues() {
  const RadioImage& image = state_.image;
  Options o = GetOptions(image);
  // Each added entry is labelled with the byte in hex and marked with kUnlistedRole, so the next
  // refresh removes it. The entry is made current and recorded in unlisted_ with its address, mask
  // and byte.
  auto add = [&](QComboBox* box, int addr, int mask, int byte, int code) {
    box->addItem(TextWith(state_, kMsgUnlistedValue, {QString::fromStdString(IntToHex(byte, 1))}), code);
    int index = box->count() - 1;
    box->setItemData(index, true, kUnlistedRole);
    box->setCurrentIndex(index);
    unlisted_.push_back({box, index, addr, mask, byte, index});
  };
  // Boxes whose entry is a position: a byte no entry stores gets an entry of its own.
  std::vector<std::pair<QComboBox*, const OptionFieldRow*>> bytes = fieldBoxes_;
  // Priority is checked as a byte too, through its option row, besides the code check below.
  bytes.emplace_back(priorityBox_, &OptionRow(&Options::priorityChannel));
  for (auto [box, row] : bytes)
    if (std::optional<int> byte = UnlistedOptionByte(image, row->addr, row->mask))
      add(box, row->addr, row->mask, *byte, -1);
  // Boxes that store their entry's code: a code the list lacks is shown by its own entry, which stores it.
  std::vector<std::tuple<QComboBox*, int, int>> codes = {{priorityBox_, kPriorityAddr, o.priorityChannel}};
  // Voice codes are checked only where the generation has voice options, as in ControlValues.
  if (HasVoiceOptions(state_.generation)) {
    codes.emplace_back(voiceLanguageBox_, kVoiceLanguageAddr, o.voiceLanguage);
    codes.emplace_back(voiceTypeBox_, kVoiceTypeAddr, o.voiceType);
  }
  // The check on the current entry keeps priority from getting a second unlisted entry when the
  // byte pass has already given it one.
  for (auto [box, addr, code] : codes)
    if (box->findData(code) < 0 && !box->itemData(box->currentIndex(), kUnlistedRole).toBool())
      add(box, addr, 0xFF, code, code);
}

void MainForm::UpdateScanControls() {
  bool enough = ScanPossible(state_.image);
  // When the image cannot scan, the function is set to what ScanSettingsAllowed permits, and the
  // box is then locked.
  if (!enough)
    scanFunctionBox_->setCurrentIndex(
        ScanSettingsAllowed(state_.image, GetOptions(state_.image), state_.generation).scanFunction);
  scanFunctionBox_->setEnabled(enough);
  bool on = scanFunctionBox_->currentIndex() != 0;
  // The five scan detail boxes are usable only while the scan function is past its first entry.
  for (QComboBox* box : {priorityBox_, revertBox_, txPauseBox_, dwellBox_, lookBackBox_}) box->setEnabled(on);
}

void MainForm::UpdateTimeOutControls() {
  // Pre-alert, rekey and reset are usable only while time-out is past its first entry.
  bool on = timeOutBox_->currentIndex() != 0;
  for (QComboBox* box : {preAlertBox_, rekeyBox_, resetBox_}) box->setEnabled(on);
}

void MainForm::OnPriorityChanged() {
  bool now = priorityBox_->currentIndex() > 0;
  // The revert row to keep is worked out from the old row and from the priority state before and
  // after the change.
  int selection = RevertSelectionAfterPriorityChange(revertBox_->currentIndex(), state_.generation, prioritySet_, now);
  // The revert list is refilled under filling_ so that the refill is not stored separately. The
  // caller's Edited stores the result afterwards.
  filling_ = true;
  prioritySet_ = now;
  FillEntries(revertBox_, RevertEntries(state_.generation, now), state_);
  // When the kept row lies past the new list, the box falls back to row 0.
  revertBox_->setCurrentIndex(selection < revertBox_->count() ? selection : 0);
  filling_ = false;
}

void MainForm::OnPowerChanged() {
  disablePowerSwitchBox_->setEnabled(PowerChoiceAt(powerBox_->currentIndex()) != PowerChoice::PerChannel);
}

Options MainForm::ControlValues() const {
  // Starting from the image's options keeps the value of every field that has no control.
  Options o = GetOptions(state_.image);
  for (auto [box, row] : fieldBoxes_) SetEntry(*row, o, box->currentIndex());
  for (auto [box, row] : fieldChecks_) SetEntry(*row, o, box->isChecked() ? 1 : 0);
  // A generation-1 radio has no voice; its FF FF there is what marks a saved file as generation 1.
  if (HasVoiceOptions(state_.generation)) {
    o.voiceLanguage = CodeOf(voiceLanguageBox_);
    o.voiceType = CodeOf(voiceTypeBox_);
  }
  o.priorityChannel = CodeOf(priorityBox_);
  o.revertCode = RevertCode(revertBox_->currentIndex(), state_.generation, prioritySet_, o.revertCode);
  return o;
}

// The controls are compared with shown_, the values last loaded or stored. Only a changed power or
// bandwidth choice rewrites channels. UpdateOptions gets both the old and the new options. The
// return value tells the caller whether to refill the grid.
bool MainForm::StoreControls(RadioImage& image) {
  Options now = ControlValues();
  int bandwidth = BandwidthEntryAfterChoice(state_.edition, bandwidthBox_->currentIndex());
  bool channels = false;
  if (now.power != shown_.power) channels |= ApplyPowerChoice(image, now.power);
  if (bandwidth != shownBandwidth_) channels |= ApplyBandwidthChoice(image, bandwidth);
  UpdateOptions(image, now, shown_);
  // An entry that shows an unlisted byte, picked again: that byte goes back.
  for (Unlisted& u : unlisted_) {
    int held = image.Byte(u.addr);
    // The byte goes back only when the unlisted entry is current now but was not at the last
    // store, meaning the user left it and came back. A held value below 0 writes nothing. For
    // example, mask 0x0F, held 0xA3 and byte 0x05 give 0xA5.
    if (u.box->currentIndex() == u.index && u.shownIndex != u.index && held >= 0)
      image.SetByte(u.addr, (held & ~u.mask) | (u.byte & u.mask));
    u.shownIndex = u.box->currentIndex();
  }
  shown_ = now;
  shownBandwidth_ = bandwidth;
  return channels;
}

void MainForm::Edited() {
  bool channels = false;
  // The whole store runs inside one edit, labelled with text 8308.
  state_.Edit(
      Text(8308).toStdString(), [&](ImageSnapshot& s) { channels = StoreControls(s.image); }, this);
  // When the box differs from shownBandwidth_, it is set back to that entry without another edit.
  // This happens when BandwidthEntryAfterChoice maps the pick to another entry, or when the store
  // did not run.
  if (bandwidthBox_->currentIndex() != shownBandwidth_) {
    filling_ = true;
    bandwidthBox_->setCurrentIndex(shownBandwidth_);
    filling_ = false;
  }
  // Only power or bandwidth choices change channels, so the grid is refilled only then.
  if (channels) grid_->FillFromImage();
}

// Puts the model box back without reaching OnModelSelected, after a model change is refused or
// cancelled.
void MainForm::SelectModelRow(int row) {
  filling_ = true;
  modelBox_->setCurrentIndex(row);
  filling_ = false;
}

bool MainForm::ProtectUnsaved() { return ProtectUnsavedData(services_, this, state_, save_); }

void MainForm::OnModelSelected(int row) {
  ModelChangePlan plan = PlanModelChange(state_.edition, state_.generation, modelRow_, row);
  // Picking the shown row again acts only for the band-dialog plan. An accepted range is applied
  // to the current image, and the defaults and controls are refreshed.
  if (row == modelRow_) {
    if (plan.kind != ModelChangePlan::BandDialog) return;
    BandRangeDialog dialog(state_, this);
    if (services_.Exec(dialog) == QDialog::Accepted) {
      // The channels stay, so this is an edit like any other: marking it saved would let a close lose them.
      state_.Edit(
          Text(8307).toStdString(), [&](ImageSnapshot& s) { ApplyBandRange(s.image, dialog.value(), s.generation); },
          this);
      ResetDefaults();
      RefreshFromImage();
    }
    return;
  }
  auto answer = services_.Ask(this, Text(kMsgAskModelChange), Text(90006), UiServices::Buttons::YesNoDefaultNo);
  // ProtectUnsaved runs only after a yes. On a no, or when it fails, the box goes back to the
  // shown model.
  if (answer != UiServices::Answer::Yes || !ProtectUnsaved()) {
    SelectModelRow(modelRow_);
    return;
  }
  RadioImage image;
  // The new image comes from the plan, or for the band-dialog plan from the current image with the
  // dialog's range applied. Any other plan kind only puts the box back.
  if (plan.kind == ModelChangePlan::NewImage) {
    image = plan.image;
  } else if (plan.kind == ModelChangePlan::BandDialog) {
    BandRangeDialog dialog(state_, this);
    if (services_.Exec(dialog) != QDialog::Accepted) {
      SelectModelRow(modelRow_);
      return;
    }
    // The fresh image carries the band the dialog returned.
    RadioImage edited = state_.image;
    ApplyBandRange(edited, dialog.value(), state_.generation);
    image = ImageForUserBand(edited, state_.generation);
  } else {
    SelectModelRow(modelRow_);
    return;
  }
  TakeModelChange(state_, image, Text(8306).toStdString(), this);
  // The defaults follow the new model: they are carried over when the user saved some, and fresh
  // ones are made otherwise.
  ResetDefaults();
  RefreshFromImage();
}

namespace {

// The channel dialog opens below the row it edits, or above it where the screen has no room below, so
// that the row's values, its tones among them, stay in sight.
void PlaceBesideRow(QDialog& dialog, const QRect& row) {
  QScreen* screen = QGuiApplication::screenAt(row.center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QSize size = dialog.sizeHint();
  // Room for the window manager's title bar above the dialog's own area.
  const int titleBar = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8;
  // Example: with row bottom 500 and title bar 30, y is 534. A 400-pixel dialog on an area ending
  // at 900 would reach 934, so y becomes row top 480 - 4 - 400 = 76.
  int y = row.bottom() + 4 + titleBar;
  if (y + size.height() > area.bottom()) y = row.top() - 4 - size.height();
  // The clamp keeps the title bar on screen. The max keeps the range valid for a dialog taller
  // than the area, which is then pinned to the top.
  y = std::clamp(y, area.top() + titleBar, std::max(area.top() + titleBar, area.bottom() - size.height()));
  // x follows the row's left edge and is clamped so the right edge stays inside. A dialog wider
  // than the area is pinned to the left.
  int x = std::clamp(row.left(), area.left(), std::max(area.left(), area.right() - size.width()));
  dialog.move(x, y);
}

}  // namespace

void MainForm::EditChannel(int row) {
  // Rows outside 1..kChannelCount are ignored.
  if (row < 1 || row > kChannelCount) return;
  grid_->SetOpenedRow(row);
  // The channelEdited lambda holds editor by reference. The dialog is declared after it and is
  // destroyed first, and every connection made here goes with it.
  ChannelEditor editor(channelContext());
  ChannelEditDialog dialog(state_, services_, editor.context(), defaults_, row, this);
  PlaceBesideRow(dialog, grid_->RowOnScreen(row));
  // The grid marks whichever channel the dialog reports it is showing.
  connect(&dialog, &ChannelEditDialog::channelShown, grid_, &ChannelGrid::SetOpenedRow);
  // Saved defaults serve the next dialog, and ResetDefaults carries them over to a new model.
  connect(&dialog, &ChannelEditDialog::defaultsSaved, this, [this](const ChannelDefaults& d) {
    defaults_ = d;
    defaultsSaved_ = true;
  });
  connect(&dialog, &ChannelEditDialog::notice, this, &MainForm::notice);
  connect(&dialog, &ChannelEditDialog::channelEdited, this, [this, &editor](const ChannelEdit& edit) {
    EditChannels(Text(kMsgChannelEditStep).arg(edit.number), [&](RadioImage& image) { editor.Store(image, edit); });
  });
  connect(&dialog, &ChannelEditDialog::deleteAllConfirmed, this, [this] {
    EditChannels(Text(8305), [this](RadioImage& image) { DeleteAllChannelsAndScanSettings(image, state_.generation); });
    // After every channel is deleted, no row is marked as opened.
    grid_->SetOpenedRow(0);
  });
  services_.Exec(dialog);
  grid_->SetOpenedRow(0);
}

// With no current row (-1) this opens channel 1.
void MainForm::EditCurrentChannel() { EditChannel(std::max(grid_->currentRow(), 0) + 1); }

QString MainForm::ChannelsText(const std::vector<int>& channels) const {
  // One channel gets text 8304 with its number, and more are listed comma-separated in text 8400.
  if (channels.size() == 1) return Text(8304).arg(channels.front());
  QStringList numbers;
  for (int n : channels) numbers << QString::number(n);
  return TextWith(state_, 8400, {numbers.join(QStringLiteral(", "))});
}

bool MainForm::TakeImport(const CsvImport& result, const QString& label, const QString& done) {
  // When no channel was taken, only the report appears, headed by the error count, and false is
  // returned.
  if (result.channels.empty()) {
    ShowCsvReport(services_, this, state_,
                  TextWith(state_, kMsgCsvNothingTaken, {QString::number(result.errors.size())}), result);
    return false;
  }
  // The imported image replaces the whole image in one edit, and the taken channels are then
  // selected.
  EditChannels(label, [&](RadioImage& image) { image = result.image; });
  grid_->SelectChannels(result.channels);
  emit notice(done);
  ShowCsvReport(services_, this, state_, done, result);
  return true;
}

namespace {

// Text with no line of three or more tab- or comma-separated fields, one of them a number, holds no
// channel rows (a word or sentence copied elsewhere): its "errors" would only confuse.
bool HoldsChannelRows(const QString& text) {
  // The pattern is static, so it is compiled once. Example: "Hello, world" has only two fields and
  // is skipped, while "1\t145.5\tx" has three and "1" reads as a number.
  static const QRegularExpression separator(QStringLiteral("[\t,]"));
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    const QStringList fields = line.split(separator);
    if (fields.size() < 3) continue;
    for (const QString& field : fields) {
      bool number = false;
      field.trimmed().toDouble(&number);
      if (number) return true;
    }
  }
  return false;
}

}  // namespace

void MainForm::PasteRows(const QString& text, const std::vector<int>& targets) {
  CsvImport result = ImportChannelsCsv(text.toStdString(), state_.image, channelContext(), defaults_, targets);
  // When nothing is taken and there are no errors, or errors come from text with no channel rows,
  // only a notice is shown. Pasted prose then opens no error report.
  if ((result.errors.empty() && result.channels.empty()) || (!result.errors.empty() && !HoldsChannelRows(text))) {
    emit notice(Text(8412));
    return;
  }
  QString channels = ChannelsText(result.channels);
  QString done = TextWith(state_, 8405, {channels});
  // A positive rowsLeftOut count is added to the done text with text 8406.
  if (result.rowsLeftOut) done += QLatin1Char(' ') + TextWith(state_, 8406, {QString::number(result.rowsLeftOut)});
  TakeImport(result, TextWith(state_, 8401, {channels}), done);
}

void MainForm::ImportCsv(const QString& text, const QString& source) {
  // Rows the radio cannot hold are left out, each with its line in the report; the rest are one edit.
  CsvImport result =
      ImportChannelsCsv(text.toStdString(), state_.image, channelContext(), defaults_, CsvImportOptions{});
  if (result.channels.empty()) {
    // When rows exist but none fits, the message gives the row count. When there are no rows at
    // all, it names the source.
    QString why = result.rows ? TextWith(state_, kMsgCsvNoRowFits, {QString::number(result.rows)})
                              : TextWith(state_, 8413, {source});
    emit notice(why);
    ShowCsvReport(services_, this, state_, why, result);
    return;
  }
  QString summary =
      TextWith(state_, kMsgCsvSummary, {QString::number(result.channels.size()), QString::number(result.rowsLeftOut)});
  TakeImport(result, TextWith(state_, 8404, {source}),
             summary + QLatin1Char(' ') + TextWith(state_, 8407, {ChannelsText(result.channels), source}));
}

void MainForm::EmptyChannelRows(const std::vector<int>& channels) {
  // Only channels that hold data are emptied. If none of them do, there is no edit and no notice.
  std::vector<int> used;
  for (int n : channels)
    if (GetChannel(state_.image, n)) used.push_back(n);
  if (used.empty()) return;
  EditChannels(TextWith(state_, 8402, {ChannelsText(used)}),
               [&](RadioImage& image) { EmptyChannels(image, state_.generation, used); });
  emit notice(TextWith(state_, kMsgEmptiedNotice, {ChannelsText(used)}));
}

void MainForm::MoveChannelRows(const std::vector<int>& channels, int direction) {
  // The move runs on a copy first. An empty result means nothing moved, and no edit is made;
  // otherwise the copy becomes the edit.
  RadioImage image = state_.image;
  std::vector<int> moved = MoveChannels(image, state_.generation, channels, direction);
  if (moved.empty()) return;
  EditChannels(TextWith(state_, 8403, {ChannelsText(channels)}), [&](RadioImage& edited) { edited = image; });
  // The selection follows the channels to the numbers MoveChannels returned.
  grid_->SelectChannels(moved);
  emit notice(TextWith(state_, kMsgMovedNotice, {ChannelsText(channels)}));
}

void MainForm::ResetDefaults() {
  // Saved defaults are carried over to the new context; unsaved ones are made fresh for it.
  defaults_ = defaultsSaved_ ? CarryDefaults(defaults_, channelContext()) : InitialChannelDefaults(channelContext());
}

void MainForm::EditChannels(const QString& label, const std::function<void(RadioImage&)>& change) {
  // The channel rules write what depends on the channels; the options stay as they are.
  state_.Edit(
      label.toStdString(), [&](ImageSnapshot& s) { change(s.image); }, this);
  // The opened row is read before the refresh refills the grid and set again after it, so the row
  // stays marked while a channel dialog is open.
  int opened = grid_->openedRow();
  RefreshFromImage();
  grid_->SetOpenedRow(opened);
}

bool MainForm::eventFilter(QObject* watched, QEvent* event) {
  // The interface lock blocks every mouse edit of the form.
  if (state_.lockInterface) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel: return true;
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace qtr::gui
