/*
 * The application's main window builds its menus, toolbar buttons and menu-less shortcut actions
 * from one command table. It hosts the main form and the child views in an MDI area, and it runs
 * the file, CSV, compare, link, service, help and language commands against the shared AppState.
 * Each action runs its handler and then RefreshStatus. Image changes arrive through a subscription
 * that the constructor makes and the destructor removes: an edit by the main form only updates the
 * undo items, status and title, while any other change refreshes every view. A notice shown while
 * an event is handled is kept "fresh" so that the image change caused by that same event does not
 * clear it.
 */
#include "gui/app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <tuple>

#include "core/app/link_state.h"
#include "core/data/codecs.h"
#include "core/data/editions.h"
#include "core/data/image_diff.h"
#include "core/data/memory_map.h"
#include "core/data/models.h"
#include "core/files/atomic_file.h"
#include "core/files/backups.h"
#include "core/files/channel_csv.h"
#include "core/files/param_file.h"
#include "core/messages.h"
#include "gui/app/about_dialog.h"
#include "gui/app/backups_dialog.h"
#include "gui/app/edition_texts.h"
#include "gui/app/lines_dialog.h"
#include "gui/app/notices.h"
#include "gui/app/path_label.h"
#include "gui/app/service_password.h"
#include "gui/app/title_width.h"
#include "gui/help/help_window.h"
#include "gui/link/link_dialogs.h"
#include "gui/link/port_view.h"
#include "gui/service/calibration_data_dialog.h"
#include "gui/service/hex_view_dialog.h"
#include "gui/service/service_frequency_view.h"
#include "gui/service/service_mode_dialog.h"
#include "gui/service/service_password_dialog.h"
#include "gui/views/key_assign_view.h"
#include "gui/views/optional_features_view.h"
#include "gui/views/options_dialog.h"
#include "print/config_printout.h"

namespace qtr::gui {

namespace {

// How long a notice stays in the status bar over the file pane.
constexpr int kNoticeMilliseconds = 60000;

// Asked in English whatever language is loaded, under the plain caption "Message", by OnLanguage.
const char* const kLanguageQuestion = "Language has changed, you need to restart the software.";

// The names from RestartProgramsFor carry no extension; on Windows ".exe" is appended so the path
// names the executable.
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
  // The maximized main form stays so when a view opens beside it; views keep their own size.
  mdi_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
  // Only on a screen too small for the form does the area scroll.
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdi_);
  // ForgetEdits runs here and again in SetMainForm, each time before the undo items are labelled.
  state_.ForgetEdits();
  // The handle is kept for the destructor's Unsubscribe; the lambda captures this and must not be
  // called after the window is gone.
  imageObserver_ = state_.Subscribe([this](const ImageChange& change) { OnImageChanged(change); });
  // CreateCommands fills menus_, actions_ and separators_, which the toolbar, text and trim steps
  // after it look up; the status bar panes must exist before RefreshStatus writes to them.
  CreateCommands();
  CreateToolBar();
  CreateStatusBar();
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
  // The filter is application-wide, so eventFilter sees every key and click (ending a notice's
  // freshness) and F1 inside modal dialogs.
  qApp->installEventFilter(this);
}

MainWindow::~MainWindow() {
  // Both hooks capture this; they are removed so that neither the state nor the profile calls into
  // a destroyed window.
  state_.Unsubscribe(imageObserver_);
  state_.profile.setWriteFailureHandler(nullptr);
}

// One row per command. Commands() is the table from which the menu items, shortcuts, toolbar
// buttons and texts are built. For example, places 11, 12 and 13 form group 1, 21 and 22 group 2,
// and 31 and 32 group 3, with a separator after 13, after 22 and after 32.
struct MainWindow::CommandRow {
  Command id;
  MenuSlot menu;
  bool separatorBefore;   // in its menu
  const char* fixedText;  // the item's own text, shown where language.sys has none
  int textNumber;         // its language text; 0 for none
  QList<QKeySequence> keys;
  int toolbarPlace;  // group * 10 + place in the group, a separator after each group; 0: not on the toolbar
  const char* icon;  // ":/icons/tb_NAME.png"
  int buttonText;    // language text under the toolbar button
  void (*handler)(MainWindow& window);
};

// The table is a function-local static built on first use and returned by reference, so the row
// pointers held by RowOf and CreateToolBar stay valid. Table order is menu order within each menu.
// Rows with MenuSlot::None get no menu item, only their shortcuts.
const std::vector<MainWindow::CommandRow>& MainWindow::Commands() {
  using C = Command;
  using M = MenuSlot;
  using W = MainWindow;
  // Each key combination becomes a one-key sequence; the first in the list is the action's primary
  // shortcut.
  auto keys = [](std::initializer_list<QKeyCombination> k) {
    QList<QKeySequence> list;
    for (QKeyCombination c : k) list << QKeySequence(c);
    return list;
  };
  // clang-format off
  static const std::vector<CommandRow> rows = {
      {C::FileNew, M::File, false, "新建(&N)", 2, keys({Qt::Key_N}), 11, "new", 1001, [](W& w) { w.OnFileNew(); }},
      {C::FileOpen, M::File, false, "打开(&O)...", 3, keys({Qt::Key_O}), 12, "open", 1002, [](W& w) { w.OnFileOpen(); }},
      {C::FileSave, M::File, false, "保存(&S)", 4, keys({Qt::Key_S}), 13, "save", 1003, [](W& w) { w.OnFileSave(); }},
      {C::FileSaveAs, M::File, false, "另存为(&A)...", 5, keys({Qt::Key_A}), 0, nullptr, 0, [](W& w) { w.OnFileSaveAs(); }},
      {C::FileBackups, M::File, false, "备份(&B)...", 8320, {}, 0, nullptr, 0, [](W& w) { w.OnFileBackups(); }},
      {C::FileExportCsv, M::File, true, "导出 CSV(&E)...", 8408, {}, 0, nullptr, 0, [](W& w) { w.OnExportCsv(); }},
      {C::FileImportCsv, M::File, false, "导入 CSV(&I)...", 8409, {}, 0, nullptr, 0, [](W& w) { w.OnImportCsv(); }},
      {C::FileCompareFile, M::File, true, "与文件比较(&C)...", 8450, {}, 0, nullptr, 0, [](W& w) { w.OnCompareWithFile(); }},
      {C::FileCompareRadio, M::File, false, "与对讲机比较(&M)...", 8451, {}, 0, nullptr, 0, [](W& w) { w.OnCompareWithRadio(); }},
      {C::FilePrint, M::File, true, "打印(&P)", 21, {}, 0, nullptr, 0, [](W& w) { w.OnFilePrint(); }},
      {C::FilePrintPreview, M::File, false, "打印预览(V)", 20, {}, 0, nullptr, 0, [](W& w) { w.OnFilePrintPreview(); }},
      {C::AppExit, M::File, true, "退出(&X)", 6, {}, 32, "exit", 1007, [](W& w) { w.close(); }},
      {C::CommPort, M::Settings, false, "通信端口(&P)", 8, {}, 0, nullptr, 0, [](W& w) { w.OpenChildView(C::CommPort); }},
      {C::English, M::Settings, true, "英文版(&E)(English Version)", 0, {}, 0, nullptr, 0, [](W& w) { w.OnLanguage(kEnglishBase); }},
      {C::Chinese, M::Settings, false, "&Chinese Version", 0, {}, 0, nullptr, 0, [](W& w) { w.OnLanguage(kChineseBase); }},
      {C::Options, M::Settings, true, "选项(&O)", 22, {}, 0, nullptr, 0, [](W& w) { w.OnOptions(); }},
      // Undo and redo name the edit they take back; a line edit with the focus keeps the keys for its text.
      {C::EditUndo, M::Edit, false, "撤销(&U)", 0, keys({Qt::CTRL | Qt::Key_Z, Qt::ALT | Qt::Key_Backspace}), 0, nullptr, 0, [](W& w) { w.OnUndo(); }},
      {C::EditRedo, M::Edit, false, "重做(&R)", 0, keys({Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z}), 0, nullptr, 0, [](W& w) { w.OnRedo(); }},
      // Copy and paste act on the focus: text in a box, channel rows in the grid.
      {C::EditCopy, M::Edit, true, "复制(&Y)", 8417, keys({Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_Insert}), 0, nullptr, 0, [](W& w) { w.OnEditKey("copy"); }},
      {C::EditPaste, M::Edit, false, "粘贴(&P)", 8418, keys({Qt::CTRL | Qt::Key_V, Qt::SHIFT | Qt::Key_Insert}), 0, nullptr, 0, [](W& w) { w.OnEditKey("paste"); }},
      {C::EditChannel, M::Edit, true, "编辑信道(&C)...", 8100, keys({Qt::Key_F2}), 0, nullptr, 0, [](W& w) { w.OnEditChannel(); }},
      {C::OptionalFeatures, M::Edit, false, "可选功能(&O)", 0, {}, 0, nullptr, 0, [](W& w) { w.OpenChildView(C::OptionalFeatures); }},
      {C::KeySet, M::Edit, false, "键设定(&K)", 0, {}, 0, nullptr, 0, [](W& w) { w.OpenChildView(C::KeySet); }},
      // The test-frequency view comes with the service work.
      {C::TestFrequency, M::Edit, false, "测试频率(&T)", 10, {}, 0, nullptr, 0, [](W& w) { w.OpenChildView(C::TestFrequency); }},
      {C::Read, M::Tools, false, "读数据(&R)", 12, keys({Qt::Key_R}), 21, "read", 1004, [](W& w) { w.OnRead(); }},
      {C::Write, M::Tools, false, "写数据(&W)", 13, keys({Qt::Key_W}), 22, "write", 1005, [](W& w) { w.OnWrite(); }},
      {C::TestMode, M::Tools, true, "测试模式(&I)", 14, keys({Qt::Key_M}), 0, nullptr, 0, [](W& w) { w.OnGuardedService(C::TestMode); }},
      {C::BatchWrite, M::Tools, false, "批写测试数据(&B)", 19, keys({Qt::Key_T}), 0, nullptr, 0, [](W& w) { w.OnGuardedService(C::BatchWrite); }},
      {C::TestPassword, M::Tools, true, "测试密码(&P)", 15, {}, 0, nullptr, 0, [](W& w) { w.OnServicePassword(); }},
      {C::Help, M::Help, false, "帮助主题(&H)", 17, keys({Qt::Key_F1}), 31, "help", 1006, [](W& w) { w.OnHelp(); }},
      // Its language text (18) is completed with the edition: AboutMenuText.
      {C::About, M::Help, true, "关于(&A)", 18, {}, 0, nullptr, 0, [](W& w) { w.OnAbout(); }},
      {C::Test1, M::Test, false, "test1", 0, {}, 0, nullptr, 0, [](W& w) { w.OnTest1(); }},
      {C::Test2, M::Test, false, "test2", 0, {}, 0, nullptr, 0, [](W& w) { w.OnTest2(); }},
      // The editing keys act on the widget that has the focus, when it knows the operation.
      {C::EditCut, M::None, false, "", 0, keys({Qt::CTRL | Qt::Key_X, Qt::SHIFT | Qt::Key_Delete}), 0, nullptr, 0, [](W& w) { w.OnEditKey("cut"); }},
      {C::NextPane, M::None, false, "", 0, keys({Qt::Key_F6}), 0, nullptr, 0, [](W& w) { w.mdi_->activateNextSubWindow(); }},
      {C::PrevPane, M::None, false, "", 0, keys({Qt::SHIFT | Qt::Key_F6}), 0, nullptr, 0, [](W& w) { w.mdi_->activatePreviousSubWindow(); }},
  };
  // clang-format on
  return rows;
}

// A linear search through the static table; nullptr for an id that has no row.
const MainWindow::CommandRow* MainWindow::RowOf(Command id) {
  for (const CommandRow& row : Commands())
    if (row.id == id) return &row;
  return nullptr;
}

void MainWindow::CreateCommands() {
  QMenuBar* bar = menuBar();
  // Fixed titles that ApplyMenuTexts replaces when language texts exist; the Test menu has no
  // language text and keeps its title.
  const std::pair<MenuSlot, const char*> menus[] = {{MenuSlot::File, "文件(&F)"}, {MenuSlot::Settings, "设置(&S)"},
                                                    {MenuSlot::Edit, "编辑(&E)"}, {MenuSlot::Tools, "工具(&T)"},
                                                    {MenuSlot::Help, "帮助(&H)"}, {MenuSlot::Test, "Test"}};
  // The menus are added in array order, which is their order on the bar.
  for (auto [slot, title] : menus) menus_[slot] = bar->addMenu(QString::fromUtf8(title));
  for (const CommandRow& row : Commands()) {
    QAction* action = nullptr;
    // An action without a menu is added to the window itself, so its shortcuts work anywhere in
    // the window without a visible item.
    if (row.menu == MenuSlot::None) {
      action = new QAction(this);
      addAction(action);
    } else {
      QMenu* menu = menus_[row.menu];
      // The separator is stored under the row's id so that ApplyMenuTrim can take out the ones
      // before English and Options.
      if (row.separatorBefore) separators_[row.id] = menu->addSeparator();
      action = menu->addAction(QString::fromUtf8(row.fixedText));
    }
    // The data carries the command id as an int.
    action->setData(static_cast<int>(row.id));
    action->setShortcuts(row.keys);
    if (row.icon) action->setIcon(QIcon(QStringLiteral(":/icons/tb_%1.png").arg(QLatin1String(row.icon))));
    // Only the function pointer is captured. After any handler the status panes are refreshed,
    // because a handler may change the path, the port or the lock.
    auto handler = row.handler;
    connect(action, &QAction::triggered, this, [this, handler] {
      handler(*this);
      RefreshStatus();
    });
    // actions_ keeps every action, including ones removed later; CommandAction is what filters out
    // the removed ones.
    actions_[row.id] = action;
  }
}

void MainWindow::CreateToolBar() {
  toolBar_ = addToolBar(QStringLiteral("128"));
  toolBar_->setObjectName(QStringLiteral("mainToolBar"));
  toolBar_->setIconSize(QSize(16, 15));
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // Only rows with a nonzero place become buttons. Sorting by place makes the button order
  // independent of the table order.
  std::vector<const CommandRow*> buttons;
  for (const CommandRow& row : Commands())
    if (row.toolbarPlace) buttons.push_back(&row);
  std::sort(buttons.begin(), buttons.end(),
            [](const CommandRow* a, const CommandRow* b) { return a->toolbarPlace < b->toolbarPlace; });
  // The square button side depends on whether the Chinese text base is in use.
  const int side = state_.textBase == kChineseBase ? 35 : 37;
  for (size_t i = 0; i < buttons.size(); ++i) {
    QAction* action = actions_[buttons[i]->id];
    toolBar_->addAction(action);
    // widgetForAction gives the button just made for the action; the null check covers an action
    // without a button.
    if (QWidget* button = toolBar_->widgetForAction(action)) button->setFixedSize(side, side);
    // A separator follows the last button of a group, the last button of all included. For
    // example, 13/10 = 1 and 21/10 = 2, so a separator goes between places 13 and 21.
    if (i + 1 == buttons.size() || buttons[i + 1]->toolbarPlace / 10 != buttons[i]->toolbarPlace / 10)
      toolBar_->addSeparator();
  }
  QPixmap logo(QStringLiteral(":/icons/logo.png"));
  // Without the logo resource the buttons stay but a message is shown, and the function returns
  // before logo_ is assigned.
  if (logo.isNull()) {
    ShowAppMessage(QStringLiteral("Create ToolBar Failure!"));
    return;
  }
  logo_ = new QLabel(toolBar_);
  logo_->setObjectName(QStringLiteral("logo"));
  logo_->setPixmap(logo);
  logo_->setContentsMargins(4, 2, 4, 0);
  toolBar_->addWidget(logo_);
}

void MainWindow::CreateStatusBar() {
  filePane_ = new PathLabel(this);
  filePane_->setObjectName(QStringLiteral("filePane"));
  portPane_ = new QLabel(this);
  portPane_->setObjectName(QStringLiteral("portPane"));
  portPane_->setAlignment(Qt::AlignCenter);
  // The minimum width fits "COM16" plus 24 px, so names up to that length do not make the pane
  // grow.
  portPane_->setMinimumWidth(portPane_->fontMetrics().horizontalAdvance(QStringLiteral("COM16")) + 24);
  // Stretch 1 on the left. Status notices cover this normal widget, while the permanent lock and
  // port panes on the right stay visible.
  statusBar()->addWidget(filePane_, 1);
  // The interface lock blocks the mouse without a sign of its own: the pane is that sign.
  lockPane_ = new QLabel(Text(state_, 8109), this);
  lockPane_->setObjectName(QStringLiteral("lockPane"));
  lockPane_->setToolTip(Text(state_, 8110));
  statusBar()->addPermanentWidget(lockPane_);
  statusBar()->addPermanentWidget(portPane_);
}

void MainWindow::OnEditKey(const char* slot) {
  // The operation is named as a string and invoked through Qt's meta-object system; a focus widget
  // without such a method is left unchanged.
  if (QWidget* focus = QApplication::focusWidget()) QMetaObject::invokeMethod(focus, slot);
}

void MainWindow::ApplyMenuTexts() {
  // Without language.sys the fixed texts stay, so the menus never go blank.
  const std::pair<MenuSlot, int> titles[] = {
      {MenuSlot::File, 1}, {MenuSlot::Settings, 7}, {MenuSlot::Edit, 9}, {MenuSlot::Tools, 11}, {MenuSlot::Help, 16}};
  // A title is only replaced when its language text is not empty.
  for (auto [slot, number] : titles)
    if (QString text = Text(state_, number); !text.isEmpty()) menus_[slot]->setTitle(text);
  for (const CommandRow& row : Commands()) {
    QAction* action = actions_[row.id];
    // A row with text number 0 keeps its fixed text. The About item gets AboutMenuText instead of
    // the raw text, but only when its language text exists.
    if (QString text = row.textNumber ? Text(state_, row.textNumber) : QString(); !text.isEmpty())
      action->setText(row.id == Command::About ? AboutMenuText(state_) : text);
    // The text shown under the toolbar button.
    if (QString text = row.buttonText ? Text(state_, row.buttonText) : QString(); !text.isEmpty())
      action->setIconText(text);
  }
  // Undo and redo texts depend on the history, so they are set last, over the table's texts.
  UpdateUndoItems();
}

void MainWindow::RemoveCommand(Command id) {
  const CommandRow* row = RowOf(id);
  // Only menu rows can be removed; unknown ids and MenuSlot::None rows are ignored.
  if (!row || row->menu == MenuSlot::None) return;
  // The action leaves the menu but stays in actions_; removed_ is what makes CommandAction and
  // RunCommand treat it as absent.
  menus_[row->menu]->removeAction(actions_[id]);
  removed_.insert(id);
}

void MainWindow::ApplyMenuTrim() {
  // What is removed and greyed depends on the edition, the model, the text base and whether the
  // service password has been accepted.
  MenuTrim trim = MenuTrimFor(state_.edition, state_.modelCode, state_.textBase, state_.serviceUnlocked);
  for (Command id : trim.removeCommands) RemoveCommand(id);
  // Greying goes through CommandAction, so commands just removed are skipped.
  for (Command id : trim.greyCommands)
    if (QAction* a = CommandAction(id)) a->setEnabled(false);
  QMenu* settings = menus_[MenuSlot::Settings];
  // Both entries exist because the English and Options rows have separatorBefore set.
  if (trim.removeLanguageSeparator) settings->removeAction(separators_[Command::English]);
  if (trim.removeOptionsSeparator) settings->removeAction(separators_[Command::Options]);
  // Only the menu's entry on the bar is removed; its rows are marked removed so that RunCommand
  // cannot reach them either.
  if (trim.removeTestMenu) {
    menuBar()->removeAction(menus_[MenuSlot::Test]->menuAction());
    for (const CommandRow& row : Commands())
      if (row.menu == MenuSlot::Test) removed_.insert(row.id);
  }
}

QAction* MainWindow::CommandAction(Command id) const {
  // Removed and unknown ids give nullptr; greyed actions are still returned.
  if (removed_.count(id)) return nullptr;
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

// In bar order, and only menus still on the bar, so a removed Test menu is not listed.
QList<QMenu*> MainWindow::TopMenus() const {
  QList<QMenu*> menus;
  for (QAction* a : menuBar()->actions())
    if (a->menu()) menus << a->menu();
  return menus;
}

// Returns false for an absent or disabled command. trigger runs the handler and RefreshStatus
// through the connection made in CreateCommands.
bool MainWindow::RunCommand(Command id) {
  QAction* action = CommandAction(id);
  if (!action || !action->isEnabled()) return false;
  action->trigger();
  return true;
}

void MainWindow::OnOptions() {
  OptionsDialog dialog(state_, this);
  // Views are refreshed only when the options are accepted.
  if (services_.Exec(dialog) != QDialog::Accepted) return;
  RefreshViews();
}

void MainWindow::OnImageChanged(const ImageChange& change) {
  // Once a read has replaced the data, a backup's title no longer names the configuration.
  if (change.kind == ImageChangeKind::Read) backupName_.clear();
  if (change.by && change.by == mainForm_.data()) {
    // The form shows its own edit. A notice of an earlier action no longer describes the image; one shown
    // by this same action (what became of a typed value) stays.
    if (!noticeFresh_) statusBar()->clearMessage();
    UpdateUndoItems();
    AnnounceImage();
  } else {
    // Changes from anywhere else (other views, undo, reads, file loads) refresh every view, and
    // RefreshViews also clears the status message.
    UpdateUndoItems();
    RefreshViews();
  }
}

void MainWindow::UpdateUndoItems() {
  // With something to step, the withWhat text gets the edit's label through arg; with nothing to
  // step, the plain text is used.
  auto label = [this](bool can, int withWhat, int plain, const std::string& what) {
    QString text = Text(state_, can ? withWhat : plain);
    return can && !text.isEmpty() ? text.arg(QString::fromStdString(what)) : text;
  };
  for (auto [id, can, withWhat, plain, what] :
       {std::tuple{Command::EditUndo, state_.history().CanUndo(), 8300, 8302, state_.history().UndoLabel()},
        std::tuple{Command::EditRedo, state_.history().CanRedo(), 8301, 8303, state_.history().RedoLabel()}}) {
    QAction* action = actions_[id];
    // An empty language text leaves the item's current text, but the enabled state still follows
    // the history.
    if (QString text = label(can, withWhat, plain, what); !text.isEmpty()) action->setText(text);
    action->setEnabled(can);
  }
}

void MainWindow::StepHistory(bool back) {
  // The label is taken before stepping, because the step changes what UndoLabel and RedoLabel
  // return.
  QString what = QString::fromStdString(back ? state_.history().UndoLabel() : state_.history().RedoLabel());
  // When nothing was stepped, no notice is shown.
  if (!(back ? state_.Undo() : state_.Redo())) return;
  ShowNotice(Text(state_, back ? 8314 : 8315).arg(what));
}

void MainWindow::OnTest1() {
  HexViewDialog dialog(state_, this);
  services_.Exec(dialog);
}

void MainWindow::OnTest2() { ShowAppMessage(QString::fromStdString(RepeatToLength("123", 10))); }

void MainWindow::OnRead() {
  // A read replaces the data: unsaved edits are offered for saving first, as for New and Open.
  if (!ConfirmDiscard()) return;
  ReadDialog dialog(state_, services_, DefaultPortMaker(), this);
  // The dialog's result text appears as a status notice.
  connect(&dialog, &LinkDialog::operationDone, this, &MainWindow::ShowNotice);
  services_.Exec(dialog);
}

void MainWindow::OnWrite() {
  // Unlike a read, a write is not preceded by ConfirmDiscard.
  WriteDialog dialog(state_, services_, DefaultPortMaker(), this);
  connect(&dialog, &LinkDialog::operationDone, this, &MainWindow::ShowNotice);
  services_.Exec(dialog);
}

void MainWindow::OnEditChannel() {
  // Does nothing until a main form has been set.
  if (mainForm_) mainForm_->EditCurrentChannel();
}

void MainWindow::OnExportCsv() {
  QString path = services_.SaveFileName(this, Text(state_, 8410) + QStringLiteral(" (*.csv)"), DialogFolder());
  if (path.isEmpty()) return;
  // The chosen folder becomes the start folder of later file dialogs (see DialogFolder).
  NoteFolder(path);
  // The dialog's own replace question does not say that the file holds a configuration.
  bool paramFile =
      QFileInfo::exists(path) && (QFileInfo(path).suffix().compare(QLatin1String("dat"), Qt::CaseInsensitive) == 0 ||
                                  LoadParameterFileFor(state_, path.toStdString()).message == 0);
  if (paramFile && services_.Ask(this, TextWith(state_, kMsgCsvReplaceParamFile, {QDir::toNativeSeparators(path)}),
                                 MessageCaption(state_), UiServices::Buttons::YesNoDefaultNo,
                                 QMessageBox::Warning) != UiServices::Answer::Yes)
    return;
  // The count is taken before saving and reported in the notice.
  int used = ExportedChannelCount(state_.image);
  // A nonzero result is the number of the message to show, and no notice follows.
  if (int message = SaveTextFile(path.toStdString(), ExportChannelsCsv(state_.image, ChannelContextOf(state_)))) {
    ShowAppMessage(message);
    return;
  }
  ShowNotice(TextWith(state_, 8414, {QString::number(used), QDir::toNativeSeparators(path)}));
}

void MainWindow::OnImportCsv() {
  // Without a form the rows would have nowhere to go, so no file dialog opens.
  if (!mainForm_) return;
  QString path = services_.OpenFileName(this, Text(state_, 8410) + QStringLiteral(" (*.csv)"), DialogFolder());
  if (path.isEmpty()) return;
  NoteFolder(path);
  std::string text;
  // Reading is capped at kMaxCsvFileBytes; when ReadRegularFile returns false, the message names
  // the path.
  if (!ReadRegularFile(path.toStdString(), kMaxCsvFileBytes, text)) {
    ShowAppMessage(kMsgCsvUnreadable, QDir::toNativeSeparators(path));
    return;
  }
  // The rows go onto the open image, through the form: its channel defaults fill what CSV cannot carry.
  mainForm_->ImportCsv(QString::fromStdString(text), QFileInfo(path).fileName());
}

void MainWindow::OnFileBackups() {
  // Looking costs nothing: unsaved data is asked about only when a backup is opened.
  std::vector<BackupEntry> backups = ListBackups(state_.profile.appDir());
  BackupsDialog dialog(state_, backups, this);
  if (services_.Exec(dialog) != QDialog::Accepted || dialog.chosenPath().empty()) return;
  // A backup is chosen first; only then is unsaved data asked about, and a cancel leaves
  // everything as it was.
  if (!ConfirmDiscard()) return;
  // The entry is found in the local list so its time, kind and model can name the backup after
  // opening.
  auto chosen = std::find_if(backups.begin(), backups.end(),
                             [&dialog](const BackupEntry& b) { return b.path == dialog.chosenPath(); });
  // A backup opens without a file name, so that Save asks for one and the backup stays as it was; the
  // title and the file pane say which backup it is.
  if (OpenFile(dialog.chosenPath())) {
    state_.filePath.clear();
    // This is set after OpenFile, which clears backupName_. When the entry is not found,
    // ConfigurationName falls back to its default text.
    if (chosen != backups.end()) backupName_ = BackupName(*chosen);
    // These run again because OpenFile updated the title while the path was still set.
    RefreshStatus();
    UpdateTitle();
  }
}

QString MainWindow::BackupName(const BackupEntry& backup) const {
  // The stored time has the form "yyyy-MM-dd HH:mm:ss". It is re-formatted with the language's
  // format in an English locale, so month and day names come out in English; a time that does not
  // parse is shown as stored.
  QDateTime when = QDateTime::fromString(QString::fromStdString(backup.time), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  QString time = when.isValid() ? QLocale(QLocale::English).toString(when, Text(state_, kMsgBackupTimeFormat))
                                : QString::fromStdString(backup.time);
  return TextWith(state_, backup.kind == BackupKind::Read ? kMsgReadBackupTitle : kMsgWriteBackupTitle,
                  {time, QString::fromStdString(backup.model)});
}

QString MainWindow::ConfigurationName() const {
  // With a path, only the file name is shown, without its folder.
  if (!state_.filePath.empty()) return QFileInfo(QString::fromStdString(state_.filePath)).fileName();
  // Otherwise the backup's title, or language text 90026 when there is none.
  return backupName_.isEmpty() ? Text(state_, 90026) : backupName_;
}

void MainWindow::OnCompareWithFile() {
  QString path = services_.OpenFileName(this, Text(state_, 2013) + QStringLiteral(" (*.dat)"), DialogFolder());
  if (path.isEmpty()) return;
  NoteFolder(path);
  // The file is loaded into a separate LoadedFile; a nonzero message stops the comparison after
  // showing it.
  LoadedFile other = LoadParameterFileFor(state_, path.toStdString());
  if (other.message) {
    ShowAppMessage(other.message);
    return;
  }
  ShowComparison(Text(state_, 8453).arg(QFileInfo(path).fileName()), other.image, other.generation);
}

void MainWindow::OnCompareWithRadio() {
  ReadDialog dialog(state_, services_, DefaultPortMaker(), this);
  // This must be set before Exec. comparedRead holds a value only when a comparison read
  // completed, so a cancelled read shows nothing.
  dialog.ReadForComparison();
  connect(&dialog, &LinkDialog::operationDone, this, &MainWindow::ShowNotice);
  services_.Exec(dialog);
  if (const std::optional<ReadResult>& read = dialog.comparedRead())
    ShowComparison(Text(state_, 8454).arg(QString::fromStdString(read->modelCode)), read->image, read->generation);
}

void MainWindow::ShowComparison(const QString& heading, const RadioImage& other, Generation otherGeneration) {
  QStringList lines;
  // The diff names fields through the state's language texts and the edition.
  DiffWords words{[this](int n) { return state_.LoadText(n); }, state_.edition};
  for (const FieldChange& change : DiffImages(state_.image, state_.generation, other, otherGeneration, words))
    lines << QString::fromStdString(change.Text());
  // The summary is text 8455 when nothing differs, otherwise text 8456 with the number of lines.
  LinesDialog dialog(Text(state_, 8452), heading,
                     lines.isEmpty() ? Text(state_, 8455) : Text(state_, 8456).arg(lines.size()), lines, this);
  dialog.setObjectName(QStringLiteral("compareDialog"));
  services_.Exec(dialog);
}

void MainWindow::ShowNotice(const QString& text) {
  // Replaces any earlier notice; it disappears after 60 s or at clearMessage.
  statusBar()->showMessage(text, kNoticeMilliseconds);
  // Fresh until the event that showed it has been handled.
  noticeFresh_ = true;
  // A zero-time single shot runs once control is back in the event loop. The OnImageChanged caused
  // by the same action therefore still sees the notice as fresh, and eventFilter ends the
  // freshness at the next key or click.
  QTimer::singleShot(0, this, [this] { noticeFresh_ = false; });
}

// Every application message carries the edition caption.
void MainWindow::ShowAppMessage(const QString& text) { services_.Message(this, text, MessageCaption(state_)); }

void MainWindow::ShowAppMessage(int number, const QString& arg) {
  // The number is turned into text by the profile, with arg as its argument.
  ShowAppMessage(QString::fromStdString(state_.profile.MessageText(number, arg.toStdString())));
}

void MainWindow::OpenChildView(Command command) {
  // At most one frame per command: an open one is only activated.
  if (QMdiSubWindow* open = ChildFrame(command)) {
    mdi_->setActiveSubWindow(open);
    return;
  }
  QWidget* view = nullptr;
  if (command == Command::CommPort) {
    auto* ports = new PortView(state_, AvailableSystemPorts());
    // A port choice refreshes every view, which also updates the port pane.
    connect(ports, &PortView::portChosen, this, &MainWindow::RefreshViews);
    view = ports;
  } else if (command == Command::OptionalFeatures) {
    view = new OptionalFeaturesView(state_);
  } else if (command == Command::KeySet) {
    view = new KeyAssignView(state_);
  } else if (command == Command::TestFrequency) {
    auto* frequencies = new TestFrequencyView(state_);
    // The test-frequency view follows each imageChanged that AnnounceImage emits.
    connect(this, &MainWindow::imageChanged, frequencies, &TestFrequencyView::RefreshFromImage);
    view = frequencies;
  } else {
    // Commands without a view open nothing.
    return;
  }
  QMdiSubWindow* child = mdi_->addSubWindow(view);
  // Closing deletes the frame; children_ then holds a null pointer, ChildFrame returns nullptr and
  // the next call opens a new view.
  child->setAttribute(Qt::WA_DeleteOnClose);
  child->setWindowTitle(view->windowTitle());
  child->show();
  // The frame is at least as wide as its title needs; the height comes from the size hint.
  child->resize(child->sizeHint().expandedTo(QSize(WidthForTitle(child->windowTitle()), 0)));
  // Child views open offset from where the area would put them, so the main form stays visible; a
  // small window pulls them back so that their buttons stay on screen.
  QSize area = mdi_->viewport()->size();
  // For example, with an 800×600 viewport, a 400×300 child at (0,0) goes to (200,50). In a
  // 500-px-wide viewport x becomes min(200, 100) = 100. A child wider than the viewport gets x =
  // 0.
  QPoint place = child->pos() + QPoint(200, 50);
  place.setX(std::max(0, std::min(place.x(), area.width() - child->width())));
  place.setY(std::max(0, std::min(place.y(), area.height() - child->height())));
  child->move(place);
  children_[command] = child;
  if (command == Command::CommPort) UpdateTitle();
}

QMdiSubWindow* MainWindow::ChildFrame(Command command) const {
  auto it = children_.find(command);
  return it == children_.end() ? nullptr : it->second.data();
}

void MainWindow::SetMainForm(MainForm* form) {
  mainForm_ = form;
  state_.ForgetEdits();
  UpdateUndoItems();
  // The frame is kept so eventFilter can recognise it and mainFrame can return it.
  mainChild_ = mdi_->addSubWindow(form);
  mainChild_->setWindowTitle(form->windowTitle());
  // The main form has no close or minimize button and refuses both: without it the frame would be an
  // empty grey area.
  mainChild_->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowMaximizeButtonHint);
  // The filter refuses its close and undoes its minimizing.
  mainChild_->installEventFilter(this);
  // The form's notices go to the status bar like the other notices.
  connect(form, &MainForm::notice, this, &MainWindow::ShowNotice);
  mainChild_->showMaximized();
}

QMdiSubWindow* MainWindow::mainFrame() const { return mainChild_.data(); }

HelpWindow* MainWindow::helpWindow() const { return help_.data(); }

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // The close is refused and consumed here, so the frame never reaches QMdiSubWindow's own
  // handling.
  if (watched == mainChild_ && event->type() == QEvent::Close) {
    event->ignore();
    return true;
  }
  // A key or a click starts a new action: a notice shown before it is no longer this action's own.
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride ||
      event->type() == QEvent::MouseButtonPress)
    noticeFresh_ = false;
  // The frame is maximized again on the next loop turn, not inside the state change that minimized
  // it.
  if (watched == mainChild_ && event->type() == QEvent::WindowStateChange && mainChild_->isMinimized())
    QTimer::singleShot(0, mainChild_, [child = mainChild_] { child->showMaximized(); });
  // The area copies the modified flag of its maximized child into this window's title when a child is
  // activated, maximized or restored; the title follows the image, not the child.
  if (watched == this && event->type() == QEvent::ModifiedChange && isWindowModified() != state_.IsModified())
    QTimer::singleShot(0, this, [this] { setWindowModified(state_.IsModified()); });
  // F1 in a modal dialog, where the frame's own key does not reach, opens the page of the control
  // with the focus. The key passes the dialog's window on its way there first: that is no widget
  // and has no page.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
      static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier && watched->isWidgetType()) {
    QWidget* dialog = QApplication::activeModalWidget();
    // F1 inside the help window itself is left to it; in other modal dialogs the key is consumed
    // after opening help.
    if (dialog && dialog != help_) {
      OpenHelp(static_cast<QWidget*>(watched));
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

QSize MainWindow::SizeForForm(const QSize& formSize) const {
  // For example, a 600×400 form with a frame width of 1 and bars of 22, 40 and 20 px gives
  // 602×484.
  int frame = 2 * mdi_->frameWidth();
  int bars = menuBar()->sizeHint().height() + toolBar_->sizeHint().height() + statusBar()->sizeHint().height();
  return {formSize.width() + frame, formSize.height() + frame + bars};
}

void MainWindow::RefreshViews() {
  // Notices speak of the data that was shown before.
  statusBar()->clearMessage();
  // Without a form only the status, the title and the child views are updated.
  if (mainForm_) mainForm_->RefreshFromImage();
  AnnounceImage();
}

void MainWindow::AnnounceImage() {
  // The signal goes first, so child views catch up before the panes and the title.
  emit imageChanged();
  RefreshStatus();
  UpdateTitle();
}

QString MainWindow::portPaneText() const { return PortDisplayName(state_.port); }

void MainWindow::RefreshStatus() {
  portPane_->setText(portPaneText());
  // Without a path the pane shows the configuration name alone; with a path it shows the label
  // text 2013, ": " and the full path.
  if (state_.filePath.empty())
    filePane_->SetPath(ConfigurationName(), {});
  else
    filePane_->SetPath(Text(state_, 2013) + QStringLiteral(": "), QString::fromStdString(state_.filePath));
  // The lock pane is visible only while the interface lock is on.
  lockPane_->setVisible(state_.lockInterface);
}

void MainWindow::UpdateTitle() {
  // Qt shows "*" in place of "[*]" while the window is modified; for a file a.dat with unsaved
  // changes the title ends in "a.dat*".
  setWindowTitle(EditionUpper(state_) + QStringLiteral(" - ") + ConfigurationName() + QStringLiteral("[*]"));
  setWindowModified(state_.IsModified());
}

QString MainWindow::DialogFolder() const {
  // The current file's folder comes first, then the last folder chosen, then the application
  // folder; each is used only if it exists.
  if (!state_.filePath.empty()) {
    QFileInfo file(QString::fromStdString(state_.filePath));
    if (file.absoluteDir().exists()) return file.absolutePath();
  }
  if (!lastFolder_.isEmpty() && QDir(lastFolder_).exists()) return lastFolder_;
  return QString::fromStdString(state_.appDir);
}

void MainWindow::NoteFolder(const QString& chosen) { lastFolder_ = QFileInfo(chosen).absolutePath(); }

bool MainWindow::ConfirmDiscard() {
  // OnFileSave is the way to save when the user chooses to; a false result means the caller must
  // stop.
  return ProtectUnsavedData(services_, this, state_, [this] { return OnFileSave(); });
}

void MainWindow::OnFileNew() {
  if (!ConfirmDiscard()) return;
  // A new configuration is not a backup, so its title is dropped.
  backupName_.clear();
  // A fresh image for the model the model box shows; the edition's own image when that builds none.
  if (!NewConfiguration(state_, ShownModelRow(state_)))
    state_.SetImage(DefaultImageForEdition(state_.edition), Generation::Two, "", false);
}

void MainWindow::OnFileOpen() {
  if (!ConfirmDiscard()) return;
  QString path = services_.OpenFileName(this, Text(state_, 2013) + QStringLiteral(" (*.dat)"), DialogFolder());
  if (path.isEmpty()) return;
  NoteFolder(path);
  // A failure is reported inside OpenFile.
  OpenFile(path.toStdString());
}

bool MainWindow::OpenFile(const std::string& path) {
  // A nonzero result is the message to show; the state is left to OpenParameterFile.
  if (int message = OpenParameterFile(state_, path)) {
    ShowAppMessage(message);
    return false;
  }
  // A file that opens names the configuration, so any backup title is dropped.
  backupName_.clear();
  UpdateTitle();
  return true;
}

bool MainWindow::OnFileSave() {
  std::string path = state_.filePath;
  if (path.empty()) {
    QString chosen = services_.SaveFileName(this, Text(state_, 2013) + QStringLiteral(" (*.dat)"), DialogFolder());
    if (chosen.isEmpty()) return false;
    NoteFolder(chosen);
    // Only a name without a suffix gets ".dat": "radio" becomes "radio.dat", while "radio.txt"
    // stays as typed.
    if (QFileInfo(chosen).suffix().isEmpty()) chosen += QStringLiteral(".dat");
    path = chosen.toStdString();
  }
  // False on a cancelled dialog or a failed save, which stops ConfirmDiscard, SaveSettingsOnClose
  // and OnFileSaveAs.
  if (int message = SaveParameterFileAs(state_, path)) {
    ShowAppMessage(message);
    return false;
  }
  return true;
}

bool MainWindow::OnFileSaveAs() {
  std::string previous = state_.filePath;
  // An empty path makes OnFileSave ask for a name.
  state_.filePath.clear();
  if (OnFileSave()) return true;
  // A cancelled or failed Save As keeps the file the configuration belongs to.
  state_.filePath = previous;
  RefreshStatus();
  return false;
}

void MainWindow::PreparePrinter(QPrinter& printer) const {
  // Print and preview share this setup, so both lay out on the same A4 page with the same margins.
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageMargins(QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
  printer.setDocName(EditionUpper(state_));
}

void MainWindow::OnFilePrint() {
  QPrinter printer(QPrinter::HighResolution);
  PreparePrinter(printer);
  QPrintDialog dialog(&printer, this);
  // Nothing is printed unless the print dialog is accepted.
  if (services_.Exec(dialog) != QDialog::Accepted) return;
  print::ConfigPrintout(state_).Print(printer);
}

void MainWindow::OnFilePrintPreview() {
  QPrinter printer(QPrinter::HighResolution);
  PreparePrinter(printer);
  QPrintPreviewDialog dialog(&printer, this);
  dialog.setObjectName(QStringLiteral("printPreview"));
  print::ConfigPrintout printout(state_);
  // The printout lives on the stack until Exec returns, so the reference held by the lambda stays
  // valid for as long as the preview can ask for pages.
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [&printout](QPrinter* p) { printout.Print(*p); });
  services_.Exec(dialog);
}

void MainWindow::OnLanguage(int textBase) {
  if (services_.Ask(this, QString::fromLatin1(kLanguageQuestion), QStringLiteral("Message"),
                    UiServices::Buttons::OkCancel) != UiServices::Answer::Ok)
    return;
  // The flag is read before SaveSettingsOnClose, whose writes can fail and set it.
  bool reportedBefore = settingsFailureReported_;
  // A cancelled or failed save of unsaved data stops the change.
  if (!SaveSettingsOnClose()) return;
  if (FileResult stored = state_.profile.WriteSetting(kSettingLanguage, std::to_string(textBase)); !stored) {
    // A restart would come back in the old language: the user is told why nothing changes, even
    // when an earlier failure was told already.
    if (reportedBefore) ShowSettingsFailure(stored);
    return;
  }
  const QString appDir = QString::fromStdString(state_.appDir);
  // The application folder also becomes the working folder of the restarted programs.
  QDir::setCurrent(appDir);
  // With the flag set, closeEvent accepts without asking again, because the settings were saved
  // just above.
  restarting_ = true;
  close();
  // programDir_, when set, takes the place of the executable's folder.
  const QDir dir(programDir_.isEmpty() ? QCoreApplication::applicationDirPath() : programDir_);
  for (const std::string& name : RestartProgramsFor(state_.edition)) {
    QString program = dir.filePath(ProgramFileName(name));
    // A program that does not start is only logged; the window is already closing.
    if (!services_.StartProgram(program, {}, appDir)) qWarning("cannot start %s", qPrintable(program));
  }
}

void MainWindow::ShowSettingsFailure(const FileResult& failure) {
  QString path = QDir::toNativeSeparators(QString::fromStdString(state_.profile.settingsPath()));
  // The settings path fills the message's first argument, and "%2" is replaced by the text of the
  // failure's reason.
  QString text = QString::fromStdString(state_.profile.MessageText(kMsgSettingsNotSaved, path.toStdString()));
  text.replace(QStringLiteral("%2"), QString::fromStdString(state_.profile.MessageText(FileErrorReason(failure))));
  ShowAppMessage(text);
}

void MainWindow::OnServicePassword() {
  ServicePasswordDialog dialog(state_, this);
  if (services_.Exec(dialog) != QDialog::Accepted) return;
  bool unlocked = VerifyServicePassword(dialog.password(), ServicePasswordDigest(state_.profile));
  // The typed password is cleared from the box once it has been checked.
  dialog.passwordEdit()->clear();
  // A wrong password also locks the service items again when they were unlocked before.
  state_.serviceUnlocked = unlocked;
  SetServiceItems(unlocked);
  if (!unlocked) ShowAppMessage(kMsgPasswordWrong);
}

void MainWindow::SetServiceItems(bool enabled) {
  for (Command id : ServiceCommands())
    if (QAction* a = CommandAction(id)) a->setEnabled(enabled);
}

void MainWindow::OnGuardedService(Command command) {
  // Nothing happens while the service password has not been accepted.
  if (!state_.serviceUnlocked) return;
  // A nonzero refusal is shown and no dialog opens.
  if (int refusal = ServiceToolRefusal(state_)) {
    ShowAppMessage(refusal);
    return;
  }
  if (command == Command::BatchWrite) {
    TestDataDialog dialog(state_, services_, DefaultPortMaker(), this);
    services_.Exec(dialog);
    return;
  }
  TestModeDialog dialog(state_, services_, DefaultPortMaker(), this);
  services_.Exec(dialog);
  // The test-mode session's result is applied to the state after the dialog closes.
  ApplyTestModeResult(state_, dialog.sessionResult(), state_.LoadText(8313));
}

void MainWindow::OnHelp() {
  // With no focus widget, the active window decides which page opens.
  OpenHelp(QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow());
}

void MainWindow::OpenHelp(QWidget* focus) {
  QString language = ManualLanguage(HelpFileFor(state_.edition, state_.textBase));
  // An edition or text base without a manual shows a message and opens nothing.
  if (language.isEmpty()) {
    ShowAppMessage(kMsgNoHelp);
    return;
  }
  // One help window is made and reused; if it has been deleted, a new one is made.
  if (!help_) help_ = new HelpWindow(state_, this);
  QWidget* dialog = QApplication::activeModalWidget();
  // The last argument tells whether a modal dialog other than help was active.
  help_->ShowPage(language, ManualPageFor(focus), dialog && dialog != help_);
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
  // Whether the path is recorded is decided by RecordsFilePathOnClose; a failed write goes to the
  // profile's failure handler.
  if (RecordsFilePathOnClose(state_)) state_.profile.WriteSetting(kSettingFilePath, state_.filePath);
  return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // During a language restart the questions were already asked in OnLanguage.
  if (restarting_ || SaveSettingsOnClose())
    event->accept();
  else
    event->ignore();
}

}  // namespace qtr::gui
