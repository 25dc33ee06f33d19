#include "gui/service/color_list_box.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

namespace qtr::gui {

namespace {

constexpr int kColourRole = Qt::UserRole + 1;

// Selected lines on the highlight colour, others on white, each with a focus frame; the text in the
// item's colour, or the highlight-text / window-text colour when it has none.
class ColourDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    // The colours stay while the list rests: grey marks an unavailable item, nothing else.
    QPalette pal = option.palette;
    pal.setCurrentColorGroup(QPalette::Active);
    painter->save();
    painter->fillRect(option.rect, selected ? pal.color(QPalette::Highlight) : QColor(Qt::white));
    QColor colour = index.data(kColourRole).value<QColor>();
    if (!colour.isValid()) colour = pal.color(selected ? QPalette::HighlightedText : QPalette::WindowText);
    painter->setPen(colour);
    painter->drawText(option.rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                      index.data(Qt::DisplayRole).toString());
    if (option.state & QStyle::State_HasFocus) {
      QStyleOptionFocusRect focus;
      focus.QStyleOption::operator=(option);
      focus.backgroundColor = selected ? pal.color(QPalette::Highlight) : QColor(Qt::white);
      QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
    }
    painter->restore();
  }
};

}  // namespace

ColorListBox::ColorListBox(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new ColourDelegate(this));
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

void ColorListBox::AddItem(const QString& text, const QColor& colour) {
  auto* item = new QListWidgetItem(text, this);
  item->setData(kColourRole, colour);
}

QColor ColorListBox::ItemColour(int row) const {
  const QListWidgetItem* it = item(row);
  return it ? it->data(kColourRole).value<QColor>() : QColor();
}

bool ColorListBox::IsGrey(int row) const { return ItemColour(row) == GreyColour(); }

}  // namespace qtr::gui
