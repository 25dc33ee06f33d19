// The optional-features view: a stand-alone presentation of the option lists; editing happens
// in the main form, so this view neither reads nor writes the image.
#pragma once

#include <QWidget>

#include "core/app/app_state.h"

class QComboBox;

namespace qtr::gui {

class OptionalFeaturesView : public QWidget {
  Q_OBJECT
 public:
  explicit OptionalFeaturesView(const AppState& state, QWidget* parent = nullptr);
  QComboBox* combo(int id) const;

 private:
  QComboBox* AddCombo(int id, const QStringList& items);
};

}  // namespace qtr::gui
