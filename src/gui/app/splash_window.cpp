#include "gui/app/splash_window.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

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
  first_->setGeometry(240, 373, 340, 18);
  second_->setGeometry(240, 396, 340, 18);
  first_->setText(ModelLine(state));
  second_->setText(HolderLine(state));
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
