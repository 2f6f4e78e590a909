#include "lan/designs/pictures/MachineDesignPicture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QWidget>

#include "lan/designs/pictures/DesignImage.h"
#include "lan/designs/pictures/TfrmThumbInfo.h"
#include "lan/ui/Messages.h"

MachineDesignPicture::MachineDesignPicture(QWidget* box, SendFrame send, QObject* parent)
    : QObject(parent), box_(box), send_(std::move(send)) {
  requestPause_.setSingleShot(true);
  requestPause_.setInterval(DesignDataTransfer::RequestPauseMilliseconds);
  connect(&requestPause_, &QTimer::timeout, this, &MachineDesignPicture::sendNextRequest);
  connect(&loader_, &PictureLoader::pictureReady, this, &MachineDesignPicture::pictureArrived);
  if (box_) box_->installEventFilter(this);
  showPicture(noPicture(box_ ? box_->size() : QSize(90, 90), message(MessageId::SNoPicture)));
}

MachineDesignPicture::~MachineDesignPicture() {
  if (box_) box_->removeEventFilter(this);
}

void MachineDesignPicture::setFlag(bool set) {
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

MachineDesignPicture::FileStamp MachineDesignPicture::stampNow() const {
  FileStamp stamp;
  stamp.path = machineDesignPath_;
  stamp.box = box_ ? box_->size() : QSize(90, 90);
  if (!machineDesignPath_.isEmpty()) {
    const QFileInfo info(machineDesignPath_);  // a stat, never an open
    stamp.exists = info.exists();
    if (stamp.exists) {
      stamp.size = info.size();
      stamp.modified = info.lastModified();
    }
  }
  return stamp;
}

void MachineDesignPicture::refresh() {
  if (source_) {
    const std::optional<QString> current = source_();
    thumbnailFlag_ = current.has_value();
    if (current) machineDesignPath_ = *current;
  }
  const QSize boxSize = box_ ? box_->size() : QSize(90, 90);
  if (!thumbnailFlag_) {
    loader_.StartGeneration();
    requested_.reset();
    if (shown_ || picture_.size() != boxSize.expandedTo(QSize(1, 1))) {
      shown_.reset();
      showPicture(noPicture(boxSize, message(MessageId::SNoPicture)));
    }
    return;
  }
  const FileStamp stamp = stampNow();
  if (shown_ == stamp || requested_ == stamp) return;
  loader_.StartGeneration();
  requested_.reset();
  if (!stamp.exists) {
    shown_ = stamp;
    showPicture(noPicture(boxSize, message(MessageId::SNoPicture)));
    return;
  }
  requested_ = stamp;
  PictureRequest request;
  request.path = stamp.path;
  request.rule = PictureReadRule::MachineDesign;
  request.box = boxSize;
  loader_.Request(request);
}

void MachineDesignPicture::pictureArrived(const PictureResult& result) {
  if (!requested_ || result.path != requested_->path) return;
  shown_ = requested_;
  requested_.reset();
  if (result.status == DesignReadStatus::NotFound) {
    // Gone between the look and the read.
    shown_->exists = false;
    showPicture(noPicture(shown_->box, message(MessageId::SNoPicture)));
    return;
  }
  QImage picture = result.image;
  drawPictureFrame(picture);
  showPicture(picture);
}

void MachineDesignPicture::showPicture(const QImage& picture) {
  picture_ = picture;
  if (box_) box_->update();
  emit pictureChanged();
}

bool MachineDesignPicture::eventFilter(QObject* watched, QEvent* event) {
  if (watched == box_ && box_) {
    if (event->type() == QEvent::Paint) {
      refresh();
      QPainter painter(box_);
      painter.fillRect(box_->rect(), Qt::white);
      painter.drawImage(0, 0, picture_);
      return true;
    }
    if (event->type() == QEvent::Resize) refresh();
  }
  return QObject::eventFilter(watched, event);
}

void MachineDesignPicture::ReceiveDesignData(const FrameView& frame) {
  const DesignDataTransfer::Outcome outcome = transfer_.ReceivePacket(frame);
  if (outcome.started) ClearThumbnailFlag();
  switch (outcome.action) {
    case DesignDataTransfer::Action::None:
      break;
    case DesignDataTransfer::Action::Cleared:
      requestPause_.stop();
      break;
    case DesignDataTransfer::Action::RequestNext:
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
  if (transfer_.running() && send_) send_(DesignDataTransfer::NextPacketRequest());
}

QDialog* MachineDesignPicture::OpenDesignInformation(QWidget* owner, const QString& designPath) {
  auto* dialog = new TfrmThumbInfo(owner);
  if (!dialog->SetDesign(designPath)) {
    const QString text = dialog->errorText();
    delete dialog;
    QMessageBox::critical(owner, QCoreApplication::applicationName(), text);
    return nullptr;
  }
  return dialog;
}
