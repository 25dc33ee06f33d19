/*
 * Edits one setting, the interface lock, through a check box set from the state's lockInterface.
 * Only accept writes it, to both the shared state and the profile as "yes" or "no"; Cancel leaves
 * both as they were.
 */
#include "gui/views/options_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/app/edition_texts.h"

namespace qtr::gui {

OptionsDialog::OptionsDialog(AppState& state, QWidget* parent)
    : QDialog(parent), state_(state), lock_(new QCheckBox(Text(state, 7802), this)) {
  setObjectName(QStringLiteral("OptionsDialog"));
  setWindowTitle(Text(state, 7801));
  lock_->setObjectName(QStringLiteral("lockBox"));
  lock_->setChecked(state.lockInterface);
  auto* buttons = new QDialogButtonBox(this);
  okButton_ = buttons->addButton(Text(state, 90000), QDialogButtonBox::AcceptRole);
  cancelButton_ = buttons->addButton(Text(state, 90001), QDialogButtonBox::RejectRole);
  okButton_->setObjectName(QStringLiteral("okButton"));
  cancelButton_->setObjectName(QStringLiteral("cancelButton"));
  // As the default button, OK is pressed by Enter in the dialog.
  okButton_->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &OptionsDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &OptionsDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lock_);
  layout->addWidget(buttons);
}

void OptionsDialog::accept() {
  // The state is set before the profile is written and the dialog closes, so code reacting to
  // acceptance already sees the new value.
  state_.lockInterface = lock_->isChecked();
  state_.profile.WriteSetting(kSettingLockInterface, state_.lockInterface ? "yes" : "no");
  QDialog::accept();
}

}  // namespace qtr::gui
