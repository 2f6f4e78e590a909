// The hoop check window over the main window's link without a machine: the reload of the
// active pattern, the outline of a pick combined with the pattern, the arrow moves, the cap
// height of a Cap pick and the user hoop editor.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "common/formats/SidecarHeader.h"
#include "common/formats/TapeEncoder.h"
#include "common/services/DataFolder.h"
#include "serial/app/FrameCheckCommand.h"
#include "serial/app/FrameCheckWindow.h"
#include "serial/app/TMainForm.h"
#include "serial/hoop/TFrameCheck.h"
#include "serial/hoop/TfrmCustom.h"
#include "tests/common/formats/FormatsTestSupport.h"
#include "tests/serial/app/FrameCheckTestSupport.h"
#include "tests/serial/app/PatternDialogFixture.h"
#include "tests/serial/app/SerialFrameSupport.h"
#include "tests/serial/link/LinkFixtures.h"
#include "tools/simulator/MachineFrames.h"

namespace {

using namespace std::chrono_literals;
using linktest::FakeTimers;
using linktest::waitFor;
using namespace framechecktest;

const QRgb Black = qRgb(0, 0, 0);
const QRgb White = qRgb(255, 255, 255);
const QRgb PatternColour = qRgb(0x00, 0xB0, 0xB0);  // thread colour 134

// The main window with its real pattern windows over a link that records what goes out and
// takes the frames the test hands it; the hoop check window driven by `body`.
class FrameCheckAlone : public patterndialogtest::PatternDialogFixture {
 protected:
  void SetUp() override {
    PatternDialogFixture::SetUp();
    connection.readyState = 0;
    options.optionsWait = [](int) {};
    options.frameCheckWindow = [this](TMainForm& main, const FrameCheckSetup& setup) {
      FrameCheckWindowParts parts;
      parts.timers = timers.factory();
      parts.inputFreePause = [](std::chrono::milliseconds) {};
      parts.askCapHeight = askCapHeight;
      parts.runUserDialog = runUserDialog;
      parts.run = [this](TFrameCheck& window) {
        window.show();
        body(window);
        if (window.isVisible()) window.reject();
      };
      ShowFrameCheckWindow(main, setup, parts);
    };
  }
  void frameCheck(std::function<void(TFrameCheck&)> run, bool portOpen = true) {
    body = std::move(run);
    connection.portOpen = portOpen;
    form->control(MainControl::tbtnFrameCheck)->setEnabled(true);
    form->control(MainControl::tbtnFrameCheck)->trigger();
  }

  // A frame from the machine, as the link hands it over.
  void fromMachine(const Bytes& frame) { connection.frames(ByteView(frame.data(), frame.size())); }
  // The machine of `type` answers, the 1.5 s check accepts it.
  void acceptType(int type) {
    MachineProfile profile;
    profile.typeCode = static_cast<std::uint8_t>(type);
    fromMachine(MachineFrames::status(profile));
    timers[CheckTimer].fire();
  }
  // The first pick of the selected item of `family` and the position reply (P1, P2).
  void pickWithPosition(TFrameCheck& window, HoopFamily family, int item, MachineProfile position = {}) {
    window.listOf(family)->setCurrentRow(item);
    window.PickFamily(family);
    fromMachine(MachineFrames::framePosition(position));
    ASSERT_TRUE(waitFor([&] { return window.positionReplied(); }));
  }
  int sent(const char* letters) const {
    int count = 0;
    for (const Bytes& block : connection.blocks)
      if (block.size() > 15 && std::string(block.begin() + 12, block.begin() + 12 + std::strlen(letters)) == letters)
        ++count;
    return count;
  }

  FakeTimers timers;
  std::function<void(TFrameCheck&)> body;
  std::function<std::optional<int>(QWidget&, int, int)> askCapHeight;
  std::function<int(TfrmCustom&)> runUserDialog;
};

TEST_F(FrameCheckAlone, TheWindowsRecordIsDrawnAndKeptWhileItsSidecarOnDiskDiffers) {
  serialtest::RecordingBoxes boxes;
  openWith(smallPattern(), plainRecord());
  // The sidecar on disk now turns the pattern by 90 degrees; the window still holds the plain
  // record it opened with.
  SidecarHeader turned = plainRecord();
  turned.SetAngle(90);
  writeBytes(sidecar, std::string(turned.Data().begin(), turned.Data().end()));
  const SidecarHeader before = window->Data().header;
  bool ran = false;
  frameCheck([&](TFrameCheck& check) {
    ran = true;
    EXPECT_EQ(check.reloadedStitches().Records().size(), smallPattern().Records().size());
    // A plain record: the plain drawing, its marker at (154, 145).
    EXPECT_EQ(check.StitchPointer->pos(), QPoint(154, 145));
    EXPECT_EQ(check.state().view.viewScale, -20);
    // The stitches in thread colour 134 about the view centre (160, 160).
    EXPECT_EQ(check.displayImage().pixel(160, 160), qRgb(0x00, 0xB0, 0xB0));
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(window->Data().header, before);
}

TEST_F(FrameCheckAlone, ADstWindowIsReadByTheDstReaderWithATapOpenToo) {
  serialtest::RecordingBoxes boxes;
  openWith(smallPattern(), plainRecord());
  // A DST: 512 header bytes, then a long stitch right. Read as a tape the header bytes would be
  // stitches of their own.
  Bytes dst(512, 0x20);
  const Bytes body = encodeTape(listFrom("C1 (100,0) (100,0) E"), TapeDialect::Zorvo);
  dst.insert(dst.end(), body.begin(), body.end());
  const auto dstPath = designs / "d.dst";
  writeBytes(dstPath, std::string(dst.begin(), dst.end()));
  ASSERT_TRUE(form->patternFiles().OpenPatternFile(qpath(dstPath)));
  // The DST window is the active one; the TAP was opened before it.
  auto* dstWindow = qobject_cast<zorvolink::TViewForm*>(form->mdiArea->subWindowList().at(1));
  ASSERT_NE(dstWindow, nullptr);
  ASSERT_EQ(dstWindow->Data().kind, DesignFileKind::Dst);
  form->mdiArea->setActiveSubWindow(dstWindow);
  bool ran = false;
  frameCheck([&](TFrameCheck& check) {
    ran = true;
    EXPECT_EQ(listText(check.reloadedStitches()), listText(dstWindow->Data().stitches));
    EXPECT_NE(listText(check.reloadedStitches()).find("(100,0) (100,0)"), std::string::npos);
    // 200 units right of the view centre: 10 pixels.
    EXPECT_EQ(check.displayImage().pixel(170, 160), qRgb(0x00, 0xB0, 0xB0));
  });
  EXPECT_TRUE(ran);
}


// The machine types the check takes (1, 2, 5, 6) and the ones it refuses.
TEST_F(FrameCheckAlone, OnlyTypesOneTwoFiveAndSixAreAccessible) {
  openWith(smallPattern(), plainRecord());
  for (const int type : {1, 2, 5, 6, 0, 4, 7, 8}) {
    SCOPED_TRACE(type);
    serialtest::RecordingBoxes boxes;
    const bool accessible = type == 1 || type == 2 || type == 5 || type == 6;
    bool visibleAfter = !accessible;
    timers.made.clear();
    frameCheck([&](TFrameCheck& window) {
      acceptType(type);
      visibleAfter = window.isVisible();
    });
    EXPECT_EQ(visibleAfter, accessible);
    if (accessible) {
      EXPECT_TRUE(boxes.boxes.empty());
    } else {
      EXPECT_EQ(boxes.boxes, (std::vector<serialtest::RecordedBox>{{MessageBoxKind::Icon::Error, QStringLiteral("ERROR"),
                                                                   QStringLiteral("is not accessible.")}}));
    }
  }
}

// A pattern file that can no longer be read: no stitches, the scale and centre as they were,
// and picks go on.
TEST_F(FrameCheckAlone, AnUnreadablePatternShowsNothingAndKeepsTheScale) {
  serialtest::RecordingBoxes boxes;
  openWith(smallPattern(), plainRecord());
  std::filesystem::remove(pattern);
  frameCheck([&](TFrameCheck& window) {
    EXPECT_EQ(window.reloadedStitches().Count(), 0u);
    EXPECT_EQ(window.state().view.viewScale, -1);
    EXPECT_EQ(window.state().view.centre, (UnitPoint{0, 0}));
    EXPECT_EQ(window.displayImage().pixel(0, 0), White);
    acceptType(5);
    pickWithPosition(window, HoopFamily::TRound, 0);
    EXPECT_TRUE(window.state().hoopChosen);
  });
  EXPECT_TRUE(boxes.boxes.empty());
}

// Only the main window's watch opens the port: a closed one is told, and the window goes on.
TEST_F(FrameCheckAlone, AClosedPortIsToldAndTheWindowGoesOn) {
  serialtest::RecordingBoxes boxes;
  openWith(smallPattern(), plainRecord());
  bool visible = false;
  frameCheck(
      [&](TFrameCheck& window) {
        visible = window.isVisible();
        EXPECT_EQ(sent("RI"), 1);
      },
      false);
  EXPECT_TRUE(visible);
  EXPECT_EQ(boxes.boxes, (std::vector<serialtest::RecordedBox>{{MessageBoxKind::Icon::Information, QStringLiteral("ERROR"),
                                                               QStringLiteral("COM port has already been used with others.")}}));
}

TEST_F(FrameCheckAlone, TheOutlineIsCombinedWithThePatternAndTheArrowsMoveIt) {
  serialtest::RecordingBoxes boxes;
  openWith(smallPattern(), plainRecord());
  frameCheck([&](TFrameCheck& window) {
    acceptType(5);
    // T-Round "  120": row 60, a half-extent of 400 units (20 pixels) about the reference point,
    // which sits on the view centre (160, 160) while P1 = P2.
    pickWithPosition(window, HoopFamily::TRound, 0);
    EXPECT_EQ(sent("RFP"), 1);
    EXPECT_TRUE(window.state().hoopChosen);
    EXPECT_TRUE(window.btnSendMovingData->isEnabled());
    EXPECT_EQ(window.displayImage().pixel(180, 160), Black);
    EXPECT_EQ(window.displayImage().pixel(160, 140), Black);
    EXPECT_EQ(window.displayImage().pixel(160, 160), PatternColour) << "the pattern shows through";
    EXPECT_EQ(window.displayImage().pixel(170, 150), White);
    EXPECT_EQ(window.outlineBitmap().pixel(180, 160), Black);

    // Ten 100 ms ticks of "View point to right": ten pixels, 20 mm.
    QTest::mousePress(window.moveRight, Qt::LeftButton);
    for (int tick = 0; tick < 10; ++tick) {
      ASSERT_TRUE(timers[ArrowTimer].armed);
      EXPECT_EQ(timers[ArrowTimer].interval, 100ms);
      timers[ArrowTimer].fire();
    }
    QTest::mouseRelease(window.moveRight, Qt::LeftButton);
    EXPECT_FALSE(timers[ArrowTimer].armed);
    EXPECT_EQ(window.edMovingXValue->text(), QStringLiteral("20"));
    EXPECT_EQ(window.edMovingYValue->text(), QStringLiteral("0"));
    EXPECT_EQ(window.displayImage().pixel(190, 160), Black);
    EXPECT_NE(window.displayImage().pixel(180, 160), Black);
    // Two ticks down: move Y -4.
    window.StartFrameMove(HoopMoveDirection::Down);
    timers[ArrowTimer].fire();
    timers[ArrowTimer].fire();
    window.StopFrameMove();
    EXPECT_EQ(window.edMovingYValue->text(), QStringLiteral("-4"));
    EXPECT_EQ(window.displayImage().pixel(190, 162), Black);
  });
  for (const auto& box : boxes.boxes) ADD_FAILURE() << box.caption.toStdString() << ": " << box.text.toStdString();
}

TEST_F(FrameCheckAlone, ACapPickAsksTheHeightAndWritesItIntoTheItem) {
  serialtest::RecordingBoxes boxes;
  std::vector<std::pair<int, int>> asked;  // item, height offered
  std::vector<std::optional<int>> answers{5, std::nullopt};
  int depth = 0;
  int deepest = 0;
  std::function<void()> whileAsked;
  askCapHeight = [&](QWidget&, int item, int height) {
    asked.emplace_back(item, height);
    deepest = std::max(deepest, ++depth);
    if (whileAsked) std::exchange(whileAsked, {})();
    --depth;
    const std::optional<int> answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  };
  openWith(smallPattern(), plainRecord());
  frameCheck([&](TFrameCheck& window) {
    acceptType(2);
    EXPECT_EQ(texts(window.lbxCap), std::vector<QString>{QStringLiteral("  S-Cap  70 * 180")});
    // The first pick only asks for the position; the reply asks for the height.
    pickWithPosition(window, HoopFamily::Cap, 0);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 70}}));
    EXPECT_EQ(texts(window.lbxCap), std::vector<QString>{QStringLiteral("  S-Cap  5  * 180")});
    EXPECT_EQ(HoopItem::Unpack(window.lbxCap->item(0)->data(Qt::UserRole).toUInt()).capHeight, 5);
    EXPECT_EQ(window.state().capOffset, 350 - 25);
    EXPECT_TRUE(window.btnSendMovingData->isEnabled());
    // The next pick offers that height; cancelled, the list keeps no selection and the hoop
    // chosen before keeps the move controls.
    // A position reply that comes while the height is asked is taken after the dialog.
    whileAsked = [&] {
      fromMachine(MachineFrames::framePosition({}));
      QCoreApplication::processEvents();
      QCoreApplication::processEvents();
    };
    window.lbxCap->setCurrentRow(0);
    window.PickFamily(HoopFamily::Cap);
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked[1], (std::pair<int, int>{0, 5}));
    EXPECT_EQ(window.lbxCap->selectedItems().size(), 0);
    EXPECT_TRUE(window.btnSendMovingData->isEnabled());
    EXPECT_EQ(deepest, 1) << "no dialog inside the dialog";
    // The kept reply picks again: the list has no selection now, so nothing more is asked.
    QCoreApplication::processEvents();
    EXPECT_EQ(asked.size(), 2u);
  });
  for (const auto& box : boxes.boxes) ADD_FAILURE() << box.caption.toStdString() << ": " << box.text.toStdString();
}

TEST_F(FrameCheckAlone, TypeOneTakesSeventyMillimetresWithoutAsking) {
  serialtest::RecordingBoxes boxes;
  askCapHeight = [](QWidget&, int, int) -> std::optional<int> {
    ADD_FAILURE() << "nothing is asked";
    return std::nullopt;
  };
  openWith(smallPattern(), plainRecord());
  frameCheck([&](TFrameCheck& window) {
    acceptType(1);
    pickWithPosition(window, HoopFamily::Cap, 0);
    EXPECT_EQ(texts(window.lbxCap), std::vector<QString>{QStringLiteral("  S-Cap  70 * 180")});
    EXPECT_EQ(window.state().capOffset, 0);
    EXPECT_TRUE(window.state().hoopChosen);
  });
}

TEST_F(FrameCheckAlone, AnEditedUserHoopIsStoredListedAndPicked) {
  serialtest::RecordingBoxes boxes;
  runUserDialog = [](TfrmCustom& dialog) {
    dialog.show();
    dialog.edL->setText(QStringLiteral("150"));
    dialog.btnEntryOk->click();
    return dialog.result();
  };
  openWith(smallPattern(), plainRecord());
  const auto file = data / "zvocustom.cus";
  ASSERT_FALSE(std::filesystem::exists(file));
  frameCheck([&](TFrameCheck& window) {
    acceptType(5);
    window.pCtrlFrm->setCurrentIndex(5);
    EXPECT_EQ(window.pCtrlFrm->tabText(5), QStringLiteral("User"));
    EXPECT_EQ(texts(window.lbxUser), std::vector<QString>(5, QStringLiteral("  Custom")));
    window.lbxUser->setCurrentRow(1);
    window.bbtnEntry->click();
    EXPECT_EQ(texts(window.lbxUser)[1], QStringLiteral("  150"));
    EXPECT_EQ(window.lbxUser->currentRow(), 1);
    // The pick after the edit is the first: it asks for the position.
    EXPECT_EQ(sent("RFP"), 1);
    fromMachine(MachineFrames::framePosition({}));
    ASSERT_TRUE(waitFor([&] { return window.positionReplied(); }));
    EXPECT_TRUE(window.btnSendMovingData->isEnabled());
    // A round hoop of 150 mm: (150 / 20) x 5 = 35 pixels about the reference point.
    EXPECT_EQ(window.outlineBitmap().pixel(160, 160 - 35), Black);
  });
  // The file is created with all 30 bytes: entry 1 round (type 0), 150 mm.
  const std::string written = readBytes(file);
  ASSERT_EQ(written.size(), 30u);
  EXPECT_EQ(static_cast<unsigned char>(written[6 + 1]), 0);
  EXPECT_EQ(static_cast<unsigned char>(written[6 + 2]), 150);
  EXPECT_EQ(static_cast<unsigned char>(written[6 + 3]), 0);
}

}  // namespace
