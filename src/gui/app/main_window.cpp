#include "gui/app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QToolBar>

#include "core/data/codecs.h"
#include "core/data/editions.h"
#include "core/data/models.h"
#include "core/files/param_file.h"
#include "gui/app/about_dialog.h"
#include "gui/app/commands.h"
#include "gui/app/edition_texts.h"
#include "gui/app/service_password.h"
#include "gui/link/link_dialogs.h"
#include "gui/link/port_view.h"
#include "gui/service/hex_view_dialog.h"
#include "gui/service/service_password_dialog.h"
#include "gui/views/key_assign_view.h"
#include "gui/views/optional_features_view.h"
#include "gui/views/options_dialog.h"
#include "print/config_printout.h"

namespace qtr::gui {

using namespace cmd;

namespace {

const char* const kLanguageQuestion = "Language has changed, you need to restart the software.";

// Language text of each top-level menu, by position, and of each item, by command.
constexpr std::pair<int, int> kItemTexts[] = {
    {kFileNew, 2},           {kFileOpen, 3},       {kFileSave, 4},      {kFileSaveAs, 5},
    {kFilePrintPreview, 20}, {kFilePrint, 21},     {kAppExit, 6},       {kCommPort, 8},
    {kOptions, 22},          {kTestFrequency, 10}, {kRead, 12},         {kWrite, 13},
    {kTestMode, 14},         {kBatchWrite, 19},    {kTestPassword, 15}, {kHelp, 17}};
constexpr std::pair<int, int> kButtonTexts[] = {{kFileNew, 1001}, {kFileOpen, 1002}, {kFileSave, 1003}, {kRead, 1004},
                                                {kWrite, 1005},   {kHelp, 1006},     {kAppExit, 1007}};
constexpr int kServiceItems[] = {kTestMode, kBatchWrite, kTestFrequency};

QString ProgramFileName(const std::string& name) {
#ifdef Q_OS_WIN
  return QString::fromStdString(name) + QStringLiteral(".exe");
#else
  return QString::fromStdString(name);
#endif
}

}  // namespace

MainWindow::MainWindow(AppState& state, UiServices& services, QWidget* parent)
    : QMainWindow(parent), state_(state), services_(services), mdi_(new QMdiArea(this)) {
  setObjectName(QStringLiteral("MainWindow"));
  setWindowIcon(QIcon(QStringLiteral(":/icons/qtrprog.png")));
  mdi_->setObjectName(QStringLiteral("mdiArea"));
  setCentralWidget(mdi_);
  CreateMenus();
  CreateToolBar();
  CreateStatusBar();
  CreateEditKeys();
  ApplyMenuTexts();
  ApplyMenuTrim();
  RefreshStatus();
  // Every settings write (port, lock, auto-close, file path, language) goes through the profile; the
  // first failure of a run is told, later ones would only repeat it.
  state_.profile.setWriteFailureHandler([this](const FileResult& failure) {
    if (settingsFailureReported_) return;
    settingsFailureReported_ = true;
    ShowSettingsFailure(failure);
  });
  UpdateTitle();
}

MainWindow::~MainWindow() { state_.profile.setWriteFailureHandler(nullptr); }

QAction* MainWindow::AddCommand(QMenu* menu, int id, const QString& resourceText, const QKeySequence& key) {
  auto* action = menu->addAction(resourceText);
  action->setData(id);
  if (!key.isEmpty()) action->setShortcut(key);
  connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
  actions_[id] = action;
  return action;
}

void MainWindow::CreateMenus() {
  QMenuBar* bar = menuBar();
  fileMenu_ = bar->addMenu(QStringLiteral("文件(&F)"));
  AddCommand(fileMenu_, kFileNew, QStringLiteral("新建(&N)"), QKeySequence(Qt::Key_N));
  AddCommand(fileMenu_, kFileOpen, QStringLiteral("打开(&O)..."), QKeySequence(Qt::Key_O));
  AddCommand(fileMenu_, kFileSave, QStringLiteral("保存(&S)"), QKeySequence(Qt::Key_S));
  AddCommand(fileMenu_, kFileSaveAs, QStringLiteral("另存为(&A)..."), QKeySequence(Qt::Key_A));
  fileMenu_->addSeparator();
  AddCommand(fileMenu_, kFilePrint, QStringLiteral("打印(&P)"));
  AddCommand(fileMenu_, kFilePrintPreview, QStringLiteral("打印预览(V)"));
  fileMenu_->addSeparator();
  AddCommand(fileMenu_, kAppExit, QStringLiteral("退出(&X)"));

  settingsMenu_ = bar->addMenu(QStringLiteral("设置(&S)"));
  AddCommand(settingsMenu_, kCommPort, QStringLiteral("通信端口(&P)"));
  languageSeparator_ = settingsMenu_->addSeparator();
  AddCommand(settingsMenu_, kEnglish, QStringLiteral("英文版(&E)(English Version)"));
  AddCommand(settingsMenu_, kChinese, QStringLiteral("&Chinese Version"));
  optionsSeparator_ = settingsMenu_->addSeparator();
  AddCommand(settingsMenu_, kOptions, QStringLiteral("选项(&O)"));

  editMenu_ = bar->addMenu(QStringLiteral("编缉(&E)"));
  AddCommand(editMenu_, kOptionalFeatures, QStringLiteral("可选功能(&O)"));
  AddCommand(editMenu_, kKeySet, QStringLiteral("键设定(&K)"));
  AddCommand(editMenu_, kTestFrequency, QStringLiteral("测试频率(&T)"));

  toolsMenu_ = bar->addMenu(QStringLiteral("工具(&T)"));
  AddCommand(toolsMenu_, kRead, QStringLiteral("读数据(&R)"), QKeySequence(Qt::Key_R));
  AddCommand(toolsMenu_, kWrite, QStringLiteral("写数据(&W)"), QKeySequence(Qt::Key_W));
  toolsMenu_->addSeparator();
  AddCommand(toolsMenu_, kTestMode, QStringLiteral("测试模式(&I)"), QKeySequence(Qt::Key_M));
  AddCommand(toolsMenu_, kBatchWrite, QStringLiteral("批写测试数据(&B)"), QKeySequence(Qt::Key_T));
  toolsMenu_->addSeparator();
  AddCommand(toolsMenu_, kTestPassword, QStringLiteral("测试密码(&P)"));

  helpMenu_ = bar->addMenu(QStringLiteral("帮助(&H)"));
  AddCommand(helpMenu_, kHelp, QStringLiteral("帮助主题(&H)"), QKeySequence(Qt::Key_F1));
  helpMenu_->addSeparator();
  AddCommand(helpMenu_, kAbout, QStringLiteral("关于(&A)"));

  testMenu_ = bar->addMenu(QStringLiteral("Test"));
  AddCommand(testMenu_, kTest1, QStringLiteral("test1"));
  AddCommand(testMenu_, kTest2, QStringLiteral("test2"));

  const std::pair<int, const char*> icons[] = {{kFileNew, "new"}, {kFileOpen, "open"}, {kFileSave, "save"},
                                               {kRead, "read"},   {kWrite, "write"},   {kHelp, "help"},
                                               {kAppExit, "exit"}};
  for (auto [id, name] : icons)
    actions_[id]->setIcon(QIcon(QStringLiteral(":/icons/tb_%1.png").arg(QLatin1String(name))));
}

void MainWindow::CreateToolBar() {
  QToolBar* bar = addToolBar(QStringLiteral("128"));
  bar->setObjectName(QStringLiteral("toolbar128"));
  bar->setIconSize(QSize(16, 15));
  bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  const int side = state_.textBase == kChineseBase ? 35 : 37;
  for (int id : {kFileNew, kFileOpen, kFileSave, 0, kRead, kWrite, 0, kHelp, kAppExit, 0}) {
    if (!id) {
      bar->addSeparator();
      continue;
    }
    bar->addAction(actions_[id]);
    if (QWidget* button = bar->widgetForAction(actions_[id])) button->setFixedSize(side, side);
  }
  QPixmap logo(QStringLiteral(":/icons/logo.png"));
  if (logo.isNull()) {
    ShowAppMessage(QStringLiteral("Create ToolBar Failure!"));
    return;
  }
  auto* label = new QLabel(bar);
  label->setObjectName(QStringLiteral("logo32777"));
  label->setPixmap(logo);
  label->setContentsMargins(4, 2, 4, 0);
  bar->addWidget(label);
}

void MainWindow::CreateStatusBar() {
  filePane_ = new QLabel(this);
  filePane_->setObjectName(QStringLiteral("pane102"));
  portPane_ = new QLabel(this);
  portPane_->setObjectName(QStringLiteral("pane101"));
  portPane_->setAlignment(Qt::AlignCenter);
  portPane_->setMinimumWidth(portPane_->fontMetrics().horizontalAdvance(QStringLiteral("COM16")) + 24);
  statusBar()->addWidget(filePane_, 1);
  statusBar()->addPermanentWidget(portPane_);
}

void MainWindow::CreateEditKeys() {
  struct EditKey {
    int id;
    QList<QKeySequence> keys;
    const char* slot;
  };
  const EditKey keys[] = {
      {kEditCopy, {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}, "copy"},
      {kEditPaste, {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}, "paste"},
      {kEditCut, {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)}, "cut"},
      {kEditUndo, {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)}, "undo"},
  };
  for (const EditKey& k : keys) {
    auto* action = new QAction(this);
    action->setData(k.id);
    action->setShortcuts(k.keys);
    const char* slot = k.slot;
    connect(action, &QAction::triggered, this, [this, slot] { OnEditKey(slot); });
    addAction(action);
    actions_[k.id] = action;
  }
  auto* next = new QAction(this);
  next->setShortcut(QKeySequence(Qt::Key_F6));
  connect(next, &QAction::triggered, mdi_, &QMdiArea::activateNextSubWindow);
  auto* previous = new QAction(this);
  previous->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6));
  connect(previous, &QAction::triggered, mdi_, &QMdiArea::activatePreviousSubWindow);
  addAction(next);
  addAction(previous);
  actions_[kNextPane] = next;
  actions_[kPrevPane] = previous;
}

void MainWindow::OnEditKey(const char* slot) {
  // The editing keys act on the widget that has the focus, when it knows the operation.
  if (QWidget* focus = QApplication::focusWidget()) QMetaObject::invokeMethod(focus, slot);
}

void MainWindow::ApplyMenuTexts() {
  // Without language.sys the resource texts stay, so the menus never go blank.
  auto set = [this](auto apply, int number) {
    QString text = Text(state_, number);
    if (!text.isEmpty()) apply(text);
  };
  const std::pair<QMenu*, int> menus[] = {
      {fileMenu_, 1}, {settingsMenu_, 7}, {editMenu_, 9}, {toolsMenu_, 11}, {helpMenu_, 16}};
  for (const auto& entry : menus) {
    QMenu* menu = entry.first;  // clang 14 cannot capture a structured binding
    set([menu](const QString& t) { menu->setTitle(t); }, entry.second);
  }
  for (auto [id, number] : kItemTexts) {
    QAction* a = actions_[id];
    set([a](const QString& t) { a->setText(t); }, number);
  }
  for (auto [id, number] : kButtonTexts) {
    QAction* a = actions_[id];
    set([a](const QString& t) { a->setIconText(t); }, number);
  }
  if (!Text(state_, 18).isEmpty()) actions_[kAbout]->setText(AboutMenuText(state_));
}

void MainWindow::RemoveCommand(int id) {
  auto it = actions_.find(id);
  if (it == actions_.end()) return;
  for (QMenu* menu : {fileMenu_, settingsMenu_, editMenu_, toolsMenu_, helpMenu_, testMenu_})
    menu->removeAction(it->second);
  removed_.insert(id);
}

void MainWindow::ApplyMenuTrim() {
  MenuTrim trim = MenuTrimFor(state_.edition, state_.modelCode, state_.textBase, state_.serviceUnlocked);
  for (int id : trim.removeCommands) RemoveCommand(id);
  for (int id : trim.greyCommands)
    if (QAction* a = CommandAction(id)) a->setEnabled(false);
  if (trim.removeLanguageSeparator) settingsMenu_->removeAction(languageSeparator_);
  if (trim.removeOptionsSeparator) settingsMenu_->removeAction(optionsSeparator_);
  if (trim.removeTestMenu) {
    menuBar()->removeAction(testMenu_->menuAction());
    for (int id : {kTest1, kTest2}) removed_.insert(id);
  }
}

QAction* MainWindow::CommandAction(int id) const {
  if (removed_.count(id)) return nullptr;
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

QList<QMenu*> MainWindow::TopMenus() const {
  QList<QMenu*> menus;
  for (QAction* a : menuBar()->actions())
    if (a->menu()) menus << a->menu();
  return menus;
}

bool MainWindow::RunCommand(int id) {
  QAction* action = CommandAction(id);
  if (!action || !action->isEnabled()) return false;
  action->trigger();
  return true;
}

void MainWindow::OnCommand(int id) {
  switch (id) {
    case kFileNew: OnFileNew(); break;
    case kFileOpen: OnFileOpen(); break;
    case kFileSave: OnFileSave(); break;
    case kFileSaveAs: OnFileSaveAs(); break;
    case kFilePrint: OnFilePrint(); break;
    case kFilePrintPreview: OnFilePrintPreview(); break;
    case kAppExit: close(); break;
    case kCommPort:
    case kOptionalFeatures:
    case kKeySet: OpenChildView(id); break;
    case kEnglish: OnLanguage(kEnglishBase); break;
    case kChinese: OnLanguage(kChineseBase); break;
    case kOptions: {
      OptionsDialog dialog(state_, this);
      if (services_.Exec(dialog) == QDialog::Accepted) RefreshViews();
      break;
    }
    case kTestMode:
    case kBatchWrite: OnGuardedService(); break;
    case kTestPassword: OnServicePassword(); break;
    case kHelp: OnHelp(); break;
    case kAbout: OnAbout(); break;
    case kTest1: {
      HexViewDialog dialog(state_, this);
      services_.Exec(dialog);
      break;
    }
    case kTest2: ShowAppMessage(QString::fromStdString(RepeatToLength("123", 10))); break;
    case kRead: {
      ReadDialog dialog(state_, services_, DefaultPortMaker(), this);
      connect(&dialog, &LinkDialog::imageChanged, this, &MainWindow::RefreshViews);
      services_.Exec(dialog);
      break;
    }
    case kWrite: {
      WriteDialog dialog(state_, services_, DefaultPortMaker(), this);
      connect(&dialog, &LinkDialog::imageChanged, this, &MainWindow::RefreshViews);
      services_.Exec(dialog);
      break;
    }
    // The test-frequency view comes with the service work.
    case kTestFrequency: ShowAppMessage(8030); break;
    default: break;
  }
  RefreshStatus();
}

void MainWindow::ShowAppMessage(const QString& text) { services_.Message(this, text, MessageCaption(state_)); }

void MainWindow::ShowAppMessage(int number, const QString& arg) {
  ShowAppMessage(QString::fromStdString(state_.profile.MessageText(number, arg.toStdString())));
}

void MainWindow::OpenChildView(int command) {
  if (QMdiSubWindow* open = ChildFrame(command)) {
    mdi_->setActiveSubWindow(open);
    return;
  }
  QWidget* view = nullptr;
  if (command == kCommPort) {
    auto* ports = new PortView(state_, AvailableSystemPorts());
    connect(ports, &PortView::portChosen, this, &MainWindow::RefreshViews);
    view = ports;
  } else if (command == kOptionalFeatures) {
    view = new OptionalFeaturesView(state_);
  } else if (command == kKeySet) {
    auto* keys = new KeyAssignView(state_);
    connect(keys, &KeyAssignView::imageChanged, this, &MainWindow::RefreshViews);
    view = keys;
  } else {
    return;
  }
  QMdiSubWindow* child = mdi_->addSubWindow(view);
  child->setAttribute(Qt::WA_DeleteOnClose);
  child->setWindowTitle(view->windowTitle());
  child->adjustSize();
  child->show();
  // Child views open offset from where the area would put them, so the main form stays visible.
  child->move(child->pos() + QPoint(200, 50));
  children_[command] = child;
  if (command == kCommPort) UpdateTitle();
}

QMdiSubWindow* MainWindow::ChildFrame(int command) const {
  auto it = children_.find(command);
  return it == children_.end() ? nullptr : it->second.data();
}

void MainWindow::SetMainForm(MainFormView* form) {
  mainForm_ = form;
  mainChild_ = mdi_->addSubWindow(form);
  mainChild_->setWindowTitle(form->windowTitle());
  connect(form, &MainFormView::imageEdited, this, [this] {
    emit imageChanged();
    RefreshStatus();
    UpdateTitle();
  });
  mainChild_->showMaximized();
}

void MainWindow::RefreshViews() {
  if (mainForm_) mainForm_->RefreshFromImage();
  emit imageChanged();
  RefreshStatus();
  UpdateTitle();
}

QString MainWindow::portPaneText() const { return PortDisplayName(state_.port); }

QString MainWindow::filePaneText() const {
  if (state_.filePath.empty()) return Text(state_, 90026);
  return Text(state_, 2013) + QStringLiteral(": ") + QString::fromStdString(state_.filePath);
}

void MainWindow::RefreshStatus() {
  portPane_->setText(portPaneText());
  filePane_->setText(filePaneText());
}

void MainWindow::UpdateTitle() {
  QString file =
      state_.filePath.empty() ? Text(state_, 90026) : QFileInfo(QString::fromStdString(state_.filePath)).fileName();
  setWindowTitle(EditionUpper(state_) + QStringLiteral(" - ") + file + QStringLiteral("[*]"));
  setWindowModified(state_.IsModified());
}

bool MainWindow::ConfirmDiscard() {
  if (UnsavedQuestionFor(state_) == UnsavedQuestion::None) return true;
  switch (services_.Ask(this, QString::fromStdString(UnsavedQuestionText(state_)), Text(state_, 90006),
                        UiServices::Buttons::YesNoCancel)) {
    case UiServices::Answer::Yes: return OnFileSave();
    case UiServices::Answer::No: return true;
    default: return false;
  }
}

void MainWindow::OnFileNew() {
  if (!ConfirmDiscard()) return;
  // A fresh image for the model the model box shows; the edition's own image when that builds none.
  if (!NewConfiguration(state_, ShownModelRow(state_)))
    state_.SetImage(DefaultImageForEdition(state_.edition), 2, "", false);
  RefreshViews();
}

void MainWindow::OnFileOpen() {
  if (!ConfirmDiscard()) return;
  QString path = services_.OpenFileName(this, Text(state_, 2013) + QStringLiteral(" (*.dat)"),
                                        QString::fromStdString(state_.appDir));
  if (path.isEmpty()) return;
  if (int message = OpenParameterFile(state_, path.toStdString())) {
    ShowAppMessage(message);
    return;
  }
  RefreshViews();
}

bool MainWindow::OnFileSave() {
  std::string path = state_.filePath;
  if (path.empty()) {
    QString chosen = services_.SaveFileName(this, Text(state_, 2013) + QStringLiteral(" (*.dat)"),
                                            QString::fromStdString(state_.appDir));
    if (chosen.isEmpty()) return false;
    if (QFileInfo(chosen).suffix().isEmpty()) chosen += QStringLiteral(".dat");
    path = chosen.toStdString();
  }
  if (int message = SaveParameterFileAs(state_, path)) {
    ShowAppMessage(message);
    return false;
  }
  RefreshViews();
  return true;
}

bool MainWindow::OnFileSaveAs() {
  std::string previous = state_.filePath;
  state_.filePath.clear();
  if (OnFileSave()) return true;
  // A cancelled or failed Save As keeps the file the configuration belongs to.
  state_.filePath = previous;
  RefreshStatus();
  return false;
}

void MainWindow::PreparePrinter(QPrinter& printer) const {
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageMargins(QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
  printer.setDocName(EditionUpper(state_));
}

void MainWindow::OnFilePrint() {
  QPrinter printer(QPrinter::HighResolution);
  PreparePrinter(printer);
  QPrintDialog dialog(&printer, this);
  if (services_.Exec(dialog) != QDialog::Accepted) return;
  ConfigPrintout(state_).Print(printer);
}

void MainWindow::OnFilePrintPreview() {
  QPrinter printer(QPrinter::HighResolution);
  PreparePrinter(printer);
  QPrintPreviewDialog dialog(&printer, this);
  dialog.setObjectName(QStringLiteral("printPreview"));
  ConfigPrintout printout(state_);
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [&printout](QPrinter* p) { printout.Print(*p); });
  services_.Exec(dialog);
}

void MainWindow::OnLanguage(int textBase) {
  if (services_.Ask(this, QString::fromLatin1(kLanguageQuestion), QStringLiteral("Message"),
                    UiServices::Buttons::OkCancel) != UiServices::Answer::Ok)
    return;
  bool reportedBefore = settingsFailureReported_;
  if (!SaveSettingsOnClose()) return;
  if (FileResult stored = state_.profile.WriteSetting("language", "language", std::to_string(textBase)); !stored) {
    // A restart would come back in the old language: the user is told why nothing changes, even
    // when an earlier failure was told already.
    if (reportedBefore) ShowSettingsFailure(stored);
    return;
  }
  const QString appDir = QString::fromStdString(state_.appDir);
  QDir::setCurrent(appDir);
  restarting_ = true;
  close();
  const QDir dir(programDir_.isEmpty() ? QCoreApplication::applicationDirPath() : programDir_);
  for (const std::string& name : RestartProgramsFor(state_.edition)) {
    QString program = dir.filePath(ProgramFileName(name));
    if (!services_.StartProgram(program, {}, appDir)) qWarning("cannot start %s", qPrintable(program));
  }
}

void MainWindow::ShowSettingsFailure(const FileResult& failure) {
  QString path = QDir::toNativeSeparators(QString::fromStdString(state_.profile.settingsPath()));
  QString text = QString::fromStdString(state_.profile.MessageText(2018, path.toStdString()));
  text.replace(QStringLiteral("%2"), QString::fromStdString(state_.profile.MessageText(FileErrorReason(failure))));
  ShowAppMessage(text);
}

void MainWindow::OnServicePassword() {
  ServicePasswordDialog dialog(state_, this);
  if (services_.Exec(dialog) != QDialog::Accepted) return;
  bool unlocked = VerifyServicePassword(dialog.password(), ServicePasswordDigest(state_.profile));
  dialog.edit()->clear();
  state_.serviceUnlocked = unlocked;
  SetServiceItems(unlocked);
  if (!unlocked) ShowAppMessage(5202);
}

void MainWindow::SetServiceItems(bool enabled) {
  for (int id : kServiceItems)
    if (QAction* a = CommandAction(id)) a->setEnabled(enabled);
}

void MainWindow::OnGuardedService() {
  if (!state_.serviceUnlocked) return;
  if (!state_.fromRadio) {
    ShowAppMessage(6801);
    return;
  }
  // Test mode and the batch write of test data come with the service work.
  ShowAppMessage(8030);
}

void MainWindow::OnHelp() {
  std::string name = HelpFileFor(state_.edition, state_.textBase);
  if (name.empty()) {
    ShowAppMessage(8020);
    return;
  }
  QString path = QDir(QString::fromStdString(state_.appDir)).filePath(QString::fromStdString(name));
  if (!QFileInfo::exists(path)) {
    ShowAppMessage(8021, QDir::toNativeSeparators(path));
    return;
  }
  if (!services_.OpenDocument(path)) ShowAppMessage(8022, QDir::toNativeSeparators(path));
}

void MainWindow::OnAbout() {
  AboutDialog dialog(state_, this);
  services_.Exec(dialog);
}

bool MainWindow::SaveSettingsOnClose() {
  // Data read from a radio is offered for saving too, not only changed data.
  if (UnsavedQuestionFor(state_) != UnsavedQuestion::None) {
    auto answer = services_.Ask(this, QString::fromStdString(UnsavedQuestionText(state_)), Text(state_, 90005),
                                UiServices::Buttons::YesNo);
    if (answer == UiServices::Answer::Yes && !OnFileSave()) return false;
  }
  if (!state_.fromRadio && !state_.filePath.empty()) state_.profile.WriteSetting("file", "file_path", state_.filePath);
  return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (restarting_ || SaveSettingsOnClose())
    event->accept();
  else
    event->ignore();
}

}  // namespace qtr::gui
