// Listing a folder of 5,000 designs for the browser (target: the first full list within
// 200 ms): the listing on its own, and from the lister's request to its result on the UI
// thread, which is what the window waits for.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/EventLoopWait.h"
#include "bench/folders_trees.h"
#include "lan/designs/browser/DesignListing.h"
#include "lan/designs/browser/FolderLister.h"

namespace {

constexpr int ListedDesigns = 5000;

// The browser's folder: the designs of the folder benchmarks plus files of other kinds and
// sub-folders, which the listing passes over or puts first.
std::filesystem::path browserFolder(const BenchTree& tree) {
  const auto folder = BenchTree::designFolder(tree.root(), ListedDesigns);
  for (int i = 0; i < 500; ++i) BenchTree::file(folder / ("note" + std::to_string(i) + ".txt"), "x");
  for (int i = 0; i < 50; ++i) std::filesystem::create_directory(folder / ("folder" + std::to_string(i)));
  return folder;
}

void ListingOf5000Designs(benchmark::State& state) {
  BenchTree tree;
  const auto folder = browserFolder(tree);
  std::size_t entries = 0;
  for (auto _ : state) {
    const auto listing = browser::listDesignFolder(folder);
    entries = listing.entries.size();
    benchmark::DoNotOptimize(listing.entries.data());
  }
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(ListingOf5000Designs)->Unit(benchmark::kMillisecond);

void ListerRequestToFullListOf5000Designs(benchmark::State& state) {
  BenchTree tree;
  const auto folder = browserFolder(tree);
  browser::FolderLister lister;
  std::uint64_t delivered = 0;
  std::size_t entries = 0;
  QObject::connect(&lister, &browser::FolderLister::listed, &lister,
                   [&](std::uint64_t generation, const browser::FolderListing& listing) {
                     delivered = generation;
                     entries = listing.entries.size();
                   });
  for (auto _ : state) {
    const std::uint64_t generation = lister.request(folder);
    if (!runUntil([&] { return delivered == generation; }, 10000, 1)) {
      state.SkipWithError("the listing did not arrive");
      break;
    }
  }
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(ListerRequestToFullListOf5000Designs)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
