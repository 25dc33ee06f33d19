/*
 * Builds the About dialog from numbered language texts and the running edition's entries. The
 * title, a program line, model, version, date and holder lines, and a selectable settings-folder
 * line go in a text column to the right of the program icon. A single OK button sits below and
 * closes the dialog as accepted. Every widget is parented to the dialog, so Qt deletes them with
 * it.
 */
#include "gui/app/about_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data/editions.h"
#include "core/messages.h"
#include "gui/app/edition_texts.h"

namespace qtr::gui {

AboutDialog::AboutDialog(const AppState& state, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutDialog"));
  const QString edition = EditionUpper(state);
  // The title is text 7201 followed by the upper-cased edition code.
  setWindowTitle(Text(state, 7201) + QLatin1Char(' ') + edition);
  auto make = [this](const char* name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QLatin1String(name));
    return l;
  };
  program_ =
      make("programLabel", Text(state, 7208) + QLatin1Char(' ') + edition + QLatin1Char(' ') + Text(state, 7209));
  models_ = make("modelsLabel", ModelLine(state));
  version_ = make("versionLabel", Text(state, 7204) + QLatin1Char(' ') + QString::fromStdString(state.version));
  // The release date is appended right after text 7205, with no space inserted, and depends on the
  // interface language through textBase.
  date_ = make("dateLabel", Text(state, 7205) + QString::fromStdString(ReleaseDateFor(state.edition, state.textBase)));
  holder_ = make("holderLabel", HolderLine(state));
  // The message says whether settings live in the user's folder or beside the program, with the
  // folder, in native separators, filling its %1.
  auto* settings =
      make("settingsLabel", QString::fromStdString(state.profile.MessageText(
                                state.appDirIsUsers ? kMsgSettingsInUser : kMsgSettingsBeside,
                                QDir::toNativeSeparators(QString::fromStdString(state.appDir)).toStdString())));
  // Selectable, so the user can copy the folder path.
  settings->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Editions without model and holder lines hide them; the layout closes the gap, so the
  // version and date lines move up.
  models_->setVisible(!models_->text().isEmpty());
  holder_->setVisible(!holder_->text().isEmpty());

  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("icon"));
  // The icon is scaled to 48 by 48 keeping its aspect ratio.
  icon->setPixmap(
      QPixmap(QStringLiteral(":/icons/qtrprog.png")).scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  auto* texts = new QVBoxLayout;
  for (QLabel* l : {program_, models_, version_, date_, holder_, settings}) texts->addWidget(l);
  // The stretch keeps the lines at the top when the dialog is taller than they need.
  texts->addStretch();
  auto* row = new QGridLayout;
  row->addWidget(icon, 0, 0, Qt::AlignTop);
  row->addLayout(texts, 0, 1);
  // Column 1 takes all extra width, so the icon column stays narrow.
  row->setColumnStretch(1, 1);
  auto* buttons = new QDialogButtonBox(this);
  // AcceptRole makes the button emit accepted, which the connection below turns into accept().
  okButton_ = buttons->addButton(Text(state, 90000), QDialogButtonBox::AcceptRole);
  okButton_->setObjectName(QStringLiteral("okButton"));
  okButton_->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
}

}  // namespace qtr::gui
