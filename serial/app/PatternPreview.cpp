#include "serial/app/PatternPreview.h"

#include <QMetaObject>

#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "common/formats/DefaultSidecar.h"
#include "common/formats/DesignDrawing.h"
#include "common/formats/DesignFileKind.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/StitchList.h"

PatternPreview loadPatternPreview(const PatternPreviewRequest& request) {
  PatternPreview preview;
  if (designFileKindOf(request.path) == DesignFileKind::None) return preview;
  const DesignReadContext context =
      DesignReadContext::serialProgram(request.settings.get(), request.volumes, request.temporaryRoot);
  SidecarHeader header = FillDefaultSidecarHeader(request.path.filename().string());
  StitchList list;
  if (!readDesign(request.path, header, list, request.tapeDialect, SidecarPlacement::ByDriveKind, context))
    return preview;
  const QSize box = request.box.isValid() ? request.box : QSize(1, 1);
  preview.counts = MeasureAndPlace(list.Records(), preview.geometry, box.width(), box.height());
  preview.picture = QImage(box, QImage::Format_RGB32);
  preview.picture.fill(Qt::white);
  PixelSurface surface{reinterpret_cast<std::uint32_t*>(preview.picture.bits()), box.width(), box.height(),
                       preview.picture.bytesPerLine() / 4};
  DrawThumbnail(list.Records(), preview.geometry, surface);
  preview.valid = true;
  return preview;
}

QString previewMillimetres(std::int64_t tenths) {
  if (tenths <= 0) return QStringLiteral("0");
  return QString::number(static_cast<double>(tenths) / 10.0, 'g', 12);
}

// What the loader and its worker thread share. The loader's destructor cuts the worker's way
// back to it under the lock, so no result is posted to a loader that is gone.
struct PatternPreviewLoader::Shared {
  std::mutex mutex;
  PatternPreviewLoader* owner = nullptr;
  struct Request {
    std::uint64_t generation = 0;
    PatternPreviewRequest request;
  };
  std::optional<Request> pending;
  bool running = false;
};

PatternPreviewLoader::PatternPreviewLoader(QObject* parent) : QObject(parent), shared_(std::make_shared<Shared>()) {
  shared_->owner = this;
}

PatternPreviewLoader::~PatternPreviewLoader() {
  std::lock_guard lock(shared_->mutex);
  shared_->owner = nullptr;
  shared_->pending.reset();
}

std::uint64_t PatternPreviewLoader::request(PatternPreviewRequest request) {
  const std::uint64_t generation = ++generation_;
  bool start = false;
  {
    std::lock_guard lock(shared_->mutex);
    shared_->pending = Shared::Request{generation, std::move(request)};
    if (!shared_->running) {
      shared_->running = true;
      start = true;
    }
  }
  if (start) std::thread([shared = shared_] { work(shared); }).detach();
  return generation;
}

void PatternPreviewLoader::cancel() {
  ++generation_;
  std::lock_guard lock(shared_->mutex);
  shared_->pending.reset();
}

void PatternPreviewLoader::deliver(std::uint64_t generation, const PatternPreview& preview) {
  if (generation != generation_) return;  // a newer request was made meanwhile
  emit loaded(generation, preview);
}

void PatternPreviewLoader::work(const std::shared_ptr<Shared>& shared) {
  for (;;) {
    Shared::Request request;
    {
      std::lock_guard lock(shared->mutex);
      if (!shared->pending || !shared->owner) {
        shared->running = false;
        return;
      }
      request = std::move(*shared->pending);
      shared->pending.reset();
    }
    PatternPreview preview = loadPatternPreview(request.request);
    std::lock_guard lock(shared->mutex);
    if (!shared->owner) continue;  // ends the loop at the next turn
    PatternPreviewLoader* owner = shared->owner;
    QMetaObject::invokeMethod(
        owner,
        [owner, generation = request.generation, preview = std::move(preview)]() mutable {
          owner->deliver(generation, preview);
        },
        Qt::QueuedConnection);
  }
}
