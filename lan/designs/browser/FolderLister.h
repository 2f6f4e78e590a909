#pragma once
// Lists folders for the browser off the UI thread, so a slow or network folder never freezes
// the window. Each request gets a generation number; only the newest request's result is
// delivered, older ones are dropped (a request not yet started is not even read). At most one
// folder is read at a time.

#include <QObject>

#include <cstdint>
#include <filesystem>
#include <functional>

#include "common/services/LatestRequestWorker.h"
#include "lan/designs/browser/DesignListing.h"

namespace browser {

class FolderLister : public QObject {
  Q_OBJECT

 public:
  using ListFunction = std::function<FolderListing(const std::filesystem::path&)>;

  // `list` reads one folder on the worker thread (listDesignFolder unless a test gives another).
  explicit FolderLister(QObject* parent = nullptr, ListFunction list = {});
  ~FolderLister() override;

  // Asks for a listing; returns its generation. A newer request makes this one stale.
  std::uint64_t request(const std::filesystem::path& folder);
  // Makes every request made so far stale (the window closes or empties its list).
  void cancel();
  std::uint64_t generation() const { return worker_.generation(); }

 signals:
  // The listing of the newest request, on the thread the lister lives in.
  void listed(std::uint64_t generation, const browser::FolderListing& listing);

 private:
  LatestRequestWorker<std::filesystem::path, FolderListing> worker_;
};

}  // namespace browser
