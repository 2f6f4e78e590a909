#pragma once
// Design pictures read and drawn off the UI thread. A loader hands its requests to the
// program's picture pool (a bounded set of worker threads); each job reads one design, measures
// it, fits it to its box and draws it into a QImage; the result comes back to the loader's
// thread through the event loop.
//
// Generations: a loader's results belong to the generation in which they were requested.
// StartGeneration() (a new listing, a new design for the same box, a closing window) makes every
// earlier request stale: jobs not yet started skip their work, and results that still arrive
// are dropped, so a picture never lands on an item it was not made for. Destroying the loader
// does the same.

#include <QImage>
#include <QMetaType>
#include <QObject>
#include <QSize>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "common/formats/ThumbnailGeometry.h"
#include "lan/designs/pictures/DesignPictureRead.h"

class QThreadPool;
class SettingsStore;

// What a look at a file (a stat, never an open) tells of it: enough to see that it changed.
struct PictureFileStamp {
  bool exists = false;
  qint64 size = -1;
  qint64 modifiedNanoseconds = 0;
  quint64 device = 0;
  quint64 inode = 0;
  friend bool operator==(const PictureFileStamp&, const PictureFileStamp&) = default;
};
PictureFileStamp pictureFileStamp(const QString& path);

struct PictureRequest {
  quint64 key = 0;  // the caller's item; comes back with the result
  QString path;
  PictureReadRule rule = PictureReadRule::BrowserThumbnail;
  TapeDialect tapDialect = TapeDialect::Auto;  // only under PictureReadRule::FileInformation
  QSize box{64, 64};
  QSize smallBox;  // when valid: also the picture stretched to this size
  // The job first looks at the file (the result's stamp). A file that still matches
  // `drawnStamp` (missing then and now included) is not read: the result is `unchanged`. A
  // missing file is not read either.
  bool stampFile = false;
  std::optional<PictureFileStamp> drawnStamp;
};

struct PictureResult {
  quint64 generation = 0;
  quint64 key = 0;
  QString path;
  bool attempted = false;  // the path's kind is read under the request's rule
  DesignReadStatus status = DesignReadStatus::NotFound;
  QImage image;       // box size: white, with whatever the read produced drawn on it
  QImage smallImage;  // only when asked for
  ThumbnailGeometry geometry;
  DesignCounts counts;
  DrawnEnd end;
  PictureFileStamp stamp;  // only when the request asked for it
  bool unchanged = false;  // the file still matches the request's drawnStamp: nothing was read
  // The design was read: the picture shows it. Otherwise the item keeps what it showed.
  bool readOk() const { return attempted && status == DesignReadStatus::Ok; }
};
Q_DECLARE_METATYPE(PictureResult)

// What the readers need besides the path: the settings that hold the needle colours, the
// volume layer and the data folder (sidecars of designs on read-only media lie below it).
struct PictureReadSetup {
  const SettingsStore* settings = nullptr;  // nullptr: the default needle colours
  // Must answer from any thread; nullptr counts every path as a fixed disk.
  const VolumeInfo* volumes = nullptr;
  std::filesystem::path temporaryRoot;
};

class PictureLoader : public QObject {
  Q_OBJECT

 public:
  explicit PictureLoader(QObject* parent = nullptr);
  ~PictureLoader() override;

  // The program's read setup, which every loader takes afresh for each request: the needle
  // colours are read from its settings when the request is made (the operator may change them
  // while windows are open), never by the workers. Until the program sets a source of its own:
  // the LAN program's settings, the volume layer of the mount table and the data folder.
  using ReadSetupSource = std::function<PictureReadSetup()>;
  static void SetProgramReadSetup(ReadSetupSource source);
  static PictureReadSetup ProgramReadSetup();

  // A setup for this loader's requests in place of the program's (tools and tests); its
  // settings are read for each request too.
  void SetReadSetup(const PictureReadSetup& setup);

  quint64 generation() const;
  // Every earlier request becomes stale. Returns the new generation.
  quint64 StartGeneration();
  void Request(const PictureRequest& request);
  // Requests of the current generation whose result has not been delivered yet.
  int pendingCount() const { return pending_; }

  // The program's picture pool: at most as many threads as the machine has cores (2 to 8).
  static QThreadPool* pool();

 signals:
  // Every result of the current generation, on the loader's thread.
  void pictureReady(const PictureResult& result);

 private:
  struct Channel;
  struct ReadSnapshot;
  void deliver(const PictureResult& result);

  // The setup of a request, made now; the last one is used again while nothing changed.
  std::shared_ptr<const ReadSnapshot> snapshotForRequest();

  std::shared_ptr<Channel> channel_;
  std::optional<PictureReadSetup> ownSetup_;
  std::shared_ptr<const ReadSnapshot> snapshot_;
  int pending_ = 0;
};

// One job, done on the calling thread: read, measure, fit and draw. For the workers, the
// benchmarks and callers that must have the picture at once.
PictureResult renderPicture(const PictureRequest& request, const DesignReadContext& context);
