#include "gui/app/application.h"

#include <QApplication>
#include <QScreen>

#include "gui/form/main_form.h"
#include "print/ui_font.h"

static void InitQtrResources() { Q_INIT_RESOURCE(qtrprog); }

namespace qtr::gui {

namespace {

constexpr int kFrameWidth = 790, kFrameHeight = 572;

}  // namespace

void InitResources() { InitQtrResources(); }

DesktopApp::DesktopApp(const StartOptions& options, UiServices& services)
    : state_(StartUp(options.edition, options.appDir, options.programDir)) {
  InitResources();
  QApplication::setFont(UiFont(state_.textBase));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/qtrprog.png")));
  if (options.splash) {
    splash_ = new SplashWindow(state_);
    if (options.show) splash_->show();
  }
  frame_ = std::make_unique<MainWindow>(state_, services);
  frame_->setProgramDir(QString::fromStdString(options.programDir));
  frame_->resize(kFrameWidth, kFrameHeight);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect s = screen->geometry();
    frame_->move(s.left() + (s.width() - kFrameWidth) / 2, s.top() + (s.height() - kFrameHeight) / 2 - 12);
  }
  MainWindow& frame = *frame_;
  MainFormView* form = options.mainForm ? options.mainForm(state_, frame)
                                        : new MainForm(state_, services, [&frame] { return frame.OnFileSave(); });
  frame_->SetMainForm(form);
  if (options.show) frame_->show();
  if (splash_ && options.show) splash_->raise();
}

DesktopApp::~DesktopApp() {
  if (splash_) delete splash_.data();
}

}  // namespace qtr::gui
