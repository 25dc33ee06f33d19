/*
 * Builds a display-only form of the option lists: seven choice boxes filled from option entries
 * and three check boxes, each starting at its first item or unchecked rather than at an image
 * value. OK and Cancel both only close the child window, so nothing the user picks is kept. Object
 * names let callers find each control.
 */
#include "gui/views/optional_features_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data/option_fields.h"
#include "gui/app/edition_texts.h"
#include "gui/views/form_view.h"

namespace qtr::gui {

OptionalFeaturesView::OptionalFeaturesView(const AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
  setObjectName(QStringLiteral("OptionalFeaturesView"));
  setWindowTitle(Text(state, 4005));
  timeOutBox_ = NewBox("timeOutBox", OptionEntries(NumberedOption::TimeOut));
  preAlertBox_ = NewBox("preAlertBox", OptionEntries(NumberedOption::PreAlert));
  rekeyBox_ = NewBox("rekeyBox", OptionEntries(NumberedOption::Rekey));
  // This view offers the reset time over the re-key range (1..60); the main form stores 1..15.
  resetBox_ = NewBox("resetBox", OptionEntries(NumberedOption::Rekey));
  squelchBox_ = NewBox("squelchBox", OptionEntries(NumberedOption::Squelch));
  bandwidthBox_ = NewBox("bandwidthBox", BandwidthEntries());
  powerBox_ = NewBox("powerBox", OptionRow(&Options::power).entries);
  beepBox_ = NewCheck("beepBox", 4030);
  batterySaveBox_ = NewCheck("batterySaveBox", 4029);
  disablePowerSwitchBox_ = NewCheck("disablePowerSwitchBox", 4028);

  auto* form = new QFormLayout;
  const std::pair<int, QComboBox*> rows[] = {{4006, timeOutBox_}, {4007, preAlertBox_}, {4008, rekeyBox_},
                                             {4009, resetBox_},   {4010, squelchBox_},  {4011, bandwidthBox_},
                                             {4012, powerBox_}};
  // Each row pairs a text number with its box, so the labels come in the state's language in this
  // fixed order.
  for (auto [text, box] : rows) form->addRow(Text(state, text), box);
  // Check boxes carry their own text, so each takes a full row without a label.
  for (QCheckBox* box : {beepBox_, batterySaveBox_, disablePowerSwitchBox_}) form->addRow(box);
  ViewButtons buttons = NewViewButtons(this, state);
  okButton_ = buttons.ok;
  cancelButton_ = buttons.cancel;
  // OK is wired only to closing, the same as Cancel, since this view writes nothing back.
  connect(okButton_, &QPushButton::clicked, this, [this] { CloseChildFrame(this); });
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons.box);
}

QComboBox* OptionalFeaturesView::NewBox(const char* name, const std::vector<ComboEntry>& entries) {
  auto* box = new QComboBox(this);
  box->setObjectName(QLatin1String(name));
  FillEntries(box, entries, state_);
  // Index 0 selects the first entry; an empty entry list leaves the box with no item and index -1.
  box->setCurrentIndex(0);
  return box;
}

QCheckBox* OptionalFeaturesView::NewCheck(const char* name, int text) {
  auto* box = new QCheckBox(Text(state_, text), this);
  box->setObjectName(QLatin1String(name));
  return box;
}

}  // namespace qtr::gui
