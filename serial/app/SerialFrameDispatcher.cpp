#include "serial/app/SerialFrameDispatcher.h"

#include <QApplication>
#include <QCursor>
#include <QLoggingCategory>
#include <QWidget>

#include <utility>

#include "common/protocol/Frames.h"
#include "common/services/MachineSession.h"
#include "common/widgets/MachineErrorTexts.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "serial/app/SerialTexts.h"

// Off unless asked for (QT_LOGGING_RULES="zorvo.link.dispatch.debug=true"): in remote mode
// every reply for a dialog that is not there would be a line.
Q_LOGGING_CATEGORY(lcSerialDispatch, "zorvo.link.dispatch", QtInfoMsg)

namespace {

// "E-" + code ("???" for 0) + " ", padded with blanks to 7, then the code's text.
QString machineErrorMessage(unsigned code) {
  QString text = QStringLiteral("E-") + (code == 0 ? QStringLiteral("???") : QString::number(code)) + QLatin1Char(' ');
  return text.leftJustified(7, QLatin1Char(' ')) + machineErrorText(code, UnknownErrorCode::NoText);
}

}  // namespace

SerialFrameDispatcher::SerialFrameDispatcher(QObject* parent) : QObject(parent) {}

SerialFrameDispatcher::~SerialFrameDispatcher() { setBusyCursor(false); }

void SerialFrameDispatcher::setSender(MachineSender sender) { sender_ = std::move(sender); }

void SerialFrameDispatcher::setBoxOwner(QWidget* owner) { boxOwner_ = owner; }

void SerialFrameDispatcher::addReceiver(SerialRoute route, QObject* context, Receiver receiver) {
  receivers_.push_back(Registration{route, context, std::move(receiver)});
}

bool SerialFrameDispatcher::hasReceiver(SerialRoute route) const {
  for (const Registration& registration : receivers_)
    if (registration.route == route && registration.context) return true;
  return false;
}

void SerialFrameDispatcher::SetRemoteMode(bool on) { conditions_.remoteMode = on; }
void SerialFrameDispatcher::SetProductionShown(bool shown) { conditions_.productionShown = shown; }
void SerialFrameDispatcher::setFrameCheckOpen(bool open) { conditions_.frameCheckOpen = open; }
void SerialFrameDispatcher::setFrameCheckWaitsForType(bool waits) { conditions_.frameCheckWaitsForType = waits; }
void SerialFrameDispatcher::setOptionsRequested(bool requested) { conditions_.optionsRequested = requested; }

void SerialFrameDispatcher::setRemoteWindowOpen(RemoteWindow window, bool open) {
  switch (window) {
    case RemoteWindow::Production: conditions_.panelProductionOpen = open; break;
    case RemoteWindow::DirectMove: conditions_.directMoveOpen = open; break;
    case RemoteWindow::FrameOut: conditions_.frameOutOpen = open; break;
    case RemoteWindow::Needle: conditions_.needleOpen = open; break;
    case RemoteWindow::Offset: conditions_.offsetOpen = open; break;
    case RemoteWindow::Origin: conditions_.originOpen = open; break;
    case RemoteWindow::Adjust: conditions_.adjustOpen = open; break;
    case RemoteWindow::Create: conditions_.createOpen = open; break;
    case RemoteWindow::Repeat: conditions_.repeatOpen = open; break;
  }
}

void SerialFrameDispatcher::dispatch(ByteView frame) {
  // A handler may wait in a loop of its own, where the link delivers more frames: those
  // wait here and follow once the handler is done, in the order they came.
  pending_.emplace_back(frame.begin(), frame.end());
  if (dispatching_) return;
  dispatching_ = true;
  const QPointer<SerialFrameDispatcher> alive(this);
  while (!pending_.empty()) {
    const Bytes next = std::move(pending_.front());
    pending_.pop_front();
    handle(FrameView(next));
    if (!alive) return;  // a handler's loop closed the window that owns the dispatcher
  }
  dispatching_ = false;
}

void SerialFrameDispatcher::bindRemoteSession(MachineSession* session) { session_ = session; }

void SerialFrameDispatcher::handle(const FrameView& frame) {
  SerialRouteConditions conditions = conditions_;
  if (session_ && conditions.remoteMode) {
    // The session's registry knows which window is open.
    conditions.panelProductionOpen = conditions.directMoveOpen = conditions.frameOutOpen = conditions.needleOpen =
        conditions.offsetOpen = conditions.originOpen = conditions.adjustOpen = conditions.repeatOpen = true;
  }
  const SerialRoute route = routeSerialFrame(frame, conditions);
  switch (route) {
    case SerialRoute::Ignore:
    case SerialRoute::PatternKeyReply:
      return;
    case SerialRoute::MachineError:
      ShowMachineErrorFrame(frame);
      return;
    case SerialRoute::MachineErrorNotice:
      ShowMachineError(frame);
      return;
    case SerialRoute::ColorChangeNotice:
      ShowColorChangeNotice(frame);
      return;
    case SerialRoute::MachineState:
      if (const auto state = serialMachineState(frame)) emit machineStateReported(*state);
      return;
    case SerialRoute::PatternListPage:
      CollectPatternListPage(frame);
      return;
    case SerialRoute::FrameCheckMachineType:
      SetFrameCheckMachineType(frame);
      return;
    case SerialRoute::MachineOptions:
      TakeMachineOptions(frame);
      return;
    default:
      deliver(route, frame);
      return;
  }
}

bool SerialFrameDispatcher::deliver(SerialRoute route, const FrameView& frame) {
  if (session_ && conditions_.remoteMode && isRemoteSessionRoute(route)) {
    session_->deliver(frame, route == SerialRoute::PatternListPage ? patternList() : std::vector<PatternListEntry>{});
    return true;
  }
  std::erase_if(receivers_, [](const Registration& registration) { return !registration.context; });
  // A receiver may register others while it runs: call those that were there when the frame
  // came, each only while its window lives (an earlier receiver may have closed it).
  std::vector<std::pair<QPointer<QObject>, Receiver>> called;
  for (const Registration& registration : receivers_)
    if (registration.route == route) called.emplace_back(registration.context, registration.receiver);
  if (called.empty()) {
    qCDebug(lcSerialDispatch).noquote() << "no receiver for" << QLatin1String(serialRouteName(route))
                                        << "- frame of" << frame.size() << "bytes dropped";
    return false;
  }
  const QPointer<SerialFrameDispatcher> alive(this);
  for (const auto& [context, receiver] : called) {
    if (!context) continue;
    receiver(frame);
    if (!alive) break;
  }
  return true;
}

void SerialFrameDispatcher::ShowMachineErrorFrame(const FrameView& frame) {
  // A frame too short to carry its code still reports an error (code 0): ignoring it would
  // let a send run on.
  const unsigned code = replyData(frame).u8(10).value_or(0);
  emit usbSendStopRequested();
  errorDuringSend_ = true;
  // One box for the machine's errors however many codes it sends: the newest shown, counted.
  PostError(boxOwner_, machineErrorMessage(code), QStringLiteral("machine error"));
  emit sendEnableRequested();
}

// The machine's notices come in the plain message box, captioned with the program's title.
void SerialFrameDispatcher::ShowMachineError(const FrameView& frame) {
  const FrameView data = replyData(frame);
  const unsigned code = data.u8(9).value_or(0) + 256u * data.u8(10).value_or(0);
  PostMessage(boxOwner_, MessageBoxKind::Icon::Information, QString::fromLatin1(SerialProgramTitle),
              QStringLiteral("Machine error:") + QString::number(code), QStringLiteral("machine notice"));
}

void SerialFrameDispatcher::ShowColorChangeNotice(const FrameView&) {
  PostMessage(boxOwner_, MessageBoxKind::Icon::Information, QString::fromLatin1(SerialProgramTitle),
              QStringLiteral("Color Change"));
}

void SerialFrameDispatcher::CollectPatternListPage(const FrameView& frame) {
  const auto result = patternList_.ParsePatternListPage(frame);
  if (result == PatternListCollector::PageResult::More && RequestNextPatternListPage()) {
    setBusyCursor(true);
    return;
  }
  setBusyCursor(false);
  if (result == PatternListCollector::PageResult::Complete) {
    if (conditions_.remoteMode) deliver(SerialRoute::PatternListPage, frame);
    return;
  }
  // A bad or cut page, or a next page that could not be asked for: the operator asks again.
  PostMessage(boxOwner_, MessageBoxKind::Icon::Information, message(MessageId::STitleError),
              message(MessageId::SNotGetData));
}

bool SerialFrameDispatcher::RequestNextPatternListPage() {
  if (!sender_) return false;
  return sender_(toBytes(CommandTemplate::PatternListRequest)) == srOk;
}

void SerialFrameDispatcher::SetFrameCheckMachineType(const FrameView& frame) {
  machineType_ = replyData(frame).u8(32).value_or(0);
  conditions_.frameCheckWaitsForType = false;
}

void SerialFrameDispatcher::TakeMachineOptions(const FrameView& frame) {
  const FrameView data = replyData(frame);
  machineOptions_ = MachineOptions{data.u8(33).value_or(0) != 0, data.u8(32).value_or(0) != 0,
                                   data.u8(19).value_or(0) != 0};
  conditions_.optionsRequested = false;
}

void SerialFrameDispatcher::setBusyCursor(bool busy) {
  if (busy == busyCursor_) return;
  busyCursor_ = busy;
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  if (busy)
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  else
    QApplication::restoreOverrideCursor();
}
