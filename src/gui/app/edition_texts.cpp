/*
 * Turns the application state and the running edition's entries into the Qt strings shown by
 * menus, dialogs and message captions.
 */
#include "gui/app/edition_texts.h"

#include <QRegularExpression>

#include "core/data/codecs.h"
#include "core/data/editions.h"

namespace qtr::gui {

QString Text(const AppState& state, int number) { return QString::fromStdString(state.LoadText(number)); }

QString EditionUpper(const AppState& state) { return QString::fromStdString(ToUpper(state.edition)); }

QString ModelLine(const AppState& state) {
  const Edition& e = EditionFor(state.edition);
  // A nonzero text number takes precedence over the literal modelText.
  QString model = e.modelTextNumber ? Text(state, e.modelTextNumber) : QString::fromStdString(e.modelText);
  // An empty model or the hide flag gives an empty line, which the About dialog hides.
  if (model.isEmpty() || e.hideModelAndHolder) return {};
  return Text(state, 7210) + QLatin1Char(' ') + model;
}

QString HolderLine(const AppState& state) {
  const Edition& e = EditionFor(state.edition);
  if (e.hideModelAndHolder) return {};
  return e.holderTextNumber ? Text(state, e.holderTextNumber) : QString::fromStdString(e.holderLine);
}

QString AboutMenuText(const AppState& state) {
  // Chinese puts no space before the edition and adds the "(&A)" mnemonic; English separates them
  // with a space.
  if (state.textBase == kChineseBase) return Text(state, 18) + EditionUpper(state) + QStringLiteral(" (&A)");
  return Text(state, 18) + QLatin1Char(' ') + EditionUpper(state);
}

QString PortDisplayName(const std::string& port) {
  QString name = QString::fromStdString(port);
  static const QRegularExpression numbered(QStringLiteral("^com\\d+$"), QRegularExpression::CaseInsensitiveOption);
  // "com3" becomes "COM3"; a name such as "/dev/ttyUSB0" is returned unchanged.
  return numbered.match(name).hasMatch() ? name.toUpper() : name;
}

QString MessageCaption(const AppState& state) { return EditionUpper(state); }

}  // namespace qtr::gui
