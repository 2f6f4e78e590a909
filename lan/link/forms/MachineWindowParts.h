#pragma once
// The windows a machine window opens for its machine, as the machine window sees them, and
// the place where the parts of the program that build them plug them in. Each window is made
// for one machine window, owned by it and shown modally; the machine window hands it the
// replies of its own machine only. While a part has not plugged its window in, the button
// that would open it opens nothing and the replies meant for it are dropped (traced).

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#include "common/protocol/FrameView.h"
#include "common/protocol/PatternList.h"

class TMDIChild;

// The dialogs of the remote operation panel that take a machine's replies.
class RemoteDialogsReceiver {
 public:
  virtual ~RemoteDialogsReceiver() = default;
  virtual void ReceivePatternNames(const FrameView& frame) = 0;                  // TPatternList, M "PPN"
  virtual void ReceivePatternList(const FrameView& frame,
                                  const std::vector<PatternListEntry>& list) = 0;  // TPatternList, last M "PPM"
  virtual void ShowNeedleReply(const FrameView& frame) = 0;                      // TfrmNdl, M "PN"
  virtual void ReceiveAdjustReply(const FrameView& frame) = 0;                   // TremoteAdjustForm, M "RAD"
  virtual void ReceiveRepeatReply(const FrameView& frame) = 0;                   // TRemoteRepeatForm, M "RRP"
  virtual void ShowFrameOutReply(const FrameView& frame) = 0;                    // TfrmoutForm, M "PF"
  virtual void ReceiveOffsetReply(const FrameView& frame) = 0;                   // ToffsetForm, M "POF"
  virtual void ReceiveOriginReply(const FrameView& frame) = 0;                   // TfrmRemoteOrg, M "PO"
  virtual void ShowDirectReply(const FrameView& frame) = 0;                      // TdirectForm, M "FD"
  virtual void ReceiveCreateSettings(const FrameView& frame) = 0;                // TfrmCreate, M "RCR"
};

// The remote operation panel (TfrmRemoteMain) of one machine window.
class RemotePanelReceiver {
 public:
  virtual ~RemotePanelReceiver() = default;
  // The panel as a dialog: shown modally by "Operate mode", destroyed after.
  virtual QDialog* dialog() = 0;
  // Before the panel is shown: the machine's type code and needle count.
  virtual void SetMachineType(int typeCode, int needleCount) = 0;

  virtual bool IsPatternListOpen() const = 0;
  virtual bool IsNeedleOpen() const = 0;
  virtual bool IsCreateOpen() const = 0;
  virtual bool IsAdjustOpen() const = 0;
  virtual bool IsRepeatOpen() const = 0;
  virtual bool IsOffsetOpen() const = 0;
  virtual bool IsFrameOutOpen() const = 0;
  virtual bool IsOriginOpen() const = 0;
  virtual bool IsDirectOpen() const = 0;

  virtual void ReceiveMachineState(const FrameView& frame) = 0;     // M "DDD"
  virtual void ShowRemotePatternInfo(const FrameView& frame) = 0;   // M "PI"
  virtual void ShowTopReply(const FrameView& frame) = 0;            // O "DT"
  virtual void ShowCurrentPatternFromNames(const FrameView& frame) = 0;  // M "PPN"
  virtual void ShowCurrentPatternFromList(const FrameView& frame,
                                          const std::vector<PatternListEntry>& list) = 0;  // last M "PPM"
  virtual void ReceiveCapModes(const FrameView& frame) = 0;         // M "RCR"

  // The panel's open dialogs; the replies above reach a dialog only while it is open.
  virtual RemoteDialogsReceiver* dialogs() = 0;
  // Closes every open dialog of the panel (the rename input is cancelled), the panel itself
  // last, when the machine window closes.
  virtual void CloseAll() = 0;
};

// The production detail window of one machine window: Tdetail2, or Tdetail3 for the models
// of the detail group.
class ProductionDetailReceiver {
 public:
  virtual ~ProductionDetailReceiver() = default;
  virtual QDialog* dialog() = 0;
  // Names the window's files; called before it is shown.
  virtual void SetMachineName(const QString& machineName) = 0;
  virtual void StoreProductionReply(const FrameView& frame) = 0;     // Tdetail2, I "%C"
  virtual void StoreOperatingTimes(const FrameView& frame) = 0;      // Tdetail3, I "%C"
  virtual void StoreDetailedHistory(const FrameView& frame) = 0;     // Tdetail3, I "%D"
  virtual void StorePowerHistory(const FrameView& frame) = 0;        // Tdetail3, I "%H"
  virtual void StoreThreadBreakHistory(const FrameView& frame) = 0;  // Tdetail3, I "%I"
  virtual void StoreErrorHistory(const FrameView& frame) = 0;        // Tdetail3, I "%J"
};

// What the parts that build these windows plug in. Each opener makes a new window owned by
// the given machine window, or returns null while its part does not exist.
struct MachineWindowParts {
  std::function<RemotePanelReceiver*(TMDIChild* owner)> remotePanel;
  // detailed: the machine's model is in the detail group (Tdetail3), else Tdetail2.
  std::function<ProductionDetailReceiver*(TMDIChild* owner, bool detailed)> productionDetail;
  // The machine log window (TfrmLogMessage).
  std::function<QDialog*(TMDIChild* owner)> logWindow;
  // The design information dialog (TfrmThumbInfo) for a PC design file; null when the file
  // cannot be read (the opener has told the operator why).
  std::function<QDialog*(TMDIChild* owner, const QString& designPath)> designInformation;
  // Run for every new machine window: other parts attach their frame handlers and hooks.
  std::vector<std::function<void(TMDIChild& window)>> attachToWindow;
};

MachineWindowParts& machineWindowParts();
