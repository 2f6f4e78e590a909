#pragma once
// TpositionForm (caption "LOCATE"): registers the frame's present position as the start
// point ("Entry", M "FFE"), returns the frame to it ("Return", M "FFP") or to the position of
// the pattern data ("Repair", M "FFR"), each after the busy check and the operator's
// confirmation that the frame will move. Nothing is asked of the machine. Neither program's
// panel has a way into it (every profile keeps "&Locate" disabled); what differs between the
// programs is in its policy.

#include <QDialog>
#include <QPointer>

#include "common/protocol/remote/RemoteFrames.h"
#include "common/widgets/remote/RemoteDialogPolicy.h"

class MachineSession;
class QPushButton;

class TpositionForm : public QDialog {
  Q_OBJECT
 public:
  TpositionForm(MachineSession* session, QWidget* owner, RemoteDialogPolicy policy = {});

  QPushButton* btnPositionSet;     // "Entry"
  QPushButton* btnPosition;        // "Return"
  QPushButton* btnPositionRepair;  // "Repair"
  QPushButton* btnPositionClose;

 private:
  void sendCommand(remote::FramePosition command);
  void confirmAndSend(remote::FramePosition command);

  QPointer<MachineSession> session_;
  RemoteDialogPolicy policy_;
  bool checking_ = false;
};
