/*
 * Builds the port chooser, where every radio button sits in one exclusive group and, except the
 * path button, is backed by an Entry that maps it to the value OK stores; any other value goes
 * through the path edit. choice() reads the checked entry or the edit, UpdateOk enables OK from
 * it, and OnOk writes it to the settings and to state_.port. Find radio starts a QThread that
 * makes each candidate port with maker_, identifies the radio and posts ShowTrying and ShowAnswer
 * back to the view's thread, and SearchEnded runs when the thread finishes. stop_ is shared
 * between the view and the thread, and lastWorked_ decides which button's text carries the
 * last-worked mark.
 */
#include "gui/link/port_view.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app/link_state.h"
#include "core/data/editions.h"
#include "core/data/models.h"
#include "core/link/port_choices.h"
#include "core/messages.h"
#include "gui/app/edition_texts.h"
#include "gui/app/notices.h"
#include "gui/views/form_view.h"

namespace qtr::gui {

namespace {

// Indices of the three result columns; the table is built with three columns to match.
enum Column { kPortColumn, kAnswerColumn, kUseColumn };

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

QList<SystemPort> AvailableSystemPorts() {
  QList<SystemPort> ports;
  for (const PortChoice& choice : PortChoices()) {
    QString location = Q(choice.name);
    // The numbered ports and the simulated radio have buttons of their own.
    if (location == QLatin1String("sim") || QRegularExpression(QStringLiteral("^com\\d+$")).match(location).hasMatch())
      continue;
    // The ports keep the order PortChoices gives them, which is the order of the found-ports box
    // and of the search.
    ports.append({location, Q(choice.description), Q(choice.usbIds)});
  }
  return ports;
}

PortView::PortView(AppState& state, const QList<SystemPort>& ports, QWidget* parent, PortMaker maker)
    : QWidget(parent),
      state_(state),
      maker_(std::move(maker)),
      group_(new QButtonGroup(this)),
      sim_(new QRadioButton(Text(8001), this)),
      path_(new QRadioButton(Text(8002), this)),
      pathEdit_(new QLineEdit(this)),
      find_(new QPushButton(Text(8330), this)),
      searchLine_(new QLabel(this)),
      results_(new QTableWidget(0, 3, this)) {
  setObjectName(QStringLiteral("PortView"));
  setWindowTitle(qtr::gui::Text(state, 3008));

  auto* standard = new QGroupBox(Text(8003), this);
  auto* grid = new QGridLayout(standard);
  // The sixteen COM buttons are appended first, so entries_[n - 1] is COMn, which comButton relies
  // on; the grid has four per row, e.g. n = 6 goes to row 1, column 1.
  for (int n = 1; n <= 16; ++n) {
    QString label = QStringLiteral("COM%1").arg(n);
    auto* radio = new QRadioButton(label, standard);
    radio->setObjectName(QStringLiteral("com%1Button").arg(n));
#ifndef Q_OS_WIN
    // Elsewhere than Windows the tooltip names the device COMn stands for, e.g. COM1 is
    // /dev/ttyS0.
    radio->setToolTip(QStringLiteral("/dev/ttyS%1").arg(n - 1));
#endif
    group_->addButton(radio);
    // Stored as lowercase "comN" and not exact, so a stored "COM3" still finds this button through
    // the case-insensitive compare.
    entries_.append({radio, QStringLiteral("com%1").arg(n), label, false});
    grid->addWidget(radio, (n - 1) / 4, (n - 1) % 4);
  }

  auto* found = new QGroupBox(Text(8004), this);
  auto* foundColumn = new QVBoxLayout(found);
  for (const SystemPort& port : ports) {
    QString label = Q(PortLabel(
        {port.location.toStdString(), port.description.toStdString(), port.usbIds.toStdString()}, state_.profile));
    auto* radio = new QRadioButton(label, found);
    group_->addButton(radio);
    // System ports are exact: their location is compared with its case.
    entries_.append({radio, port.location, label, true});
    foundColumn->addWidget(radio);
  }
  if (ports.isEmpty()) foundColumn->addWidget(new QLabel(Text(8005), found));
  group_->addButton(sim_);
  group_->addButton(path_);
  // The path button gets no entry, so choice() reaches the edit only when no entry is checked.
  entries_.append({sim_, QStringLiteral("sim"), sim_->text(), false});
  sim_->setObjectName(QStringLiteral("simButton"));
  path_->setObjectName(QStringLiteral("pathButton"));
  pathEdit_->setObjectName(QStringLiteral("pathEdit"));
  pathEdit_->setPlaceholderText(QStringLiteral("/dev/ttyUSB0"));
  foundColumn->addWidget(sim_);
  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(path_);
  pathRow->addWidget(pathEdit_, 1);
  foundColumn->addLayout(pathRow);

  find_->setObjectName(QStringLiteral("findRadioButton"));
  find_->setAutoDefault(false);
  searchLine_->setObjectName(QStringLiteral("searchLine"));
  results_->setObjectName(QStringLiteral("searchResults"));
  results_->setHorizontalHeaderLabels({Text(8337), Text(8338), QString()});
  // The table asks for the room its rows and texts need, and the view grows to give it.
  // An answer longer than the room there is wraps onto more lines rather than being cut.
  results_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  results_->horizontalHeader()->setSectionResizeMode(kAnswerColumn, QHeaderView::Stretch);
  results_->setWordWrap(true);
  results_->setTextElideMode(Qt::ElideNone);
  results_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  results_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  results_->verticalHeader()->hide();
  results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  results_->setSelectionMode(QAbstractItemView::NoSelection);
  results_->hide();
  auto* findRow = new QHBoxLayout;
  findRow->addWidget(find_);
  findRow->addWidget(searchLine_, 1);
  foundColumn->addLayout(findRow);
  foundColumn->addWidget(results_);
  connect(find_, &QPushButton::clicked, this, &PortView::OnFind);

  ViewButtons buttons = NewViewButtons(this, state);
  ok_ = buttons.ok;
  cancel_ = buttons.cancel;
  connect(ok_, &QPushButton::clicked, this, &PortView::OnOk);
  connect(group_, &QButtonGroup::buttonToggled, this, [this] { UpdateOk(); });
  // Typing checks the path button and re-marks it, because the path button's mark depends on the
  // edit's text equalling lastWorked_.
  connect(pathEdit_, &QLineEdit::textEdited, this, [this] {
    path_->setChecked(true);
    MarkLastWorked();
    UpdateOk();
  });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(standard);
  layout->addWidget(found);
  layout->addWidget(buttons.box);
  // The user's own choice stands; the port a radio last answered on is offered while there is none.
  lastWorked_ = Q(LastWorkedPort(state.profile));
  // The stored port wins; if it selects nothing (empty, or a name with no button that does not
  // start with '/'), the last worked port is offered instead. In the else branch a stored button
  // port was checked, so a last-worked path goes into the edit unchecked just to show its mark,
  // e.g. stored "com1" with last worked "/dev/ttyUSB0".
  if (!SelectPort(Q(state.profile.ReadSetting(kSettingPort)).trimmed(), false)) {
    SelectPort(lastWorked_, false);
  } else if (!ButtonFor(lastWorked_) && pathEdit_->text().isEmpty() && lastWorked_.startsWith(QLatin1Char('/'))) {
    pathEdit_->setText(lastWorked_);
  }
  MarkLastWorked();
  UpdateOk();
}

PortView::~PortView() {
  // Answers still queued die with the view; only the thread has to end.
  stop_ = true;
  if (worker_) {
    // Blocks until the port being asked returns, since stop_ is only tested between ports.
    worker_->wait();
    delete worker_;
  }
}

QString PortView::Text(int n) const { return qtr::gui::Text(state_, n); }

const PortView::Entry* PortView::EntryFor(const QString& port) const {
  // An empty name matches nothing, so an empty lastWorked_ marks no button.
  if (port.isEmpty()) return nullptr;
  for (const Entry& entry : entries_)
    if (entry.value.compare(port, entry.exact ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0) return &entry;
  return nullptr;
}

QRadioButton* PortView::ButtonFor(const QString& port) const {
  const Entry* entry = EntryFor(port);
  return entry ? entry->button : nullptr;
}

bool PortView::SelectPort(const QString& port, bool anyName) {
  if (QRadioButton* radio = ButtonFor(port)) {
    radio->setChecked(true);
    return true;
  }
  // A name with no button is taken only when it starts with '/', unless anyName; e.g. "COM20" from
  // the settings gives false, but from a Use button it goes into the edit.
  if (port.isEmpty() || !(anyName || port.startsWith(QLatin1Char('/')))) return false;
  path_->setChecked(true);
  pathEdit_->setText(port);
  return true;
}

void PortView::MarkLastWorked() {
  for (const Entry& entry : entries_)
    entry.button->setText(entry.button == ButtonFor(lastWorked_) ? TextWith(state_, 8335, {entry.label}) : entry.label);
  // The path button is marked only when the last worked port has no button and equals the trimmed
  // edit text.
  bool typed = !lastWorked_.isEmpty() && !ButtonFor(lastWorked_) && pathEdit_->text().trimmed() == lastWorked_;
  path_->setText(typed ? TextWith(state_, 8335, {Text(8002)}) : Text(8002));
}

// Relies on the sixteen COM entries coming first in entries_; any other n gives nullptr.
QRadioButton* PortView::comButton(int n) const { return n >= 1 && n <= 16 ? entries_[n - 1].button : nullptr; }

QRadioButton* PortView::systemButton(const QString& location) const {
  for (const Entry& entry : entries_)
    if (entry.exact && entry.value == location) return entry.button;
  return nullptr;
}

QString PortView::choice() const {
  for (const Entry& entry : entries_)
    if (entry.button->isChecked()) return entry.value;
  // The typed path counts only while its button is checked; surrounding spaces are dropped.
  if (path_->isChecked()) return pathEdit_->text().trimmed();
  return {};
}

void PortView::UpdateOk() { ok_->setEnabled(!choice().isEmpty()); }

void PortView::OnOk() {
  QString port = choice();
  // Without a choice OK keeps the stored port rather than erasing it.
  if (port.isEmpty()) return;
  state_.profile.WriteSetting(kSettingPort, port.toStdString());
  state_.port = port.toStdString();
  emit portChosen(port);
  CloseChildFrame(this);
}

QStringList PortView::Candidates() const {
  std::vector<std::string> system;
  for (const Entry& entry : entries_)
    if (entry.exact) system.push_back(entry.value.toStdString());
  QStringList ports;
  // FindRadioCandidates receives the exact entries' values and the typed text, and its order is
  // the order of the rows.
  for (const std::string& port : FindRadioCandidates(system, pathEdit_->text().toStdString()))
    ports << QString::fromStdString(port);
  return ports;
}

void PortView::OnFind() {
  // A second click while searching acts as Stop; the button stays disabled until SearchEnded
  // enables it again.
  if (worker_) {  // Stop: the port being asked finishes, no further port is tried
    stop_ = true;
    find_->setEnabled(false);
    return;
  }
  const QStringList ports = Candidates();
  stop_ = false;
  answered_ = 0;
  results_->clearContents();
  // Every row is made before the thread starts, so the thread refers to rows only by index.
  results_->setRowCount(int(ports.size()));
  for (int row = 0; row < ports.size(); ++row) {
    const Entry* entry = EntryFor(ports[row]);
    results_->setItem(row, kPortColumn, new QTableWidgetItem(entry ? entry->label : ports[row]));
    results_->setItem(row, kAnswerColumn, new QTableWidgetItem(QString()));
  }
  results_->show();
  FitFrame();
  searchLine_->clear();
  find_->setText(Text(8336));
  setCursor(Qt::BusyCursor);

  LinkCallbacks callbacks;
  callbacks.cancelled = [this] { return stop_.load(); };
  // The thread gets its own copies of the port list, maker and edition, and touches the view only
  // through stop_ and queued calls.
  worker_ = QThread::create([this, ports, callbacks, maker = maker_, edition = state_.edition] {
    for (int row = 0; row < ports.size() && !stop_; ++row) {
      // Widgets may only be changed on the view's thread, so each update is posted there queued.
      QMetaObject::invokeMethod(
          this, [this, row] { ShowTrying(row); }, Qt::QueuedConnection);
      // The port is made here: a serial port belongs to the thread that opens it.
      IdentResult answer;
      if (auto port = maker(ports[row].toStdString(), edition)) {
        answer = IdentifyRadio(*port, callbacks);
      } else {
        answer.message = kMsgPortOpen;
        answer.messageArg = ports[row].toStdString();
      }
      QMetaObject::invokeMethod(
          this, [this, row, port = ports[row], answer] { ShowAnswer(row, port, answer); }, Qt::QueuedConnection);
    }
  });
  // finished is emitted on the worker thread, so SearchEnded runs queued after the answers already
  // posted.
  connect(worker_, &QThread::finished, this, &PortView::SearchEnded);
  worker_->start();
}

void PortView::ShowTrying(int row) {
  results_->item(row, kAnswerColumn)->setText(Text(8339));
  FitFrame();
}

void PortView::FitFrame() {
  auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
  // Outside an MDI subwindow the window is left as it is.
  if (!frame) return;
  QHeaderView* header = results_->horizontalHeader();
  // First as wide as the answers need, within the area; then the answers fill the width there is and
  // wrap where it is less, and the view grows to the rows' height.
  for (QHeaderView::ResizeMode answers : {QHeaderView::ResizeToContents, QHeaderView::Stretch}) {
    header->setSectionResizeMode(kAnswerColumn, answers);
    results_->resizeRowsToContents();
    layout()->activate();
    QSize want = frame->sizeHint().expandedTo(frame->size());
    if (QWidget* area = frame->parentWidget()) {
      want = want.boundedTo(area->size());
      QPoint place = frame->pos();
      // Keeps the window inside the area, e.g. area width 800, wanted width 500 and x 400 give x =
      // min(400, 300) = 300; the bound above keeps the width within the area, so x stays at or
      // above 0.
      place.setX(std::max(0, std::min(place.x(), area->width() - want.width())));
      place.setY(std::max(0, std::min(place.y(), area->height() - want.height())));
      frame->move(place);
    }
    frame->resize(want);
    layout()->activate();
  }
  // A last fit after the stretched pass, since wrapping can make the rows taller.
  results_->resizeRowsToContents();
  layout()->activate();
  frame->resize(
      frame->sizeHint()
          .expandedTo(frame->size())
          .boundedTo(frame->parentWidget() ? frame->parentWidget()->size() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)));
}

void PortView::keyPressEvent(QKeyEvent* event) {
  // Escape closes the view as Cancel does (a running search stops with it).
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    cancel_->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void PortView::ShowAnswer(int row, const QString& port, const IdentResult& answer) {
  if (!answer.ok()) {
    results_->item(row, kAnswerColumn)
        ->setText(Q(state_.profile.MessageText(answer.message,
                                               answer.messageArg.empty() ? port.toStdString() : answer.messageArg)));
    return;
  }
  std::string model = answer.modelCode;
  // The raw model code stands when no row of this edition and generation has it.
  for (const ModelRow& r : ModelRowsFor(state_.edition, answer.generation))
    if (r.code == answer.modelCode) {
      model = RowText(r, [this](int n) { return state_.LoadText(n); });
      break;
    }
  results_->item(row, kAnswerColumn)
      ->setText(TextWith(state_, 8340,
                         {Q(answer.modelCode), Q(model), QString::number(GenerationNumber(answer.generation))}));
  auto* use = new QPushButton(Text(8341), results_);
  use->setObjectName(QStringLiteral("useButton"));
  use->setAutoDefault(false);
  connect(use, &QPushButton::clicked, this, [this, port] {
    // anyName is true here, so a port found under a name with no button, such as one without '/',
    // still goes into the path edit.
    SelectPort(port, true);
    MarkLastWorked();
    ok_->setFocus();
  });
  results_->setCellWidget(row, kUseColumn, use);
  FitFrame();
  // The first port that answers is the one to offer next time: the system's ports come before the
  // simulated radio, so a cable that answers is not pushed aside by it.
  if (answered_++ == 0) {
    NoteWorkedPort(state_.profile, port.toStdString());
    lastWorked_ = port;
    MarkLastWorked();
  }
}

void PortView::SearchEnded() {
  // The answers the thread queued have all been shown: they were posted before this.
  worker_->deleteLater();
  worker_ = nullptr;
  for (int row = 0; row < results_->rowCount(); ++row)
    if (results_->item(row, kAnswerColumn)->text().isEmpty()) results_->item(row, kAnswerColumn)->setText(Text(8342));
  searchLine_->setText(answered_
                           ? TextWith(state_, 8344, {QString::number(answered_), QString::number(results_->rowCount())})
                           : Text(8343));
  find_->setText(Text(8330));
  find_->setEnabled(true);
  unsetCursor();
  FitFrame();
}

void PortView::WaitForSearch() {
  // WaitForWorker returns once SearchEnded has cleared worker_.
  WaitForWorker([this] { return worker_; });
}

}  // namespace qtr::gui
