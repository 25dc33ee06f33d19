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

// Writes the description of one screen into folder and gives its path; "" when it cannot be written.
inline QString WriteOffscreenScreen(const QString& folder, int width, int height) {
  QString config = QDir(folder).filePath(QStringLiteral("screen.json"));
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(QStringLiteral(R"({"screens": [{"name": "dealer", "x": 0, "y": 0, "width": %1, "height": %2,)"
                            R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                 .arg(width)
                 .arg(height)
                 .toUtf8());
  return config;
}

// When the platform is "offscreen", writes its screen description into folder and points the
// platform at it; false when the description cannot be written.
// scale is the desktop's scale (1.5 for 150 %).
inline bool UseOffscreenScreen(const QString& folder, int width = kDealerScreenWidth, int height = kDealerScreenHeight,
                               double scale = 1) {
  if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen"))) return true;
  QString config = WriteOffscreenScreen(folder, width, height);
  if (config.isEmpty()) return false;
  // A scaled desktop: Qt divides the screen by the scale and draws everything that much larger.
  if (scale != 1) qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
  return true;
}

// The same for a platform named on the command line ("-platform offscreen"), as under Wine, which hands
// no QT_ variable to a Windows program: that argument is pointed at the description. On Windows, folder
// lies on the current drive.
inline bool UseOffscreenScreen(int argc, char** argv, const QString& folder, int width = kDealerScreenWidth,
                               int height = kDealerScreenHeight, double scale = 1) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (qstrcmp(argv[i], "-platform") != 0 || qstrcmp(argv[i + 1], "offscreen") != 0) continue;
    QString config = WriteOffscreenScreen(folder, width, height);
    if (config.isEmpty()) return false;
    // Qt splits the platform's arguments at every ':', so a Windows path goes without its drive; folder
    // must then lie on the current drive.
    if (config.size() > 2 && config[1] == QLatin1Char(':')) {
      if (!QDir::currentPath().startsWith(config.left(2), Qt::CaseInsensitive)) return false;
      config = config.mid(2);
    }
    static QByteArray platform;
    platform = ("offscreen:configfile=" + config).toUtf8();
    argv[i + 1] = platform.data();
    if (scale != 1) qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
    return true;
  }
  return UseOffscreenScreen(folder, width, height, scale);
}

}  // namespace qtr::gui
