/*
 * Tests MachineDesignPicture, which shows a design file's picture in a 90 x 90 label, draws it in
 * a picture pool, and answers the machine's "MDS" design-data frames by sending requests through
 * the callback it is built with. The fixture records every frame the picture sends, with the
 * milliseconds since `clock` started. Drawing happens off the test thread, so each check first
 * runs the event loop through `waitFor` until `drawing()` is false. Two tests open the design
 * information dialog directly, without a fixture.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

#include "common/formats/ThreadPalette.h"
#include "common/protocol/Frames.h"
#include "common/widgets/Messages.h"
#include "lan/designs/pictures/DesignImage.h"
#include "lan/designs/pictures/MachineDesignPicture.h"
#include "tests/lan/designs/pictures/PictureFixtures.h"

using namespace pictures_test;

namespace {

// Builds an 'M' "MDS" frame: packet number and announced count, each as two bytes low byte first,
// then fixed trailing bytes.
Bytes designDataPacket(std::uint16_t number, std::uint16_t announced) {
  // Low byte first: a number of 0x0103 goes out as 0x03 then 0x01.
  Bytes values{static_cast<std::uint8_t>(number & 0xFF), static_cast<std::uint8_t>(number >> 8),
               static_cast<std::uint8_t>(announced & 0xFF), static_cast<std::uint8_t>(announced >> 8),
               1, 2, 3, 4, 0x0D, 0x00};
  return buildMachineFrame('M', "MDS", values);
}

class MachinePictureFixture : public testing::Test {
 protected:
  MachinePictureFixture() {
    box.setGeometry(5, 45, 90, 90);
    // The callback captures `this`. `picture` is the last member declared, so it is destroyed
    // before `sent`, `sentAfter`, `clock` and `box` that it uses.
    picture = std::make_unique<MachineDesignPicture>(&box, [this](const Bytes& frame) {
      sent.push_back(frame);
      sentAfter.push_back(clock.elapsed());
    });
    // Started after construction, so `sentAfter` counts from here until a test restarts the clock.
    clock.start();
  }
  void receive(const Bytes& frame) { picture->ReceiveDesignData(FrameView(frame)); }
  bool showsNoPicture() const {
    // Equal only if every pixel matches the no-picture image for the box size and the SNoPicture
    // text.
    return picture->picture() == noPicture(QSize(90, 90), message(MessageId::SNoPicture));
  }

  QLabel box;
  QElapsedTimer clock;
  std::vector<Bytes> sent;
  std::vector<qint64> sentAfter;
  std::unique_ptr<MachineDesignPicture> picture;
};

TEST_F(MachinePictureFixture, ShowsNoPictureUntilAFileIsKnown) {
  EXPECT_FALSE(picture->thumbnailFlag());
  EXPECT_TRUE(showsNoPicture());
  // Pixel (0, 0) lies on the black frame and (45, 2) on the white field just inside it.
  EXPECT_EQ(picture->picture().pixel(0, 0), qRgb(0, 0, 0));      // the frame
  EXPECT_EQ(picture->picture().pixel(45, 2), qRgb(255, 255, 255));
}

TEST_F(MachinePictureFixture, AMissingFileShowsNoPicture) {
  TempFolder folder;
  picture->ShowDesign(qpath(folder / "gone.tap"));
  // The flag is set as soon as a path is given, before the pool has looked at the file.
  EXPECT_TRUE(picture->thumbnailFlag());
  // The look at the file happens in the picture pool.
  ASSERT_TRUE(waitFor([&] { return !picture->drawing(); }));
  EXPECT_TRUE(showsNoPicture());
}

TEST_F(MachinePictureFixture, DrawsTheKnownFileCentredInTheBox) {
  TempFolder folder;
  const auto path = writeTap(folder, "corner.tap", cornerDesign(400, 300));
  picture->ShowDesign(qpath(path));
  ASSERT_TRUE(waitFor([&] { return !picture->drawing(); }));
  const QImage& shown = picture->picture();
  // Scale -5: 80 x 60 pixels from (5, 15); the first line runs along row 75.
  const QRgb block = surfacePixelOf(ThreadPalette[1]);
  EXPECT_EQ(shown.pixel(5, 75), block);
  EXPECT_EQ(shown.pixel(84, 75), block);
  EXPECT_EQ(shown.pixel(85, 15), block);
  // Column 4 is one left of the line's start, so it is white. Columns 0 and 89 are on the frame.
  EXPECT_EQ(shown.pixel(4, 75), qRgb(255, 255, 255));
  EXPECT_EQ(shown.pixel(0, 45), qRgb(0, 0, 0));
  EXPECT_EQ(shown.pixel(89, 45), qRgb(0, 0, 0));
}

// A folder with a design's name gives a white box with the frame only, unlike the no-picture image
// of a missing file.
TEST_F(MachinePictureFixture, AFileThatIsNoDesignShowsAnEmptyBox) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "folder.tap");
  picture->ShowDesign(qpath(folder / "folder.tap"));
  ASSERT_TRUE(waitFor([&] { return !picture->drawing(); }));
  QImage empty = whitePicture(QSize(90, 90));
  drawPictureFrame(empty);
  EXPECT_EQ(picture->picture(), empty);
}

TEST_F(MachinePictureFixture, RepaintsReuseThePictureUntilTheFileChanges) {
  TempFolder folder;
  const auto path = writeTap(folder, "corner.tap", cornerDesign(400, 300));
  picture->ShowDesign(qpath(path));
  ASSERT_TRUE(waitFor([&] { return !picture->drawing(); }));
  int changes = 0;
  // Connected only after the first drawing, so `changes` counts redrawings alone.
  QObject::connect(picture.get(), &MachineDesignPicture::pictureChanged, [&] { ++changes; });

  // A repaint only reaches the picture once the label is shown and exposed.
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  box.repaint();
  picture->ShowDesign(qpath(path));
  // Each repaint has the pool look at the file; an unchanged file is not drawn again.
  ASSERT_TRUE(waitFor([&] { return !picture->drawing(); }));
  box.repaint();
  ASSERT_TRUE(waitFor([&] { return !picture->drawing(); }));
  EXPECT_EQ(changes, 0);

  // A different design under the same name (another size) is drawn again at the next paint.
  writeTap(folder, "corner.tap", cornerDesign(40, 20));
  box.repaint();
  // The new check starts inside `repaint()`, so drawing is already under way when it returns.
  EXPECT_TRUE(picture->drawing());
  ASSERT_TRUE(waitFor([&] { return !picture->drawing(); }));
  EXPECT_EQ(changes, 1);
  // 40 x 20 at scale 2: 80 x 40 from (4, 24) (origins are whole design units); the first line
  // runs along row 64.
  EXPECT_EQ(picture->picture().pixel(45, 64), surfacePixelOf(ThreadPalette[1]));
}

TEST_F(MachinePictureFixture, ADesignSwappedInWithTheSameSizeAndTimeIsDrawnAgain) {
  TempFolder folder;
  const auto path = writeTap(folder, "corner.tap", cornerDesign(400, 300));
  picture->ShowDesign(qpath(path));
  ASSERT_TRUE(waitFor([&] { return !picture->drawing(); }));
  const QImage first = picture->picture();
  // Another design of the same byte count, renamed over the first with its time: only the
  // file's identity tells them apart.
  const auto other = writeTap(folder, "other.tap", cornerDesign(300, 400));
  // 400 x 300 and 300 x 400 give files of equal size. Copying the time as well leaves only the
  // file itself to tell them apart.
  ASSERT_EQ(std::filesystem::file_size(other), std::filesystem::file_size(path));
  std::filesystem::last_write_time(other, std::filesystem::last_write_time(path));
  std::filesystem::rename(other, path);
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  box.repaint();
  ASSERT_TRUE(waitFor([&] { return !picture->drawing() && picture->picture() != first; }));
}

TEST_F(MachinePictureFixture, ABurstOfRepaintsEndsWithThePictureDrawn) {
  TempFolder folder;
  const auto path = writeTap(folder, "corner.tap", cornerDesign(400, 300));
  picture->ShowDesign(qpath(path));
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  for (int i = 0; i < 50; ++i) box.repaint();
  // Fifty paints while the first drawing runs must not end with the no-picture image.
  EXPECT_TRUE(picture->drawing());
  ASSERT_TRUE(waitFor([&] { return !picture->drawing(); }));
  EXPECT_FALSE(showsNoPicture());
}

TEST_F(MachinePictureFixture, ThreeAnnouncedPacketsAskOnceAfterAPause) {
  TempFolder folder;
  const auto path = writeTap(folder, "corner.tap", cornerDesign(400, 300));
  picture->ShowDesign(qpath(path));
  std::vector<bool> flags;
  QObject::connect(picture.get(), &MachineDesignPicture::thumbnailFlagChanged, [&](bool set) { flags.push_back(set); });

  // Restarted so that `sentAfter` measures from the first packet's arrival.
  clock.restart();
  receive(designDataPacket(0, 3));
  // Packet 0 clears the flag that ShowDesign set, which is the `false` recorded in `flags`.
  EXPECT_FALSE(picture->thumbnailFlag());
  EXPECT_TRUE(sent.empty());
  ASSERT_TRUE(waitFor([&] { return !sent.empty(); }));
  // The request is held back for at least 250 ms, not sent when the packet arrives.
  EXPECT_GE(sentAfter.front(), 250);
  EXPECT_EQ(sent.front(), DesignDataTransfer::NextPacketRequest());

  receive(designDataPacket(1, 0));
  // Packet 1 of the announced set turns the flag back on and ties the machine design to the shown
  // path.
  EXPECT_TRUE(picture->thumbnailFlag());
  EXPECT_EQ(picture->machineDesignPath(), qpath(path));
  ASSERT_TRUE(waitFor([&] { return !picture->drawing(); }));
  EXPECT_FALSE(showsNoPicture());
  EXPECT_EQ(flags, (std::vector<bool>{false, true}));
  // Nothing more is asked for.
  EXPECT_FALSE(picture->designDataTransfer().running());
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(MachinePictureFixture, NoAnnouncedPacketsAndLaterPacketsChangeNothing) {
  // Packet 0 announcing nothing starts no transfer. Packet 4 arriving with no transfer running is
  // then ignored.
  receive(designDataPacket(0, 0));
  receive(designDataPacket(4, 3));
  EXPECT_FALSE(picture->designDataTransfer().running());
  EXPECT_FALSE(picture->thumbnailFlag());
  EXPECT_TRUE(sent.empty());
}

TEST_F(MachinePictureFixture, ARestartedTransferAsksAgain) {
  receive(designDataPacket(0, 5));
  receive(designDataPacket(1, 0));
  // A new packet 0 starts over with its own announcement: 3 packets, next expected is 1.
  receive(designDataPacket(0, 3));
  EXPECT_EQ(picture->designDataTransfer().packetsAnnounced(), 3u);
  EXPECT_EQ(picture->designDataTransfer().nextPacket(), 1);
  ASSERT_TRUE(waitFor([&] { return !sent.empty(); }));
  receive(designDataPacket(1, 0));
  EXPECT_TRUE(picture->thumbnailFlag());
}

TEST(DesignView, AMissingFileShowsTheSystemsWordsAndNoDialog) {
  TempFolder folder;
  QString boxText;
  // Posted before the call, so it runs inside the modal box's own event loop and closes it.
  QTimer::singleShot(0, [&] {
    // The error box is modal: read it and close it.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<QMessageBox*>(widget)) {
        boxText = box->text();
        box->accept();
      }
    }
  });
  QWidget owner;
  QDialog* dialog = MachineDesignPicture::OpenDesignInformation(&owner, qpath(folder / "gone.dst"));
  EXPECT_EQ(dialog, nullptr);
  // The box shows the system's text for a missing file, and no dialog is returned.
  EXPECT_EQ(boxText, QStringLiteral("No such file or directory"));
}

TEST(DesignView, AKnownFileOpensTheDesignDialog) {
  TempFolder folder;
  const auto path = writeTap(folder, "corner.tap", cornerDesign(400, 300));
  QWidget owner;
  // `dialog` is declared after `owner`, so it is deleted first and the owner does not delete it
  // again.
  std::unique_ptr<QDialog> dialog(MachineDesignPicture::OpenDesignInformation(&owner, qpath(path)));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->objectName(), QStringLiteral("frmThumbInfo"));
  EXPECT_EQ(dialog->parentWidget(), &owner);
}

}  // namespace
