#include "lan/designs/pictures/PictureLoader.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "common/core/LanSettings.h"
#include "common/core/Settings.h"
#include "common/formats/NeedleColours.h"
#include "lan/designs/pictures/DesignImage.h"

struct PictureLoader::Channel {
  std::mutex mutex;
  PictureLoader* receiver = nullptr;  // cleared under the mutex when the loader goes
  std::atomic<quint64> generation{1};
};

struct PictureLoader::ReadSnapshot {
  MemorySettingsStore settings;
  DesignReadContext context;
};

PictureResult renderPicture(const PictureRequest& request, const DesignReadContext& context) {
  PictureResult result;
  result.key = request.key;
  result.path = request.path;
  StitchList list;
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
  SetReadSetup({});
}

PictureLoader::~PictureLoader() {
  std::lock_guard<std::mutex> lock(channel_->mutex);
  channel_->receiver = nullptr;
  channel_->generation.fetch_add(1);
}

void PictureLoader::SetReadSetup(const PictureReadSetup& setup) {
  auto snapshot = std::make_shared<ReadSnapshot>();
  const NeedleColours colours = setup.settings ? NeedleColours::load(*setup.settings) : NeedleColours();
  for (int needle = 1; needle <= NeedleColours::Count; ++needle)
    writeInt(snapshot->settings, LanSettings::NdlColKey(needle), colours.Stored(needle));
  snapshot->context.settings = &snapshot->settings;
  snapshot->context.volumes = setup.volumes;
  snapshot->context.temporaryRoot = setup.temporaryRoot;
  snapshot_ = std::move(snapshot);
}

quint64 PictureLoader::generation() const { return channel_->generation.load(); }

quint64 PictureLoader::StartGeneration() {
  pending_ = 0;
  return channel_->generation.fetch_add(1) + 1;
}

void PictureLoader::Request(const PictureRequest& request) {
  const quint64 generation = channel_->generation.load();
  ++pending_;
  std::shared_ptr<Channel> channel = channel_;
  std::shared_ptr<const ReadSnapshot> snapshot = snapshot_;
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
