// File > Backups...: the automatic backups, newest first, with their time, kind and model; the one
// chosen is opened by the caller.
#pragma once

#include <QDialog>
#include <vector>

#include "core/app/app_state.h"
#include "core/files/backups.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace qtr::gui {

class BackupsDialog : public QDialog {
  Q_OBJECT
 public:
  BackupsDialog(const AppState& state, std::vector<BackupEntry> backups, QWidget* parent = nullptr);
  QTreeWidget* list() const { return list_; }
  QPushButton* openButton() const { return open_; }
  // Shown instead of the list while there are no backups.
  QLabel* emptyLabel() const { return empty_; }
  // The file of the backup chosen when the dialog was accepted.
  std::string chosenPath() const;

 private:
  std::vector<BackupEntry> backups_;
  QTreeWidget* list_;
  QLabel* empty_;
  QPushButton* open_;
};

}  // namespace qtr::gui
