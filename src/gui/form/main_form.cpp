#include "gui/form/main_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/data/codecs.h"
#include "core/data/form_rules.h"
#include "core/data/memory_map.h"
#include "gui/form/channel_edit_dialog.h"
#include "gui/form/channel_grid.h"
#include "gui/service/band_range_dialog.h"

namespace qtr::gui {

namespace {

// Control ids of the form, kept as object names so that tests and readers find them.
enum Id {
  kModel = 1032,
  kMonitorKey = 1034,
  kVoiceLanguage = 1052,
  kVoiceType = 1049,
  kTimeOut = 1023,
  kPreAlert = 1065,
  kRekey = 1066,
  kReset = 1067,
  kSquelch = 1028,
  kBandwidth = 1029,
  kPower = 1030,
  kDisablePowerSwitch = 1022,
  kBatterySave = 1021,
  kRatio = 1057,
  kBeep = 1020,
  kManualAdjust = 1039,
  kWiredClone = 1040,
  kEmergency = 1053,
  kTail = 1054,
  kScanFunction = 1024,
  kPriority = 1025,
  kRevert = 1026,
  kTxPause = 1027,
  kDwell = 1038,
  kLookBack = 1041
};

// Label id, its text, and the control it labels.
struct LabelDef {
  int id, text, control;
};
const LabelDef kLabels[] = {{1013, 4006, kTimeOut},      {1014, 4007, kPreAlert},     {1015, 4008, kRekey},
                            {1016, 4009, kReset},        {1017, 4010, kSquelch},      {1018, 4011, kBandwidth},
                            {1019, 4012, kPower},        {1056, 4079, kRatio},        {1035, 4078, kTail},
                            {1043, 4014, kScanFunction}, {1044, 4015, kPriority},     {1045, 4016, kRevert},
                            {1046, 4017, kTxPause},      {1047, 4018, kDwell},        {1048, 4055, kLookBack},
                            {1042, 4066, kVoiceType},    {1051, 4064, kVoiceLanguage}};
const std::pair<int, int> kCheckTexts[] = {{kDisablePowerSwitch, 4028}, {kBatterySave, 4029}, {kBeep, 4030},
                                           {kManualAdjust, 4053},       {kWiredClone, 4054},  {kEmergency, 4077}};
const std::pair<int, int> kGroupTexts[] = {{1031, 4001}, {1033, 4003}, {1050, 4052}, {1036, 4005}, {1037, 4013}};

std::vector<ComboEntry> Numbered(std::initializer_list<int> texts) {
  std::vector<ComboEntry> e;
  int code = 0;
  for (int t : texts) e.push_back({t, "", code++});
  return e;
}

// "off" (90028) first, then the fixed texts.
std::vector<ComboEntry> OffThen(const std::vector<std::string>& texts, bool withOff = true) {
  std::vector<ComboEntry> e;
  if (withOff) e.push_back({90028, "", 0});
  for (const auto& t : texts) e.push_back({0, t, static_cast<int>(e.size())});
  return e;
}

std::vector<std::string> Steps(double from, double to, double step, const char* fmt) {
  std::vector<std::string> out;
  for (double v = from; v <= to + 1e-9; v += step) out.push_back(FormatDouble(fmt, v));
  return out;
}

}  // namespace

MainForm::MainForm(AppState& state, UiServices& services, std::function<bool()> save, QWidget* parent)
    : MainFormView(parent), state_(state), services_(services), save_(std::move(save)) {
  setObjectName("MainForm");
  BuildControls();
  defaults_ = InitialChannelDefaults(channelContext());
  RefreshLanguage();
}

QString MainForm::Text(int n) const { return QString::fromStdString(state_.LoadText(n)); }

QComboBox* MainForm::combo(int id) const { return combos_.count(id) ? combos_.at(id) : nullptr; }
QCheckBox* MainForm::check(int id) const { return checks_.count(id) ? checks_.at(id) : nullptr; }
QLabel* MainForm::label(int id) const { return labels_.count(id) ? labels_.at(id) : nullptr; }

ChannelContext MainForm::channelContext() const {
  ChannelContext c;
  c.edition = state_.edition;
  c.modelCode = state_.modelCode;
  c.band = state_.band;
  c.generation = state_.generation;
  c.secondMarker = state_.secondMarker;
  c.offText = state_.LoadText(90020);
  return c;
}

QComboBox* MainForm::AddCombo(int id) {
  auto* box = new QComboBox(this);
  box->setObjectName(QString("combo%1").arg(id));
  // Boxes size to a few characters, not to their longest entry, so the form fits the 790-pixel frame.
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  box->setMinimumContentsLength(id == kModel ? 14 : 5);
  box->installEventFilter(this);
  combos_[id] = box;
  connect(box, &QComboBox::currentIndexChanged, this, [this, id](int index) {
    if (filling_) return;
    switch (id) {
      case kModel: OnModelSelected(index); return;
      case kScanFunction: UpdateScanControls(); break;
      case kPriority: OnPriorityChanged(); break;
      case kPower: OnPowerChanged(); break;
      case kBandwidth: OnBandwidthChanged(); break;
      case kTimeOut: UpdateTimeOutControls(); break;
      default: break;
    }
    Edited();
  });
  return box;
}

QCheckBox* MainForm::AddCheck(int id) {
  auto* box = new QCheckBox(this);
  box->setObjectName(QString("check%1").arg(id));
  box->installEventFilter(this);
  checks_[id] = box;
  connect(box, &QCheckBox::toggled, this, [this] {
    if (!filling_) Edited();
  });
  return box;
}

QLabel* MainForm::AddLabel(int id) {
  auto* l = new QLabel(this);
  l->setObjectName(QString("label%1").arg(id));
  labels_[id] = l;
  return l;
}

void MainForm::BuildControls() {
  auto* top = new QGridLayout;
  top->setHorizontalSpacing(4);
  auto group = [this](int id) {
    auto* g = new QGroupBox(this);
    g->setObjectName(QString("group%1").arg(id));
    groups_[id] = g;
    return g;
  };
  auto* model = group(1031);
  (new QVBoxLayout(model))->addWidget(AddCombo(kModel));
  auto* key = group(1033);
  (new QVBoxLayout(key))->addWidget(AddCombo(kMonitorKey));
  auto* voice = group(1050);
  // Labels above their boxes keep the side columns narrow enough for the 790-pixel frame.
  auto* voiceGrid = new QVBoxLayout(voice);
  voiceGrid->setSpacing(2);
  voiceGrid->addWidget(AddLabel(1051));
  voiceGrid->addWidget(AddCombo(kVoiceLanguage));
  voiceGrid->addWidget(AddLabel(1042));
  voiceGrid->addWidget(AddCombo(kVoiceType));
  auto* left = new QVBoxLayout;
  left->addWidget(model);
  left->addWidget(key);
  left->addWidget(voice);
  left->addStretch();

  auto* features = group(1036);
  auto* fg = new QGridLayout(features);
  int row = 0;
  for (int id : {kTimeOut, kPreAlert, kRekey, kReset, kSquelch, kBandwidth}) {
    for (const auto& l : kLabels)
      if (l.control == id) fg->addWidget(AddLabel(l.id), row, 0);
    fg->addWidget(AddCombo(id), row++, 1);
  }
  fg->addWidget(AddCheck(kBatterySave), row++, 0);
  fg->addWidget(AddLabel(1056), row, 0);
  fg->addWidget(AddCombo(kRatio), row++, 1);
  // The right-hand column: power, the power-switch box where the band has one, tail, beep, clone, alarm.
  row = 0;
  fg->addWidget(AddLabel(1019), row, 2);
  fg->addWidget(AddCombo(kPower), row++, 3);
  fg->addWidget(AddCheck(kDisablePowerSwitch), row++, 2, 1, 2);
  fg->addWidget(AddLabel(1035), row, 2);
  fg->addWidget(AddCombo(kTail), row++, 3);
  fg->addWidget(AddCheck(kBeep), row++, 2, 1, 2);
  fg->addWidget(AddCheck(kWiredClone), row++, 2, 1, 2);
  fg->addWidget(AddCheck(kEmergency), row++, 2, 1, 2);
  fg->addWidget(AddCheck(kManualAdjust), row++, 2, 1, 2);
  checks_[kManualAdjust]->hide();

  auto* scan = group(1037);
  auto* sg = new QVBoxLayout(scan);
  sg->setSpacing(2);
  for (int id : {kScanFunction, kPriority, kRevert, kTxPause, kDwell, kLookBack}) {
    for (const auto& l : kLabels)
      if (l.control == id) sg->addWidget(AddLabel(l.id));
    sg->addWidget(AddCombo(id));
  }
  sg->addStretch();
  top->addLayout(left, 0, 0);
  top->addWidget(features, 0, 1);
  top->addWidget(scan, 0, 2);

  grid_ = new ChannelGrid(state_, this);
  grid_->installEventFilter(this);
  grid_->viewport()->installEventFilter(this);
  connect(grid_, &ChannelGrid::editRequested, this, &MainForm::EditChannel);
  // The form scrolls inside its window, so the main frame keeps its own size on small screens.
  auto* content = new QWidget;
  auto* inner = new QVBoxLayout(content);
  inner->setContentsMargins(0, 0, 0, 0);
  inner->addLayout(top);
  inner->addWidget(grid_, 1);
  grid_->setMinimumHeight(grid_->horizontalHeader()->sizeHint().height() + 16 * 18);
  auto* scroll = new QScrollArea(this);
  scroll->setWidget(content);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* all = new QVBoxLayout(this);
  all->setContentsMargins(0, 0, 0, 0);
  all->addWidget(scroll);
}

void MainForm::FillEntries(QComboBox* box, const std::vector<ComboEntry>& entries) {
  box->clear();
  for (const auto& e : entries)
    box->addItem(e.textNumber ? Text(e.textNumber) : QString::fromStdString(e.text), e.code);
}

void MainForm::SelectCode(QComboBox* box, int code, int fallback) {
  int index = box->findData(code);
  box->setCurrentIndex(index >= 0 ? index : (fallback < box->count() ? fallback : 0));
}

int MainForm::CodeOf(QComboBox* box) const { return box->currentIndex() >= 0 ? box->currentData().toInt() : 0; }

void MainForm::FillStaticLists() {
  FillEntries(combo(kMonitorKey), Numbered({90028, 4031, 4032, 4033}));
  FillEntries(combo(kTimeOut), OffThen(Steps(30, 300, 30, "%.0f")));
  FillEntries(combo(kSquelch), OffThen(Steps(0, 9, 1, "%.0f"), false));
  FillEntries(combo(kPreAlert), OffThen(Steps(1, 10, 1, "%.0f")));
  FillEntries(combo(kRekey), OffThen(Steps(1, 60, 1, "%.0f")));
  FillEntries(combo(kReset), OffThen(Steps(1, 15, 1, "%.0f")));
  FillEntries(combo(kBandwidth), Numbered({4034, 4035, 4036}));
  FillEntries(combo(kPower), Numbered({4037, 4038, 4036}));
  bool plain = EditionFor(state_.edition).dalvoLabels;
  FillEntries(combo(kTail), OffThen(plain ? std::vector<std::string>{"120", "180", "120+180"}
                                          : std::vector<std::string>{"120°", "180°", "120°+180°"},
                                    false));
  FillEntries(combo(kScanFunction), Numbered({90028, 4039, 4040}));
  FillEntries(combo(kTxPause), OffThen(Steps(0.5, 5.0, 0.5, "%3.1f"), false));
  FillEntries(combo(kDwell), OffThen(Steps(0.5, 5.0, 0.5, "%3.1f"), false));
  FillEntries(combo(kLookBack), OffThen(Steps(0.3, 5.0, 0.1, "%3.1f")));
  FillEntries(combo(kRatio), OffThen({"1:2", "1:4"}, false));
}

void MainForm::FillModelList() {
  std::vector<ComboEntry> rows;
  int i = 0;
  for (const auto& r : ModelRowsFor(state_.edition, state_.generation)) rows.push_back({r.textNumber, r.text, i++});
  FillEntries(combo(kModel), rows);
}

void MainForm::FillVoiceLists() {
  std::string band = BandKeyOf(state_.image, state_.modelCode);
  FillEntries(combo(kVoiceLanguage), VoiceLanguageEntries(state_.edition, state_.modelCode, band));
  FillEntries(combo(kVoiceType), VoiceTypeEntries(state_.edition, state_.modelCode, band));
  label(1051)->setText(Text(VoiceLanguageLabel(state_.edition, state_.modelCode)));
}

void MainForm::FillPriorityAndRevert(int priorityCode, int revertCode) {
  FillEntries(combo(kPriority), PriorityEntries(state_.image));
  SelectCode(combo(kPriority), priorityCode, 0);
  prioritySet_ = combo(kPriority)->currentIndex() > 0;
  auto entries = RevertEntries(state_.generation, prioritySet_);
  FillEntries(combo(kRevert), entries);
  combo(kRevert)->setCurrentIndex(RevertEntry(revertCode, state_.generation, prioritySet_));
}

void MainForm::LayOutFeatures() {
  checks_[kDisablePowerSwitch]->setVisible(
      ShowsPowerSwitchBox(state_.edition, BandKeyOf(state_.image, state_.modelCode)));
}

void MainForm::RefreshLanguage() {
  filling_ = true;
  for (const auto& [id, text] : kGroupTexts) groups_[id]->setTitle(Text(text));
  for (const auto& l : kLabels) labels_[l.id]->setText(Text(l.text));
  for (const auto& [id, text] : kCheckTexts) checks_[id]->setText(Text(text));
  setWindowTitle(Text(4073));
  grid_->BuildLayout();
  FillStaticLists();
  filling_ = false;
  RefreshFromImage();
}

void MainForm::RefreshFromImage() {
  filling_ = true;
  state_.RefreshModel();
  const RadioImage& image = state_.image;
  Options o = GetOptions(image);
  FillModelList();
  modelRow_ = ShownModelRow(state_);
  combo(kModel)->setCurrentIndex(modelRow_);
  FillVoiceLists();
  LayOutFeatures();
  combo(kMonitorKey)->setCurrentIndex(o.monitorKey);
  SelectCode(combo(kVoiceLanguage), o.voiceLanguage, 1);
  SelectCode(combo(kVoiceType), o.voiceType, 1);
  for (int id : {kVoiceLanguage, kVoiceType}) combo(id)->setEnabled(state_.generation != 1);
  combo(kTimeOut)->setCurrentIndex(o.timeOut);
  combo(kPreAlert)->setCurrentIndex(o.totPreAlert);
  combo(kRekey)->setCurrentIndex(o.totRekey);
  combo(kReset)->setCurrentIndex(o.totReset);
  combo(kSquelch)->setCurrentIndex(o.squelch);
  check(kBeep)->setChecked(o.beep);
  check(kBatterySave)->setChecked(o.batterySave);
  combo(kRatio)->setCurrentIndex(o.batterySaveRatio);
  check(kEmergency)->setChecked(o.emergencyAlarm);
  combo(kTail)->setCurrentIndex(o.tailElimination);
  combo(kPower)->setCurrentIndex(o.power);
  check(kDisablePowerSwitch)->setChecked(o.disablePowerSwitch);
  check(kDisablePowerSwitch)->setEnabled(o.power != 2);
  check(kWiredClone)->setChecked(o.wiredClone);
  check(kManualAdjust)->setChecked(o.manualAdjust);
  grid_->FillFromImage();
  int bw = BandwidthSummary(image);
  combo(kBandwidth)
      ->setCurrentIndex(
          bw >= 0 ? bw : DefaultBandwidthEntry(state_.edition, state_.modelCode, BandKeyOf(image, state_.modelCode)));
  combo(kScanFunction)->setCurrentIndex(o.scanFunction);
  FillPriorityAndRevert(o.priorityChannel, o.revertCode);
  combo(kTxPause)->setCurrentIndex(o.txPause);
  combo(kDwell)->setCurrentIndex(o.dwell);
  combo(kLookBack)->setCurrentIndex(o.lookBack);
  UpdateScanControls();
  UpdateTimeOutControls();
  filling_ = false;
}

void MainForm::UpdateScanControls() {
  bool enough = ScanCount(state_.image) >= 2;
  if (!enough) combo(kScanFunction)->setCurrentIndex(0);
  combo(kScanFunction)->setEnabled(enough);
  bool on = combo(kScanFunction)->currentIndex() != 0;
  for (int id : {kPriority, kRevert, kTxPause, kDwell, kLookBack}) combo(id)->setEnabled(on);
}

void MainForm::UpdateTimeOutControls() {
  bool on = combo(kTimeOut)->currentIndex() != 0;
  for (int id : {kPreAlert, kRekey, kReset}) combo(id)->setEnabled(on);
}

void MainForm::OnPriorityChanged() {
  bool now = combo(kPriority)->currentIndex() > 0;
  int selection =
      RevertSelectionAfterPriorityChange(combo(kRevert)->currentIndex(), state_.generation, prioritySet_, now);
  filling_ = true;
  prioritySet_ = now;
  FillEntries(combo(kRevert), RevertEntries(state_.generation, now));
  combo(kRevert)->setCurrentIndex(selection < combo(kRevert)->count() ? selection : 0);
  filling_ = false;
}

void MainForm::OnPowerChanged() {
  int entry = combo(kPower)->currentIndex();
  check(kDisablePowerSwitch)->setEnabled(entry != 2);
  if (entry == 2) return;
  SetAllChannelsPower(state_.image, entry == 0);
  grid_->FillFromImage();
}

void MainForm::OnBandwidthChanged() {
  int entry = combo(kBandwidth)->currentIndex();
  if (entry == 2) return;
  SetAllChannelsWide(state_.image, entry == 0);
  grid_->FillFromImage();
  // This edition's radios are narrow only: the box goes back to "all narrow".
  if (EditionFor(state_.edition).wideFixed) {
    filling_ = true;
    combo(kBandwidth)->setCurrentIndex(1);
    filling_ = false;
  }
}

void MainForm::Store() {
  RadioImage& image = state_.image;
  Options o = GetOptions(image);
  o.monitorKey = combo(kMonitorKey)->currentIndex();
  // A generation-1 radio has no voice; its FF FF there is what marks a saved file as generation 1.
  if (state_.generation != 1) {
    o.voiceLanguage = CodeOf(combo(kVoiceLanguage));
    o.voiceType = CodeOf(combo(kVoiceType));
  }
  o.timeOut = combo(kTimeOut)->currentIndex();
  o.totPreAlert = combo(kPreAlert)->currentIndex();
  o.totRekey = combo(kRekey)->currentIndex();
  o.totReset = combo(kReset)->currentIndex();
  o.squelch = combo(kSquelch)->currentIndex();
  o.beep = check(kBeep)->isChecked();
  o.batterySave = check(kBatterySave)->isChecked();
  o.batterySaveRatio = combo(kRatio)->currentIndex();
  o.emergencyAlarm = check(kEmergency)->isChecked();
  o.tailElimination = combo(kTail)->currentIndex();
  o.power = combo(kPower)->currentIndex();
  o.disablePowerSwitch = check(kDisablePowerSwitch)->isChecked();
  o.wiredClone = check(kWiredClone)->isChecked();
  o.manualAdjust = check(kManualAdjust)->isChecked();
  o.scanFunction = combo(kScanFunction)->currentIndex();
  o.priorityChannel = CodeOf(combo(kPriority));
  o.revertCode = RevertCode(combo(kRevert)->currentIndex(), state_.generation, prioritySet_, o.revertCode);
  o.txPause = combo(kTxPause)->currentIndex();
  o.dwell = combo(kDwell)->currentIndex();
  o.lookBack = combo(kLookBack)->currentIndex();
  SetOptions(image, o);
  if (!state_.modelCode.empty()) image.SetSpan(kIdentityAddr, IdentityBlock(state_.modelCode));
}

void MainForm::Edited() {
  Store();
  emit imageEdited();
}

void MainForm::SelectModelRow(int row) {
  filling_ = true;
  combo(kModel)->setCurrentIndex(row);
  filling_ = false;
}

bool MainForm::ProtectUnsaved() {
  UnsavedQuestion q = UnsavedQuestionFor(state_);
  if (q == UnsavedQuestion::None) return true;
  auto answer = services_.Ask(this, QString::fromStdString(UnsavedQuestionText(state_)), Text(90006),
                              UiServices::Buttons::YesNoCancel);
  if (answer == UiServices::Answer::Cancel) return false;
  if (answer == UiServices::Answer::Yes) return !save_ || save_();
  return true;
}

void MainForm::OnModelSelected(int row) {
  ModelChangePlan plan = PlanModelChange(state_.edition, state_.generation, modelRow_, row);
  if (row == modelRow_) {
    if (plan.kind != ModelChangePlan::BandDialog) return;
    BandRangeDialog dialog(state_, this);
    if (services_.Exec(dialog) == QDialog::Accepted) {
      state_.savedImage = state_.image;
      state_.RefreshModel();
      defaults_.rx = state_.band.low;
      defaults_.tx = state_.band.low;
      RefreshFromImage();
      emit imageEdited();
    }
    return;
  }
  auto answer = services_.Ask(this, Text(4051), Text(90006), UiServices::Buttons::YesNo);
  if (answer != UiServices::Answer::Yes || !ProtectUnsaved()) {
    SelectModelRow(modelRow_);
    return;
  }
  RadioImage image;
  if (plan.kind == ModelChangePlan::NewImage) {
    image = plan.image;
  } else if (plan.kind == ModelChangePlan::BandDialog) {
    RadioImage saved = state_.image;
    BandRangeDialog dialog(state_, this);
    bool ok = services_.Exec(dialog) == QDialog::Accepted;
    RadioImage edited = state_.image;
    state_.image = saved;
    if (!ok) {
      SelectModelRow(modelRow_);
      return;
    }
    image = ImageForUserBand(edited, state_.generation);
  } else {
    SelectModelRow(modelRow_);
    return;
  }
  state_.SetImage(image, state_.generation, "", false);
  defaults_ = InitialChannelDefaults(channelContext());
  RefreshFromImage();
  emit imageEdited();
}

void MainForm::EditChannel(int row) {
  if (row < 1 || row > kChannelCount) return;
  grid_->SetOpenedRow(row);
  ChannelEditDialog dialog(*this, row);
  services_.Exec(dialog);
  grid_->SetOpenedRow(0);
}

void MainForm::ChannelEdited() {
  int opened = grid_->openedRow();
  RefreshFromImage();
  grid_->SetOpenedRow(opened);
  Store();
  emit imageEdited();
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
  return MainFormView::eventFilter(watched, event);
}

}  // namespace qtr::gui
