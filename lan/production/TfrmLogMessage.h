#pragma once
// "Log message": a machine's message log in a larger box, newest line first, and the clearing
// of that log. It shows the lines its machine window holds and follows them while it is open
// (a new message from the machine shows at once). Clearing asks "Sure? Delete", then empties the
// box, keeps the old log file as <host>.BAK (unless a backup is there already), starts an empty
// <host>.lgh and clears the machine window's lines; nothing is sent to the machine.
//
// The window belongs to one machine window and closes with it.

#include <QDialog>
#include <QStringList>

#include <filesystem>
#include <functional>

class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TfrmLogMessage : public QDialog {
  Q_OBJECT
 public:
  // The box holds at most this many characters of the log.
  static constexpr int MaxCharacters = 10000;

  struct Host {
    // The machine window's log lines, newest first.
    std::function<QStringList()> logLines;
    // Clears the machine window's own log lines.
    std::function<void()> clearOwnerLog;
    // <data folder>/<host>.lgh and <data folder>/<host>.BAK.
    std::filesystem::path logFile;
    std::filesystem::path backupFile;
  };

  explicit TfrmLogMessage(Host host, QWidget* owner = nullptr);

  QPlainTextEdit* memoLog = nullptr;
  QToolButton* spbLogClear = nullptr;
  QPushButton* btnClose = nullptr;

 public slots:
  // The machine window's log changed: the box shows its lines again.
  void refresh();
  void spbLogClearClick();
  void btnCloseClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  Host host_;
};
