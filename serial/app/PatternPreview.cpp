/*
 * Reads one pattern file and draws it into a white picture of the preview box's size. It also
 * formats tenths of a millimetre for display. The loader hands requests to a LatestRequestWorker
 * that runs loadPatternPreview and re-emits the worker's results as `loaded`, tagged with their
 * generation.
 */
#include "serial/app/PatternPreview.h"

#include <utility>

#include "common/formats/DefaultSidecar.h"
#include "common/formats/DesignDrawing.h"
#include "common/formats/DesignFileKind.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/StitchList.h"

PatternPreview loadPatternPreview(const PatternPreviewRequest& request) {
  PatternPreview preview;
  // A file of unknown kind gives an invalid preview without being read.
  if (designFileKindOf(request.path) == DesignFileKind::None) return preview;
  const DesignReadContext context =
      DesignReadContext::serialProgram(request.settings.get(), request.volumes, request.temporaryRoot);
  // The header starts from the default sidecar values for the file's name before the read.
  SidecarHeader header = FillDefaultSidecarHeader(request.path.filename().string());
  StitchList list;
  if (!readDesign(request.path, header, list, request.tapeDialect, SidecarPlacement::ByDriveKind, context))
    return preview;
  // An invalid box becomes 1×1, so the image and the surface never have zero size.
  const QSize box = request.box.isValid() ? request.box : QSize(1, 1);
  preview.counts = MeasureAndPlace(list.Records(), preview.geometry, box.width(), box.height());
  preview.picture = QImage(box, QImage::Format_RGB32);
  preview.picture.fill(Qt::white);
  // The row stride is counted in pixels: RGB32 uses 4 bytes per pixel, so bytesPerLine / 4.
  PixelSurface surface{reinterpret_cast<std::uint32_t*>(preview.picture.bits()), box.width(), box.height(),
                       preview.picture.bytesPerLine() / 4};
  DrawThumbnail(list.Records(), preview.geometry, surface);
  preview.valid = true;
  return preview;
}

QString previewMillimetres(std::int64_t tenths) {
  // 1234 gives "123.4", and 1230 gives "123", because the 'g' format drops trailing zeros; zero or
  // a negative value gives "0".
  if (tenths <= 0) return QStringLiteral("0");
  return QString::number(static_cast<double>(tenths) / 10.0, 'g', 12);
}

PatternPreviewLoader::PatternPreviewLoader(QObject* parent)
    : QObject(parent),
      worker_(this, loadPatternPreview,
              [this](std::uint64_t generation, const PatternPreview& preview) { emit loaded(generation, preview); }) {}

PatternPreviewLoader::~PatternPreviewLoader() = default;

std::uint64_t PatternPreviewLoader::request(PatternPreviewRequest request) {
  return worker_.request(std::move(request));
}

void PatternPreviewLoader::cancel() { worker_.cancel(); }
