/*
 * Turns the login manager's PrepareForSleep signal on the system bus into the suspending and
 * resumed signals.
 */
#include "common/services/SleepWatcher.h"

#include <QDBusConnection>

SleepWatcher::SleepWatcher(QObject* parent) : QObject(parent) {
  QDBusConnection bus = QDBusConnection::systemBus();
  // Without a system bus, watching_ stays false and neither signal is ever emitted.
  if (!bus.isConnected()) return;
  watching_ = bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                          QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                          SLOT(PrepareForSleep(bool)));
}

void SleepWatcher::PrepareForSleep(bool sleeping) {
  // The login manager sends true before sleeping and false after waking.
  if (sleeping)
    emit suspending();
  else
    emit resumed();
}
