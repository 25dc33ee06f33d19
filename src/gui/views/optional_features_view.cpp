#include "gui/views/optional_features_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/app/edition_texts.h"
#include "gui/views/form_view.h"

namespace qtr::gui {

namespace {

QStringList OffThen(const QString& off, int first, int last, int step = 1) {
  QStringList items{off};
  for (int v = first; v <= last; v += step) items << QString::number(v);
  return items;
}

}  // namespace

OptionalFeaturesView::OptionalFeaturesView(const AppState& state, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("OptionalFeaturesView"));
  setWindowTitle(Text(state, 4005));
  auto T = [&](int n) { return Text(state, n); };
  const QString off = T(90028);
  auto* form = new QFormLayout;
  form->addRow(T(4006), AddCombo(1023, OffThen(off, 30, 300, 30)));
  form->addRow(T(4007), AddCombo(1065, OffThen(off, 1, 10)));
  form->addRow(T(4008), AddCombo(1066, OffThen(off, 1, 60)));
  form->addRow(T(4009), AddCombo(1067, OffThen(off, 1, 60)));
  QStringList squelch;
  for (int v = 0; v <= 9; ++v) squelch << QString::number(v);
  form->addRow(T(4010), AddCombo(1028, squelch));
  form->addRow(T(4011), AddCombo(1029, {T(4034), T(4035), T(4036)}));
  form->addRow(T(4012), AddCombo(1030, {T(4037), T(4038), T(4036)}));
  for (auto [id, text] : {std::pair{1020, 4030}, std::pair{1021, 4029}, std::pair{1022, 4028}}) {
    auto* box = new QCheckBox(T(text), this);
    box->setObjectName(QStringLiteral("check%1").arg(id));
    form->addRow(box);
  }
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(T(90000), QDialogButtonBox::AcceptRole);
  QPushButton* cancel = buttons->addButton(T(90001), QDialogButtonBox::RejectRole);
  ok->setObjectName(QStringLiteral("btn1001"));
  cancel->setObjectName(QStringLiteral("btn1002"));
  connect(ok, &QPushButton::clicked, this, [this] { CloseChildFrame(this); });
  connect(cancel, &QPushButton::clicked, this, [this] { CloseChildFrame(this); });
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

QComboBox* OptionalFeaturesView::AddCombo(int id, const QStringList& items) {
  auto* box = new QComboBox(this);
  box->setObjectName(QStringLiteral("combo%1").arg(id));
  box->addItems(items);
  box->setCurrentIndex(0);
  return box;
}

QComboBox* OptionalFeaturesView::combo(int id) const {
  return findChild<QComboBox*>(QStringLiteral("combo%1").arg(id));
}

}  // namespace qtr::gui
