/*
 * A dialog for editing a user band's lowest and highest frequency, first IF and high-side flag.
 * The constructor fills the edits from the image's band descriptor and leaves the three edits
 * empty when no band is set. Leaving an edit sends the whole band through the core clamp for that
 * field, using the generation taken at construction, and writes the result back. OK limits the
 * first IF before closing. One event filter on all six controls turns Enter into field-to-field
 * navigation, selects an edit's text on focus, and Esc is swallowed, so value() reads what the
 * edits show.
 */
#include "gui/service/band_range_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data/codecs.h"
#include "core/data/memory_map.h"

namespace qtr::gui {

namespace {

// The IF that Show writes when the IF edit is blank; for example, clearing the IF and then leaving
// the low edit puts the text of 50 MHz back.
constexpr Frequency kFirstIfWhenEmpty = Frequency::MHz(50);

}  // namespace

BandRangeDialog::BandRangeDialog(const AppState& state, QWidget* parent)
    : QDialog(parent), generation_(state.generation) {
  setObjectName("BandRangeDialog");
  // Every caption is looked up by number through the state's text loader.
  auto text = [&](int n) { return QString::fromStdString(state.LoadText(n)); };
  setWindowTitle(text(6105));
  low_ = new QLineEdit(this);
  high_ = new QLineEdit(this);
  if_ = new QLineEdit(this);
  highSide_ = new QCheckBox(text(6104), this);
  low_->setObjectName("lowEdit");
  high_->setObjectName("highEdit");
  if_->setObjectName("ifEdit");
  highSide_->setObjectName("highSideBox");
  auto* form = new QFormLayout;
  form->addRow(text(6101), low_);
  form->addRow(text(6102), high_);
  form->addRow(text(6103), if_);
  form->addRow(highSide_);
  ok_ = new QPushButton(text(90000), this);
  cancel_ = new QPushButton(text(90001), this);
  ok_->setObjectName("okButton");
  cancel_->setObjectName("cancelButton");
  // With auto-default off, Enter never presses a button on its own; the event filter decides what
  // Enter does.
  ok_->setAutoDefault(false);
  cancel_->setAutoDefault(false);
  // OK is connected to this class's accept override rather than QDialog's, so the IF is limited
  // before the dialog closes.
  connect(ok_, &QPushButton::clicked, this, &BandRangeDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* all = new QVBoxLayout(this);
  all->addLayout(form);
  all->addLayout(buttons);
  // The dialog watches its own controls, so it sees their focus and key events before they do.
  for (QWidget* w : std::initializer_list<QWidget*>{low_, high_, if_, highSide_, ok_, cancel_})
    w->installEventFilter(this);

  BandDescriptor d = GetBandDescriptor(state.image);
  // With no band set, the three edits stay empty, but the check box still takes the descriptor's
  // high-side flag.
  if (d.set) {
    low_->setText(QString::fromStdString(d.low.Text()));
    high_->setText(QString::fromStdString(d.high.Text()));
    // The IF is formatted with Text(2), while low and high use Text's default.
    if_->setText(QString::fromStdString(d.firstIf.Text(2)));
  }
  highSide_->setChecked(d.highSide);
}

BandRange BandRangeDialog::value() const {
  // Each edit's text is parsed as it stands. The clamps, not this method, limit the values.
  auto frequency = [](const QLineEdit* e) { return Frequency::Parse(e->text().toStdString()); };
  return {frequency(low_), frequency(high_), frequency(if_), highSide_->isChecked()};
}

void BandRangeDialog::Show(const BandRange& r) {
  low_->setText(QString::fromStdString(r.low.Text()));
  high_->setText(QString::fromStdString(r.high.Text()));
  // Only low and high are rewritten from the clamped band. The IF text is kept unless it is blank,
  // and then it gets the default.
  if (if_->text().trimmed().isEmpty()) if_->setText(QString::fromStdString(kFirstIfWhenEmpty.Text(2)));
}

// The clamp gets the whole band as shown, including the other edge, so it can adjust both. Show
// takes back only low and high.
void BandRangeDialog::LeaveLow() { Show(ClampAfterLowEdit(value(), generation_)); }
void BandRangeDialog::LeaveHigh() { Show(ClampAfterHighEdit(value(), generation_)); }
void BandRangeDialog::LeaveIf() {
  // The IF is limited on its own, without reference to the band edges, and is written back in the
  // same Text(2) form.
  if_->setText(QString::fromStdString(ClampFirstIf(Frequency::Parse(if_->text().toStdString())).Text(2)));
}

void BandRangeDialog::accept() {
  // OK can close without a focus-out on the IF edit, so the IF is limited here as well. That way
  // value() after OK always holds a limited IF.
  LeaveIf();
  QDialog::accept();
}

bool BandRangeDialog::eventFilter(QObject* watched, QEvent* event) {
  // A focus-out comes from Tab, Enter navigation or a click elsewhere, so every way of leaving an
  // edit runs its clamp.
  if (event->type() == QEvent::FocusOut) {
    if (watched == low_)
      LeaveLow();
    else if (watched == high_)
      LeaveHigh();
    else if (watched == if_)
      LeaveIf();
  } else if (event->type() == QEvent::FocusIn) {
    // Selecting the whole text on entry lets typing replace the old value.
    if (auto* e = qobject_cast<QLineEdit*>(watched)) e->selectAll();
  } else if (event->type() == QEvent::KeyPress) {
    int key = static_cast<QKeyEvent*>(event)->key();
    // Both the main Return key and the keypad Enter key are handled.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Enter walks low -> high -> IF -> oscillator -> OK, and presses a focused button.
      if (auto* b = qobject_cast<QPushButton*>(watched))
        b->click();
      else if (watched == highSide_)
        ok_->setFocus();
      else
        focusNextChild();
      // The key is consumed, so QDialog never treats it as a default-button press.
      return true;
    }
  }
  // All other events go through QDialog's normal filtering.
  return QDialog::eventFilter(watched, event);
}

void BandRangeDialog::keyPressEvent(QKeyEvent* event) {
  // Only Esc is dropped; Cancel still rejects the dialog.
  if (event->key() == Qt::Key_Escape) return;  // Esc does not close this dialog
  QDialog::keyPressEvent(event);
}

}  // namespace qtr::gui
