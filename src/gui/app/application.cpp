#include "gui/app/application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <algorithm>

#include "gui/app/title_width.h"
#include "gui/form/main_form.h"
#include "print/ui_font.h"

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
  QApplication::setFont(UiFont(state_.textBase));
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
  MainFormView* form = options.mainForm ? options.mainForm(state_, frame)
                                        : new MainForm(state_, services, [&frame] { return frame.OnFileSave(); });
  frame_->SetMainForm(form);
  PlaceFrame();
  if (options.show) frame_->show();
  if (splash_ && options.show) splash_->raise();
}

void DesktopApp::InstallQtTranslator() {
  // Qt's own buttons and dialogs (Yes, Cancel, file, print and preview dialogs) follow the interface
  // language; their English is built in, their Chinese comes with Debian's Qt translations.
  if (state_.textBase != kChineseBase) return;
  if (qtTranslator_.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&qtTranslator_);
  else
    qWarning("Qt's Chinese translation (qtbase_zh_CN.qm) is missing: Qt's own texts stay English");
}

void DesktopApp::PlaceFrame() {
  // The frame opens at least at its classic size and large enough to show the whole form, all 16
  // channels and every column, as far as the screen allows.
  QSize size = frame_->SizeForForm(frame_->mainForm()->sizeHint()).expandedTo(QSize(kFrameWidth, kFrameHeight));
  QSize least = frame_->SizeForForm(frame_->mainForm()->minimumSizeHint());
  QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect();
  if (!screen.isEmpty()) {
    size = size.boundedTo(screen.size());
    least = least.boundedTo(screen.size());
  }
  frame_->setMinimumSize(least);
  frame_->resize(size);
  if (screen.isEmpty()) return;
  int left = screen.left() + (screen.width() - size.width()) / 2;
  int top = screen.top() + (screen.height() - size.height()) / 2 - 12;
  frame_->move(std::max(left, screen.left()), std::max(top, screen.top()));
}

DesktopApp::~DesktopApp() {
  qApp->removeEventFilter(&titleFitter_);
  QCoreApplication::removeTranslator(&qtTranslator_);
  if (splash_) delete splash_.data();
}

}  // namespace qtr::gui
