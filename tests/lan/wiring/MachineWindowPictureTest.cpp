// The design picture in a machine window on a real link to a simulated machine.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "common/formats/ThreadPalette.h"
#include "common/services/DataFolder.h"
#include "common/widgets/Messages.h"
#include "lan/designs/pictures/DesignImage.h"
#include "lan/designs/pictures/MachineDesignPicture.h"
#include "lan/designs/pictures/TfrmThumbInfo.h"
#include "lan/link/forms/TMDIChild.h"
#include "lan/ui/ProgramValues.h"
#include "lan/wiring/DesignPictureParts.h"
#include "tests/lan/designs/pictures/PictureFixtures.h"
#include "tests/lan/link/LoopbackFixture.h"
#include "tests/lan/link/forms/MachineFrameBuilder.h"

using namespace pictures_test;

namespace {

// Builds an 'M' "MDS" frame of 23 bytes (9 + 4 + 8 + 2), with number at offset 9 and announced at
// offset 11, each 16 bits little-endian. The tests send (0, 3) to start a transfer and (1, 0) to
// end it.
Bytes designDataPacket(std::uint16_t number, std::uint16_t announced) {
  Bytes frame = machineFrame('M', "MDS", 9 + 4 + 8 + 2);
  le::put16(frame, 9, number);
  le::put16(frame, 11, announced);
  return frame;
}

// Each test gets a shown machine window on a loopback link to one simulated machine, with the
// design picture attached and the current-design lookup answered from knownFile.
class MachineWindowPicture : public Loopback {
 protected:
  void SetUp() override {
    Loopback::SetUp();
    ASSERT_TRUE(DataFolder::set(folder.filePath(QStringLiteral("data"))));
    programValues().childMode = 0;
    simulated = &machine();
    // The machine does not answer status requests, so only the frames the tests send change the
    // window's status.
    simulated->setAnswerStatusRequests(false);
    link = connect(*simulated, "127.0.0.2");
    ASSERT_TRUE(link);
    window = std::make_unique<TMDIChild>(link);
    picture = attachDesignPicture(*window);
    // An empty knownFile means no PC file for the machine's design: the lookup gives nullopt, and
    // the box shows "No picture".
    window->hooks().FindCurrentDesignFile = [this](int, const QString&, std::uint32_t) -> std::optional<QString> {
      if (knownFile.isEmpty()) return std::nullopt;
      return knownFile;
    };
    window->show();
  }

  // The window, built on the link, is destroyed before the loopback fixture tears down.
  void TearDown() override {
    window.reset();
    Loopback::TearDown();
  }

  // Counts the next-packet requests the machine has received, each matched as a whole frame.
  int requestsReceived() const {
    int count = 0;
    for (const QByteArray& frame : simulated->received())
      if (frame == asBytes(DesignDataTransfer::NextPacketRequest())) ++count;
    return count;
  }

  // Grabbed as RGB32 so pixels compare as plain qRgb values.
  QImage boxImage() const { return window->paintThumbnail->grab().toImage().convertToFormat(QImage::Format_RGB32); }

  SimulatedMachine* simulated = nullptr;
  MachineLink* link = nullptr;
  std::unique_ptr<TMDIChild> window;
  MachineDesignPicture* picture = nullptr;
  QString knownFile;
  TempFolder designs;
};

TEST_F(MachineWindowPicture, TheCurrentDesignOfTheMachineIsDrawnFromThePcFile) {
  // Before any status frame, the 90 by 90 box holds the "No picture" image.
  EXPECT_EQ(boxImage(), noPicture(QSize(90, 90), message(MessageId::SNoPicture)));
  knownFile = qpath(writeTap(designs, "rose.tap", cornerDesign(400, 300)));
  simulated->sendFrame(statusFrame(StatusFields{}));
  ASSERT_TRUE(waitFor([&] { return window->thumbnailFlag(); }));
  // Pixel (45, 75) lies in the block sewn with thread entry 1; the corner pixel (0, 0) is black.
  ASSERT_TRUE(waitFor([&] { return boxImage().pixel(45, 75) == surfacePixelOf(ThreadPalette[1]); }));
  EXPECT_EQ(boxImage().pixel(0, 0), qRgb(0, 0, 0));

  // A status frame without a design: "No picture" again.
  StatusFields none;
  // A status without a design clears the flag and brings back "No picture".
  none.design = false;
  simulated->sendFrame(statusFrame(none));
  ASSERT_TRUE(waitFor([&] { return !window->thumbnailFlag(); }));
  EXPECT_EQ(boxImage(), noPicture(QSize(90, 90), message(MessageId::SNoPicture)));
}

TEST_F(MachineWindowPicture, TheThumbnailTakesTheOperatorsNeedleColoursWhenItIsDrawn) {
  // Needle 1 is 176 in the program's settings: the block sewn with needle 1 shows entry 176,
  // not the default 21. Nothing hands the window its settings: the pictures take them.
  ProgramNeedleColour needle1(1, 176);
  knownFile = qpath(writeTapWithNeedle(designs, "rose.tap", cornerDesign(400, 300), 1));
  simulated->sendFrame(statusFrame(StatusFields{}));
  ASSERT_TRUE(waitFor([&] { return window->thumbnailFlag(); }));
  // Awaits any non-white pixel first, then compares it once with entry 176.
  ASSERT_TRUE(waitFor([&] { return boxImage().pixel(45, 75) != qRgb(255, 255, 255); }));
  EXPECT_EQ(boxImage().pixel(45, 75), paletteEntryPixel(176));

  // The operator changes the colour while the window is open: the next picture has it.
  needle1.set(200);
  StatusFields none;
  none.design = false;
  // Clearing the design and setting it again makes a new picture, which reads the needle colour
  // anew.
  simulated->sendFrame(statusFrame(none));
  ASSERT_TRUE(waitFor([&] { return !window->thumbnailFlag(); }));
  simulated->sendFrame(statusFrame(StatusFields{}));
  ASSERT_TRUE(waitFor([&] { return window->thumbnailFlag(); }));
  ASSERT_TRUE(waitFor([&] { return boxImage().pixel(45, 75) == paletteEntryPixel(200); }));
}

TEST_F(MachineWindowPicture, DesignDataIsAnsweredAfterAPauseAndSetsTheFlag) {
  knownFile = qpath(writeTap(designs, "rose.tap", cornerDesign(400, 300)));
  simulated->sendFrame(statusFrame(StatusFields{}));
  ASSERT_TRUE(waitFor([&] { return window->thumbnailFlag(); }));

  // Packet 0 announcing 3 starts the transfer and clears the flag until the transfer ends.
  simulated->sendFrame(designDataPacket(0, 3));
  ASSERT_TRUE(waitFor([&] { return picture->designDataTransfer().running(); }));
  EXPECT_FALSE(window->thumbnailFlag());
  // The next-packet request comes after the window's pause, so it is awaited.
  ASSERT_TRUE(waitFor([&] { return requestsReceived() == 1; }));

  // Packet 1 announcing 0 ends the transfer: the flag returns, and the machine's design path is
  // the PC file found.
  simulated->sendFrame(designDataPacket(1, 0));
  ASSERT_TRUE(waitFor([&] { return window->thumbnailFlag(); }));
  EXPECT_FALSE(picture->designDataTransfer().running());
  EXPECT_EQ(window->machineDesignPath(), knownFile);
  ASSERT_TRUE(waitFor([&] { return boxImage().pixel(45, 75) == surfacePixelOf(ThreadPalette[1]); }));
  // Still one request: the last packet is not followed by another.
  EXPECT_EQ(requestsReceived(), 1);
}

TEST_F(MachineWindowPicture, TheRepeatReplyShowsAllPieces) {
  Bytes reply = machineFrame('M', "RRP", 13);
  // Bytes 9 and 10 are 3 and 2; the text shows "1 / 6", where 6 = 3 * 2 pieces.
  reply[9] = 3;
  reply[10] = 2;
  simulated->sendFrame(reply);
  ASSERT_TRUE(waitFor([&] { return window->edRepeat2->text() == QStringLiteral("1 / 6"); }));
  EXPECT_FALSE(window->ImageRepeat->isHidden());
  EXPECT_EQ(window->repeatCount().total, 0);  // the kept values are the status frames'

  // 1 and 1 make a single piece: the repeat image hides and the text is emptied.
  reply[9] = 1;
  reply[10] = 1;
  simulated->sendFrame(reply);
  ASSERT_TRUE(waitFor([&] { return window->ImageRepeat->isHidden(); }));
  EXPECT_TRUE(window->edRepeat2->text().isEmpty());
}

TEST_F(MachineWindowPicture, DesignViewOpensTheDesignDialog) {
  installDesignPictures();
  knownFile = qpath(writeTap(designs, "rose.tap", cornerDesign(1000, 600)));
  simulated->sendFrame(statusFrame(StatusFields{}));
  ASSERT_TRUE(waitFor([&] { return window->thumbnailFlag(); }));

  QString shownName;
  // Queued to run inside the modal loop that the click below starts; it waits for the design to
  // load, reads the name and closes with OK.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TfrmThumbInfo*>(QApplication::activeModalWidget());
    if (!dialog) return;
    waitFor([&] { return dialog->designLoaded(); });
    shownName = dialog->lblNameValue->text();
    dialog->btnOk->click();
  });
  window->sbDesign->click();
  EXPECT_EQ(shownName, QStringLiteral("rose.tap"));
  // The window is enabled again once the dialog has closed.
  EXPECT_TRUE(window->isEnabled());
}

}  // namespace
