#pragma once
// "PRD_LogForm" (TPRD_LogForm): the production logs of the production main window. The pick
// list chooses the log shown ("ALL" at first, then each machine's own log, then "CSV"); the
// memo shows it read-only; "Save" writes the shown text to a text file the planner chooses.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

class TPRD_LogForm : public QDialog {
  Q_OBJECT

 public:
  struct Host {
    // Log/<name>.log of a log name; none without the production folder.
    std::function<std::optional<std::filesystem::path>(const std::string& name)> logFile;
    // The machines' log names, in the order listed between "ALL" and "CSV".
    QStringList machines;
    // The file to save to; empty when the planner cancels (default: the platform's save
    // dialog with the filter "text").
    std::function<QString(QWidget* owner)> chooseSaveFile;
  };

  // The memo shows at most the end of a log this long (whole lines).
  static constexpr qint64 ShownBytes = 4 * 1024 * 1024;

  explicit TPRD_LogForm(Host host, QWidget* parent = nullptr);

  // Controls, by their names.
  QComboBox* cbLogName;
  QPlainTextEdit* memoLog;
  QPushButton* btnSave;
  QPushButton* btnClose;

 public slots:
  void cbLogNameChange();
  void btnSaveClick();

 private:
  Host host_;
};
