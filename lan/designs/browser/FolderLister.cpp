/*
 * Wraps a LatestRequestWorker so that listings run on its thread and their results arrive as the
 * listed signal.
 */
#include "lan/designs/browser/FolderLister.h"

#include <utility>

namespace browser {

// An empty `list` falls back to listDesignFolder; each result the worker delivers is emitted as
// listed.
FolderLister::FolderLister(QObject* parent, ListFunction list)
    : QObject(parent),
      worker_(this, list ? std::move(list) : ListFunction(listDesignFolder),
              [this](std::uint64_t generation, const FolderListing& listing) { emit listed(generation, listing); }) {}

FolderLister::~FolderLister() = default;

std::uint64_t FolderLister::request(const std::filesystem::path& folder) { return worker_.request(folder); }

void FolderLister::cancel() { worker_.cancel(); }

}  // namespace browser
