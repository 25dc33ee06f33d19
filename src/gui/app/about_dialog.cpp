#include "gui/app/about_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data/editions.h"
#include "gui/app/edition_texts.h"

namespace qtr::gui {

AboutDialog::AboutDialog(const AppState& state, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutDialog"));
  const QString edition = EditionUpper(state);
  setWindowTitle(Text(state, 7201) + QLatin1Char(' ') + edition);
  auto make = [this](int id, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QStringLiteral("label%1").arg(id));
    return l;
  };
  QLabel* program = make(1112, Text(state, 7208) + QLatin1Char(' ') + edition + QLatin1Char(' ') + Text(state, 7209));
  QLabel* models = make(1113, ModelLine(state));
  QLabel* version = make(1111, Text(state, 7204) + QLatin1Char(' ') + QString::fromStdString(state.version));
  QLabel* date = make(1114, Text(state, 7205) + QString::fromStdString(ReleaseDateFor(state.edition, state.textBase)));
  QLabel* holder = make(1115, HolderLine(state));
  // Editions without model and holder lines hide them; the layout closes the gap, so the
  // version and date lines move up.
  models->setVisible(!models->text().isEmpty());
  holder->setVisible(!holder->text().isEmpty());

  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("icon65535"));
  icon->setPixmap(
      QPixmap(QStringLiteral(":/icons/qtrprog.png")).scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  auto* texts = new QVBoxLayout;
  for (QLabel* l : {program, models, version, date, holder}) texts->addWidget(l);
  texts->addStretch();
  auto* row = new QGridLayout;
  row->addWidget(icon, 0, 0, Qt::AlignTop);
  row->addLayout(texts, 0, 1);
  row->setColumnStretch(1, 1);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(Text(state, 90000), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("btn1"));
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
}

QLabel* AboutDialog::label(int id) const { return findChild<QLabel*>(QStringLiteral("label%1").arg(id)); }

}  // namespace qtr::gui
