/*
 * Builds a plain machine window: a label with the link's address and port above a list of log
 * lines, with the newest line on top.
 */
#include "SimpleMachineWindow.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "MachineLink.h"

SimpleMachineWindow::SimpleMachineWindow(MachineLink* link, QWidget* parent)
    : QWidget(parent), link_(link) {
  setObjectName(QStringLiteral("MDIChild"));
  auto* address = new QLabel(this);
  address->setObjectName(QStringLiteral("lblAddress"));
  // Without a link, the address label stays empty.
  if (link) address->setText(QStringLiteral("%1 : %2").arg(link->address().toString()).arg(link->port()));
  memoLog = new QListWidget(this);
  memoLog->setObjectName(QStringLiteral("memoLog"));
  memoLog->setAccessibleName(QStringLiteral("Log"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(address);
  layout->addWidget(memoLog, 1);
  resize(320, 200);
}

// Inserting at row 0 keeps the newest line first, and LogLines() returns the lines in that same
// order.
void SimpleMachineWindow::AddLogLine(const QString& text) { memoLog->insertItem(0, text); }

QStringList SimpleMachineWindow::LogLines() const {
  QStringList lines;
  for (int row = 0; row < memoLog->count(); ++row) lines << memoLog->item(row)->text();
  return lines;
}

void SimpleMachineWindow::ClearLog() { memoLog->clear(); }
