/*
 * Shows the monitor key option as one radio button per entry of its option row, checks the one the
 * working image holds, and on OK writes a changed choice back as an undoable edit before closing
 * its child window. Each button's id in the group is its entry's code, so checkedValue,
 * setCheckedValue and valueButton all work in codes.
 */
#include "gui/views/key_assign_view.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/data/memory_map.h"
#include "core/data/option_fields.h"
#include "gui/app/edition_texts.h"
#include "gui/views/form_view.h"

namespace qtr::gui {

KeyAssignView::KeyAssignView(AppState& state, QWidget* parent)
    : QWidget(parent), state_(state), group_(new QButtonGroup(this)) {
  setObjectName(QStringLiteral("KeyAssignView"));
  setWindowTitle(Text(state, 8600));
  auto* box = new QGroupBox(Text(state, 8601), this);
  auto* column = new QVBoxLayout(box);
  const char* const names[] = {"keyOffButton", "momentaryMonitorButton", "triggeredMonitorButton", "squelchOffButton"};
  for (const ComboEntry& entry : OptionRow(&Options::monitorKey).entries) {
    auto* radio = new QRadioButton(Text(state, entry.textNumber), box);
    // names is indexed by entry.code, so the option row's codes must stay within 0..3.
    radio->setObjectName(QLatin1String(names[entry.code]));
    group_->addButton(radio, entry.code);
    column->addWidget(radio);
  }
  // An image value with no matching button leaves nothing checked.
  setCheckedValue(GetOptions(state.image).monitorKey);

  ViewButtons buttons = NewViewButtons(this, state);
  okButton_ = buttons.ok;
  cancelButton_ = buttons.cancel;
  connect(okButton_, &QPushButton::clicked, this, &KeyAssignView::OnOk);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(box);
  layout->addWidget(buttons.box);
}

int KeyAssignView::checkedValue() const { return group_->checkedId(); }

QRadioButton* KeyAssignView::valueButton(int value) const { return qobject_cast<QRadioButton*>(group_->button(value)); }

void KeyAssignView::setCheckedValue(int value) {
  if (QAbstractButton* b = group_->button(value)) b->setChecked(true);
}

void KeyAssignView::OnOk() {
  // This is -1 when nothing is checked, which is skipped like an unchanged value; the child window
  // closes whether or not an edit was made.
  int value = checkedValue();
  // Only a real change is written, so OK on an untouched view leaves the image as it was.
  if (value >= 0 && value != GetOptions(state_.image).monitorKey)
    state_.Edit(Text(state_, 8311).toStdString(), [value](ImageSnapshot& s) {
      Options options = GetOptions(s.image);
      options.monitorKey = value;
      UpdateOptions(s.image, options);
    });
  CloseChildFrame(this);
}

}  // namespace qtr::gui
