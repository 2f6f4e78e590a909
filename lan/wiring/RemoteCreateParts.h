#pragma once
// The remote panel's data-creation options dialog ("Embroidery setting") and letter dialog
// ("Letter(&L)"): opened, one at a time, when the panel's opener has passed the busy check,
// on the panel's session with its machine. While the data-creation dialog is open, the
// machine window hands its M "RCR" replies to it instead of to the panel's cap indicators.

#include <QObject>
#include <QPointer>

#include "common/protocol/remote/CreateOptions.h"

class MachineSession;
class QAction;
class TMDIChild;
class TfrmCreate;
class TfrmMojinui;
class TfrmRemoteMain;

class RemoteCreateDialogs : public QObject {
 public:
  // Lives with the panel, whose cells it keeps.
  RemoteCreateDialogs(TfrmRemoteMain* panel, MachineSession* session, TMDIChild* window);
  ~RemoteCreateDialogs() override;

  bool IsCreateOpen() const { return !create_.isNull(); }
  bool IsLetterOpen() const { return !letter_.isNull(); }
  // The 24 option cells the panel lends the data-creation dialog.
  const remote::CreateOptions& optionCells() const { return cells_; }

 private:
  void opened(QAction* opener);
  void openCreate();
  void openLetter();

  TfrmRemoteMain* panel_;
  QPointer<MachineSession> session_;
  QPointer<TMDIChild> window_;
  remote::CreateOptions cells_;
  QPointer<TfrmCreate> create_;
  QPointer<TfrmMojinui> letter_;
};
