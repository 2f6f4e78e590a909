// The production design list: 4096 registered designs, 4 records to each of 1024 design files
// (interleaved), listed from their record files in a folder and grouped by design file
// (target 100 ms); and the grouping alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "bench/BenchFolder.h"
#include "bench/SettledAllocator.h"
#include "common/protocol/transfer/ProductionRecords.h"
#include "lan/production/model/DesignDataList.h"

namespace {

constexpr int Records = 4096;
constexpr int DesignFiles = 1024;

std::string designPath(int n) {
  return "/srv/designs/customer/design" + std::to_string(n % DesignFiles) + ".tap";
}

// The folder of record files, made once.
const std::filesystem::path& designDataFolder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path root = makeBenchFolder();
    for (int n = 0; n < Records; ++n) {
      DesignDataRecord record;
      char number[16];
      std::snprintf(number, sizeof number, "D%05d", n);
      record.designNo = number;
      record.designName = "design " + std::to_string(n % DesignFiles);
      record.designPath = designPath(n);
      record.colorCount = 8;
      const Bytes bytes = record.write();
      std::ofstream out(root / (record.designNo + ".dat"), std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    return root;
  }();
  return folder;
}

struct RemoveFolder {
  ~RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(designDataFolder(), ignored);
  }
};

void ListAndGroupDesignData(benchmark::State& state) {
  // The folder first, so that it is still there when the remover runs at exit.
  const std::filesystem::path& folder = designDataFolder();
  static RemoveFolder removeAtEnd;
  for (auto _ : state) {
    const auto entries = ListDesignData(folder);
    const auto groups = GroupDesignData(entries);
    if (entries.size() != Records || groups.size() != DesignFiles) state.SkipWithError("wrong list");
    benchmark::DoNotOptimize(groups.data());
  }
}

void GroupDesignDataOnly(benchmark::State& state) {
  std::vector<DesignListEntry> entries;
  for (int n = 0; n < Records; ++n)
    entries.push_back({"D" + std::to_string(n) + ".dat", "D" + std::to_string(n), "design", designPath(n)});
  const SettledLoop settled(state);
  for (auto _ : state) {
    const auto groups = GroupDesignData(entries);
    benchmark::DoNotOptimize(groups.data());
  }
}

}  // namespace

BENCHMARK(ListAndGroupDesignData)->Unit(benchmark::kMillisecond);
BENCHMARK(GroupDesignDataOnly)->Unit(benchmark::kMillisecond);
