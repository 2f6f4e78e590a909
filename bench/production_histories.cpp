// The files of a full detailed history, 4096 records in jobs of three records with a power-off
// record now and then:
//   DetailedHistoryFiles  report text, schema, standard and arranged CSV written into a folder
//                         (target 50 ms for all four).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/BenchFolder.h"
#include "lan/production/model/ProductionReports.h"

namespace {

// Spreads a minute count over the timestamp fields under a fixed century and year. Months advance
// every 28 days, so the day stays within 1 to 28, and the second is the count modulo 7. For 1500
// minutes this gives month 1, day 1 + 1500 / 1440 = 2, hour 25 % 24 = 1, minute 0 and second 2.
HistoryTimestamp minuteOfDay(int minutes) {
  HistoryTimestamp t;
  t.century = 20;
  t.yearInCentury = 26;
  t.month = static_cast<std::uint8_t>(1 + minutes / (28 * 1440) % 12);
  t.day = static_cast<std::uint8_t>(1 + minutes / 1440 % 28);
  t.hour = static_cast<std::uint8_t>(minutes / 60 % 24);
  t.minute = static_cast<std::uint8_t>(minutes % 60);
  t.second = static_cast<std::uint8_t>(minutes % 7);
  return t;
}

// Fills every one of the MaxRecords slots. Three consecutive records form a job and share its user
// and design, and every fiftieth record (i % 50 == 49) carries user id 255 in place of the job's
// user.
void fillHistory(ProductionHistoryData& data) {
  data.hostName = "emb-01";
  const std::string machine = "ZV-1501-LINE-A";
  data.setReportedMachineName(ByteView(reinterpret_cast<const std::uint8_t*>(machine.data()), machine.size()));
  for (std::size_t i = 0; i < ProductionHistoryData::MaxRecords; ++i) {
    ProductionHistoryRecord& r = data.record(i);
    r.number = static_cast<std::int16_t>(i + 1);
    const int job = static_cast<int>(i / 3);
    r.userId = i % 50 == 49 ? 255 : static_cast<std::int16_t>(job % 20);
    const std::string user = "OPERATOR" + std::to_string(job % 20);
    // std::copy has no bound, so each name must fit its field. The longest written here are
    // "OPERATOR19" at ten characters and "D299" at four.
    std::copy(user.begin(), user.end(), r.userName.begin());
    r.designId = static_cast<std::int16_t>(job % 300);
    const std::string design = "D" + std::to_string(job % 300);
    std::copy(design.begin(), design.end(), r.designName.begin());
    r.output = static_cast<std::int16_t>(i % 12);
    r.stitches = static_cast<std::uint32_t>(1000 + i * 37);
    // Records start 20 minutes apart and end 15 minutes later. The last of 4096 starts at minute
    // 81900, which is month 3, day 1, 21:00.
    r.start = minuteOfDay(static_cast<int>(i) * 20);
    r.end = minuteOfDay(static_cast<int>(i) * 20 + 15);
    r.pauseSeconds = static_cast<std::uint32_t>(i % 300);
    r.threadBreaks = static_cast<std::int16_t>(i % 4);
    r.errors = static_cast<std::int16_t>(i % 2);
  }
  data.setRecordCount(ProductionHistoryData::MaxRecords);
}

void DetailedHistoryFiles(benchmark::State& state) {
  const std::filesystem::path folder = makeBenchFolder();
  if (folder.empty()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  ProductionHistoryData data;
  fillHistory(data);
  const BuiltInReportTemplates templates;
  for (auto _ : state) {
    // The writes are chained with &&, so the first one that fails stops the rest of that
    // iteration. Each iteration overwrites the same names in the same folder.
    const bool ok = WriteReportText(data, ReportKind::Detailed, folder).ok &&
                    WriteReportSchema(templates, ReportKind::Detailed, data.hostName, 0, folder).ok &&
                    WriteReportCsv(data, ReportKind::Detailed, folder / "standard.csv").ok &&
                    WriteReportCsv(data, ReportKind::Detailed | ReportKind::ArrangedCsv, folder / "arranged.csv").ok;
    if (!ok) state.SkipWithError("a file was not written");
  }
  // The report text is named after the hostName set in fillHistory, so the two must change
  // together. file_size without an error_code throws if the file is absent.
  state.counters["text_bytes"] = static_cast<double>(std::filesystem::file_size(folder / "emb-01.zvo"));
  std::filesystem::remove_all(folder);
}
BENCHMARK(DetailedHistoryFiles)->Unit(benchmark::kMillisecond);

}  // namespace
