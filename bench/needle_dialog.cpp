// zorvolink's Needle selection over a pattern of a million stitches in 250 colour blocks, with
// the serial policy (sidecars in use) and the program's store writing beside the pattern in a
// temporary folder: the dialog's opening up to its first show, and OK (commit of the work copies
// into the pattern, the header, the 3072-byte write). Targets: open 150 ms, OK 100 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <random>

#include "common/core/SerialSettings.h"
#include "common/core/Settings.h"
#include "common/formats/DesignDialogData.h"
#include "common/formats/DesignViewData.h"
#include "common/formats/DriveKind.h"
#include "common/widgets/params/TneedleForm.h"
#include "serial/app/PatternParameterDialogs.h"
#include "serial/patterns/ActiveSidecarStore.h"

namespace {

// With 250 blocks, each block holds 1,000,000 / 250 = 4,000 moves. The list then comes to
// 1,000,000 moves, 250 colour changes and one end record, 1,000,251 records in all, which is the
// count reserved below.
constexpr std::size_t Stitches = 1'000'000;
constexpr int Blocks = 250;

// Blocks of back-and-forth stitches, a colour change every Stitches / Blocks stitches.
DesignViewData millionStitchPattern(const std::filesystem::path& folder) {
  DesignViewData data;
  data.designPath = folder / "million.tap";
  // A fixed seed makes every run build the same pattern, with each move stepping from -40 to 40 on
  // both axes.
  std::mt19937 random(11);
  std::uniform_int_distribution<int> step(-40, 40);
  data.stitches.Reserve(Stitches + Blocks + 1);
  const std::size_t perBlock = Stitches / Blocks;
  for (std::size_t i = 0; i < Stitches; ++i) {
    // Blocks start at moves 0, 4,000, 8,000 … 996,000 and are numbered k = 1 to 250. Each block's
    // record count of 4,001 covers its colour change and its 4,000 moves.
    if (i % perBlock == 0) {
      const int k = static_cast<int>(i / perBlock) + 1;
      data.stitches.Append(StitchRecord::ColourChange(static_cast<std::uint8_t>(k)));
      ColorBlock block;
      block.color = k;
      block.firstStitch = static_cast<std::int32_t>(i);
      block.recordCount = static_cast<std::int32_t>(perBlock + 1);
      block.number = k;
      data.colorBlocks.push_back(block);
    }
    data.stitches.Append(StitchRecord::Move(step(random), step(random)));
  }
  // The end record closes the list, and the header, the pattern info and the count all carry the
  // same 250 colour changes.
  data.stitches.Append(StitchRecord::End());
  data.header = SidecarHeader::Default("million.tap", SidecarNameRule::Serial);
  data.header.SetColorChangeCount(Blocks);
  data.patternInfo.colorChanges = Blocks;
  data.colorChangeCount = Blocks;
  data.designOpen = true;
  return data;
}

struct Bench {
  // data is built from folder's path, so folder must stay declared before data, because members
  // are constructed in declaration order. The context is made after the Zv1Rd setting is written.
  Bench() : data(millionStitchPattern(folder.path().toStdString())) {
    writeInt(settings, SerialSettings::Zv1Rd, 0);
    context = DesignReadContext::serialProgram(&settings, &drives, folder.path().toStdString());
  }
  // Gathers the pattern's parts from data, together with the drives, into the dialog's input. It
  // is built once per benchmark and handed to every dialog.
  NeedleDialogData dialogData() {
    DesignViewData& d = data;
    return NeedleDialogData{d.stitches,         d.colorBlocks,      d.needleColors,          d.header,
                            d.needleEntry,      d.colorChangeCount, d.colorChangeList,       d.colorChangeWorkList,
                            d.designInfo,       d.patternInfo,      d.cells.needleUse,       d.cells.edited,
                            d.cells.settingsChanged, d.cells.needleUseWord, 15,              false,
                            d.designPath,       drives};
  }
  ParameterDialogPolicy policy() {
    ParameterDialogPolicy p = SerialParameterPolicy(
        settings, [this](QWidget* owner, SidecarDialog, SidecarHeader& record, const SidecarValues& put) {
          put(record);
          SidecarSaveResult result;
          result.outcome = zorvolink::SaveActiveSidecar(owner, data.designPath, record, context)
                               ? SidecarSaveOutcome::Saved
                               : SidecarSaveOutcome::WriteFailed;
          return result;
        });
    p.hasBorerBox = true;
    return p;
  }

  QTemporaryDir folder;
  MemorySettingsStore settings;
  FixedDrives drives;
  DesignReadContext context;
  DesignViewData data;
};

void NeedleDialogOpen(benchmark::State& state) {
  Bench bench;
  NeedleDialogData data = bench.dialogData();
  // Times the construction, the first show, one pass over pending events and the reading of the
  // needles shown; only hiding is paused.
  for (auto _ : state) {
    TneedleForm dialog(nullptr, data, bench.policy());
    dialog.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(dialog.ShownNeedles());
    state.PauseTiming();
    dialog.hide();
    state.ResumeTiming();
  }
  state.counters["stitches"] = static_cast<double>(bench.data.stitches.Count());
  state.counters["blocks"] = static_cast<double>(bench.data.colorBlocks.size());
}
BENCHMARK(NeedleDialogOpen)->Unit(benchmark::kMillisecond);

void NeedleDialogOkCommitAndWrite(benchmark::State& state) {
  Bench bench;
  NeedleDialogData data = bench.dialogData();
  int needle = 1;
  // Only the OK click is timed. Building, showing, the needle press and the dialog's destruction
  // all run with timing paused.
  for (auto _ : state) {
    state.PauseTiming();
    auto dialog = std::make_unique<TneedleForm>(nullptr, data, bench.policy());
    dialog->show();
    QApplication::processEvents();
    // A change on the first block, so that OK has something to commit.
    needle = needle % 15 + 1;
    // needle % 15 + 1 cycles 2, 3, … 15, then 1, so consecutive iterations press a different
    // needle than the one before.
    dialog->NeedlePanelPressed(needle);
    state.ResumeTiming();
    dialog->btnNeedleOk->click();
    state.PauseTiming();
    // A run in which OK wrote no sidecar is marked as failed.
    if (!dialog->SidecarWritten()) state.SkipWithError("the sidecar was not written");
    dialog.reset();
    state.ResumeTiming();
  }
  state.counters["stitches"] = static_cast<double>(bench.data.stitches.Count());
}
BENCHMARK(NeedleDialogOkCommitAndWrite)->Unit(benchmark::kMillisecond);

}  // namespace
