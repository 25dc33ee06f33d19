// The port selection view: COM1..COM16, the serial ports the system has, the built-in simulated
// radio, or a typed device path; OK stores the choice in system.ini. Find radio asks each port the
// system has, the simulated radio and a typed path for the radio's identification.
#pragma once

#include <QList>
#include <QWidget>
#include <atomic>

#include "core/app/app_state.h"
#include "core/link/ident_operation.h"
#include "gui/link/link_dialogs.h"

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QThread;

namespace qtr::gui {

// A serial port the system reports: the value stored for it and what the system says about it.
struct SystemPort {
  QString location;     // e.g. "/dev/ttyUSB0", or "COM5" on Windows
  QString description;  // the device's description and maker, or ""
  QString usbIds;       // vendor:product of a USB adapter, "" for another port
};
// The ports the system has now.
QList<SystemPort> AvailableSystemPorts();

class PortView : public QWidget {
  Q_OBJECT
 public:
  // Find radio tries the given system ports, so a test decides what it finds.
  PortView(AppState& state, const QList<SystemPort>& ports, QWidget* parent = nullptr,
           PortMaker maker = DefaultPortMaker());
  ~PortView() override;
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

  // Find radio, and Stop while it runs.
  QPushButton* findButton() const { return find_; }
  // One row per port tried: port, answer, and a button that chooses a port that answered.
  QTableWidget* results() const { return results_; }
  QLabel* searchLine() const { return searchLine_; }
  bool searching() const { return worker_ != nullptr; }
  // Blocks (processing events) until a search has ended; for tests and closing.
  void WaitForSearch();

 signals:
  // OK stored a new port.
  void portChosen(const QString& port);

 private:
  struct Entry {
    QRadioButton* button;
    QString value;  // what OK stores for it
    QString label;  // its text without the last-worked mark
    bool exact;     // a device path: compared with its case
  };
  const Entry* EntryFor(const QString& port) const;
  QRadioButton* ButtonFor(const QString& port) const;
  // Checks the button of a port; a port no button stands for goes into the path edit when it is a
  // path (or any name, with anyName). False when nothing was checked.
  bool SelectPort(const QString& port, bool anyName);
  void MarkLastWorked();
  void UpdateOk();
  void OnOk();
  // The ports Find radio tries: the system's ports, the simulated radio, then a typed path.
  QStringList Candidates() const;
  void OnFind();
  void ShowTrying(int row);
  void ShowAnswer(int row, const QString& port, const IdentResult& answer);
  void SearchEnded();
  // Grows the view's window to show the results whole, within the area, moving it to stay inside.
  void FitFrame();
  void keyPressEvent(QKeyEvent* event) override;
  QString Text(int n) const;

  AppState& state_;
  PortMaker maker_;
  QButtonGroup* group_;
  QList<Entry> entries_;
  QRadioButton* sim_;
  QRadioButton* path_;
  QLineEdit* pathEdit_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QPushButton* find_;
  QLabel* searchLine_;
  QTableWidget* results_;
  QString lastWorked_;
  QThread* worker_ = nullptr;
  std::atomic<bool> stop_{false};
  int answered_ = 0;
};

}  // namespace qtr::gui
