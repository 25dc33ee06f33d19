/*
 * Builds a small modal prompt: a masked edit with its label, and a button box whose OK button
 * accepts and whose Cancel button rejects. The caller reads password() after the dialog closes.
 */
#include "gui/service/service_password_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/app/edition_texts.h"

namespace qtr::gui {

ServicePasswordDialog::ServicePasswordDialog(const AppState& state, QWidget* parent)
    : QDialog(parent), edit_(new QLineEdit(this)) {
  setObjectName(QStringLiteral("ServicePasswordDialog"));
  setWindowTitle(Text(state, 8010));
  edit_->setObjectName(QStringLiteral("passwordEdit"));
  edit_->setEchoMode(QLineEdit::Password);
  auto* label = new QLabel(Text(state, 8011), this);
  // Setting the buddy lets the label's shortcut move focus into the edit.
  label->setBuddy(edit_);
  auto* buttons = new QDialogButtonBox(this);
  okButton_ = buttons->addButton(Text(state, 90000), QDialogButtonBox::AcceptRole);
  buttons->addButton(Text(state, 90001), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancelButton"));
  okButton_->setObjectName(QStringLiteral("okButton"));
  // As the default button, OK is pressed by Enter typed in the edit, so the dialog accepts without
  // a click.
  okButton_->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(edit_);
  layout->addWidget(buttons);
}

// Returns the text as typed, untrimmed; it may be empty.
QString ServicePasswordDialog::password() const { return edit_->text(); }

}  // namespace qtr::gui
