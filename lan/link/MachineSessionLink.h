#pragma once
// A machine's link as a remote session sees it: frames go to that machine, its state and
// transfer flag are the link's, and the replies come from the machine window's dispatcher,
// which hands on only its own machine's frames (deliver()).

#include <QPointer>

#include <vector>

#include "common/protocol/FrameView.h"
#include "common/services/SessionLink.h"

class MachineLink;

class MachineSessionLink : public SessionLink {
  Q_OBJECT
 public:
  explicit MachineSessionLink(MachineLink* link, QObject* parent = nullptr);

  bool sendFrame(ByteView frame) override;
  bool isConnected() const override;
  int machineState() const override;
  void setMachineState(int state) override;
  // The link's ready flag is clear while a design transfer to it runs.
  bool transferRunning() const override;

  // A reply of this machine, from its window's dispatcher.
  void deliver(const FrameView& frame, const std::vector<PatternListEntry>& list = {});

  MachineLink* machineLink() const;

 private:
  void linkEnded();

  QPointer<MachineLink> link_;
  bool ended_ = false;
};
