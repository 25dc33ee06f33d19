#include "gui/app/application.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <algorithm>

#include "gui/app/title_width.h"
#include "gui/form/main_form.h"
#include "print/ui_font.h"
#include "sim/built_in_radio.h"

static void InitQtrResources() { Q_INIT_RESOURCE(qtrprog); }

namespace qtr::gui {

namespace {

constexpr int kFrameWidth = 790, kFrameHeight = 572;

}  // namespace

void InitResources() { InitQtrResources(); }

DesktopApp::DesktopApp(const StartOptions& options, UiServices& services)
    : state_(StartUp(options.edition, options.appDir, options.dataDir.empty() ? options.programDir : options.dataDir)) {
  state_.appDirIsUsers = options.appDirIsUsers;
  InitResources();
  // The built-in radio keeps what was written to it beside the settings, across restarts.
  sim::KeepBuiltInRadioIn(sim::BuiltInRadioFile(
      QFileInfo(QString::fromStdString(state_.profile.settingsPath())).absolutePath().toStdString()));
  QApplication::setFont(print::UiFont(state_.textBase));
  InstallQtTranslator();
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/qtrprog.png")));
  qApp->installEventFilter(&titleFitter_);
  if (options.splash) {
    splash_ = new SplashWindow(state_);
    if (options.show) splash_->show();
  }
  frame_ = std::make_unique<MainWindow>(state_, services);
  frame_->setProgramDir(QString::fromStdString(options.programDir));
  MainWindow& frame = *frame_;
  frame_->SetMainForm(new MainForm(state_, services, [&frame] { return frame.OnFileSave(); }));
  PlaceFrame();
  if (options.show) {
    frame_->show();
    QTimer::singleShot(500, frame_.get(), [this] { FitFrameToScreen(); });
  }
  if (splash_ && options.show) splash_->raise();
}

void DesktopApp::InstallQtTranslator() {
  // Qt's own buttons and dialogs (Yes, Cancel, file, print and preview dialogs) follow the interface
  // language; their English is built in, their Chinese comes with Debian's Qt translations. What they
  // take from the default locale (a file's type, dates, sizes, month names) follows it too, whatever
  // the system's locale is.
  QLocale::setDefault(state_.textBase == kChineseBase ? QLocale(QLocale::Chinese, QLocale::China)
                                                      : QLocale(QLocale::English, QLocale::UnitedStates));
  if (state_.textBase != kChineseBase) return;
  if (qtTranslator_.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&qtTranslator_);
  else
    qWarning("Qt's Chinese translation (qtbase_zh_CN.qm) is missing: Qt's own texts stay English");
}

namespace {

// The window manager's frame around a window: known once it is shown; before that, a title bar and
// thin borders are reserved.
QMargins FrameMargins(const QWidget& window) {
  QRect inner = window.geometry(), outer = window.frameGeometry();
  QMargins known(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                 outer.bottom() - inner.bottom());
  if (!known.isNull()) return known;
  int title = std::max(window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window),
                       window.fontMetrics().height() + 8);
  return {4, title + 4, 4, 4};
}

}  // namespace

void DesktopApp::PlaceFrame() {
  // The frame opens at least at its classic size and large enough to show the whole form, all 16
  // channels and every column, as far as the screen allows: the window with its title bar and
  // borders, so that the status bar stays on the screen.
  QSize size = frame_->SizeForForm(frame_->mainForm()->sizeHint()).expandedTo(QSize(kFrameWidth, kFrameHeight));
  QSize least = frame_->SizeForForm(frame_->mainForm()->minimumSizeHint());
  QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect();
  const QMargins margins = FrameMargins(*frame_);
  QRect room = screen.marginsRemoved(margins);
  if (!screen.isEmpty()) {
    size = size.boundedTo(room.size());
    least = least.boundedTo(room.size());
  }
  frame_->setMinimumSize(least);
  frame_->resize(size);
  if (screen.isEmpty()) return;
  int left = room.left() + (room.width() - size.width()) / 2;
  int top = room.top() + (room.height() - size.height()) / 2 - 12;
  frame_->move(std::max(left, room.left()) - margins.left(), std::max(top, room.top()) - margins.top());
}

void DesktopApp::FitFrameToScreen() {
  // Once the window manager has framed the window its real frame is known: a window that then reaches
  // past the screen is made smaller and moved onto it.
  QScreen* screen = frame_->screen();
  if (!screen || frame_->isMaximized() || frame_->isFullScreen()) return;
  const QRect area = screen->availableGeometry();
  const QMargins margins = FrameMargins(*frame_);
  const QRect room = area.marginsRemoved(margins);
  QSize size = frame_->size().boundedTo(room.size());
  if (size != frame_->size()) {
    frame_->setMinimumSize(frame_->minimumSize().boundedTo(size));
    frame_->resize(size);
  }
  QRect outer = frame_->frameGeometry();
  QPoint place = outer.topLeft();
  place.setX(std::clamp(place.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())));
  place.setY(std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
  if (place != outer.topLeft()) frame_->move(place);
}

DesktopApp::~DesktopApp() {
  qApp->removeEventFilter(&titleFitter_);
  QCoreApplication::removeTranslator(&qtTranslator_);
  if (splash_) delete splash_.data();
}

}  // namespace qtr::gui
