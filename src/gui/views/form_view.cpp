/*
 * Shared helpers for child views: CloseChildFrame shuts whatever window holds a view,
 * NewViewButtons builds an OK/Cancel row whose Cancel calls it, and FillEntries loads a choice box
 * with entry codes as item data.
 */
#include "gui/views/form_view.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QMdiSubWindow>
#include <QPushButton>

#include "gui/app/edition_texts.h"

namespace qtr::gui {

void CloseChildFrame(QWidget* view) {
  // Walks up the parents, so a view nested inside other widgets still closes its MDI child; with
  // none found, only the view closes.
  for (QWidget* w = view; w; w = w->parentWidget())
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
      sub->close();
      return;
    }
  view->close();
}

ViewButtons NewViewButtons(QWidget* view, const AppState& state) {
  auto* box = new QDialogButtonBox(view);
  QPushButton* ok = box->addButton(Text(state, 90000), QDialogButtonBox::AcceptRole);
  QPushButton* cancel = box->addButton(Text(state, 90001), QDialogButtonBox::RejectRole);
  ok->setObjectName(QStringLiteral("okButton"));
  cancel->setObjectName(QStringLiteral("cancelButton"));
  QObject::connect(cancel, &QPushButton::clicked, view, [view] { CloseChildFrame(view); });
  // OK is returned unconnected, so each view wires its own action.
  return {box, ok, cancel};
}

void FillEntries(QComboBox* box, const std::vector<ComboEntry>& entries, const AppState& state) {
  box->clear();
  for (const auto& e : entries)
    box->addItem(e.textNumber ? Text(state, e.textNumber) : QString::fromStdString(e.text), e.code);
}

}  // namespace qtr::gui
