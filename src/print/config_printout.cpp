/*
 * Builds a printout of the application state and paints it on any paged device. The constructor
 * turns the state into an ordered list of blocks: headings, label and value pairs, and tables,
 * with all texts already in the state's language. Paginate measures those blocks with fonts on the
 * target device and turns them into one list of drawing steps per page. Print calls Paginate on
 * the same device, so measuring and painting agree, then replays each page's steps under a header
 * and a page-number footer. WriteConfigPdf sends the printout to an A4 PDF through a QSaveFile.
 */
#include "print/config_printout.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

#include "core/data/codecs.h"
#include "core/data/editions.h"
#include "core/data/form_rules.h"
#include "core/data/memory_map.h"
#include "core/data/models.h"
#include "core/data/option_fields.h"
#include "core/data/option_lists.h"
#include "core/data/tone.h"
#include "core/data/tones.h"
#include "core/messages.h"
#include "core/service/service_channels.h"
#include "print/ui_font.h"

namespace qtr::print {

namespace {

// A language text as printed: menu mnemonics ("(&A)", "&") and trailing dots removed.
QString Printed(const AppState& s, int n) {
  QString t = QString::fromStdString(s.LoadText(n));
  static const QRegularExpression kMnemonic(QStringLiteral("\\(&.\\)"));  // compiled once, not per text
  // The bracketed mnemonic goes first, so "Open (&O)" becomes "Open " and then "Open"; stripping
  // '&' first would leave "(O)" behind.
  t.remove(kMnemonic);
  t.remove(QLatin1Char('&'));
  while (t.endsWith(QLatin1Char('.'))) t.chop(1);
  return t.trimmed();
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

PrintBlock Heading(const QString& title) {
  PrintBlock b;
  b.kind = PrintBlock::Heading;
  b.title = title;
  return b;
}

PrintBlock ModelBlock(const AppState& s) {
  auto T = [&](int n) { return Printed(s, n); };
  PrintBlock b;
  b.kind = PrintBlock::Pairs;
  const RadioImage& image = s.image;
  // A row outside the model table, negative included, makes the model line fall back to the raw
  // model code.
  int row = RowForImage(s.edition, s.generation, s.modelCode, image);
  const auto& rows = ModelRowsFor(s.edition, s.generation);
  QString model = row >= 0 && row < static_cast<int>(rows.size())
                      ? Q(RowText(rows[row], [&](int n) { return s.LoadText(n); }))
                      : Q(s.modelCode);
  BandDescriptor d = GetBandDescriptor(image);
  // Pairs print two to a line in this order; an empty file path prints text 90026 in its place.
  b.pairs = {
      {T(8055), Q(ToUpper(s.edition))},
      {T(4001), model},
      {T(8051), Q(s.modelCode)},
      {T(8052), Q(s.band.low.Text(3) + " - " + s.band.high.Text(3) + " MHz")},
      {T(8053), QString::number(GenerationNumber(s.generation))},
      {T(8056), Q(d.firstIf.Text(2) + " MHz")},
      {T(8057), T(d.highSide ? kTextOn : kTextOff)},
      {T(2013), s.filePath.empty() ? T(90026) : Q(s.filePath)},
  };
  return b;
}

// The option fields of a printout block in their places; the bandwidth summary (no field of its own) takes
// place 7.
std::vector<std::pair<QString, QString>> OptionPairs(const AppState& s, OptionGroup group) {
  // Place 7 is index 6 once the pairs exist. With 10 field pairs the bandwidth becomes the
  // seventh; with only 4 it is appended as the fifth.
  constexpr int kBandwidthPrintAt = 7;
  const RadioImage& image = s.image;
  Options o = GetOptions(image);
  std::string bandKey = BandKeyOf(image, s.modelCode);
  OptionListContext context{s.edition, s.modelCode, bandKey, s.generation, &image};
  std::vector<const OptionFieldRow*> rows;
  // Only rows of the asked group with a positive print place are printed; the stable sort keeps
  // table order among equal places.
  for (const OptionFieldRow& row : OptionFieldTable())
    if (row.group == group && row.printAt > 0) rows.push_back(&row);
  std::stable_sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->printAt < b->printAt; });
  auto text = [&](int n) { return Printed(s, n).toStdString(); };
  std::vector<std::pair<QString, QString>> pairs;
  for (const OptionFieldRow* row : rows)
    pairs.push_back({Printed(s, PrintNameOf(*row, context)), Q(OptionValueWords(*row, o, context, text, false))});
  if (group == OptionGroup::Features) {
    int bandwidth = BandwidthSummary(image);
    // A negative summary means the image holds none, so the default entry for the edition, model
    // and band is shown instead.
    if (bandwidth < 0) bandwidth = DefaultBandwidthEntry(s.edition, s.modelCode, bandKey);
    size_t at = std::min<size_t>(pairs.size(), kBandwidthPrintAt - 1);
    pairs.insert(pairs.begin() + static_cast<std::ptrdiff_t>(at),
                 {Printed(s, 4011), Printed(s, BandwidthEntries()[static_cast<size_t>(bandwidth)].textNumber)});
  }
  return pairs;
}

PrintBlock OptionsBlock(const AppState& s) {
  PrintBlock b;
  b.kind = PrintBlock::Pairs;
  b.pairs = OptionPairs(s, OptionGroup::Features);
  return b;
}

PrintBlock ScanBlock(const AppState& s) {
  PrintBlock b;
  b.kind = PrintBlock::Pairs;
  b.pairs = OptionPairs(s, OptionGroup::Scan);
  return b;
}

// A frequency of the image as printed: "146.00000"; empty for none.
QString FreqText(const std::optional<Frequency>& f) { return f ? Q(f->Text()) : QString(); }

PrintBlock ChannelTable(const AppState& s) {
  auto T = [&](int n) { return Printed(s, n); };
  const RadioImage& image = s.image;
  std::string offTone = s.LoadText(kTextToneOff);
  PrintBlock b;
  b.kind = PrintBlock::Table;
  b.headers = {T(4019), T(4020), T(4021), T(4022), T(4023), T(4024), T(4025), T(4026), T(4011), T(4012)};
  b.widths = {0.08, 0.12, 0.12, 0.11, 0.11, 0.10, 0.10, 0.08, 0.09, 0.09};
  // An empty channel still gets a row holding only its number; Paginate frames the other cells and
  // leaves them blank.
  for (int n = 1; n <= kChannelCount; ++n) {
    auto c = GetChannel(image, n);
    if (!c) {
      b.rows.push_back({QString::number(n)});
      continue;
    }
    auto onOff = [&](bool on) { return T(on ? kTextOn : kTextOff); };
    bool hasTx = c->tx.has_value();
    b.rows.push_back(
        {QString::number(n), FreqText(c->rx), FreqText(c->tx), Q(Tone::FromWord(c->rxToneWord).Text(offTone)),
         hasTx ? Q(Tone::FromWord(c->txToneWord).Text(offTone)) : QString(), onOff(c->busyLockout()),
         onOff(c->beatShift()), onOff(GetScan(image, n)), T(c->wide() ? 4047 : 4048), T(c->highPower() ? 4049 : 4050)});
  }
  return b;
}

PrintBlock TestChannelTable(const AppState& s) {
  auto T = [&](int n) { return Printed(s, n); };
  PrintBlock b;
  b.kind = PrintBlock::Table;
  b.headers = {T(4019), T(5002), T(5003)};
  b.widths = {0.12, 0.44, 0.44};
  auto tests = GetTestChannels(s.image);
  // Test channels are numbered from 1 in the order the image returns them.
  for (size_t k = 0; k < tests.size(); ++k)
    b.rows.push_back({QString::number(k + 1), FreqText(tests[k].rx), FreqText(tests[k].tx)});
  return b;
}

// One recorded drawing step. Text uses rect, text, flags and font; Rule draws only the top edge of
// its zero-height rect; Shade fills and Frame outlines the rect.
struct Op {
  enum Kind { Text, Rule, Shade, Frame } kind = Text;
  QRectF rect;
  QString text;
  int flags = 0;
  int font = 0;  // index into Fonts
};

struct Fonts {
  QFont body, bold, heading, small, smallBold;
  // Members initialize in declaration order, so body is set before bold copies it and small before
  // smallBold; each copy becomes bold in the body. Sizes are 9, 11.5 and 8 points.
  explicit Fonts(int textBase)
      : body(UiFont(textBase, 9)),
        bold(body),
        heading(UiFont(textBase, 11.5)),
        small(UiFont(textBase, 8)),
        smallBold(small) {
    bold.setBold(true);
    heading.setBold(true);
    smallBold.setBold(true);
  }
  // 0 body, 1 bold, 2 heading, 3 small, 4 small bold; any other index falls back to body.
  const QFont& at(int i) const {
    switch (i) {
      case 1: return bold;
      case 2: return heading;
      case 3: return small;
      case 4: return smallBold;
      default: return body;
    }
  }
};

}  // namespace

// Page size, header and footer bands in device pixels; unit is device pixels per point; pages
// holds each page's drawing steps in painting order.
struct ConfigPrintout::Layout {
  QSizeF page;
  double headerHeight = 0, footerHeight = 0, unit = 1;
  std::vector<std::vector<Op>> pages;
};

// Blocks go in printing order, each heading before its content; the test channel block exists only
// when the service side is unlocked.
ConfigPrintout::ConfigPrintout(const AppState& state, const QDateTime& printedAt)
    : textBase_(state.textBase), printedAt_(printedAt) {
  headerTitle_ = Printed(state, 4073) + QStringLiteral(" - ") + Q(ToUpper(state.edition));
  timeLabel_ = Printed(state, 8050);
  blocks_.push_back(Heading(Printed(state, 4001)));
  blocks_.push_back(ModelBlock(state));
  blocks_.push_back(Heading(Printed(state, 4005)));
  blocks_.push_back(OptionsBlock(state));
  blocks_.push_back(Heading(Printed(state, 4013)));
  blocks_.push_back(ScanBlock(state));
  blocks_.push_back(Heading(Printed(state, 4019)));
  blocks_.push_back(ChannelTable(state));
  if (state.serviceUnlocked) {
    blocks_.push_back(Heading(Printed(state, 8054)));
    blocks_.push_back(TestChannelTable(state));
  }
}

QString ConfigPrintout::headerTime() const {
  return timeLabel_ + QStringLiteral(": ") + printedAt_.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString ConfigPrintout::PageNumberText(int page, int total) const {
  // The Chinese base gets the Chinese wording; every other text base gets the English one.
  return textBase_ == kChineseBase ? QStringLiteral("第 %1 页/共 %2 页").arg(page).arg(total)
                                   : QStringLiteral("Page %1/Total %2").arg(page).arg(total);
}

ConfigPrintout::Layout ConfigPrintout::Paginate(QPagedPaintDevice& device) const {
  Layout L;
  Fonts fonts(textBase_);
  // The size of the printable rect at the device's resolution, so all later coordinates are device
  // pixels.
  L.page = device.pageLayout().paintRectPixels(device.logicalDpiX()).size();
  // At 600 dpi a point is about 8.33 pixels, so the 3-point pad below is 25 pixels.
  L.unit = device.logicalDpiY() / 72.0;
  QFontMetricsF body(fonts.body, &device), heading(fonts.heading, &device), small(fonts.small, &device);
  // Header and footer each reserve 2.2 small-font lines; content runs from top to bottom between
  // them.
  L.headerHeight = small.height() * 2.2;
  L.footerHeight = small.height() * 2.2;
  const double width = L.page.width();
  const double top = L.headerHeight, bottom = L.page.height() - L.footerHeight;
  const double rowHeight = body.height() * 1.55, pad = 3 * L.unit;
  L.pages.emplace_back();
  double y = top;
  auto newPage = [&] {
    L.pages.emplace_back();
    y = top;
  };
  auto text = [&](const QRectF& r, const QString& t, int flags, int font) {
    QFontMetricsF fm(fonts.at(font), &device);
    // Wrapped text is kept whole; single-line text is elided to the rect width minus both pads,
    // the width the adjusted rect on the next line really has.
    QString shown = flags & Qt::TextWordWrap ? t : fm.elidedText(t, Qt::ElideRight, std::max(0.0, r.width() - 2 * pad));
    L.pages.back().push_back({Op::Text, r.adjusted(pad, 0, -pad, 0), shown, flags | Qt::AlignVCenter, font});
  };
  // What must fit below a heading: a table's column header and first row, about 2.2 rows, or one
  // pair line.
  auto firstRowHeight = [&](const PrintBlock& b) { return b.kind == PrintBlock::Table ? rowHeight * 2.2 : rowHeight; };

  for (size_t i = 0; i < blocks_.size(); ++i) {
    const PrintBlock& b = blocks_[i];
    if (b.kind == PrintBlock::Heading) {
      double h = heading.height() * 1.9;
      double next = i + 1 < blocks_.size() ? firstRowHeight(blocks_[i + 1]) : 0;
      // A heading moves to a new page when it and the next block's first line would pass the
      // bottom; y > top stops it from leaving an empty page behind.
      if (y + h + next > bottom && y > top) newPage();
      text(QRectF(0, y, width, h), b.title, Qt::AlignLeft, 2);
      // A zero-height rule 2 points above the heading's bottom edge, drawn by Print as a line.
      L.pages.back().push_back({Op::Rule, QRectF(0, y + h - 2 * L.unit, width, 0), {}, 0, 0});
      y += h;
    } else if (b.kind == PrintBlock::Pairs) {
      const double column = width / 2;
      // The labels get the room the longest needs, up to two thirds of the column; a label longer
      // still wraps onto a second line instead of losing its end.
      QFontMetricsF labelFont(fonts.at(0), &device);
      auto labelNeeds = [&](const QString& label) { return labelFont.horizontalAdvance(label) + 2 * pad + 1; };
      // The label column is at least 0.42 of a half line and at most 0.66. With a 1000-pixel
      // column a label needing 500 sets it to 500; one needing 800 caps it at 660 and wraps.
      double labelWidth = column * 0.42;
      for (const auto& pair : b.pairs) labelWidth = std::max(labelWidth, labelNeeds(pair.first));
      labelWidth = std::min(labelWidth, column * 0.66);
      // Two pairs share a line, left and right half; with an odd count the last line's right half
      // stays empty.
      for (size_t p = 0; p < b.pairs.size(); p += 2) {
        const size_t end = std::min(p + 2, b.pairs.size());
        bool wraps = false;
        for (size_t k = p; k < end; ++k) wraps = wraps || labelNeeds(b.pairs[k].first) > labelWidth;
        // If either label of the line wraps, the whole line gets 1.8 row heights.
        const double h = wraps ? rowHeight * 1.8 : rowHeight;
        if (y + h > bottom) newPage();
        for (size_t k = p; k < end; ++k) {
          double x = column * static_cast<double>(k - p);
          text(QRectF(x, y, labelWidth, h), b.pairs[k].first, Qt::AlignLeft | (wraps ? Qt::TextWordWrap : 0), 0);
          text(QRectF(x + labelWidth, y, column - labelWidth, h), b.pairs[k].second, Qt::AlignLeft, 1);
        }
        y += h;
      }
      y += rowHeight * 0.6;
    } else {
      // xs holds the column edges: each width is a fraction of the line, so fractions summing to 1
      // end at the right edge. There must be at least as many widths as headers.
      std::vector<double> xs = {0};
      for (double w : b.widths) xs.push_back(xs.back() + w * width);
      // Column titles may wrap onto a second line rather than lose their end.
      const double headerHeight = small.height() * 2.6;
      auto header = [&] {
        L.pages.back().push_back({Op::Shade, QRectF(0, y, xs.back(), headerHeight), {}, 0, 0});
        for (int c = 0; c < b.headers.size(); ++c) {
          QRectF r(xs[c], y, xs[c + 1] - xs[c], headerHeight);
          L.pages.back().push_back({Op::Frame, r, {}, 0, 0});
          text(r, b.headers[c], Qt::AlignHCenter | Qt::TextWordWrap, 4);
        }
        y += headerHeight;
      };
      // The column header is never left alone at a page's foot: it moves on unless one row fits
      // under it.
      if (y + headerHeight + rowHeight > bottom) newPage();
      header();
      for (const QStringList& row : b.rows) {
        // Each continuation page repeats the column header above its first row.
        if (y + rowHeight > bottom) {
          newPage();
          header();
        }
        for (int c = 0; c < b.headers.size(); ++c) {
          QRectF r(xs[c], y, xs[c + 1] - xs[c], rowHeight);
          L.pages.back().push_back({Op::Frame, r, {}, 0, 0});
          // A row shorter than the headers leaves its remaining cells framed and blank.
          if (c < row.size()) text(r, row[c], Qt::AlignHCenter, 0);
        }
        y += rowHeight;
      }
      y += rowHeight * 0.8;
    }
  }
  return L;
}

int ConfigPrintout::Print(QPagedPaintDevice& device) const {
  Layout L = Paginate(device);
  Fonts fonts(textBase_);
  QPainter painter;
  // A device that cannot be painted yields 0 pages, which WriteConfigPdf reports as a failed
  // print.
  if (!painter.begin(&device)) return 0;
  const int total = static_cast<int>(L.pages.size());
  const double width = L.page.width();
  QPen thin(Qt::black, 0.5 * L.unit);
  for (int i = 0; i < total; ++i) {
    // The first page is the device's current page; a new one starts only between pages.
    if (i > 0) device.newPage();
    painter.setPen(thin);
    painter.setFont(fonts.small);
    // The header text fills the top 70% of its band with a line under it; the footer text sits in
    // the bottom 70% of its band.
    QRectF head(0, 0, width, L.headerHeight * 0.7);
    painter.drawText(head, Qt::AlignLeft | Qt::AlignVCenter, headerTitle_);
    painter.drawText(head, Qt::AlignRight | Qt::AlignVCenter, headerTime());
    painter.drawLine(QPointF(0, head.bottom()), QPointF(width, head.bottom()));
    QRectF foot(0, L.page.height() - L.footerHeight * 0.7, width, L.footerHeight * 0.7);
    painter.drawText(foot, Qt::AlignHCenter | Qt::AlignVCenter, PageNumberText(i + 1, total));
    for (const Op& op : L.pages[static_cast<size_t>(i)]) {
      switch (op.kind) {
        case Op::Text:
          painter.setFont(fonts.at(op.font));
          // Text that does not wrap is forced onto one line, matching how Paginate elided it.
          painter.drawText(op.rect, op.flags & Qt::TextWordWrap ? op.flags : op.flags | Qt::TextSingleLine, op.text);
          break;
        case Op::Rule: painter.drawLine(op.rect.topLeft(), op.rect.topRight()); break;
        case Op::Shade: painter.fillRect(op.rect, QColor(225, 230, 238)); break;
        case Op::Frame:
          // Frames are outlines only; shaded column headers were filled earlier, so their borders
          // are drawn over the shade.
          painter.setBrush(Qt::NoBrush);
          painter.drawRect(op.rect);
          break;
      }
    }
  }
  painter.end();
  return total;
}

int WriteConfigPdf(const AppState& state, const QString& path, const QDateTime& printedAt) {
  // QSaveFile writes to a temporary file and replaces path only on commit, so a failed print
  // leaves any old file as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return kMsgPrintFailed;
  {
    QPdfWriter writer(&file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // Margins in millimetres: 15 left and right, 12 top and bottom, on A4.
    writer.setPageMargins(QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("qtrprog"));
    writer.setTitle(QString::fromStdString(ToUpper(state.edition)));
    if (ConfigPrintout(state, printedAt).Print(writer) == 0) {
      file.cancelWriting();
      return kMsgPrintFailed;
    }
  }
  // A failed commit gives message 8058; a file that cannot be opened, or a printout of no pages,
  // gives kMsgPrintFailed.
  return file.commit() ? 0 : 8058;
}

}  // namespace qtr::print
