// PathLabel: a one-line label for a text that ends in a file path; when the path does not fit, its
// folders are shortened in the middle so that the file name stays readable.
#pragma once

#include <QLabel>

namespace qtr::gui {

class PathLabel : public QLabel {
  Q_OBJECT
 public:
  explicit PathLabel(QWidget* parent = nullptr);
  // prefix is shown whole, path shortened as needed; the tooltip shows both whole.
  void SetPath(const QString& prefix, const QString& path);
  QString fullText() const { return prefix_ + path_; }
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Elide();

  QString prefix_, path_;
};

}  // namespace qtr::gui
