#pragma once
// What the browser window's tests share: real design files in a temporary folder, a private
// settings file, boxes that answer questions as told and record every box, and a way to hold
// the picture workers so that thumbnails stay pending while a test acts.

#include <QDialog>
#include <QSemaphore>
#include <QThreadPool>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/formats/StitchList.h"
#include "common/formats/TapeEncoder.h"
#include "common/services/QtSettingsStore.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "lan/designs/browser/TfrmPattern.h"
#include "lan/designs/pictures/PictureLoader.h"
#include "tests/common/formats/FormatsTestSupport.h"
#include "tests/support/FormTestSupport.h"
#include "tests/support/TempFolder.h"

namespace pattern_test {

inline QString qpath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }
inline QString folderOf(const TempFolder& folder) { return qpath(folder.path()) + QLatin1Char('/'); }

// A small readable design: one colour block of a few stitches.
inline StitchList smallDesign() { return listFrom("C1 (40,0) (0,40) (-40,0) E"); }

inline std::filesystem::path writeTap(const std::filesystem::path& path) {
  writeTapeFile(smallDesign(), TapeDialect::Zorvo, path);
  return path;
}

inline std::filesystem::path writeDst(const std::filesystem::path& path) {
  Bytes bytes = tajimaHeader();
  const Bytes body = encodeTape(smallDesign(), TapeDialect::Zorvo);
  bytes.insert(bytes.end(), body.begin(), body.end());
  writeBytes(path, asString(bytes));
  return path;
}

// A design no reader takes: a sparse file above the 64 MiB cap of design files.
inline std::filesystem::path writeUnreadable(const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary);
  out.seekp(65LL * 1024 * 1024);
  out.put('\0');
  return path;
}

struct RecordedQuestion {
  QString text;
};

// Every box recorded; Yes/No questions answered with `answer`.
class AnsweringBoxes final : public MessageBoxKind {
 public:
  explicit AnsweringBoxes(int answer = mrYes) : answer(answer) { useMessageBoxKind(this); }
  ~AnsweringBoxes() override { useMessageBoxKind(nullptr); }
  AnsweringBoxes(const AnsweringBoxes&) = delete;
  AnsweringBoxes& operator=(const AnsweringBoxes&) = delete;

  void showOk(QWidget*, Icon, const QString&, const QString& text) override { shown.push_back(text); }
  QDialog* openOk(QWidget*, Icon, const QString&, const QString& text) override {
    shown.push_back(text);
    auto* box = new QDialog;
    box->deleteLater();
    return box;
  }
  int askOkCancel(QWidget*, const QString& text) override {
    asked.push_back(text);
    return mrCancel;
  }
  int askYesNo(QWidget*, const QString&, const QString& text) override {
    asked.push_back(text);
    return answer;
  }

  int answer;
  std::vector<QString> shown;
  std::vector<QString> asked;
};

// Holds every thread of the program's picture pool until released (or destroyed), so the
// browser's thumbnail requests wait in the queue.
class HeldPicturePool {
 public:
  HeldPicturePool() {
    QThreadPool* pool = PictureLoader::pool();
    threads_ = pool->maxThreadCount();
    for (int i = 0; i < threads_; ++i) {
      pool->start([this] {
        started_.release();
        gate_.acquire();
      });
    }
    started_.acquire(threads_);
  }
  ~HeldPicturePool() { release(); }
  HeldPicturePool(const HeldPicturePool&) = delete;
  HeldPicturePool& operator=(const HeldPicturePool&) = delete;
  void release() {
    if (released_) return;
    released_ = true;
    gate_.release(threads_);
  }

 private:
  int threads_ = 0;
  bool released_ = false;
  QSemaphore started_;
  QSemaphore gate_;
};

// A browser over a private settings file, its pictures read without the program's setup.
struct Browser {
  Browser(const TempFolder& scratch, PatternBrowserHost host = {})
      : settings(QtSettingsStore::forFile(qpath(scratch.path() / "browser.ini"))) {
    host.settings = settings.get();
    window = std::make_unique<TfrmPattern>(nullptr, std::move(host));
    PictureReadSetup setup;
    setup.temporaryRoot = scratch.path();
    window->setPictureReadSetup(setup);
  }
  // Opens `folder` and waits until its listing and every thumbnail are in.
  bool open(const QString& folder) {
    window->OpenFolder(folder);
    return settle();
  }
  bool settle() {
    return formtest::waitFor([this] { return window->ListingComplete() && !window->ThumbnailsPending(); });
  }
  std::unique_ptr<QtSettingsStore> settings;
  std::unique_ptr<TfrmPattern> window;
};

}  // namespace pattern_test
