// One typed letter in the layout window (target 50 ms): the window, shown offscreen, holds a
// line of 20 letters of 1,500 stitches from a letters folder; typing "A" looks the letter file
// up, binds the tape plug-in, reads the file, places the letter at the end of the line and
// draws the layout again. Between rounds (untimed) Backspace takes the letter away again.
//
// The benchmark keeps its settings in its own folder (XDG_CONFIG_HOME), never the user's.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <filesystem>
#include <system_error>
#include <vector>

#include "bench/BenchFolder.h"
#include "common/core/LanSettings.h"
#include "common/formats/StitchRecord.h"
#include "common/formats/ZorvoTap.h"
#include "common/services/QtSettingsStore.h"
#include "lan/lettering/TfrmArranger.h"
#include "tests/lan/lettering/ArrangerProbe.h"

namespace {

constexpr int LettersInLine = 20;
constexpr int StitchesPerLetter = 1500;

// A letter 6 mm wide and 10 mm high: a zig-zag of 60 units across that climbs and falls by one
// unit a stitch, 100 stitches each way.
std::vector<StitchRecord> letterStitches() {
  std::vector<StitchRecord> items{{StitchRecord::ColourChangeByte, 0x00}, {0x00, 0xFF}};
  for (int n = 0; n < StitchesPerLetter; ++n)
    items.push_back(StitchRecord::Move(n % 2 == 0 ? 60 : -60, (n / 100) % 2 == 0 ? 1 : -1));
  items.push_back(StitchRecord::End());
  return items;
}

// The bench folder, made once for the whole run and removed when the program ends: the letters
// folder and the settings that register it. The settings' folder is read once per process, so it
// is the same for every run of the benchmark.
struct BenchFiles {
  BenchFiles() {
    const std::filesystem::path& folder = owned.path();
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((folder / "config").string()));
    const std::filesystem::path letters = folder / "letters";
    std::filesystem::create_directory(letters);
    writeZorvoTapFile(letterStitches(), letters / "Upper_A.tap");
    const auto settings = openLanSettings();
    writeString(*settings, LanSettings::LetterFolder, letters.string() + "/");
  }

  OwnedBenchFolder owned;
};

void prepareFiles() { static const BenchFiles files; }

struct LineOfLetters {
  LineOfLetters() {
    prepareFiles();
    ArrangerProbe::plugins_(window) = PluginBinder(ZV_PLUGIN_DIR);
    window.resize(783, 596);
    window.show();
    QCoreApplication::processEvents();
    for (int n = 0; n < LettersInLine; ++n) window.FormKeyPress(U'A');
  }
  ~LineOfLetters() { ArrangerProbe::modified(window) = false; }
  int letters() {
    return ArrangerProbe::currentLine(window) ? ArrangerProbe::currentLine(window)->GetObjectCount() : 0;
  }

  TfrmArranger window;
};

void TypedLetter(benchmark::State& state) {
  LineOfLetters layout;
  if (layout.letters() != LettersInLine) {
    state.SkipWithError("the letters were not placed");
    return;
  }
  for (auto _ : state) {
    layout.window.FormKeyPress(U'A');
    state.PauseTiming();
    layout.window.FormKeyPress(U'\b');
    state.ResumeTiming();
  }
  if (layout.letters() != LettersInLine) state.SkipWithError("typing and Backspace did not balance");
}
BENCHMARK(TypedLetter)->Unit(benchmark::kMillisecond);

}  // namespace
