#include "gui/views/key_assign_view.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/data/memory_map.h"
#include "gui/app/edition_texts.h"
#include "gui/views/form_view.h"

namespace qtr::gui {

KeyAssignView::KeyAssignView(AppState& state, QWidget* parent)
    : QWidget(parent), state_(state), group_(new QButtonGroup(this)) {
  setObjectName(QStringLiteral("KeyAssignView"));
  setWindowTitle(Text(state, 4003));
  auto* box = new QGroupBox(Text(state, 4003), this);
  auto* column = new QVBoxLayout(box);
  const int texts[] = {90028, 4031, 4032, 4033};
  for (int value = 0; value < 4; ++value) {
    auto* radio = new QRadioButton(Text(state, texts[value]), box);
    radio->setObjectName(QStringLiteral("radio%1").arg(1024 + value));
    group_->addButton(radio, value);
    column->addWidget(radio);
  }
  setCheckedValue(GetOptions(state.image).monitorKey);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(Text(state, 90000), QDialogButtonBox::AcceptRole);
  QPushButton* cancel = buttons->addButton(Text(state, 90001), QDialogButtonBox::RejectRole);
  ok->setObjectName(QStringLiteral("btn1001"));
  cancel->setObjectName(QStringLiteral("btn1002"));
  connect(ok, &QPushButton::clicked, this, &KeyAssignView::OnOk);
  connect(cancel, &QPushButton::clicked, this, [this] { CloseChildFrame(this); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(box);
  layout->addWidget(buttons);
}

int KeyAssignView::checkedValue() const { return group_->checkedId(); }

void KeyAssignView::setCheckedValue(int value) {
  if (QAbstractButton* b = group_->button(value)) b->setChecked(true);
}

void KeyAssignView::OnOk() {
  int value = checkedValue();
  Options options = GetOptions(state_.image);
  // Only a real change is written, so OK on an untouched view leaves the image as it was.
  if (value >= 0 && value != options.monitorKey) {
    options.monitorKey = value;
    if (SetOptions(state_.image, options)) emit imageChanged();
  }
  CloseChildFrame(this);
}

}  // namespace qtr::gui
