// The user-interface font of each language, resolved to a face that is really installed.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace qtr::print {

// Face for a language: the named face ("宋体" for Chinese, "Tahama" for English) when installed,
// else the closest installed substitute; a Chinese face always covers simplified Chinese.
QString UiFontFamily(int textBase);
// An installed face that covers simplified Chinese; "" when the system has none.
QString ChineseFontFamily();
// The UI font: the language's face at pointSize, with a Chinese face as fallback so that
// Chinese texts never render as boxes, whatever the language.
QFont UiFont(int textBase, double pointSize = 9);

}  // namespace qtr::print
