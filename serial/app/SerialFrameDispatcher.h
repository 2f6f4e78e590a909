#pragma once
// The one way in for every complete frame the serial program receives. It routes each frame
// (routeSerialFrame) to the main window's own handlers (machine errors, the machine state,
// the paged pattern list, the frame check's machine type and the machine options) or to the
// receivers that registered for its route: the remote panel and its dialogs, the frame check
// and the production window. A route nobody registered for is dropped with a trace line
// (category zorvo.link.dispatch).
//
// Frames are handled one after the other: a frame that arrives while a handler waits in a
// loop of its own (a modal dialog, a bounded wait) is kept and handled after it, in order.
// Boxes are posted, never shown from inside dispatch().
//
//   dispatcher.setSender(send);                       how replies ("RD") go to the machine
//   connect(&link, &Link::frame, &dispatcher, ...)    each complete frame -> dispatch(bytes)
//   connect(&dispatcher, &SerialFrameDispatcher::machineStateReported, ...)
//   dispatcher.addReceiver(SerialRoute::CapModes, panel, [](const FrameView& f) { ... });

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "common/core/Bytes.h"
#include "common/protocol/FrameView.h"
#include "common/protocol/PatternList.h"
#include "serial/app/SerialFrameRoutes.h"
#include "serial/link/SendResult.h"

class MachineSession;
class QWidget;

class SerialFrameDispatcher : public QObject {
  Q_OBJECT

 public:
  using Receiver = std::function<void(const FrameView& frame)>;

  // The remote panel's windows whose replies go to them only while they are open.
  enum class RemoteWindow { Production, DirectMove, FrameOut, Needle, Offset, Origin, Adjust, Create, Repeat };

  // The machine's options from its "RCR" reply, each true when its byte is not 0.
  struct MachineOptions {
    bool byte33 = false;
    bool byte32 = false;
    bool byte19 = false;
    bool operator==(const MachineOptions&) const = default;
  };

  explicit SerialFrameDispatcher(QObject* parent = nullptr);
  ~SerialFrameDispatcher() override;

  // Handles one complete frame (or keeps it until the frame being handled is done).
  void dispatch(ByteView frame);

  // How the dispatcher sends its own requests; without one nothing is sent.
  void setSender(MachineSender sender);
  // The window the posted boxes belong to; none: the main window.
  void setBoxOwner(QWidget* owner);

  // Calls `receiver` with every frame of `route` while `context` lives. Several receivers may
  // share a route; they are called in the order they registered. For PatternListPage the
  // receivers are called once the whole list has arrived in remote mode (patternList()).
  void addReceiver(SerialRoute route, QObject* context, Receiver receiver);
  bool hasReceiver(SerialRoute route) const;

  // What is open; every flag starts false.
  void SetRemoteMode(bool on);
  void SetProductionShown(bool shown);
  void setFrameCheckOpen(bool open);
  void setFrameCheckWaitsForType(bool waits);
  void setOptionsRequested(bool requested);
  void setRemoteWindowOpen(RemoteWindow window, bool open);
  const SerialRouteConditions& conditions() const { return conditions_; }
  // The remote panel's session: in remote mode the replies of the panel and its windows go
  // to it, whatever window is open, and its registry gives each to the window registered for
  // it (a reply nobody registered for is dropped there). Null unbinds.
  void bindRemoteSession(MachineSession* session);

  // A machine error arrived while a pattern was being sent; the pattern send clears it.
  bool errorDuringSend() const { return errorDuringSend_; }
  void clearErrorDuringSend() { errorDuringSend_ = false; }

  // Byte 32 of the last "PI" reply the frame check waited for.
  std::optional<int> machineType() const { return machineType_; }
  // The options of the last "RCR" reply taken outside remote mode.
  MachineOptions machineOptions() const { return machineOptions_; }
  // The pattern list gathered from the machine's pages.
  const std::vector<PatternListEntry>& patternList() const { return patternList_.entries(); }

 signals:
  // The machine reported its state: 0 ready, 68 busy.
  void machineStateReported(int state);
  // A machine error: a running USB pattern send is to stop.
  void usbSendStopRequested();
  // A machine error: the Send button may be used again.
  void sendEnableRequested();

 private:
  void handle(const FrameView& frame);
  bool deliver(SerialRoute route, const FrameView& frame);
  void ShowMachineErrorFrame(const FrameView& frame);
  void ShowMachineError(const FrameView& frame);
  void ShowColorChangeNotice(const FrameView& frame);
  void CollectPatternListPage(const FrameView& frame);
  bool RequestNextPatternListPage();
  void SetFrameCheckMachineType(const FrameView& frame);
  void TakeMachineOptions(const FrameView& frame);
  void setBusyCursor(bool busy);

  struct Registration {
    SerialRoute route;
    QPointer<QObject> context;
    Receiver receiver;
  };

  SerialRouteConditions conditions_;
  QPointer<MachineSession> session_;
  MachineSender sender_;
  QPointer<QWidget> boxOwner_;
  std::vector<Registration> receivers_;
  std::deque<Bytes> pending_;
  bool dispatching_ = false;
  bool errorDuringSend_ = false;
  bool busyCursor_ = false;
  std::optional<int> machineType_;
  MachineOptions machineOptions_;
  PatternListCollector patternList_{PatternListCollector::PageBound::Payload};
};
