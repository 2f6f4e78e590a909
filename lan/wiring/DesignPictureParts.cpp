/*
 * Gives each machine window a design picture wired to that window: frames it builds go out through
 * the window's link, its design source and thumbnail flag follow the window, and the machine's
 * design data and repeat replies are routed to it.
 */
#include "lan/wiring/DesignPictureParts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "lan/designs/pictures/MachineDesignPicture.h"
#include "lan/link/MachineLink.h"
#include "lan/link/forms/MachineWindowParts.h"
#include "lan/link/forms/TMDIChild.h"

MachineDesignPicture* attachDesignPicture(TMDIChild& window) {
  QPointer<TMDIChild> owner(&window);
  auto* picture = new MachineDesignPicture(
      window.paintThumbnail,
      [owner](const Bytes& frame) {
        // Frames are dropped once the window or its link is gone.
        if (owner && owner->link()) owner->link()->send(frame);
      },
      &window);
  picture->setObjectName(QStringLiteral("designPicture"));
  picture->SetDesignSource([owner]() -> std::optional<QString> {
    // The picture gets no design path while the window is gone or its thumbnail flag is clear.
    if (!owner || !owner->thumbnailFlag()) return std::nullopt;
    return owner->machineDesignPath();
  });
  QObject::connect(picture, &MachineDesignPicture::thumbnailFlagChanged, &window,
                   [owner](bool set) {
                     if (owner) owner->SetThumbnailFlag(set);
                   });
  window.setFrameHandler(FrameRoute::DesignData,
                         [picture](const FrameView& frame) { picture->ReceiveDesignData(frame); });
  window.setFrameHandler(FrameRoute::RepeatReply, [owner](const FrameView& frame) {
    if (!owner) return;
    // The window's kept repeat stays as the status frames left it.
    const std::optional<RepeatReplyDisplay> display = repeatReplyDisplay(frame, owner->repeatCount().current);
    if (!display) return;
    // A reply without a counter hands the window an empty text with the counter hidden.
    if (display->showCounter)
      owner->ShowRepeatReply(QString::fromStdString(display->text), true);
    else
      owner->ShowRepeatReply(QString(), false);
  });
  return picture;
}

void installDesignPictures() {
  static bool installed = false;
  // Repeat calls return here, so no window gets a second picture.
  if (installed) return;
  installed = true;
  MachineWindowParts& parts = machineWindowParts();
  parts.designInformation = [](TMDIChild* owner, const QString& designPath) {
    return MachineDesignPicture::OpenDesignInformation(owner, designPath);
  };
  parts.attachToWindow.push_back([](TMDIChild& window) { attachDesignPicture(window); });
}
