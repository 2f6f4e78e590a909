// A 1 MiB pattern sent by the main window over the machine's USB pipes (a device folder of
// FIFOs, the simulated machine reading the other ends), from the Send to the report of its
// end. The state check's 0.8 s is not counted: the wait ends as soon as the machine's answer
// is in (the program itself waits the full 0.8 s).
#include <benchmark/benchmark.h>

#include <QDialog>
#include <QSettings>
#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <string>

#include "bench/EventLoopWait.h"
#include "common/formats/DriveKind.h"
#include "common/services/DataFolder.h"
#include "common/widgets/MessageBoxes.h"
#include "serial/app/TMainForm.h"
#include "serial/link/SerialLink.h"
#include "tools/simulator/UsbMachine.h"

namespace {

// Boxes counted, never shown.
class CountedBoxes final : public MessageBoxKind {
 public:
  CountedBoxes() { useMessageBoxKind(this); }
  ~CountedBoxes() override { useMessageBoxKind(nullptr); }
  void showOk(QWidget*, Icon, const QString&, const QString& text) override { last = text, ++count; }
  QDialog* openOk(QWidget*, Icon, const QString&, const QString& text) override {
    last = text;
    ++count;
    auto* box = new QDialog;
    box->deleteLater();
    return box;
  }
  int askOkCancel(QWidget*, const QString&) override { return 0; }
  int askYesNo(QWidget*, const QString&, const QString&) override { return 0; }
  int count = 0;
  QString last;
};

void UsbPatternSendOneMebibyte(benchmark::State& state) {
  QTemporaryDir folder;
  const QString devices = folder.filePath(QStringLiteral("devices"));
  const QString pattern = folder.filePath(QStringLiteral("large.tap"));
  {
    std::ofstream out(pattern.toStdString(), std::ios::binary);
    const std::string bytes(1 << 20, '\x21');
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  DataFolder::set(folder.filePath(QStringLiteral("data")));
  {
    QSettings settings(folder.filePath(QStringLiteral("ZorvoLink.ini")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("METHODCOMM/CommMethod"), QStringLiteral("1"));
    settings.setValue(QStringLiteral("USBDEVICE/DeviceRoot"), devices);
  }
  UsbMachine device;
  device.machine().setStateReply("DSN", 0);
  if (device.plug(devices + QStringLiteral("/machine1"))) return state.SkipWithError("no device folder");

  const FixedDrives volumes;
  TMainForm* window = nullptr;
  TMainForm::Options options;
  options.settingsFile = folder.filePath(QStringLiteral("ZorvoLink.ini"));
  options.makeConnection = makeMachineConnection;
  options.moduleFolder = folder.path();
  options.systemLocale = QLocale(QStringLiteral("en_US"));
  options.runHandOverTimer = false;
  options.volumes = &volumes;
  options.usbStateWait = [&window](int milliseconds) {
    runUntil([&window] { return window->GetMachineState() != 255; }, milliseconds);
  };
  CountedBoxes boxes;
  TMainForm form(options);
  window = &form;
  if (!form.connection().isPortOpen()) return state.SkipWithError("the link did not start");

  for (auto _ : state) {
    const int before = boxes.count;
    if (form.PatternSendClickUsb(pattern) != psComplete) return state.SkipWithError("the send did not start");
    if (!runUntil([&] { return boxes.count > before; }, 60000)) return state.SkipWithError("no report");
    if (boxes.last != QStringLiteral("Complete")) return state.SkipWithError("the send failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (1 << 20));
}
BENCHMARK(UsbPatternSendOneMebibyte)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
