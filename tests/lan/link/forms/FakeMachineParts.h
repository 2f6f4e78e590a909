/*
 * Test doubles for the windows a machine window creates, plugged in through the shared
 * machineWindowParts() factories. FakeParts installs factories that build a FakeRemotePanel or
 * FakeDetailWindow owned by the given TMDIChild, and it keeps the newest of each in a QPointer.
 * Every call that reaches a fake appends one line to the shared partsJournal(), so a test can
 * check the order of calls across the panel and the detail window together. The panel's
 * open-dialog flags are plain public fields that a test sets before driving the code.
 */
#pragma once
// Stand-ins for the windows a machine window opens (remote panel with its dialogs, production
// detail window): they record what reaches them and close when told.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "lan/link/forms/MachineWindowParts.h"
#include "lan/link/forms/TMDIChild.h"

// Everything that happens to the fakes, in order, across all of them.
inline QStringList& partsJournal() {
  // This is a function-local static, so one journal serves every fake in the process. FakeParts
  // clears it when constructed; without that, lines from earlier tests would remain.
  static QStringList journal;
  return journal;
}

// Builds the journal tag from the frame type followed by its letters, dropping slots that hold
// 0xFF. For example, type 'M' with letters 'P', 'I', 0xFF gives "MPI".
inline QString lettersOf(const FrameView& frame) {
  QString letters(QChar::fromLatin1(frame.type()));
  for (std::size_t i = 0; i < 3; ++i)
    if (frame.letter(i) != 0xFF) letters += QChar::fromLatin1(static_cast<char>(frame.letter(i)));
  return letters;
}

// One object answers both receiver interfaces, so dialogs() hands back this same object.
class FakeRemotePanel : public QDialog, public RemotePanelReceiver, public RemoteDialogsReceiver {
 public:
  explicit FakeRemotePanel(QWidget* owner) : QDialog(owner) { setObjectName(QStringLiteral("FakeRemotePanel")); }

  // which dialogs of the panel are open
  bool patternList = false, needle = false, create = false, adjust = false, repeat = false, offset = false,
       frameOut = false, origin = false, direct = false;

  QDialog* dialog() override { return this; }
  void SetMachineType(int typeCode, int needleCount) override {
    note(QStringLiteral("SetMachineType %1 %2").arg(typeCode).arg(needleCount));
  }
  // These queries only report the public flags. Inside the fake, only CloseAll changes one of
  // them, and it clears needle.
  bool IsPatternListOpen() const override { return patternList; }
  bool IsNeedleOpen() const override { return needle; }
  bool IsCreateOpen() const override { return create; }
  bool IsAdjustOpen() const override { return adjust; }
  bool IsRepeatOpen() const override { return repeat; }
  bool IsOffsetOpen() const override { return offset; }
  bool IsFrameOutOpen() const override { return frameOut; }
  bool IsOriginOpen() const override { return origin; }
  bool IsDirectOpen() const override { return direct; }

  void ReceiveMachineState(const FrameView& f) override { got("ReceiveMachineState", f); }
  void ShowRemotePatternInfo(const FrameView& f) override { got("ShowRemotePatternInfo", f); }
  void ShowTopReply(const FrameView& f) override { got("ShowTopReply", f); }
  void ShowCurrentPatternFromNames(const FrameView& f) override { got("ShowCurrentPatternFromNames", f); }
  // Only this method stores the list length in listSize; ReceivePatternList leaves listSize as it
  // is.
  void ShowCurrentPatternFromList(const FrameView& f, const std::vector<PatternListEntry>& list) override {
    got("ShowCurrentPatternFromList", f);
    listSize = list.size();
  }
  void ReceiveCapModes(const FrameView& f) override { got("ReceiveCapModes", f); }
  RemoteDialogsReceiver* dialogs() override { return this; }
  // Journals "close needle dialog" only when the needle flag was set, then always journals "close
  // panel". Of the flags, only needle is cleared.
  void CloseAll() override {
    if (needle) note(QStringLiteral("close needle dialog"));
    needle = false;
    note(QStringLiteral("close panel"));
  }

  void ReceivePatternNames(const FrameView& f) override { got("ReceivePatternNames", f); }
  void ReceivePatternList(const FrameView& f, const std::vector<PatternListEntry>&) override {
    got("ReceivePatternList", f);
  }
  void ShowNeedleReply(const FrameView& f) override { got("ShowNeedleReply", f); }
  void ReceiveAdjustReply(const FrameView& f) override { got("ReceiveAdjustReply", f); }
  void ReceiveRepeatReply(const FrameView& f) override { got("ReceiveRepeatReply", f); }
  void ShowFrameOutReply(const FrameView& f) override { got("ShowFrameOutReply", f); }
  void ReceiveOffsetReply(const FrameView& f) override { got("ReceiveOffsetReply", f); }
  void ReceiveOriginReply(const FrameView& f) override { got("ReceiveOriginReply", f); }
  void ShowDirectReply(const FrameView& f) override { got("ShowDirectReply", f); }
  void ReceiveCreateSettings(const FrameView& f) override { got("ReceiveCreateSettings", f); }

  std::size_t listSize = 0;

 private:
  // For example, ReceiveMachineState for an 'M' frame with letters "DDD" journals
  // "ReceiveMachineState MDDD".
  void got(const char* what, const FrameView& frame) { note(QStringLiteral("%1 %2").arg(what, lettersOf(frame))); }
  void note(const QString& line) { partsJournal() << line; }
};

class FakeDetailWindow : public QDialog, public ProductionDetailReceiver {
 public:
  // detailed picks the name this window journals under: true gives Tdetail3 and false gives
  // Tdetail2.
  FakeDetailWindow(QWidget* owner, bool detailed) : QDialog(owner), detailed(detailed) {}
  const bool detailed;
  QDialog* dialog() override { return this; }
  void SetMachineName(const QString& name) override {
    partsJournal() << QStringLiteral("%1 for %2").arg(detailed ? "Tdetail3" : "Tdetail2", name);
  }
  // Each Store method ignores the frame and journals only its own name.
  void StoreProductionReply(const FrameView&) override { partsJournal() << QStringLiteral("StoreProductionReply"); }
  void StoreOperatingTimes(const FrameView&) override { partsJournal() << QStringLiteral("StoreOperatingTimes"); }
  void StoreDetailedHistory(const FrameView&) override { partsJournal() << QStringLiteral("StoreDetailedHistory"); }
  void StorePowerHistory(const FrameView&) override { partsJournal() << QStringLiteral("StorePowerHistory"); }
  void StoreThreadBreakHistory(const FrameView&) override {
    partsJournal() << QStringLiteral("StoreThreadBreakHistory");
  }
  void StoreErrorHistory(const FrameView&) override { partsJournal() << QStringLiteral("StoreErrorHistory"); }
};

// Plugs the fakes in for the lifetime of the object; the last panel and detail window made are
// kept for the test to look at.
struct FakeParts {
  // Qt nulls a QPointer once the dialog is deleted, so a test can tell whether the part was
  // destroyed. Each factory call overwrites it with the newest window.
  QPointer<FakeRemotePanel> panel;
  QPointer<FakeDetailWindow> detail;
  FakeParts() {
    partsJournal().clear();
    auto& parts = machineWindowParts();
    // The factories capture this, so they must not run after this object is gone; the destructor
    // removes them for that reason. A copy of FakeParts would still leave the factories writing
    // into the original.
    parts.remotePanel = [this](TMDIChild* owner) -> RemotePanelReceiver* {
      // The owner TMDIChild becomes the Qt parent, so the panel is deleted along with the machine
      // window, not by FakeParts.
      panel = new FakeRemotePanel(owner);
      return panel.data();
    };
    parts.productionDetail = [this](TMDIChild* owner, bool detailed) -> ProductionDetailReceiver* {
      detail = new FakeDetailWindow(owner, detailed);
      return detail.data();
    };
  }
  // Restores a default-constructed MachineWindowParts, which drops both factories and the this
  // pointer they captured.
  ~FakeParts() { machineWindowParts() = MachineWindowParts{}; }
};
