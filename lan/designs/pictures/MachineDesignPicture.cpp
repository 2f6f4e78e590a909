/*
 * Keeps the machine window's picture box in step with the machine's current design. A flag and a
 * path say which PC file to show; refresh asks the picture loader to compare that file with the
 * picture shown and to draw it at the box's size, and pictureArrived shows what comes back. The
 * event filter runs refresh on every paint and resize of the box. Design-data packets clear and
 * set the flag as a transfer starts and completes, and a single-shot timer spaces out the
 * next-packet requests.
 */
#include "lan/designs/pictures/MachineDesignPicture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPainter>
#include <QWidget>

#include "common/widgets/Messages.h"
#include "lan/designs/pictures/DesignImage.h"
#include "lan/designs/pictures/TfrmThumbInfo.h"

MachineDesignPicture::MachineDesignPicture(QWidget* box, SendFrame send, QObject* parent)
    : QObject(parent), box_(box), send_(std::move(send)) {
  requestPause_.setSingleShot(true);
  requestPause_.setInterval(DesignDataTransfer::RequestPauseMilliseconds);
  connect(&requestPause_, &QTimer::timeout, this, &MachineDesignPicture::sendNextRequest);
  connect(&loader_, &PictureLoader::pictureReady, this, &MachineDesignPicture::pictureArrived);
  if (box_) box_->installEventFilter(this);
  // Without a box the picture is drawn at 90 x 90.
  showPicture(noPicture(box_ ? box_->size() : QSize(90, 90), message(MessageId::SNoPicture)));
}

MachineDesignPicture::~MachineDesignPicture() {
  if (box_) box_->removeEventFilter(this);
}

void MachineDesignPicture::setFlag(bool set) {
  // Emits only on a real change.
  if (thumbnailFlag_ == set) return;
  thumbnailFlag_ = set;
  emit thumbnailFlagChanged(set);
}

void MachineDesignPicture::ShowDesign(const QString& designPath) {
  machineDesignPath_ = designPath;
  setFlag(true);
  refresh();
}

void MachineDesignPicture::SetDesignSource(DesignSource source) {
  source_ = std::move(source);
  refresh();
}

void MachineDesignPicture::ShowNoPicture() {
  ClearThumbnailFlag();
}

void MachineDesignPicture::ClearThumbnailFlag() {
  setFlag(false);
  refresh();
}

void MachineDesignPicture::refresh() {
  if (source_) {
    const std::optional<QString> current = source_();
    // A design source sets the flag and the path directly, so thumbnailFlagChanged does not fire
    // for changes the source reports.
    thumbnailFlag_ = current.has_value();
    if (current) machineDesignPath_ = *current;
  }
  const QSize boxSize = box_ ? box_->size() : QSize(90, 90);
  if (!thumbnailFlag_) {
    loader_.StartGeneration();
    // With requested_ empty, pictureArrived drops any result still under way.
    requested_.reset();
    lookAgain_ = false;
    // Redrawn only when something else is shown or the box changed size; the size is compared with
    // the 1 x 1 minimum of whitePicture. Every paint calls refresh, and showPicture asks for
    // another paint, so redrawing every time would repaint without end.
    if (shown_ || picture_.size() != boxSize.expandedTo(QSize(1, 1))) {
      shown_.reset();
      showPicture(noPicture(boxSize, message(MessageId::SNoPicture)));
    }
    return;
  }
  const Drawn wanted{machineDesignPath_, boxSize};
  // The same file at the same size as the look under way: repaints made meanwhile fold into one
  // later look.
  if (requested_ == wanted) {
    // The look under way may have come too early for this change.
    lookAgain_ = true;
    return;
  }
  loader_.StartGeneration();
  requested_ = wanted;
  lookAgain_ = false;
  PictureRequest request;
  request.path = wanted.path;
  request.rule = PictureReadRule::MachineDesign;
  request.box = boxSize;
  request.stampFile = true;
  // Handing over the stamp of the picture shown lets the pool answer "unchanged" instead of
  // drawing again.
  if (shown_ == wanted) request.drawnStamp = shownStamp_;
  loader_.Request(request);
}

void MachineDesignPicture::pictureArrived(const PictureResult& result) {
  // Only a result for the current request counts. Stale results, and any result that arrives after
  // the flag was cleared, are ignored.
  if (!requested_ || result.path != requested_->path) return;
  const Drawn drawn = *requested_;
  requested_.reset();
  // An unchanged result keeps the picture already shown.
  if (!result.unchanged) {
    shown_ = drawn;
    shownStamp_ = result.stamp;
    if (!result.stamp.exists || result.status == DesignReadStatus::NotFound) {
      // Missing, or gone between the look and the read.
      shownStamp_.exists = false;
      showPicture(noPicture(drawn.box, message(MessageId::SNoPicture)));
    } else {
      QImage picture = result.image;
      drawPictureFrame(picture);
      showPicture(picture);
    }
  }
  if (lookAgain_) {
    lookAgain_ = false;
    refresh();
  }
}

void MachineDesignPicture::showPicture(const QImage& picture) {
  picture_ = picture;
  if (box_) box_->update();
  emit pictureChanged();
}

bool MachineDesignPicture::eventFilter(QObject* watched, QEvent* event) {
  // box_ is a QPointer, so a deleted box reads as null here.
  if (watched == box_ && box_) {
    if (event->type() == QEvent::Paint) {
      refresh();
      QPainter painter(box_);
      painter.fillRect(box_->rect(), Qt::white);
      painter.drawImage(0, 0, picture_);
      // The paint is handled here, so the box's own paint does not run over the picture.
      return true;
    }
    if (event->type() == QEvent::Resize) refresh();
  }
  return QObject::eventFilter(watched, event);
}

void MachineDesignPicture::ReceiveDesignData(const FrameView& frame) {
  const DesignDataTransfer::Outcome outcome = transfer_.ReceivePacket(frame);
  // Clearing the flag keeps the path, so the picture of the same file comes back when the transfer
  // completes.
  if (outcome.started) ClearThumbnailFlag();
  switch (outcome.action) {
    case DesignDataTransfer::Action::None:
      break;
    case DesignDataTransfer::Action::Cleared:
      requestPause_.stop();
      break;
    case DesignDataTransfer::Action::RequestNext:
      // start restarts a pause that is already running.
      requestPause_.start();
      break;
    case DesignDataTransfer::Action::Complete:
      requestPause_.stop();
      setFlag(true);
      refresh();
      break;
  }
}

void MachineDesignPicture::sendNextRequest() {
  // The transfer may have been cleared during the pause, and then nothing is sent.
  if (transfer_.running() && send_) send_(DesignDataTransfer::NextPacketRequest());
}

QDialog* MachineDesignPicture::OpenDesignInformation(QWidget* owner, const QString& designPath) {
  auto* dialog = new TfrmThumbInfo(owner);
  // The error text is taken before the dialog is deleted.
  if (!dialog->SetDesign(designPath)) {
    const QString text = dialog->errorText();
    delete dialog;
    QMessageBox::critical(owner, QCoreApplication::applicationName(), text);
    return nullptr;
  }
  return dialog;
}
