/*
 * A modal dialog that sends one design to a machine the operator picks from the server's links.
 * FormCreate fills the list, or shows a red no-connection line. A click in the list enables Send.
 * bitbtnSendClick checks the machine again, asks its state, marks it busy and starts the link's
 * DesignTransfer. The transfer's started, blockSent and finished signals then drive the progress
 * bar and the Complete panel. Once the controls are disabled, every path that gives up resets the
 * chosen name to "0" and enables them again.
 */
#include "lan/link/transfer/TfrmSelectEmb.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "common/protocol/MachineStates.h"
#include "lan/link/LanServer.h"
#include "lan/link/MachineLink.h"
#include "lan/link/transfer/TransferTexts.h"

using TransferTexts::namedText;

namespace {
// Colour of the Complete panel after a completed send.
const QColor Lime(0x00, 0xFF, 0x00);
}

TfrmSelectEmb::TfrmSelectEmb(LanServer* server, QWidget* parent) : QDialog(parent), server_(server) {
  setObjectName(QStringLiteral("frmSelectEmb"));
  //% "Select"
  setWindowTitle(namedText(QT_TRID_NOOP("TfrmSelectEmb.Caption"), "Select"));
  setFixedSize(353, 292);

  edSelectMessage = new QLineEdit(this);
  edSelectMessage->setObjectName(QStringLiteral("edSelectMessage"));
  edSelectMessage->setReadOnly(true);
  QFont bold = edSelectMessage->font();
  bold.setBold(true);
  edSelectMessage->setFont(bold);
  //% "Message"
  edSelectMessage->setAccessibleName(namedText(QT_TRID_NOOP("TfrmSelectEmb.Message"), "Message"));

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
  Image1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  //% "Select machine"
  const QString selectMachine = namedText(QT_TRID_NOOP("TfrmSelectEmb.ListBox1.Hint"), "Select machine");
  ListBox1->setToolTip(selectMachine);
  ListBox1->setAccessibleName(selectMachine);

  bitbtnSend = new QPushButton(this);
  bitbtnSend->setObjectName(QStringLiteral("bitbtnSend"));
  bitbtnSend->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
  bitbtnSend->setIconSize(QSize(32, 32));
  //% "Send pattern"
  const QString sendPattern = namedText(QT_TRID_NOOP("TfrmSelectEmb.bitbtnSend.Hint"), "Send pattern");
  bitbtnSend->setToolTip(sendPattern);
  bitbtnSend->setAccessibleName(sendPattern);

  //% "function send"
  cbZv1Send = new QCheckBox(namedText(QT_TRID_NOOP("TfrmSelectEmb.cbZv1Send"), "function send"), this);
  cbZv1Send->setObjectName(QStringLiteral("cbZv1Send"));
  // Checked by default, so a send carries the sidecar first unless the operator clears the box.
  // bitbtnSendClick reads it on each send.
  cbZv1Send->setChecked(true);

  progPatternSend = new QProgressBar(this);
  progPatternSend->setObjectName(QStringLiteral("progPatternSend"));
  progPatternSend->setTextVisible(false);
  // 0 of 1 until a send knows its block count: an empty range would draw the busy stripes.
  progPatternSend->setRange(0, 1);
  progPatternSend->setValue(0);
  //% "Progress"
  progPatternSend->setAccessibleName(namedText(QT_TRID_NOOP("TfrmSelectEmb.progPatternSend"), "Progress"));

  pnlComplete = new QFrame(this);
  pnlComplete->setObjectName(QStringLiteral("pnlComplete"));
  pnlComplete->setFrameShape(QFrame::Panel);
  pnlComplete->setFrameShadow(QFrame::Raised);
  pnlComplete->setAutoFillBackground(true);
  //% "Complete"
  lblComplete = new QLabel(namedText(QT_TRID_NOOP("TfrmSelectEmb.lblComplete"), "Complete"), pnlComplete);
  lblComplete->setObjectName(QStringLiteral("lblComplete"));
  lblComplete->setAlignment(Qt::AlignCenter);
  // Greyed until a send completes; setCompletePanel switches it together with the panel colour.
  lblComplete->setEnabled(false);
  auto* panelLayout = new QHBoxLayout(pnlComplete);
  panelLayout->addWidget(lblComplete);

  //% "Close"
  btnClose = new QPushButton(namedText(QT_TRID_NOOP("TfrmSelectEmb.btnClose"), "Close"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));

  auto* layout = new QGridLayout(this);
  layout->addWidget(edSelectMessage, 0, 0, 1, 3);
  layout->addWidget(Image1, 1, 0, 2, 1);
  layout->addWidget(ListBox1, 1, 1, 2, 1);
  auto* side = new QVBoxLayout;
  side->addWidget(bitbtnSend);
  side->addWidget(cbZv1Send);
  side->addStretch();
  layout->addLayout(side, 1, 2, 2, 1);
  layout->addWidget(progPatternSend, 3, 0, 1, 3);
  layout->addWidget(pnlComplete, 4, 0, 1, 2);
  layout->addWidget(btnClose, 4, 2);
  layout->setRowStretch(1, 1);

  connect(ListBox1, &QListWidget::itemClicked, this, &TfrmSelectEmb::ListBox1Click);
  connect(bitbtnSend, &QPushButton::clicked, this, &TfrmSelectEmb::bitbtnSendClick);
  connect(btnClose, &QPushButton::clicked, this, &TfrmSelectEmb::btnCloseClick);

  // The list and the connection count are taken once, when the dialog is built.
  FormCreate();
}

// Drops the signal connections, so a transfer still running after the dialog is gone no longer
// calls into it.
TfrmSelectEmb::~TfrmSelectEmb() { detachTransfer(); }

void TfrmSelectEmb::SetSendDesign(const QString& designPath, const QString& folder) {
  Q_UNUSED(folder);
  designPath_ = designPath;
}

void TfrmSelectEmb::FormCreate() {
  edSelectMessage->clear();
  ListBox1->clear();
  // Kept for the dialog's whole life: while it is 0, setControlsEnabled keeps Send off even if
  // machines connect later.
  connectionCount_ = server_ ? server_->connectionCount() : 0;
  if (connectionCount_ == 0) {
    QPalette red = ListBox1->palette();
    red.setColor(QPalette::Text, Qt::red);
    ListBox1->setPalette(red);
    ListBox1->addItem(TransferTexts::noConnection());
  } else {
    for (MachineLink* link : server_->links()) ListBox1->addItem(link->displayName());
  }
  bitbtnSend->setEnabled(false);
  setCompletePanel(false);
}

void TfrmSelectEmb::ListBox1Click() {
  // Clicks are ignored while a send runs or the state query is out, so the progress and message of
  // that send stay shown.
  if (dialogTransfer_ || waitingForState_) return;
  setCompletePanel(false);
  progPatternSend->setValue(0);
  edSelectMessage->clear();
  bitbtnSend->setEnabled(connectionCount_ != 0);
}

void TfrmSelectEmb::bitbtnSendClick() {
  edSelectMessage->setFocus();
  setCompletePanel(false);
  const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
  if (selected.isEmpty()) {
    showMessage(TransferTexts::pleaseSelectMachine(), false);
    return;
  }
  setControlsEnabled(false);
  progPatternSend->setValue(0);
  edSelectMessage->clear();
  currentMachineName_ = selected.first()->text();

  // The machine is looked up by its name now: it may have gone since the list was filled.
  QPointer<MachineLink> link = server_ ? server_->linkNamed(currentMachineName_) : nullptr;
  if (!link || !link->isConnected()) {
    // The red no-connection line is added only when the server has no connections at all. A single
    // machine that has gone just enables the controls again without a message.
    if (!server_ || server_->connectionCount() == 0) {
      QPalette red = ListBox1->palette();
      red.setColor(QPalette::Text, Qt::red);
      ListBox1->setPalette(red);
      ListBox1->addItem(TransferTexts::noConnection());
    }
    currentMachineName_ = QStringLiteral("0");
    setControlsEnabled(true);
    return;
  }
  if (!link->isReady()) {
    showMessage(TransferTexts::machineBusy(), false);
    currentMachineName_ = QStringLiteral("0");
    setControlsEnabled(true);
    return;
  }

  // Only this machine's own answer can release the wait.
  QPointer<TfrmSelectEmb> self(this);
  // waitingForState_ keeps ListBox1Click from acting until CheckMachineBusy returns. self is
  // checked afterwards, so nothing touches a dialog destroyed in the meantime.
  waitingForState_ = true;
  // The design transfer accepts ready (0) or menu (4).
  const int state = link->CheckMachineBusy();
  if (!self) return;
  waitingForState_ = false;
  // link is checked again because it may have gone during the query. Any state other than Ready
  // gives the busy message.
  if (!link || state != MachineState::Ready) {
    showMessage(TransferTexts::machineBusy(), false);
    currentMachineName_ = QStringLiteral("0");
    setControlsEnabled(true);
    return;
  }

  // Busy is set before the transfer starts. Close stays off until transferFinished enables it
  // again.
  link->setMachineState(MachineState::Busy);
  btnClose->setEnabled(false);
  progPatternSend->setRange(0, 1);
  progPatternSend->setValue(0);
  // Any connection to an earlier transfer is dropped first, so its signals are not delivered
  // twice. The transfer object belongs to the link, not to the dialog.
  detachTransfer();
  transfer_ = DesignTransfer::of(link);
  transfer_->setSidecarFirst(cbZv1Send->isChecked());
  connect(transfer_, &DesignTransfer::started, this, &TfrmSelectEmb::transferStarted);
  connect(transfer_, &DesignTransfer::blockSent, this, &TfrmSelectEmb::transferBlockSent);
  connect(transfer_, &DesignTransfer::finished, this, &TfrmSelectEmb::transferFinished);
  // Problems are shown in red but do not end the send.
  connect(transfer_, &DesignTransfer::problem, this, [this](const QString& text) { showMessage(text, true); });
  // Set before SendDesign, because a send that cannot start reports finished() from inside it, and
  // transferFinished then clears the flag again.
  dialogTransfer_ = true;
  transfer_->SendDesign(designPath_);
}

void TfrmSelectEmb::transferStarted(int blockCount) {
  // max keeps the range non-empty: 7 blocks give 0..7, and 0 blocks give 0..1 rather than the
  // empty 0..0.
  progPatternSend->setRange(0, std::max(1, blockCount));
  progPatternSend->setValue(0);
}

// The signal also carries the total, but the range already holds it. For example, 3 sent of 7
// fills 3/7 of the bar.
void TfrmSelectEmb::transferBlockSent(int blocksSent) { progPatternSend->setValue(blocksSent); }

void TfrmSelectEmb::transferFinished(DesignTransfer::Outcome outcome, const QString& message) {
  detachTransfer();
  dialogTransfer_ = false;
  currentMachineName_ = QStringLiteral("0");
  setControlsEnabled(true);
  btnClose->setEnabled(true);
  // A completed send fills the bar to its maximum. Other outcomes show their message in red. A
  // time-out has an empty message, so only the re-enabled controls show it.
  if (outcome == DesignTransfer::Outcome::Completed) {
    progPatternSend->setValue(progPatternSend->maximum());
    setCompletePanel(true);
  } else if (!message.isEmpty()) {
    showMessage(message, true);
  }
}

void TfrmSelectEmb::detachTransfer() {
  if (transfer_) transfer_->disconnect(this);
  transfer_ = nullptr;
}

void TfrmSelectEmb::btnCloseClick() { close(); }

void TfrmSelectEmb::showMessage(const QString& text, bool error) {
  QPalette palette = edSelectMessage->palette();
  // Text that is not an error takes the default text colour, which undoes an earlier red.
  palette.setColor(QPalette::Text, error ? QColor(Qt::red) : QPalette().color(QPalette::Text));
  edSelectMessage->setPalette(palette);
  edSelectMessage->setText(text);
  // The cursor goes to 0 so a long message is shown from its start.
  edSelectMessage->setCursorPosition(0);
}

void TfrmSelectEmb::setControlsEnabled(bool enabled) {
  bitbtnSend->setEnabled(enabled && connectionCount_ != 0);
  cbZv1Send->setEnabled(enabled);
  ListBox1->setEnabled(enabled);
}

void TfrmSelectEmb::setCompletePanel(bool complete) {
  lblComplete->setEnabled(complete);
  QPalette palette = pnlComplete->palette();
  palette.setColor(QPalette::Window, complete ? Lime : QPalette().color(QPalette::Button));
  pnlComplete->setPalette(palette);
}

// Runs the dialog modally on the stack and returns when the operator closes it. Its destructor
// detaches from any transfer still running.
void ShowSelectEmb(QWidget* owner, LanServer* server, const QString& designPath) {
  TfrmSelectEmb dialog(server, owner);
  dialog.SetSendDesign(designPath);
  dialog.exec();
}
