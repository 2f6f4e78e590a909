#pragma once
// The program's writer of its own files (machine logs, the design-list cache): a few threads
// that write whole files atomically, so that no frame from a machine makes the UI thread
// wait for the disk. The main window owns it; while it lives every log and cache save goes
// through it, and its end writes everything still waiting before the program goes.
//
// A failed write is reported once per file and run (firstFailure, on the owner's thread);
// later failures of that file go to the log output only. The content that failed is kept and
// written again with the file's next change.

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

#include "common/core/FileWriteQueue.h"

class ProgramFileWriter : public QObject {
  Q_OBJECT

 public:
  // folder: the data folder. Temporary files that an interrupted run left there for the
  // files this writer writes are removed. fault: tests only.
  explicit ProgramFileWriter(const QString& folder, WriteFaultHook fault = {}, QObject* parent = nullptr);
  // Every write handed over completes (a failed one is tried once more) before it returns.
  ~ProgramFileWriter() override;

  FileWriteQueue& queue() { return *queue_; }
  // Waits for the writes handed over so far, then tells the failures they met. `eachWrite`
  // runs on the caller's thread as each write ends (the ending counts them as its steps).
  void Flush(const std::function<void()>& eachWrite = {});
  // Files of ours that an interrupted write can leave a temporary file for.
  static bool WrittenByUs(QStringView fileName);

 signals:
  void firstFailure(const QString& path, const QString& reason);

 private:
  void written(const QString& path, bool ok, const QString& reason);

  std::unique_ptr<FileWriteQueue> queue_;
  QSet<QString> warned_;   // files whose failure has been told in this run
  QSet<QString> failing_;  // files whose last write failed
  bool ending_ = false;
};
