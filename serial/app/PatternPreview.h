#pragma once
// The Open dialog's preview of a pattern file: read with the reader of its kind (the tape form
// given, Auto detected on the same file), measured, placed and drawn into a white picture of
// the preview box's size by the drawing core every design picture uses. Loading runs off the UI
// thread: each request gets a generation number and only the newest request's preview is
// delivered, so a large file never freezes the dialog.

#include <QImage>
#include <QObject>
#include <QSize>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "common/core/Settings.h"
#include "common/formats/DesignReader.h"
#include "common/formats/TapeDialect.h"
#include "common/formats/ThumbnailGeometry.h"
#include "common/services/LatestRequestWorker.h"

struct PatternPreviewRequest {
  std::filesystem::path path;
  TapeDialect tapeDialect = TapeDialect::Auto;
  QSize box;
  // What the serial program's read needs; `settings` is a copy the worker owns.
  std::shared_ptr<const MemorySettingsStore> settings;
  const VolumeInfo* volumes = nullptr;
  std::filesystem::path temporaryRoot;
};

struct PatternPreview {
  bool valid = false;  // the file was read and drawn
  QImage picture;      // the box's size: white, the pattern drawn on it
  ThumbnailGeometry geometry;
  DesignCounts counts;
};

// Reads, measures, places and draws one pattern (any thread).
PatternPreview loadPatternPreview(const PatternPreviewRequest& request);

// The sizes as the dialog shows them: millimetres from tenths ("123.4"), "0" when not positive.
QString previewMillimetres(std::int64_t tenths);

class PatternPreviewLoader : public QObject {
  Q_OBJECT

 public:
  explicit PatternPreviewLoader(QObject* parent = nullptr);
  ~PatternPreviewLoader() override;

  // Asks for a preview; returns its generation. A newer request makes this one stale.
  std::uint64_t request(PatternPreviewRequest request);
  // Makes every request made so far stale.
  void cancel();
  std::uint64_t generation() const { return worker_.generation(); }

 signals:
  // The preview of the newest request, on the thread the loader lives in.
  void loaded(std::uint64_t generation, const PatternPreview& preview);

 private:
  LatestRequestWorker<PatternPreviewRequest, PatternPreview> worker_;
};
