// Gives the offscreen platform a screen of a chosen size, so that pictures and layout checks made
// without a display see the screen a dealer works on. Call before the QApplication is made.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace qtr::gui {

// The smallest screen the desktop program is laid out for.
constexpr int kDealerScreenWidth = 1024, kDealerScreenHeight = 768;

// When the platform is "offscreen", writes its screen description into folder and points the
// platform at it; false when the description cannot be written.
// scale is the desktop's scale (1.5 for 150 %).
inline bool UseOffscreenScreen(const QString& folder, int width = kDealerScreenWidth, int height = kDealerScreenHeight,
                               double scale = 1) {
  if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen"))) return true;
  QString config = QDir(folder).filePath(QStringLiteral("screen.json"));
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(QStringLiteral(R"({"screens": [{"name": "dealer", "x": 0, "y": 0, "width": %1, "height": %2,)"
                            R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                 .arg(width)
                 .arg(height)
                 .toUtf8());
  file.close();
  // A scaled desktop: Qt divides the screen by the scale and draws everything that much larger.
  if (scale != 1) qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
  return true;
}

}  // namespace qtr::gui
