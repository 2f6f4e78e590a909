// Read and write throughput of a 1,000,000-stitch design in each form, the memory a read list
// takes per record, and dialect detection on a 1 GiB file (a bounded prefix only).
//   records/s  items_per_second
//   list B/rec bytes of list storage per record after a read
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "common/formats/BlockColourRule.h"
#include "common/formats/DesignReader.h"
#include "common/formats/NeedleColours.h"
#include "common/formats/TapeDecoder.h"
#include "common/formats/TapeEncoder.h"

namespace {

constexpr int Stitches = 1'000'000;

struct Form {
  const char* name;
  TapeDialect dialect;
  bool dstFamily;
};
const Form Forms[] = {
    {"tap_zorvo", TapeDialect::Zorvo, false}, {"tap_brd", TapeDialect::Brd, false}, {"tap_zsk", TapeDialect::Zsk, false},
    {"dst", TapeDialect::Zorvo, true},        {"dsb", TapeDialect::Brd, true},      {"dsz", TapeDialect::Zsk, true},
};

class Workspace {
 public:
  static Workspace& get() {
    static Workspace workspace;
    return workspace;
  }
  const StitchList& design() const { return design_; }
  std::filesystem::path file(const Form& form) const {
    return folder_ / (std::string("design.") + (form.dstFamily ? form.name : "tap") + "_" + form.name);
  }
  const std::filesystem::path& folder() const { return folder_; }
  ~Workspace() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  Workspace() {
    folder_ = makeBenchFolder();
    std::mt19937 random(1);
    std::uniform_int_distribution<int> move(-121, 121);
    design_.Append(StitchRecord::ColourChange(1));
    for (int i = 0; i < Stitches; ++i) {
      if (i % 50'000 == 49'999) design_.Append(StitchRecord::ColourChange(0));
      if (i % 100 == 99) design_.Append(StitchRecord::JumpMarker());
      design_.Append(StitchRecord::Move(move(random), move(random)));
    }
    design_.Append(StitchRecord::End());
    for (const Form& form : Forms) {
      Bytes bytes = encodeTape(design_, form.dialect);
      if (form.dstFamily) bytes.insert(bytes.begin(), 512, 0x20);
      std::ofstream out(file(form), std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
  }
  std::filesystem::path folder_;
  StitchList design_;
};

TapeReadPolicy policyOf(const Form& form) {
  if (!form.dstFamily) return TapeReadPolicy::Tap(form.dialect);
  return form.dialect == TapeDialect::Zorvo ? TapeReadPolicy::Dst()
         : form.dialect == TapeDialect::Brd ? TapeReadPolicy::Dsb()
                                            : TapeReadPolicy::Dsz();
}

// The whole read as the viewer does it: file, sidecar look-up, decode.
void ReadFile(benchmark::State& state, const Form& form) {
  const auto path = Workspace::get().file(form);
  std::size_t records = 0, bytes = 0;
  for (auto _ : state) {
    StitchList list;
    SidecarHeader header;
    std::uint32_t needleZero = 1;
    const DesignReadResult result = readTapeDesign(path, header, list, policyOf(form), SidecarPlacement::BesideDesign,
                                                   {}, needleZero);
    if (!result) state.SkipWithError("read failed");
    records = list.Count();
    bytes = list.CapacityBytes();
    benchmark::DoNotOptimize(list);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * records));
  state.counters["list B/rec"] = static_cast<double>(bytes) / static_cast<double>(records);
}

void Decode(benchmark::State& state, const Form& form) {
  Bytes file = encodeTape(Workspace::get().design(), form.dialect);
  if (form.dstFamily) file.insert(file.begin(), 512, 0x20);
  const NeedleColours needles;
  std::size_t records = 0;
  for (auto _ : state) {
    StitchList list;
    std::uint32_t needleZero = 1;
    BlockColourRule colours({}, needles, needleZero);
    decodeTape(file, policyOf(form), colours, list);
    records = list.Count();
    benchmark::DoNotOptimize(list);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * records));
}

void Encode(benchmark::State& state, const Form& form) {
  const StitchList& design = Workspace::get().design();
  for (auto _ : state) {
    Bytes bytes = encodeTape(design, form.dialect);
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * design.Count()));
}

// Encode plus the atomic save (temporary file, flush to disk, rename).
void WriteFile(benchmark::State& state, const Form& form) {
  const StitchList& design = Workspace::get().design();
  const auto path = Workspace::get().folder() / (std::string("written_") + form.name);
  for (auto _ : state) {
    if (!writeTapeFile(design, form.dialect, path)) state.SkipWithError("write failed");
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * design.Count()));
}

void DetectLargeFile(benchmark::State& state) {
  const auto path = Workspace::get().folder() / "zeros.tap";
  {
    std::ofstream touch(path);
  }
  std::filesystem::resize_file(path, 1ull << 30);
  for (auto _ : state) benchmark::DoNotOptimize(DetectTapeDialect(path));
}

const bool registered = [] {
  for (const Form& form : Forms) {
    benchmark::RegisterBenchmark((std::string("ReadFile/") + form.name).c_str(), ReadFile, form)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("Decode/") + form.name).c_str(), Decode, form)
        ->Unit(benchmark::kMillisecond);
    if (!form.dstFamily) {
      benchmark::RegisterBenchmark((std::string("Encode/") + form.name).c_str(), Encode, form)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark((std::string("WriteFile/") + form.name).c_str(), WriteFile, form)
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::RegisterBenchmark("DetectDialect/1GiB_of_zeros", DetectLargeFile)->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
