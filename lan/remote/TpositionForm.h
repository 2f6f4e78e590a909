#pragma once
// TpositionForm (caption "LOCATE"): registers the frame's present position as the start
// point ("Entry", M "FFE"), returns the frame to it ("Return", M "FFP") or to the position of
// the pattern data ("Repair", M "FFR"), each after the busy check and the operator's
// confirmation that the frame will move. Nothing is asked of the machine. The LAN program's
// panel has no way into it; it works through any machine session.

#include <QDialog>
#include <QPointer>

#include "common/protocol/remote/RemoteFrames.h"

class MachineSession;
class QPushButton;

class TpositionForm : public QDialog {
  Q_OBJECT
 public:
  TpositionForm(MachineSession* session, QWidget* owner);

  QPushButton* btnPositionSet;     // "Entry"
  QPushButton* btnPosition;        // "Return"
  QPushButton* btnPositionRepair;  // "Repair"
  QPushButton* btnPositionClose;

 private:
  void sendCommand(remote::FramePosition command);

  QPointer<MachineSession> session_;
  bool checking_ = false;
};
