/*
 * Chooses font families that are really installed for each language. Each language has an ordered
 * list of wanted faces, matched against the font database for its writing system. When none is
 * found, any simplified Chinese family or the system's general font is used. UiFont puts the
 * language's face first and adds a Chinese face after it as fallback.
 */
#include "print/ui_font.h"

#include <QFontDatabase>

#include "core/settings/language.h"

namespace qtr::print {

namespace {

// The first of wanted that the font database lists for the writing system, spelt as listed.
QString FirstInstalled(const QStringList& wanted, QFontDatabase::WritingSystem system) {
  // The wanted list is the outer loop, so its order sets the priority; the case-insensitive match
  // returns the name as the database spells it.
  const QStringList families = QFontDatabase::families(system);
  for (const QString& name : wanted)
    for (const QString& family : families)
      if (family.compare(name, Qt::CaseInsensitive) == 0) return family;
  return {};
}

}  // namespace

QString ChineseFontFamily() {
  static const QStringList wanted = {QStringLiteral("宋体"),
                                     QStringLiteral("SimSun"),
                                     QStringLiteral("NSimSun"),
                                     QStringLiteral("Noto Serif CJK SC"),
                                     QStringLiteral("Noto Sans CJK SC"),
                                     QStringLiteral("Source Han Sans SC"),
                                     QStringLiteral("WenQuanYi Micro Hei"),
                                     QStringLiteral("WenQuanYi Zen Hei"),
                                     QStringLiteral("AR PL UMing CN"),
                                     QStringLiteral("Droid Sans Fallback")};
  QString found = FirstInstalled(wanted, QFontDatabase::SimplifiedChinese);
  if (found.isEmpty()) {
    // None of the wanted faces installed: take the first family that covers simplified Chinese, or
    // stay empty when there is none.
    const QStringList any = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    if (!any.isEmpty()) found = any.first();
  }
  return found;
}

QString UiFontFamily(int textBase) {
  if (textBase == kChineseBase) {
    QString chinese = ChineseFontFamily();
    // With no Chinese face installed the name "宋体" is still returned and left to the font system
    // to resolve.
    return chinese.isEmpty() ? QStringLiteral("宋体") : chinese;
  }
  static const QStringList wanted = {QStringLiteral("Tahama"),      QStringLiteral("Tahoma"),
                                     QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                                     QStringLiteral("Noto Sans"),   QStringLiteral("Arial")};
  QString found = FirstInstalled(wanted, QFontDatabase::Latin);
  return found.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont).family() : found;
}

QFont UiFont(int textBase, double pointSize) {
  QFont font;
  QStringList families = {UiFontFamily(textBase)};
  QString chinese = ChineseFontFamily();
  // The Chinese face is added only when present and not already first; contains compares
  // case-sensitively.
  if (!chinese.isEmpty() && !families.contains(chinese)) families << chinese;
  font.setFamilies(families);
  font.setPointSizeF(pointSize);
  return font;
}

}  // namespace qtr::print
