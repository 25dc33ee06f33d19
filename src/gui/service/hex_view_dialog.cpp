/*
 * HexDump formats the working image as 16-byte lines with an offset, hex bytes split after the
 * eighth byte, and a printable-ASCII column. The dialog shows that text read-only in the system
 * fixed font. Above it sits a heading of column numbers laid out like the hex part, and an info
 * line with the model code, generation and band edges.
 */
#include "gui/service/hex_view_dialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/app/edition_texts.h"

namespace qtr::gui {

QString HexDump(const RadioImage& image) {
  QStringList lines;
  // The image text holds two characters per byte, so the byte count is half its length.
  const int bytes = static_cast<int>(image.text().size() / 2);
  for (int row = 0; row < bytes; row += 16) {
    QString hex, ascii;
    for (int a = row; a < row + 16; ++a) {
      // A position past the end is marked -1. For example, with 20 bytes the second line shows 4
      // bytes and 12 blank slots, so the ASCII column stays aligned.
      int b = a < bytes ? image.Byte(a) : -1;
      hex += b < 0 ? QStringLiteral("   ") : QString::asprintf("%02X ", b);
      // An extra space after the eighth byte splits each line into two groups of eight.
      if (a % 16 == 7) hex += QLatin1Char(' ');
      // Only bytes from 0x20 to 0x7E show as characters; other bytes and blank slots show as '.'.
      ascii += b >= 0x20 && b < 0x7F ? QChar(b) : QChar(QLatin1Char('.'));
    }
    // The line begins with the offset of its first byte as four hex digits.
    lines << QString::asprintf("%04X  ", row) + hex + QStringLiteral(" |") + ascii + QLatin1Char('|');
  }
  return lines.join(QLatin1Char('\n'));
}

HexViewDialog::HexViewDialog(const AppState& state, QWidget* parent)
    : QDialog(parent), view_(new QPlainTextEdit(this)) {
  setObjectName(QStringLiteral("HexViewDialog"));
  setWindowTitle(Text(state, 8040));
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  view_->setFont(fixed);
  view_->setReadOnly(true);
  view_->setLineWrapMode(QPlainTextEdit::NoWrap);
  view_->setPlainText(HexDump(state.image));
  auto* heading = new QLabel(this);
  heading->setFont(fixed);
  QString columns;
  // The heading puts two spaces after column 07, matching the gap in the hex lines.
  for (int c = 0; c < 16; ++c) columns += QString::asprintf(c == 7 ? "%02X  " : "%02X ", c);
  // The label is padded or cut to six characters, the width of the four-digit offset and its two
  // spaces, so the column numbers line up with the bytes.
  heading->setText(Text(state, 8041).leftJustified(6, QLatin1Char(' '), true) + columns);
  auto* info = new QLabel(QStringLiteral("%1 %2   %3 %4   %5 %6")
                              .arg(Text(state, 8051), QString::fromStdString(state.modelCode), Text(state, 8053))
                              .arg(GenerationNumber(state.generation))
                              .arg(Text(state, 8052), QString::fromStdString(state.band.low.Text() + " - " +
                                                                             state.band.high.Text() + " MHz")),
                          this);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(Text(state, 90000), QDialogButtonBox::AcceptRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(info);
  layout->addWidget(heading);
  layout->addWidget(view_, 1);
  layout->addWidget(buttons);
  QFontMetrics fm(fixed);
  // The window is about 80 fixed-width characters wide plus margin and 30 lines tall.
  resize(fm.horizontalAdvance(QLatin1Char('0')) * 80 + 60, fm.lineSpacing() * 30);
}

}  // namespace qtr::gui
