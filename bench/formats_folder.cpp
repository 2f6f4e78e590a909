// Reading a folder of 5,000 small .dst designs through the design reader, as a browser that
// thumbnails a whole folder does: once where no design has a sidecar (most .dst folders), once
// where every design has its "x.zv1". The first should cost little more than the second.
//   designs/s    items_per_second
//   listings     folder listings the sidecar look-up made per read of the whole folder (0 while
//                the listing made by the first read is kept)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "common/formats/DesignReader.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/TapeEncoder.h"

namespace {

constexpr int Designs = 5'000;
constexpr int StitchesPerDesign = 300;

void writeFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

class Folders {
 public:
  static Folders& get() {
    static Folders folders;
    return folders;
  }
  const std::filesystem::path& withoutSidecars() const { return plain_; }
  const std::filesystem::path& withSidecars() const { return paired_; }
  static std::string designName(int n) { return "design" + std::to_string(n) + ".dst"; }
  ~Folders() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

 private:
  Folders() {
    root_ = makeBenchFolder();
    plain_ = root_ / "plain";
    paired_ = root_ / "paired";
    std::filesystem::create_directory(plain_);
    std::filesystem::create_directory(paired_);
    std::mt19937 random(1);
    std::uniform_int_distribution<int> move(-121, 121);
    StitchList design;
    design.Append(StitchRecord::ColourChange(1));
    for (int i = 0; i < StitchesPerDesign; ++i) design.Append(StitchRecord::Move(move(random), move(random)));
    design.Append(StitchRecord::End());
    Bytes bytes = encodeTape(design, TapeDialect::Zorvo);
    bytes.insert(bytes.begin(), 512, 0x20);
    for (int n = 0; n < Designs; ++n) {
      const std::string file = designName(n);
      writeFile(plain_ / file, bytes.data(), bytes.size());
      writeFile(paired_ / file, bytes.data(), bytes.size());
      const SidecarHeader sidecar = SidecarHeader::Default(file);
      writeFile(sidecarPathFor(paired_ / file), sidecar.Data().data(), sidecar.Data().size());
    }
  }
  std::filesystem::path root_, plain_, paired_;
};

void ReadFolder(benchmark::State& state, bool sidecars) {
  const std::filesystem::path& folder = sidecars ? Folders::get().withSidecars() : Folders::get().withoutSidecars();
  std::vector<std::filesystem::path> paths;
  for (int n = 0; n < Designs; ++n) paths.push_back(folder / Folders::designName(n));
  const std::uint64_t listingsBefore = sidecarFolderListings();
  for (auto _ : state) {
    for (const auto& path : paths) {
      StitchList list;
      SidecarHeader header;
      TTajimaDST reader(list);
      if (!reader.ReadDstFile(path, header)) state.SkipWithError("read failed");
      benchmark::DoNotOptimize(list);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * Designs);
  state.counters["listings"] =
      static_cast<double>(sidecarFolderListings() - listingsBefore) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK_CAPTURE(ReadFolder, without_sidecars, false)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(ReadFolder, with_sidecars, true)->Unit(benchmark::kMillisecond)->MinTime(2.0);
