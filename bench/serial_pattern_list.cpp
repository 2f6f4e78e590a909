// zorvolink's pattern list over a pty pair: the simulated machine holds 4,096 patterns and
// sends them as 17 M "PPM" pages, one for each "RD" 0xFF; the main window's dispatcher
// collects the pages, asks for each next one and hands the whole list through the remote
// session to the pattern list dialog, which fills its rows, selects the current pattern and
// paints. Measured: the time from the machine sending the last page until the list is shown.
// Target: 150 ms.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

#include "bench/EventLoopWait.h"
#include "bench/PtyPair.h"
#include "common/protocol/FrameView.h"
#include "common/protocol/Frames.h"
#include "common/services/MachineSession.h"
#include "common/widgets/remote/TPatternList.h"
#include "serial/app/SerialFrameDispatcher.h"
#include "serial/link/SerialLink.h"
#include "serial/remote/ListDialogWindows.h"
#include "serial/remote/TfrmRemoteMain.h"
#include "tools/simulator/SerialMachine.h"

namespace {

constexpr int Patterns = 4096;
constexpr int Pages = 17;  // 241 patterns a page: every page within the 4096-byte frame

void PagedListShownAfterTheLastPage(benchmark::State& state) {
  PtyPair pair;
  SerialMachine machine;
  if (!pair.start() || machine.open(pair.machine(), 240000)) return state.SkipWithError("no pty pair");
  machine.profile().patterns.clear();
  for (int i = 1; i <= Patterns; ++i)
    machine.profile().patterns.push_back(
        {static_cast<std::uint16_t>(i), QByteArray("PTN") + QByteArray::number(i), static_cast<std::uint32_t>(1000 + i)});
  machine.profile().designNumber = Patterns - 10;
  machine.setPages(Pages);

  SerialSettings::SerialLine line;
  line.device = pair.pc().toStdString();
  line.baud = 240000;
  SerialLink link(line);
  link.watchPort();
  if (!link.isPortOpen()) return state.SkipWithError("the port did not open");
  SerialFrameDispatcher dispatcher;
  link.setFrameHandler([&dispatcher](ByteView bytes) { dispatcher.dispatch(bytes); });
  dispatcher.setSender([&link](const Bytes& frame) { return link.send(frame); });
  MachineSession session(&link);
  dispatcher.SetRemoteMode(true);
  dispatcher.bindRemoteSession(&session);
  RemotePanelSetup setup;
  setup.session = &session;
  setup.checkMachineReady = [] { return true; };
  TfrmRemoteMain panel(std::move(setup));

  // The moment the machine sends its last page.
  QElapsedTimer sinceLastPage;
  QObject::connect(&machine, &SerialMachine::frameSent, [&sinceLastPage](const QByteArray& frame) {
    const FrameView view(reinterpret_cast<const std::uint8_t*>(frame.constData()), static_cast<std::size_t>(frame.size()));
    if (view.hasLetters("PPM") && view.u8(12) == Pages - 1) sinceLastPage.start();
  });

  double worst = 0;
  for (auto _ : state) {
    TPatternList list(&session, &panel, serialPatternListPolicy(panel));
    session.registerReplies(&list, {RemoteReply::PatternList},
                            [&list](const FrameView& frame, const std::vector<PatternListEntry>& collected) {
                              list.ReceivePatternList(frame, collected);
                            });
    list.show();
    sinceLastPage.invalidate();
    panel.SendToMachine(toBytes(CommandTemplate::PatternListRequest));
    const bool shown = runUntil([&] { return list.lvPatternList->topLevelItemCount() == Patterns; }, 60000, 1);
    list.repaint();
    const double afterLastPage = sinceLastPage.isValid() ? static_cast<double>(sinceLastPage.nsecsElapsed()) / 1e6 : -1;
    session.unregisterReplies(&list);
    if (!shown || afterLastPage < 0) return state.SkipWithError("the list was not shown");
    worst = std::max(worst, afterLastPage);
    state.SetIterationTime(afterLastPage / 1000.0);
  }
  state.counters["patterns"] = Patterns;
  state.counters["pages"] = Pages;
  state.counters["worst_after_last_page_ms"] = worst;
  dispatcher.bindRemoteSession(nullptr);
}
BENCHMARK(PagedListShownAfterTheLastPage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
