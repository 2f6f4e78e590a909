#include "common/services/ProgramFileWriter.h"

#include <QCoreApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFiles, "zorvo.files")

namespace {

QString fromPath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

}  // namespace

bool ProgramFileWriter::WrittenByUs(QStringView fileName) {
  return fileName.endsWith(u".lgh") || fileName == u"qdesign.thm";
}

ProgramFileWriter::ProgramFileWriter(const QString& folder, WriteFaultHook fault, QObject* parent) : QObject(parent) {
  const std::size_t removed = FileWriteQueue::RemoveInterruptedWrites(
      folder.toStdString(), [](std::string_view name) {
        return WrittenByUs(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
      });
  if (removed > 0) qCInfo(lcFiles) << removed << "unfinished writes of the last run removed from" << folder;
  queue_ = std::make_unique<FileWriteQueue>(
      [this](const std::filesystem::path& path, const WriteResult& result) {
        // On the writer thread; the report is handled on this object's thread. Posted events
        // of an object that is gone are dropped, and the queue ends before this object does.
        QMetaObject::invokeMethod(
            this,
            [this, path = fromPath(path), ok = result.ok, reason = QString::fromStdString(result.error)] {
              written(path, ok, reason);
            },
            Qt::QueuedConnection);
      },
      std::move(fault));
  setProgramWriteQueue(queue_.get());
}

ProgramFileWriter::~ProgramFileWriter() {
  if (programWriteQueue() == queue_.get()) setProgramWriteQueue(nullptr);
  ending_ = true;
  queue_->Flush();
  queue_->RetryFailed();
  queue_.reset();
  // What failed at the end still reaches the log output.
  QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void ProgramFileWriter::Flush(const std::function<void()>& eachWrite) {
  queue_->Flush(eachWrite);
  QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void ProgramFileWriter::written(const QString& path, bool ok, const QString& reason) {
  if (ok) {
    if (failing_.remove(path)) qCInfo(lcFiles).noquote() << path << "written again";
    return;
  }
  // The log output hears of a file's failures once until it is written again.
  if (!failing_.contains(path)) qCWarning(lcFiles).noquote() << path << "not written:" << reason;
  failing_.insert(path);
  if (ending_ || warned_.contains(path)) return;
  warned_.insert(path);
  emit firstFailure(path, reason);
}
