#pragma once
// The machine window's picture of the machine's current design, and the two machine replies
// that belong to it. The window owns one and calls it:
//
//   ShowDesign(path)      a PC file is known for the machine's current design (cache look-up)
//   ShowNoPicture()       the machine has no current design, or its list is shown again
//   ReceiveDesignData(f)  M "MDS": the machine's design data, answered with D "MDR" after 0.3 s
//   OpenDesignInformation "Design view": the design information dialog for the known file
//   repeatReplyDisplay    M "RRP" (DesignDataTransfer.h): what the repeat counter shows
//
// The picture is drawn off the UI thread at the box's size and kept until the file, its size,
// its modification time or the box's size changes. A repaint of the box asks the picture pool
// to look at the file again; the look, and the drawing when the file changed, happen there,
// so the UI thread never touches the file. One look runs at a time; repaints meanwhile are
// folded into one more look after it.

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

#include "common/core/Bytes.h"
#include "common/protocol/FrameView.h"
#include "lan/designs/pictures/DesignDataTransfer.h"
#include "lan/designs/pictures/PictureLoader.h"

class QDialog;
class QWidget;

class MachineDesignPicture : public QObject {
  Q_OBJECT

 public:
  using SendFrame = std::function<void(const Bytes& frame)>;

  // box: the window's picture box (90 x 90 as designed); this object paints it from now on.
  // send: writes a frame to this window's machine.
  MachineDesignPicture(QWidget* box, SendFrame send, QObject* parent = nullptr);
  ~MachineDesignPicture() override;

  // The window's thumbnail flag: a PC file is known for the machine's current design.
  bool thumbnailFlag() const { return thumbnailFlag_; }
  QString machineDesignPath() const { return machineDesignPath_; }

  void ShowDesign(const QString& designPath);
  void ShowNoPicture();
  // For a window that keeps the flag and the path itself: the picture asks it at every refresh
  // (the file when one is known, else nothing), and thumbnailFlagChanged tells it what the
  // design data changed.
  using DesignSource = std::function<std::optional<QString>()>;
  void SetDesignSource(DesignSource source);
  // Keeps the path but clears the flag (a design-data transfer has started).
  void ClearThumbnailFlag();

  // M "MDS".
  void ReceiveDesignData(const FrameView& frame);
  const DesignDataTransfer& designDataTransfer() const { return transfer_; }

  // "Design view" with the flag set: the design information dialog for the known file, owned
  // by `owner`, not yet shown. Null when nothing is at the path; the operator has then been
  // shown the system's words in an error box.
  static QDialog* OpenDesignInformation(QWidget* owner, const QString& designPath);

  void setReadSetup(const PictureReadSetup& setup) { loader_.SetReadSetup(setup); }
  // What the box shows now.
  const QImage& picture() const { return picture_; }
  // A drawing of the known file is being made.
  bool drawing() const { return loader_.pendingCount() > 0; }

 signals:
  void thumbnailFlagChanged(bool set);
  // The box shows a new picture.
  void pictureChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A drawing is of one file at one box size.
  struct Drawn {
    QString path;
    QSize box;
    friend bool operator==(const Drawn&, const Drawn&) = default;
  };

  void setFlag(bool set);
  // Asks the pool to compare the file with the picture shown and to draw it again when they
  // differ.
  void refresh();
  void showPicture(const QImage& picture);
  void pictureArrived(const PictureResult& result);
  void sendNextRequest();

  QPointer<QWidget> box_;
  SendFrame send_;
  DesignSource source_;
  PictureLoader loader_;
  bool thumbnailFlag_ = false;
  QString machineDesignPath_;
  QImage picture_;
  std::optional<Drawn> shown_;
  PictureFileStamp shownStamp_;
  std::optional<Drawn> requested_;
  bool lookAgain_ = false;
  DesignDataTransfer transfer_;
  QTimer requestPause_;
};
