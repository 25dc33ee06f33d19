// The optional-features view: a stand-alone presentation of the option lists; editing happens
// in the main form, so this view neither reads nor writes the image.
#pragma once

#include <QWidget>

#include "core/app/app_state.h"
#include "core/data/form_rules.h"

// Forward declarations keep the widget headers out of this header; the source file includes them.
class QCheckBox;
class QComboBox;
class QPushButton;

namespace qtr::gui {

// Every control is created with the view as its parent and owned by it; the getters hand out
// pointers for lookup, not ownership.
class OptionalFeaturesView : public QWidget {
  Q_OBJECT
 public:
  // state is only read, for texts, so a const reference is enough; it must outlive the view
  // because state_ keeps that reference.
  explicit OptionalFeaturesView(const AppState& state, QWidget* parent = nullptr);

  QComboBox* timeOutBox() const { return timeOutBox_; }
  QComboBox* preAlertBox() const { return preAlertBox_; }
  QComboBox* rekeyBox() const { return rekeyBox_; }
  QComboBox* resetBox() const { return resetBox_; }
  QComboBox* squelchBox() const { return squelchBox_; }
  QComboBox* bandwidthBox() const { return bandwidthBox_; }
  QComboBox* powerBox() const { return powerBox_; }
  QCheckBox* beepBox() const { return beepBox_; }
  QCheckBox* batterySaveBox() const { return batterySaveBox_; }
  QCheckBox* disablePowerSwitchBox() const { return disablePowerSwitchBox_; }
  QPushButton* okButton() const { return okButton_; }
  QPushButton* cancelButton() const { return cancelButton_; }

 private:
  // Creates a box parented to the view, named for lookup, filled from entries and set to the first
  // one.
  QComboBox* NewBox(const char* name, const std::vector<ComboEntry>& entries);
  // text is a text number looked up in the state's language.
  QCheckBox* NewCheck(const char* name, int text);

  const AppState& state_;
  QComboBox* timeOutBox_;
  QComboBox* preAlertBox_;
  QComboBox* rekeyBox_;
  QComboBox* resetBox_;
  QComboBox* squelchBox_;
  QComboBox* bandwidthBox_;
  QComboBox* powerBox_;
  QCheckBox* beepBox_;
  QCheckBox* batterySaveBox_;
  QCheckBox* disablePowerSwitchBox_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;
};

}  // namespace qtr::gui
