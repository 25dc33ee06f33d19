// A read-only list of lines under a heading and a summary: what a comparison found (File > Compare
// with...) or what a CSV import or a paste changed.
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;

namespace qtr::gui {

class LinesDialog : public QDialog {
  Q_OBJECT
 public:
  // An empty summary is not shown, nor is the list when there are no lines.
  LinesDialog(const QString& title, const QString& heading, const QString& summary, const QStringList& lines,
              QWidget* parent = nullptr);
  // What is shown, e.g. which side of a comparison is which.
  QLabel* heading() const { return heading_; }
  // How many lines there are, or that there are none.
  QLabel* summary() const { return summary_; }
  QListWidget* list() const { return list_; }

 private:
  QLabel* heading_;
  QLabel* summary_;
  QListWidget* list_;
};

}  // namespace qtr::gui
