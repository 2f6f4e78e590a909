#pragma once
// Pictures of windows for a review: when ZV_SCREENSHOT_DIR names a folder, a window grabbed
// offscreen is saved there as NAME.png (what Xvfb would show, pixel for pixel).

#include <QByteArray>
#include <QString>
#include <QWidget>

namespace formtest {

inline void saveScreenshot(QWidget& window, const QString& name) {
  const QByteArray folder = qgetenv("ZV_SCREENSHOT_DIR");
  if (folder.isEmpty()) return;
  window.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace formtest
