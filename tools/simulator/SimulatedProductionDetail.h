#pragma once
// The machine's side of the production detail windows, for a SimulatedMachine: it answers the
// production summary request R "RS" 0xFF with I "%C" 0xFF (head count, thread breaks and
// production per head, still and total minutes, the machine's name), and records the frames
// that change its counts: the reset I "%R" k 0x0F 0xFF (k 'S' still time and counts, 'D', 'H',
// 'I', 'J' one of the histories) and the log clear I 'G' 0xFF 0xFF 0xFF 0x20.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>

#include "tools/simulator/MachineFrames.h"

class SimulatedMachine;

class SimulatedProductionDetail : public QObject {
  Q_OBJECT
 public:
  // Listens to the machine's frames; lives as long as the machine.
  explicit SimulatedProductionDetail(SimulatedMachine* machine);

  // What "%C" carries. The head count is sent as given (it may claim more heads than the
  // reply's 32).
  void setProductionData(const MachineFrames::ProductionData& data) { data_ = data; }
  const MachineFrames::ProductionData& productionData() const { return data_; }
  // Answer "RS" (on by default); off: the request is left unanswered.
  void setAnswerSummaryRequests(bool answer) { answer_ = answer; }
  // The reply cut to this many bytes (0: whole, 166 bytes).
  void setReplySize(int bytes) { replySize_ = bytes; }
  // The "%C" reply, sent unasked.
  void sendProductionReply();
  QByteArray productionReplyBytes() const;

  int summaryRequests() const { return summaryRequests_; }
  // The kinds of the resets received, in order ('S', 'D', 'H', 'I', 'J').
  const QList<char>& resetsReceived() const { return resets_; }
  // The whole log-clear frames received.
  const QList<QByteArray>& logClearsReceived() const { return logClears_; }

 signals:
  void summaryRequested();
  void resetReceived(char kind);
  void logClearReceived();

 private:
  void frameFromPc(const QByteArray& frame);

  QPointer<SimulatedMachine> machine_;
  MachineFrames::ProductionData data_;
  bool answer_ = true;
  int replySize_ = 0;
  int summaryRequests_ = 0;
  QList<char> resets_;
  QList<QByteArray> logClears_;
};
