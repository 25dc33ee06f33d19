// The port selection view: COM1..COM16, the serial ports the system has, the built-in simulated
// radio, or a typed device path; OK stores the choice in system.ini.
#pragma once

#include <QList>
#include <QWidget>

#include "core/app/app_state.h"

class QAbstractButton;
class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qtr::gui {

// A serial port the system reports: the value stored for it and the text shown.
struct SystemPort {
  QString location;  // e.g. "/dev/ttyUSB0", or "COM5" on Windows
  QString label;     // name and description
};
// The ports the system has now, with their USB description where known.
QList<SystemPort> AvailableSystemPorts();

class PortView : public QWidget {
  Q_OBJECT
 public:
  PortView(AppState& state, const QList<SystemPort>& ports, QWidget* parent = nullptr);
  // The value OK would store: "com1".."com16", a device path, "sim", or "" when nothing is chosen.
  QString choice() const;
  QRadioButton* comButton(int n) const;
  QRadioButton* simButton() const { return sim_; }
  QRadioButton* pathButton() const { return path_; }
  QLineEdit* pathEdit() const { return pathEdit_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }
  // The button of a port the system reported, by its location; nullptr when there is none.
  QRadioButton* systemButton(const QString& location) const;

 signals:
  // OK stored a new port.
  void portChosen(const QString& port);

 private:
  void CheckStored(const QString& stored);
  void UpdateOk();
  void OnOk();

  AppState& state_;
  QButtonGroup* group_;
  QList<QRadioButton*> com_;
  QList<QPair<QRadioButton*, QString>> system_;
  QRadioButton* sim_;
  QRadioButton* path_;
  QLineEdit* pathEdit_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace qtr::gui
