#pragma once
// Tells when the computer is about to sleep and when it has woken, from the login manager's
// PrepareForSleep signal on the system bus. Without a system bus or login manager it stays
// silent; the main window's suspend and resume handlers can be called directly as well.

#include <QObject>

class SleepWatcher : public QObject {
  Q_OBJECT

 public:
  explicit SleepWatcher(QObject* parent = nullptr);
  bool isWatching() const { return watching_; }

 signals:
  void suspending();
  void resumed();

 private slots:
  void PrepareForSleep(bool sleeping);

 private:
  bool watching_ = false;
};
