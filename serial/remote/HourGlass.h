#pragma once
// The hourglass cursor for the length of a command: shown when it starts, and the cursor found
// restored when it ends. Without a widget application (a test of plain code) nothing happens.

#include <QApplication>
#include <QCursor>

class HourGlass {
 public:
  HourGlass() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
      QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
      on_ = true;
    }
  }
  ~HourGlass() {
    if (on_) QApplication::restoreOverrideCursor();
  }
  HourGlass(const HourGlass&) = delete;
  HourGlass& operator=(const HourGlass&) = delete;

 private:
  bool on_ = false;
};
