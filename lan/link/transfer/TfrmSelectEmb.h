#pragma once
// "Select": the operator picks one connected machine and sends a design to it. The dialog
// asks that machine for its state, sends only when it reports ready, shows the blocks going
// out and says "Complete" only when the machine accepted the last one.

#include <QDialog>
#include <QPointer>
#include <QString>

#include "lan/link/transfer/DesignTransfer.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
#include "lan/link/LanServer.h"


class TfrmSelectEmb : public QDialog {
  Q_OBJECT
 public:
  TfrmSelectEmb(LanServer* server, QWidget* parent = nullptr);
  ~TfrmSelectEmb() override;

  // The design to send. The browser also hands its folder; the dialog needs only the path.
  void SetSendDesign(const QString& designPath, const QString& folder = QString());

  // The machine of the send in progress; "0" when none.
  QString currentMachineName() const { return currentMachineName_; }
  bool transferRunning() const { return dialogTransfer_; }

  QListWidget* ListBox1 = nullptr;
  QLineEdit* edSelectMessage = nullptr;
  QPushButton* bitbtnSend = nullptr;
  QCheckBox* cbZv1Send = nullptr;
  QProgressBar* progPatternSend = nullptr;
  QFrame* pnlComplete = nullptr;
  QLabel* lblComplete = nullptr;
  QPushButton* btnClose = nullptr;
  QLabel* Image1 = nullptr;

 private:
  void FormCreate();
  void ListBox1Click();
  void bitbtnSendClick();
  void btnCloseClick();
  void showMessage(const QString& text, bool error);
  void setControlsEnabled(bool enabled);
  void setCompletePanel(bool complete);
  void transferStarted(int blockCount);
  void transferBlockSent(int blocksSent);
  void transferFinished(DesignTransfer::Outcome outcome, const QString& message);
  void detachTransfer();

  QPointer<LanServer> server_;
  QPointer<DesignTransfer> transfer_;
  QString designPath_;
  QString currentMachineName_ = QStringLiteral("0");
  int connectionCount_ = 0;
  bool dialogTransfer_ = false;
  bool waitingForState_ = false;
};

// Shows the dialog modally for one design and returns when the operator closed it.
void ShowSelectEmb(QWidget* owner, LanServer* server, const QString& designPath);
