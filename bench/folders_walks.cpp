// The folder work of a machine's requests on its own: a listing of a folder of 5,000 designs,
// and a name search over a tree of 50,000 files (by walking it and through a search list).
#include <benchmark/benchmark.h>

#include "bench/folders_trees.h"
#include "common/protocol/folders/BrowseFolder.h"
#include "common/protocol/folders/DesignSearch.h"
#include "common/protocol/folders/FolderEntries.h"
#include "common/protocol/folders/SearchListFile.h"

namespace {

// designFolder and searchTree make exactly this many files.
constexpr int ListedDesigns = 5000;
constexpr int SearchedFiles = 50000;

void ListingOf5000Designs(benchmark::State& state) {
  BenchTree tree;
  const auto folder = BenchTree::designFolder(tree.root(), ListedDesigns);
  folders::BrowseFolder browse(folder);
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Both browse.list() and the building of the reply are timed on every iteration.
    const Bytes reply = folders::buildFolderListingReply(browse.list());
    bytes = reply.size();
    benchmark::DoNotOptimize(reply.data());
  }
  // Size of the last reply built.
  state.counters["reply_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(ListingOf5000Designs)->Unit(benchmark::kMillisecond);

void NameSearchOver50000Files(benchmark::State& state) {
  BenchTree tree;
  // The tree is built once, before timing, and searched from its canonical path.
  const auto root = *folders::canonicalFolder(BenchTree::searchTree(tree.root(), SearchedFiles));
  int found = 0;
  for (auto _ : state) {
    // No search list is passed, so this times the walk; found is the match count of the last
    // search.
    found = folders::findDesignByName(root, std::nullopt, "design49998").count;
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = found;
}
BENCHMARK(NameSearchOver50000Files)->Unit(benchmark::kMillisecond);

void NameSearchThroughTheSearchList(benchmark::State& state) {
  BenchTree tree;
  const auto root = *folders::canonicalFolder(BenchTree::searchTree(tree.root(), SearchedFiles));
  // The list file sits beside the tree, not inside it, so the searched tree holds only its 50,000
  // files.
  const auto list = tree.root() / folders::SearchListFileName;
  // Written once before timing; each iteration reads it back from disk, so that read is timed with
  // the lookup.
  folders::writeSearchList(list, folders::scanDesignFolder(root));
  int found = 0;
  for (auto _ : state) {
    found = folders::findDesignByName(root, folders::readSearchList(list), "design49998").count;
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = found;
}
BENCHMARK(NameSearchThroughTheSearchList)->Unit(benchmark::kMillisecond);

void SearchListScanOf50000Files(benchmark::State& state) {
  BenchTree tree;
  const auto root = *folders::canonicalFolder(BenchTree::searchTree(tree.root(), SearchedFiles));
  std::size_t designs = 0;
  for (auto _ : state) {
    // Times the scan alone; designs counts what it kept of the six kinds of generated files.
    designs = folders::scanDesignFolder(root).size();
    benchmark::DoNotOptimize(designs);
  }
  state.counters["designs"] = static_cast<double>(designs);
}
BENCHMARK(SearchListScanOf50000Files)->Unit(benchmark::kMillisecond);

}  // namespace
