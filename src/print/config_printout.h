// The printed configuration: model and band, options, scan settings, channels and, on the service
// side, the test channels, laid out on pages with a dated header and "page i of n" footers.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "core/app/app_state.h"

class QPagedPaintDevice;

namespace qtr::print {

// One part of the printout, in the language of the state it was built from.
struct PrintBlock {
  enum Kind { Heading, Pairs, Table } kind = Heading;
  QString title;                                   // Heading
  std::vector<std::pair<QString, QString>> pairs;  // Pairs: label and value
  QStringList headers;                             // Table
  std::vector<double> widths;                      // Table: column widths as fractions of the line
  std::vector<QStringList> rows;                   // Table
};

class ConfigPrintout {
 public:
  // Takes everything to print from the state now; printedAt goes into every page header.
  explicit ConfigPrintout(const AppState& state, const QDateTime& printedAt = QDateTime::currentDateTime());

  const std::vector<PrintBlock>& blocks() const { return blocks_; }
  // Left and right parts of the page header.
  QString headerTitle() const { return headerTitle_; }
  QString headerTime() const;
  // "第 i 页/共 n 页" or "Page i/Total n".
  QString PageNumberText(int page, int total) const;

  // Paints every page on the device, starting on its current page; returns the number of pages.
  int Print(QPagedPaintDevice& device) const;

 private:
  struct Layout;
  Layout Paginate(QPagedPaintDevice& device) const;

  int textBase_;
  QString headerTitle_;
  QString timeLabel_;
  QDateTime printedAt_;
  std::vector<PrintBlock> blocks_;
};

// Writes the printout of the state as a PDF file, replacing it only when complete.
// 0 on success, else the number of the message to show (8058, "%1" = path).
int WriteConfigPdf(const AppState& state, const QString& path,
                   const QDateTime& printedAt = QDateTime::currentDateTime());

}  // namespace qtr::print
