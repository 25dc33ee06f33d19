#include "gui/link/port_view.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "core/link/port_choices.h"
#include "gui/app/edition_texts.h"
#include "gui/views/form_view.h"

namespace qtr::gui {

QList<SystemPort> AvailableSystemPorts() {
  QList<SystemPort> ports;
  for (const PortChoice& choice : PortChoices()) {
    QString location = QString::fromStdString(choice.name);
    // The numbered ports and the simulated radio have buttons of their own.
    if (location == QLatin1String("sim") || QRegularExpression(QStringLiteral("^com\\d+$")).match(location).hasMatch())
      continue;
    QString label = location;
    if (!choice.description.empty()) label += QStringLiteral(" - ") + QString::fromStdString(choice.description);
    ports.append({location, label});
  }
  return ports;
}

PortView::PortView(AppState& state, const QList<SystemPort>& ports, QWidget* parent)
    : QWidget(parent),
      state_(state),
      group_(new QButtonGroup(this)),
      sim_(new QRadioButton(Text(state, 8001), this)),
      path_(new QRadioButton(Text(state, 8002), this)),
      pathEdit_(new QLineEdit(this)) {
  setObjectName(QStringLiteral("PortView"));
  setWindowTitle(Text(state, 3008));

  auto* standard = new QGroupBox(Text(state, 8003), this);
  auto* grid = new QGridLayout(standard);
  for (int n = 1; n <= 16; ++n) {
    auto* radio = new QRadioButton(QStringLiteral("COM%1").arg(n), standard);
    radio->setObjectName(QStringLiteral("com%1Button").arg(n));
#ifndef Q_OS_WIN
    radio->setToolTip(QStringLiteral("/dev/ttyS%1").arg(n - 1));
#endif
    group_->addButton(radio);
    com_.append(radio);
    grid->addWidget(radio, (n - 1) / 4, (n - 1) % 4);
  }

  auto* found = new QGroupBox(Text(state, 8004), this);
  auto* foundColumn = new QVBoxLayout(found);
  for (const SystemPort& port : ports) {
    auto* radio = new QRadioButton(port.label, found);
    group_->addButton(radio);
    system_.append({radio, port.location});
    foundColumn->addWidget(radio);
  }
  if (ports.isEmpty()) foundColumn->addWidget(new QLabel(Text(state, 8005), found));
  group_->addButton(sim_);
  group_->addButton(path_);
  sim_->setObjectName(QStringLiteral("simButton"));
  path_->setObjectName(QStringLiteral("pathButton"));
  pathEdit_->setObjectName(QStringLiteral("pathEdit"));
  pathEdit_->setPlaceholderText(QStringLiteral("/dev/ttyUSB0"));
  foundColumn->addWidget(sim_);
  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(path_);
  pathRow->addWidget(pathEdit_, 1);
  foundColumn->addLayout(pathRow);

  ViewButtons buttons = NewViewButtons(this, state);
  ok_ = buttons.ok;
  cancel_ = buttons.cancel;
  connect(ok_, &QPushButton::clicked, this, &PortView::OnOk);
  connect(group_, &QButtonGroup::buttonToggled, this, [this] { UpdateOk(); });
  connect(pathEdit_, &QLineEdit::textEdited, this, [this] {
    path_->setChecked(true);
    UpdateOk();
  });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(standard);
  layout->addWidget(found);
  layout->addWidget(buttons.box);
  CheckStored(QString::fromStdString(state.profile.ReadSetting("Computer", "com")).trimmed());
  UpdateOk();
}

void PortView::CheckStored(const QString& stored) {
  QString lower = stored.toLower();
  for (int n = 1; n <= 16; ++n)
    if (lower == QStringLiteral("com%1").arg(n)) {
      com_[n - 1]->setChecked(true);
      return;
    }
  for (const auto& [radio, location] : system_)
    if (stored == location) {
      radio->setChecked(true);
      return;
    }
  if (lower == QLatin1String("sim")) {
    sim_->setChecked(true);
  } else if (stored.startsWith(QLatin1Char('/'))) {
    path_->setChecked(true);
    pathEdit_->setText(stored);
  }
}

QRadioButton* PortView::comButton(int n) const { return n >= 1 && n <= 16 ? com_[n - 1] : nullptr; }

QRadioButton* PortView::systemButton(const QString& location) const {
  for (const auto& [radio, place] : system_)
    if (place == location) return radio;
  return nullptr;
}

QString PortView::choice() const {
  for (int n = 1; n <= 16; ++n)
    if (com_[n - 1]->isChecked()) return QStringLiteral("com%1").arg(n);
  for (const auto& [radio, location] : system_)
    if (radio->isChecked()) return location;
  if (sim_->isChecked()) return QStringLiteral("sim");
  if (path_->isChecked()) return pathEdit_->text().trimmed();
  return {};
}

void PortView::UpdateOk() { ok_->setEnabled(!choice().isEmpty()); }

void PortView::OnOk() {
  QString port = choice();
  // Without a choice OK keeps the stored port rather than erasing it.
  if (port.isEmpty()) return;
  state_.profile.WriteSetting("computer", "com", port.toStdString());
  state_.port = port.toStdString();
  emit portChosen(port);
  CloseChildFrame(this);
}

}  // namespace qtr::gui
