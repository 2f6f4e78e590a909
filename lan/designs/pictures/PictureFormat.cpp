/*
 * Formats file times for display, and checks whether a path exists, giving the system's error
 * words when it does not.
 */
#include "lan/designs/pictures/PictureFormat.h"

#include <QLocale>
#include <QRegularExpression>

#include <cerrno>
#include <sys/stat.h>
#include <system_error>

QString fileTimeText(const QDateTime& time, const QLocale& locale) {
  const QDateTime local = time.toLocalTime();
  QString text = locale.toString(local.date(), QLocale::ShortFormat);
  // A time of exactly midnight shows the date alone.
  if (local.time() == QTime(0, 0)) return text;
  // The long time format without the time zone, which the file times never showed.
  QString format = locale.timeFormat(QLocale::LongFormat);
  // Strips Qt's time-zone letters at either end; for example, "h:mm:ss t" becomes "h:mm:ss".
  format.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*$")));
  format.remove(QRegularExpression(QStringLiteral("^\\s*t+\\s*")));
  return text + QLatin1Char(' ') + locale.toString(local.time(), format);
}

bool pathExists(const QString& path, QString* errorText) {
  struct stat info {};
  const QByteArray native = path.toLocal8Bit();
  // lstat counts a symbolic link even when its target is missing. An empty path is reported as
  // ENOENT without calling lstat.
  if (!native.isEmpty() && ::lstat(native.constData(), &info) == 0) return true;
  const int error = native.isEmpty() ? ENOENT : errno;
  if (errorText) *errorText = QString::fromStdString(std::error_code(error, std::generic_category()).message());
  return false;
}
