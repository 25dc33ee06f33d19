/*
 * Builds the status bar notices from numbered language texts: TextWith fills the placeholders, and
 * the two notice builders pick the text number and format the values that go into it.
 */
#include "gui/app/notices.h"

#include "core/data/codecs.h"

namespace qtr::gui {

QString TextWith(const AppState& state, int number, const QStringList& args) {
  // The placeholders survive MessageText, which only knows %1, and are filled in one pass.
  QString text = QString::fromStdString(state.profile.MessageText(number, "%1"));
  for (int i = 0; i < args.size(); ++i) {
    QString mark = QStringLiteral("%") + QString::number(i + 1);
    // Markers go in first and the values second, so a value that itself contains %2 is not filled
    // again; with args {"F8", "2"}, "%1 gen %2" becomes markers and then "F8 gen 2".
    text.replace(mark, QStringLiteral("\x01%1\x02").arg(i));
  }
  for (int i = 0; i < args.size(); ++i) text.replace(QStringLiteral("\x01%1\x02").arg(i), args[i]);
  return text;
}

QString LinkDoneNotice(const AppState& state, bool write, const std::string& model, Generation generation,
                       double seconds) {
  return TextWith(
      state, write ? 8103 : 8102,
      {QString::fromStdString(model), QString::number(GenerationNumber(generation)), QString::number(seconds, 'f', 1)});
}

QString FrequencyNotice(const AppState& state, FrequencyChange change, const QString& typed, const QString& result,
                        const BandLimits& limits) {
  // Band edges as short as they are exact: "400-420", "446.00625-446.19375".
  auto edge = [](Frequency f) {
    // Trailing zeros and then a bare point are dropped: "400.000" gives "400", while "446.00625"
    // stays whole.
    QString text = QString::fromStdString(f.Text());
    while (text.endsWith('0')) text.chop(1);
    if (text.endsWith('.')) text.chop(1);
    return text;
  };
  const QStringList args{typed.trimmed(), result, edge(limits.low), edge(limits.high)};
  switch (change) {
    case FrequencyChange::None: return {};
    // The placeholders follow args: %1 is the typed text, %2 the result, and %3 and %4 the low and
    // high band edges.
    case FrequencyChange::NotANumber: return TextWith(state, result.isEmpty() ? 8105 : 8104, args);
    case FrequencyChange::BelowBand: return TextWith(state, 8106, args);
    case FrequencyChange::AboveBand: return TextWith(state, 8107, args);
    case FrequencyChange::Snapped: return TextWith(state, 8108, args);
  }
  return {};
}

}  // namespace qtr::gui
