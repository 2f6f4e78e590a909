#include "lan/designs/pictures/PictureLoader.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <mutex>

#include <sys/stat.h>

#include "common/core/LanSettings.h"
#include "common/core/Settings.h"
#include "common/formats/NeedleColours.h"
#include "common/services/DataFolder.h"
#include "common/services/MountTableVolumes.h"
#include "common/services/QtSettingsStore.h"
#include "lan/designs/pictures/DesignImage.h"

struct PictureLoader::Channel {
  std::mutex mutex;
  PictureLoader* receiver = nullptr;  // cleared under the mutex when the loader goes
  std::atomic<quint64> generation{1};
};

struct PictureLoader::ReadSnapshot {
  NeedleColours colours;
  const VolumeInfo* volumes = nullptr;
  // The volume layer read once for the requests of one generation (a folder's thumbnails).
  std::shared_ptr<const VolumeInfo> frozenVolumes;
  std::filesystem::path temporaryRoot;
  MemorySettingsStore settings;  // the colours, as the readers take them
  DesignReadContext context;

  bool sameAs(const NeedleColours& otherColours, const PictureReadSetup& setup) const {
    if (volumes != setup.volumes || temporaryRoot != setup.temporaryRoot) return false;
    for (int needle = 1; needle <= NeedleColours::Count; ++needle)
      if (colours.Stored(needle) != otherColours.Stored(needle)) return false;
    return true;
  }
};

PictureFileStamp pictureFileStamp(const QString& path) {
  PictureFileStamp stamp;
  struct stat status {};
  if (::stat(QFile::encodeName(path).constData(), &status) != 0) return stamp;
  stamp.exists = true;
  stamp.size = static_cast<qint64>(status.st_size);
  stamp.modifiedNanoseconds = static_cast<qint64>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
  stamp.device = static_cast<quint64>(status.st_dev);
  stamp.inode = static_cast<quint64>(status.st_ino);
  return stamp;
}

namespace {

PictureReadSetup lanProgramReadSetup() {
  // Made on first use and kept for the program's life; read on the requesting thread only.
  static const QtSettingsStore* const settings = openLanSettings().release();
  static const MountTableVolumes volumes;
  return {settings, &volumes, DataFolder::path().toStdString()};
}

PictureLoader::ReadSetupSource& programReadSetupSource() {
  static PictureLoader::ReadSetupSource source;
  return source;
}

}  // namespace

void PictureLoader::SetProgramReadSetup(ReadSetupSource source) { programReadSetupSource() = std::move(source); }

PictureReadSetup PictureLoader::ProgramReadSetup() {
  const ReadSetupSource& source = programReadSetupSource();
  return source ? source() : lanProgramReadSetup();
}

namespace {
constexpr std::size_t KeptListBytes = 1 << 20;
}  // namespace

PictureResult renderPicture(const PictureRequest& request, const DesignReadContext& context) {
  PictureResult result;
  result.key = request.key;
  result.path = request.path;
  if (request.stampFile) {
    result.stamp = pictureFileStamp(request.path);
    if (request.drawnStamp == result.stamp) {
      result.unchanged = true;
      return result;
    }
    if (!result.stamp.exists) return result;  // NotFound, nothing drawn
  }
  // Each pool thread keeps its list's room from one design to the next.
  thread_local StitchList list;
  list.Clear();
  SidecarHeader header;
  const DesignPictureRead read = readDesignPicture(std::filesystem::path(request.path.toStdString()), request.rule,
                                                   request.tapDialect, context, list, header);
  result.attempted = read.result.has_value();
  if (read.result) result.status = read.result->status;
  const QSize box = request.box.expandedTo(QSize(1, 1));
  result.counts = MeasureAndPlace(list.Records(), result.geometry, box.width(), box.height());
  result.image = renderDesignPicture(list.Records(), result.geometry, box, &result.end);
  if (request.smallBox.isValid() && !request.smallBox.isEmpty())
    result.smallImage = result.image.scaled(request.smallBox, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  // The room of a very large design is not kept for the thumbnails after it.
  if (list.CapacityBytes() > KeptListBytes) list = StitchList();
  return result;
}

QThreadPool* PictureLoader::pool() {
  // Owned by the application, whose end waits for the running jobs.
  static QPointer<QThreadPool> threads;
  if (!threads) {
    threads = new QThreadPool(QCoreApplication::instance());
    threads->setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 2, 8));
    threads->setObjectName(QStringLiteral("design pictures"));
  }
  return threads;
}

PictureLoader::PictureLoader(QObject* parent) : QObject(parent), channel_(std::make_shared<Channel>()) {
  qRegisterMetaType<PictureResult>();
  channel_->receiver = this;
}

PictureLoader::~PictureLoader() {
  std::lock_guard<std::mutex> lock(channel_->mutex);
  channel_->receiver = nullptr;
  channel_->generation.fetch_add(1);
}

void PictureLoader::SetReadSetup(const PictureReadSetup& setup) {
  ownSetup_ = setup;
  snapshot_.reset();
}

std::shared_ptr<const PictureLoader::ReadSnapshot> PictureLoader::snapshotForRequest() {
  const PictureReadSetup setup = ownSetup_ ? *ownSetup_ : ProgramReadSetup();
  const NeedleColours colours = setup.settings ? NeedleColours::load(*setup.settings) : NeedleColours();
  if (snapshot_ && snapshot_->sameAs(colours, setup)) return snapshot_;
  auto snapshot = std::make_shared<ReadSnapshot>();
  snapshot->colours = colours;
  snapshot->volumes = setup.volumes;
  snapshot->temporaryRoot = setup.temporaryRoot;
  for (int needle = 1; needle <= NeedleColours::Count; ++needle)
    writeInt(snapshot->settings, LanSettings::NdlColKey(needle), colours.Stored(needle));
  snapshot->context.settings = &snapshot->settings;
  snapshot->frozenVolumes = setup.volumes ? setup.volumes->Frozen() : nullptr;
  snapshot->context.volumes = snapshot->frozenVolumes ? snapshot->frozenVolumes.get() : setup.volumes;
  snapshot->context.temporaryRoot = setup.temporaryRoot;
  snapshot_ = std::move(snapshot);
  return snapshot_;
}

quint64 PictureLoader::generation() const { return channel_->generation.load(); }

quint64 PictureLoader::StartGeneration() {
  pending_ = 0;
  // A new generation reads the volumes afresh (a disk may have come or gone).
  snapshot_.reset();
  return channel_->generation.fetch_add(1) + 1;
}

void PictureLoader::Request(const PictureRequest& request) {
  const quint64 generation = channel_->generation.load();
  ++pending_;
  std::shared_ptr<Channel> channel = channel_;
  std::shared_ptr<const ReadSnapshot> snapshot = snapshotForRequest();
  pool()->start([channel, snapshot, request, generation] {
    // A request that went stale while it waited is not worth reading.
    if (channel->generation.load() != generation) return;
    PictureResult result = renderPicture(request, snapshot->context);
    result.generation = generation;
    std::lock_guard<std::mutex> lock(channel->mutex);
    if (!channel->receiver || channel->generation.load() != generation) return;
    PictureLoader* receiver = channel->receiver;
    // Events posted to an object are discarded when it is deleted, so the loader may go at
    // any time after this.
    QMetaObject::invokeMethod(
        receiver, [receiver, result = std::move(result)] { receiver->deliver(result); }, Qt::QueuedConnection);
  });
}

void PictureLoader::deliver(const PictureResult& result) {
  if (result.generation != channel_->generation.load()) return;
  if (pending_ > 0) --pending_;
  emit pictureReady(result);
}
