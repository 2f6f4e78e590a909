// The machine window's frame dispatcher and the handlers of what the window shows.
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <utility>

#include "common/protocol/Frames.h"
#include "common/protocol/MachineErrors.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "lan/link/LinkTrace.h"
#include "lan/link/MachineLink.h"
#include "lan/link/forms/TMDIChild.h"
#include "lan/link/forms/TMainForm.h"

// The view below is taken of the local copy, not of the caller's array, so it stays valid through
// every handler that DispatchFrame reaches.
void TMDIChild::FormHide(const QByteArray& frame) {
  // The handlers may run an event loop; the bytes stay with this call until it returns.
  const QByteArray received = frame;
  DispatchFrame(frameViewOf(received));
}

// Gathers the window's open dialogs and flags into the conditions routeFrame uses to pick a route.
// The panel flags are read only when both remotePanel_ and remotePanelDialog_ are set; otherwise
// they keep the values RoutingConditions starts with.
RoutingConditions TMDIChild::CurrentRoutingConditions() const {
  RoutingConditions c;
  if (remotePanel_ && remotePanelDialog_) {
    c.remotePanelOpen = true;
    c.directMoveOpen = remotePanel_->IsDirectOpen();
    c.frameOutOpen = remotePanel_->IsFrameOutOpen();
    c.needleOpen = remotePanel_->IsNeedleOpen();
    c.offsetOpen = remotePanel_->IsOffsetOpen();
    c.originOpen = remotePanel_->IsOriginOpen();
    c.adjustOpen = remotePanel_->IsAdjustOpen();
    c.createOpen = remotePanel_->IsCreateOpen();
  }
  c.createFlag = createFlag_;
  // With the production window open, exactly one of detailOpen and detailedOpen is true, chosen by
  // productionDetailed_; with it closed, both are false.
  const bool detailOpen = productionDetail_ && productionDetailDialog_;
  c.detailOpen = detailOpen && !productionDetailed_;
  c.detailedOpen = detailOpen && productionDetailed_;
  c.detailGroupModel = isDetailGroup(modelLabel_.toStdString());
  // productionControl is filled only when the main window is a TMainForm.
  if (const auto* main = qobject_cast<const TMainForm*>(mainWindow())) c.productionControl = main->ProductionControl();
  return c;
}

// The table is indexed by the route's value; a later call for the same route replaces the earlier
// handler, and an empty function removes it, since runHandler tests the function before calling
// it.
void TMDIChild::setFrameHandler(FrameRoute route, FrameHandler handler) {
  frameHandlers_[static_cast<std::size_t>(route)] = std::move(handler);
}

// Only logs; callers write "return dropFrame(...)" to leave a void handler in one step.
void TMDIChild::dropFrame(FrameRoute route, const FrameView& frame, const char* why) {
  qCDebug(lcLink).noquote() << caption_ << "frame" << QString::fromStdString(std::string(routeName(route)))
                            << "of" << frame.size() << "bytes dropped:" << why;
}

// framesInHand_ counts dispatches in progress, which can nest when a handler runs an event loop.
// paceHeld runs only when the outermost one ends. If a handler destroyed the window, the QPointer
// is null and no member is touched after it.
void TMDIChild::DispatchFrame(const FrameView& frame) {
  const FrameRoute route = routeFrame(frame, CurrentRoutingConditions());
  if (route == FrameRoute::Ignore) {
    // Only frames from the machine are logged when ignored.
    if (frame.isFromMachine())
      qCDebug(lcLink).noquote() << caption_ << "frame" << frame.type() << "with unknown letters ignored";
    return;
  }
  QPointer<TMDIChild> self(this);
  ++framesInHand_;
  runHandler(route, frame);
  if (!self) return;
  if (--framesInHand_ == 0) paceHeld();
}

// Most routes get the window's own work in the switch and then the plugged-in handler at the end.
// The routes marked handledHere=false rely on the plugged-in handler alone. MachineStatus,
// PatternListPage and RepeatReply return early and call their handler themselves. dialogs and
// detail are null unless their windows are open.
void TMDIChild::runHandler(FrameRoute route, const FrameView& frame) {
  QPointer<TMDIChild> self(this);
  RemoteDialogsReceiver* dialogs = remotePanel_ && remotePanelDialog_ ? remotePanel_->dialogs() : nullptr;
  ProductionDetailReceiver* detail = productionDetailDialog_ ? productionDetail_ : nullptr;
  bool handledHere = true;

  switch (route) {
    case FrameRoute::Ignore:
      return;
    // showAtOnce_ shows the change without waiting for the paced show. A release logs a line only
    // if the state panel was red, so repeated releases log once.
    case FrameRoute::ErrorRelease:
      showAtOnce_ = true;
      setLogRed(false);
      if (panelRed_) {
        setStatePanelRed(false);
        LogErrorRelease();
      }
      break;
    case FrameRoute::MachineError: {
      const auto code = machineErrorCodeOf(frame);
      if (!code) return dropFrame(route, frame, "too short");
      showAtOnce_ = true;
      ShowMachineError(QString::fromStdString(machineErrorLine(*code, ErrorCodeText(*code).toStdString())));
      break;
    }
    // Each production-window route is dropped, not queued, when no production dialog is open.
    case FrameRoute::OperatingTimes:
      if (!detail) return dropFrame(route, frame, "no production window");
      detail->StoreOperatingTimes(frame);
      break;
    case FrameRoute::ProductionReply:
      if (!detail) return dropFrame(route, frame, "no production window");
      detail->StoreProductionReply(frame);
      break;
    case FrameRoute::DetailedHistory:
      if (!detail) return dropFrame(route, frame, "no production window");
      detail->StoreDetailedHistory(frame);
      break;
    case FrameRoute::PowerHistory:
      if (!detail) return dropFrame(route, frame, "no production window");
      detail->StorePowerHistory(frame);
      break;
    case FrameRoute::ThreadBreakHistory:
      if (!detail) return dropFrame(route, frame, "no production window");
      detail->StoreThreadBreakHistory(frame);
      break;
    case FrameRoute::ErrorHistory:
      if (!detail) return dropFrame(route, frame, "no production window");
      detail->StoreErrorHistory(frame);
      break;
    case FrameRoute::Progress:
      ShowProgress(frame);
      break;
    case FrameRoute::MachineMessage:
      LogMachineMessage(frame);
      break;
    case FrameRoute::PanelMachineState:
      remotePanel_->ReceiveMachineState(frame);
      break;
    case FrameRoute::WindowMachineState:
      SetMachineState(frame);
      break;
    case FrameRoute::DirectMoveReply:
      if (!dialogs) return dropFrame(route, frame, "no remote dialog");
      dialogs->ShowDirectReply(frame);
      break;
    case FrameRoute::FrameOutReply:
      if (!dialogs) return dropFrame(route, frame, "no remote dialog");
      dialogs->ShowFrameOutReply(frame);
      break;
    case FrameRoute::NeedleReply:
      if (!dialogs) return dropFrame(route, frame, "no remote dialog");
      dialogs->ShowNeedleReply(frame);
      break;
    case FrameRoute::OffsetReply:
      if (!dialogs) return dropFrame(route, frame, "no remote dialog");
      dialogs->ReceiveOffsetReply(frame);
      break;
    case FrameRoute::OriginReply:
      if (!dialogs) return dropFrame(route, frame, "no remote dialog");
      dialogs->ReceiveOriginReply(frame);
      break;
    case FrameRoute::AdjustReply:
      if (!dialogs) return dropFrame(route, frame, "no remote dialog");
      dialogs->ReceiveAdjustReply(frame);
      break;
    case FrameRoute::CreateSettings:
      if (!dialogs) return dropFrame(route, frame, "no data-creation dialog");
      dialogs->ReceiveCreateSettings(frame);
      break;
    case FrameRoute::CapModes:
      remotePanel_->ReceiveCapModes(frame);
      break;
    case FrameRoute::MachineStatus:
      handleMachineStatus(frame);
      return;
    // The window shows the names first. Then the list dialog gets them if it is open, then the
    // panel's current pattern, then the reconcile hook. Each call may close the window, so self is
    // checked after each, and the panel is checked again after the list dialog.
    case FrameRoute::PatternNames:
      ShowPatternFromNames(frame);
      if (dialogs) {
        if (remotePanel_->IsPatternListOpen()) dialogs->ReceivePatternNames(frame);
        if (!self) return;
        if (remotePanel_ && remotePanelDialog_) remotePanel_->ShowCurrentPatternFromNames(frame);
        if (!self) return;
      }
      if (hooks_.ReconcileDesignList8) {
        const auto design = hooks_.ReconcileDesignList8(frame);
        if (!self) return;
        ShowReconciledDesign(design);
      }
      break;
    case FrameRoute::PatternListPage:
      handlePatternListPage(frame);
      return;
    // Returning here keeps the generic call at the end from running the same handler a second
    // time.
    case FrameRoute::RepeatReply:
      // The window's own counter comes from the handler plugged in for it; then the dialog.
      if (frameHandlers_[static_cast<std::size_t>(route)]) frameHandlers_[static_cast<std::size_t>(route)](frame);
      if (!self) return;
      if (remotePanel_ && remotePanelDialog_ && remotePanel_->IsRepeatOpen()) remotePanel_->dialogs()->ReceiveRepeatReply(frame);
      return;
    // The panel sees the top reply before the window resets or restores its own progress.
    case FrameRoute::DesignTop:
      if (remotePanel_ && remotePanelDialog_) remotePanel_->ShowTopReply(frame);
      if (!self) return;
      ApplyDesignTop(frame);
      break;
    // These routes have no work in the window; without a plugged-in handler they are logged as
    // dropped.
    case FrameRoute::DesignData:
    case FrameRoute::BlockAcknowledge:
    case FrameRoute::ConfirmSentDesign8:
    case FrameRoute::ConfirmSentDesign16:
    case FrameRoute::DesignByName:
    case FrameRoute::FolderListing:
    case FrameRoute::DesignByShortName:
    case FrameRoute::DesignByShortNameWithSidecar:
    case FrameRoute::ChangeBrowseFolder:
    case FrameRoute::BrowseFolderRoot:
    case FrameRoute::LongFileName:
    case FrameRoute::Production:
      handledHere = false;
      break;
  }
  if (!self) return;
  if (const FrameHandler& handler = frameHandlers_[static_cast<std::size_t>(route)])
    handler(frame);
  else if (!handledHere)
    dropFrame(route, frame, "no handler");
}

// The frame is decoded once here only to decide; ParseMachineStatus decodes it again. The panel is
// given the frame even when the window cannot use it. The text request and the plugged-in handler
// run only when the window could show the status.
void TMDIChild::handleMachineStatus(const FrameView& frame) {
  QPointer<TMDIChild> self(this);
  const bool shownHere = decodeMachineStatus(frame).has_value();
  if (shownHere) {
    ParseMachineStatus(frame);
    if (!self) return;
  } else {
    dropFrame(FrameRoute::MachineStatus, frame, "too short for the window");
  }
  // The panel reads fewer bytes than the window: it judges the frame by its own fields.
  if (remotePanel_ && remotePanelDialog_) remotePanel_->ShowRemotePatternInfo(frame);
  if (!self || !shownHere) return;
  pauseBeforeTextRequest();
  if (const FrameHandler& handler = frameHandlers_[static_cast<std::size_t>(FrameRoute::MachineStatus)]) handler(frame);
}

// Only one pause runs at a time. Any number of statuses during it set one flag, which starts a
// single further pause when it ends. For example, statuses at 0, 50 and 80 ms give a request at
// the end of the first pause and one more after a second pause.
void TMDIChild::pauseBeforeTextRequest() {
  // The production texts are asked for a little after the status, not at once. The pause is
  // a timer: the window goes on taking frames meanwhile.
  if (textPauseRunning_) {
    statusDuringTextPause_ = true;
    return;
  }
  textPauseRunning_ = true;
  QPointer<TMDIChild> self(this);
  // The callback holds a QPointer, so a window closed during the pause does nothing when the timer
  // fires.
  pauseTimer_(StatusPause, [self] {
    if (self) self->textRequestPauseOver();
  });
}

// The running flag is cleared first, so a status arriving during the request starts a new pause
// instead of only setting the flag. std::exchange reads the flag and clears it in one step.
void TMDIChild::textRequestPauseOver() {
  textPauseRunning_ = false;
  RequestProductionInfo();
  if (std::exchange(statusDuringTextPause_, false)) pauseBeforeTextRequest();
}

// An empty timer puts back the default: QTimer::singleShot with this window as its context, so Qt
// drops the callback if the window is destroyed first.
void TMDIChild::setPauseTimer(PauseTimer timer) {
  if (timer) {
    pauseTimer_ = std::move(timer);
    return;
  }
  pauseTimer_ = [this](int milliseconds, std::function<void()> then) {
    QTimer::singleShot(milliseconds, this, std::move(then));
  };
}

// Each buffer is zeroed and then given at most its own size in bytes. Longer text is cut, shorter
// text leaves zeros after it, and an empty view leaves the buffer all zero.
void TMDIChild::SetProductionTexts(ByteView text1, ByteView text2) {
  const auto fill = [](ProductionText& text, ByteView from) {
    text.fill(0);
    std::copy_n(from.begin(), std::min(from.size(), text.size()), text.begin());
  };
  fill(productionText1_, text1);
  fill(productionText2_, text2);
}

// The request goes out only while both texts are empty, judged by their first byte; once either
// text is set, statuses stop asking.
void TMDIChild::RequestProductionInfo() {
  if (productionText1_[0] != 0 || productionText2_[0] != 0) return;
  sendToMachine(buildCommandFrame('p', "CESPD", {}));
}

// More asks for the next page, shows the wait cursor and restarts the timeout. Complete shows the
// design, hands the list on and ends the wait. Bad posts an error and ends the wait. Dropped
// changes nothing, and the timeout still restores the cursor.
void TMDIChild::handlePatternListPage(const FrameView& frame) {
  QPointer<TMDIChild> self(this);
  switch (ParsePatternListPage(frame)) {
    case PatternListCollector::PageResult::Dropped:
      return dropFrame(FrameRoute::PatternListPage, frame, "too short");
    case PatternListCollector::PageResult::More:
      RequestPatternList();
      // hourglass_ keeps a long list from stacking one override cursor per page, since each
      // setOverrideCursor call needs its own restore.
      if (!hourglass_) {
        hourglass_ = true;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
      }
      // start restarts a running timer, so the timeout counts from the latest page, not the first.
      tmRecvDesignListTimer->start(PatternPageTimeout);
      return;
    case PatternListCollector::PageResult::Complete:
      ShowPatternFromList(frame);
      if (remotePanel_ && remotePanelDialog_) {
        if (remotePanel_->IsPatternListOpen()) remotePanel_->dialogs()->ReceivePatternList(frame, patternList_.entries());
        if (!self) return;
        if (remotePanel_ && remotePanelDialog_) remotePanel_->ShowCurrentPatternFromList(frame, patternList_.entries());
        if (!self) return;
      }
      if (hooks_.ReconcileDesignList16) {
        const auto design = hooks_.ReconcileDesignList16(frame);
        if (!self) return;
        ShowReconciledDesign(design);
      }
      if (!self) return;
      restoreHourglass();
      tmRecvDesignListTimer->stop();
      return;
    case PatternListCollector::PageResult::Bad:
      // Posted: a box must not open inside the machine's frame handling.
      PostError(this, message(MessageId::SMachineDataFalse));
      restoreHourglass();
      tmRecvDesignListTimer->stop();
      return;
  }
}

PatternListCollector::PageResult TMDIChild::ParsePatternListPage(const FrameView& frame) {
  return patternList_.ParsePatternListPage(frame);
}

void TMDIChild::RequestPatternList() { sendToMachine(ByteView(CommandTemplate::PatternListRequest)); }

// Runs when no page came within PatternPageTimeout. It only restores the cursor; what the
// collector gathered is left as it is.
void TMDIChild::tmRecvDesignListTimerTimer() {
  tmRecvDesignListTimer->stop();
  restoreHourglass();
}

// ---- handlers of what the window shows ------------------------------------------------------

void TMDIChild::ParseMachineStatus(const FrameView& frame) {
  // The machine type sets the model label, the needle count and the icon. With a design, progress
  // shows 0 while designTop_ is set and otherwise the kept value. The collected pattern list is
  // cleared at the end, so a status drops any half-gathered list.
  const auto status = decodeMachineStatus(frame);
  if (!status) return dropFrame(FrameRoute::MachineStatus, frame, "too short");

  machineTypeCode_ = status->typeCode;
  const MachineTypeInfo type = machineTypeFor(status->typeCode);
  modelLabel_ = QString::fromLatin1(type.label.data(), static_cast<qsizetype>(type.label.size()));
  showValue(lblMacType, modelLabel_);
  needleCount_ = type.needleCount;

  if (status->hasDesign) {
    designNumber_ = status->designNumber;
    designTop_ = status->designTop;
    showDesignLine(QString::fromStdString(designLine(status->designNumber, status->designName, status->stitches)),
                   false);
    if (status->repeat) setRepeatCounter(*status->repeat, true, true);
    MarkMachineBusy();
    keptProgress_ = keptProgressFor(status->progressValue);
    setProgress(progressMaximumFor(status->stitches), designTop_ ? 0 : keptProgress_);
    // When the hook finds a file for the design, the thumbnail is cleared and repainted from
    // machineDesignPath_ on its next paint.
    if (hooks_.FindCurrentDesignFile) {
      QPointer<TMDIChild> self(this);
      const auto path = hooks_.FindCurrentDesignFile(status->designNumber, QString::fromStdString(status->designName),
                                                     status->stitches);
      if (!self) return;
      if (path) {
        machineDesignPath_ = *path;
        thumbnailFlag_ = true;
        paintThumbnail->clear();
        paintThumbnail->update();
      }
    }
  } else {
    showDesignLine(message(MessageId::SPatternNotFound), true);
    clearRepeatCounter(true);
    showNoPicture();
  }
  showModelIcon(type.label);
  patternList_.clear();
}

// The link takes the new state at once. The icon and shade are only held for the paced show.
void TMDIChild::SetMachineState(const FrameView& frame) {
  const auto change = decodeStateFrame(frame);
  if (!change) return dropFrame(FrameRoute::WindowMachineState, frame, "too short or unknown state");
  // The program acts on the state at once; the window shows it with its next paced show.
  if (link_) link_->setMachineState(change->machineState);
  holdStateIcon(change->icon);
  if (change->shade != WindowShade::Unchanged) {
    heldShade_ = change->shade;
    screenChanged();
  }
  if (change->zeroProgress) setProgressPosition(0);
  if (change->repeat) setRepeatCounter(*change->repeat, true, true);
  if (!change->error) return;

  // On an error the transfer timer is stopped with interval 0, and the link is marked ready and
  // not transferring, before the hook is told why.
  showAtOnce_ = true;
  setStatePanelRed(true);
  LogStateError(change->errorNumber, change->errorTextCode);
  // An error stop ends whatever design transfer this window was running.
  tmSendPattern->stop();
  tmSendPattern->setInterval(0);
  if (link_) {
    link_->setReady(true);
    link_->setTransferRunning(false);
  }
  if (hooks_.DesignTransferStopped)
    hooks_.DesignTransferStopped(QString::fromStdString(
        machineErrorLine(change->errorNumber, ErrorCodeText(change->errorTextCode).toStdString())));
}

// The position is clamped to 0..progressMaximum_; if reportedProgressFor gives 1200 and the
// maximum is 1000, 1000 is shown. std::clamp needs progressMaximum_ to be at least 0. The raw
// value is kept, and heldStitches_ defers its display to the paced show.
void TMDIChild::ShowProgress(const FrameView& frame) {
  const auto report = decodeProgressReport(frame);
  if (!report) return dropFrame(FrameRoute::Progress, frame, "too short");
  progressPosition_ = std::clamp(reportedProgressFor(report->value, machineTypeCode_), 0, progressMaximum_);
  reportedStitches_ = report->value;
  heldStitches_ = true;
  setRepeatCounter(report->repeat, false, false);
}

// On keeps the current position and shows 0; Off brings it back. From 400, On shows 0 with 400
// kept, and Off shows 400 again. Any other reply leaves the bar alone.
void TMDIChild::ApplyDesignTop(const FrameView& frame) {
  const auto reply = decodeDesignTop(frame);
  if (!reply) return dropFrame(FrameRoute::DesignTop, frame, "too short");
  if (*reply == DesignTopReply::On) {
    keptProgress_ = progressPosition_;
    setProgressPosition(0);
  } else if (*reply == DesignTopReply::Off) {
    setProgressPosition(keptProgress_);
  }
}

// Current number 0 means no design, so the list is not searched.
void TMDIChild::ShowPatternFromNames(const FrameView& frame) {
  const auto names = decodePatternNames(frame);
  if (!names) return dropFrame(FrameRoute::PatternNames, frame, "too short");
  holdRepeatMark(false);
  showNoPicture();
  // A current number that the list does not hold is shown as no design at all, never as some
  // other entry.
  const PatternListEntry* entry = names->current != 0 ? findPattern(names->entries, names->current) : nullptr;
  if (!entry) {
    showDesignLine(message(MessageId::SPatternNotFound), true);
    setProgressPosition(0);
    clearRepeatCounter(false);
    return;
  }
  setProgress(progressMaximumFor(entry->stitches), 0);
  showDesignLine(QString::fromStdString(designLine(names->current, entry->name, entry->stitches)), false);
  if (names->repeat) setRepeatCounter(*names->repeat, true, true);
}

// Unlike the names frame, the entries come from the collected patternList_, and only the page
// supplies the current number.
void TMDIChild::ShowPatternFromList(const FrameView& frame) {
  const auto current = currentPatternOfPage(frame);
  if (!current) return dropFrame(FrameRoute::PatternListPage, frame, "too short");
  holdRepeatMark(false);
  showNoPicture();
  const PatternListEntry* entry = *current != 0 ? findPattern(patternList_.entries(), *current) : nullptr;
  if (!entry) {
    showDesignLine(message(MessageId::SPatternNotFound), true);
    setProgressPosition(0);
    clearRepeatCounter(true);
    return;
  }
  setProgress(progressMaximumFor(entry->stitches), 0);
  showDesignLine(QString::fromStdString(designLine(entry->number, entry->name, entry->stitches)), false);
  // The whole list has come: the operator asked for it and waits for it.
  showHeld(false);
  lblPatternName->repaint();
}
