#include "gui/app/splash_window.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "gui/app/edition_texts.h"

namespace qtr::gui {

namespace {

// How long the window keeps eating the rest of a dismissing click or key stroke at most.
constexpr int kSwallowMs = 1000;

}  // namespace

SplashWindow::SplashWindow(const AppState& state, int durationMs)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      first_(new QLabel(this)),
      second_(new QLabel(this)) {
  setObjectName(QStringLiteral("SplashWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  QPixmap picture(QStringLiteral(":/icons/splash.png"));
  auto* background = new QLabel(this);
  background->setPixmap(picture);
  background->setGeometry(0, 0, picture.width(), picture.height());
  setFixedSize(picture.size());
  first_->setText(ModelLine(state));
  second_->setText(HolderLine(state));
  PlaceLines();
  for (QLabel* l : {first_, second_}) {
    l->setVisible(!l->text().isEmpty());
    l->raise();
  }
  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
  qApp->installEventFilter(this);
  QTimer::singleShot(durationMs, this, [this] {
    if (!dismissed_) Finish();
  });
}

void SplashWindow::PlaceLines() {
  // A line too long for its 340 pixels wraps at a word instead of being cut; the second line moves
  // down below a wrapped first one, and both move up as far as the picture's light strip if the
  // picture ends first.
  constexpr int kLeft = 240, kWidth = 340, kLineHeight = 18, kStripTop = 362;
  int heights[2];
  for (int i = 0; i < 2; ++i) {
    QLabel* l = line(i);
    l->setWordWrap(true);
    heights[i] = std::max(kLineHeight, l->heightForWidth(kWidth));
  }
  int top = 373, second = std::max(396, top + heights[0] + 5);
  int overflow = second + heights[1] - height();
  if (overflow > 0) {
    int shift = std::min(overflow, top - kStripTop);
    top -= shift;
    second -= shift;
  }
  first_->setGeometry(kLeft, top, kWidth, heights[0]);
  second_->setGeometry(kLeft, second, kWidth, heights[1]);
}

SplashWindow::~SplashWindow() { qApp->removeEventFilter(this); }

bool SplashWindow::eventFilter(QObject*, QEvent* event) {
  if (finished_) return false;
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      // Accepting the override keeps the key from reaching a shortcut (a plain R would start a read).
      event->accept();
      [[fallthrough]];
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
      if (!dismissed_) Dismiss();
      return true;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonRelease:
      if (dismissed_) Finish();
      return true;
    default: return false;
  }
}

void SplashWindow::Dismiss() {
  dismissed_ = true;
  hide();
  QTimer::singleShot(kSwallowMs, this, &SplashWindow::Finish);
}

void SplashWindow::Finish() {
  if (finished_) return;
  finished_ = true;
  qApp->removeEventFilter(this);
  close();
}

}  // namespace qtr::gui
