#pragma once
// A plain machine window: the machine's name and address and its log lines. It stands in
// until the full machine window takes its place in CreateMachineWindow.

#include <QPointer>
#include <QWidget>

#include "MachineLink.h"
#include "MachineWindow.h"

class QLabel;
class QListWidget;

class SimpleMachineWindow : public QWidget, public MachineWindow {
  Q_OBJECT

 public:
  SimpleMachineWindow(MachineLink* link, QWidget* parent = nullptr);

  QWidget* widget() override { return this; }
  MachineLink* link() const override { return link_.data(); }
  void AddLogLine(const QString& text) override;
  QStringList LogLines() const override;
  void ClearLog() override;
  void StartReceiveWait() override {}

  QListWidget* memoLog;

 private:
  QPointer<MachineLink> link_;
};
