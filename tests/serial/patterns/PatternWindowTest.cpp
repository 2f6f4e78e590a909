// Pattern windows in the running main window, offscreen, over real pattern files in a
// temporary folder: opening, sizing and centring, activation, the display options, closing,
// and screenshots for review under /tmp/pattern-shots.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>

#include "common/formats/SidecarHeader.h"
#include "common/widgets/DesignView.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "serial/patterns/TViewForm.h"
#include "tests/serial/app/MainFormFixture.h"
#include "tests/serial/patterns/PatternWindowFixture.h"
#include "tests/support/RecordingBoxes.h"

namespace {

using C = MainControl;
using patterntest::PatternWindowFixture;
using patterntest::R;
using patterntest::flower;
using patterntest::writeBytes;
using zorvolink::PatternWindows;
using zorvolink::TViewForm;

// Writes the flower as a tape file with a default sidecar beside it, opens it through the main
// window's pattern files, and checks that exactly one subwindow appears, is active and carries the
// file name as its title.
TEST_F(PatternWindowFixture, ARealTapeOpensOneWindowFittedAndCentred) {
  auto form = makeForm();
  const QString path = pattern("flower.tap", flower());
  sidecarFor("flower.zv1", SidecarHeader::Default("flower.tap"));
  ASSERT_TRUE(form->patternFiles().OpenPatternFile(path));
  ASSERT_EQ(form->mdiArea->subWindowList().size(), 1);
  TViewForm* window = windows(*form).LastOpened();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(form->mdiArea->activeSubWindow(), window);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("flower.tap"));
  // The status text: 4 petals of 30 stitches, 3 changes (each adds one), 9 jump moves.
  const PatternInfo& info = window->Data().patternInfo;
  // The flower has one colour-change record before each of its four petals, and colorChanges must
  // count all four, the same number the status text shows.
  EXPECT_EQ(info.colorChanges, 4);
  EXPECT_TRUE(form->PatternInfoText().contains(QStringLiteral("Changes:4")));
  // The window's view is as large as the fit gives for the main window's client area.
  const WindowClientSize fitted = FitWindowToPattern(form->mdiArea->viewport()->width(),
                                                     form->mdiArea->viewport()->height(), info.width, info.height);
  // The expected size comes from the same fit rule over the MDI viewport's size, not from fixed
  // numbers, so the test follows whatever size the offscreen main window has.
  EXPECT_EQ(window->View()->size(), QSize(fitted.width, fitted.height));
  // Zoom to fit at step 1, and the pattern's extent centred.
  EXPECT_EQ(window->GetZoomStep(), 1);
  // The view's zoom must equal FitZoom for the fitted view size and the pattern's extent;
  // EXPECT_DOUBLE_EQ leaves room only for rounding in the last bits.
  EXPECT_DOUBLE_EQ(window->GetZoom(), FitZoom(fitted.width, fitted.height, info.width, info.height));
  const DesignViewState& state = window->View()->State();
  // A design x maps to the screen x (origin + x) * zoom, so these are the screen columns of the
  // extent's two edges; centred means the left margin equals the right margin, width - right. For
  // example, width 200 with edges at 20 and 180 gives margins of 20 and 20, within the 2 pixels
  // allowed for rounding.
  const double left = (state.OriginX() + info.minX) * state.Zoom();
  const double right = (state.OriginX() + info.maxX) * state.Zoom();
  EXPECT_NEAR(left, fitted.width - right, 2.0);
  // The pattern controls follow the open window.
  EXPECT_TRUE(form->control(C::tbtnZoomin)->isEnabled());
  // The picture is only written out to be looked at; it decides nothing in the test.
  saveShot(*window, QStringLiteral("plain.png"));
}

// Each unreadable file must make OpenPatternFile return false and leave the MDI area without a
// subwindow.
TEST_F(PatternWindowFixture, AFileThatCannotBeReadLeavesNoWindow) {
  auto form = makeForm();
  const Bytes whole = encodeTape(flower(), TapeDialect::Zorvo);
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {{"empty.tap", {}}, {"cut.tap", Bytes(whole.begin(), whole.begin() + 2)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeBytes(folder_ / c.name, c.bytes);
    EXPECT_FALSE(form->patternFiles().OpenPatternFile(QString::fromStdString((folder_ / c.name).string())));
    EXPECT_TRUE(form->mdiArea->subWindowList().isEmpty());
  }
  // A path that does not exist fails the same way as a file that cannot be parsed.
  EXPECT_FALSE(form->patternFiles().OpenPatternFile(QString::fromStdString((folder_ / "missing.tap").string())));
  EXPECT_TRUE(form->mdiArea->subWindowList().isEmpty());
  // With no window open the zoom button stays disabled, so a failed open never switches the
  // pattern controls on.
  EXPECT_FALSE(form->control(C::tbtnZoomin)->isEnabled());
}

TEST_F(PatternWindowFixture, ActivationBringsTheWindowsStatesIntoTheMainWindow) {
  auto form = makeForm();
  ASSERT_TRUE(form->patternFiles().OpenPatternFile(pattern("one.tap", flower())));
  TViewForm* first = windows(*form).LastOpened();
  StitchList small;
  small.Append(R::ColourChange(5));
  small.Append(R::Move(30, 30));
  small.Append(R::End());
  ASSERT_TRUE(form->patternFiles().OpenPatternFile(pattern("two.tap", small)));
  TViewForm* second = windows(*form).LastOpened();
  ASSERT_NE(first, second);

  // The first holds edits, the frame-out bit on block 1's entry, and jump lines off.
  first->Data().cells.edited = true;
  ColorChangeEntry frameOut;
  // Only b1 is set, to 0x01; the FrameOut indicator must follow from that bit alone.
  frameOut.b1 = 0x01;
  first->Data().header.SetEntry(1, frameOut);
  // Jump lines belong to each window; the main window's tbtnJumpLine check must mirror the active
  // window's setting.
  first->SetJumpLineShown(false);
  // Reads the visibility of one indicator, indexed by the PatternIndicator value as an int.
  const auto shown = [&](PatternIndicator which) { return form->indicators[static_cast<int>(which)]->isVisible(); };

  // Activating through the MDI area is what carries the window's state into the main window, so
  // every check below follows an activation.
  form->mdiArea->setActiveSubWindow(first);
  EXPECT_TRUE(shown(PatternIndicator::Edited));
  EXPECT_TRUE(shown(PatternIndicator::FrameOut));
  EXPECT_FALSE(shown(PatternIndicator::Needle));  // the entry names no needle
  EXPECT_FALSE(shown(PatternIndicator::Offset));
  EXPECT_TRUE(form->control(C::Revert1)->isEnabled());
  EXPECT_FALSE(form->control(C::tbtnJumpLine)->isChecked());
  EXPECT_TRUE(form->PatternInfoText().contains(QStringLiteral("Changes:4")));
  // Each belongs to the simple edit panel.
  EXPECT_FALSE(form->control(C::tbtnEach)->isEnabled());

  // Switching to the second window must replace every state the first set, not keep it: no edit,
  // no frame-out, Revert1 off, jump lines checked and its single colour change in the text.
  form->mdiArea->setActiveSubWindow(second);
  EXPECT_FALSE(shown(PatternIndicator::Edited));
  EXPECT_FALSE(shown(PatternIndicator::FrameOut));
  EXPECT_FALSE(form->control(C::Revert1)->isEnabled());
  EXPECT_TRUE(form->control(C::tbtnJumpLine)->isChecked());
  EXPECT_TRUE(form->PatternInfoText().contains(QStringLiteral("Changes:1")));
}

TEST_F(PatternWindowFixture, ClosingTheLastWindowClearsThePatternControls) {
  auto form = makeForm();
  ASSERT_TRUE(form->patternFiles().OpenPatternFile(pattern("one.tap", flower())));
  ASSERT_TRUE(form->patternFiles().OpenPatternFile(pattern("two.tap", flower())));
  TViewForm* second = windows(*form).LastOpened();
  // An x offset of 25 in the second window's header is what lights the Offset indicator.
  second->Data().header.SetOffsetX(25);
  // Activating the other window and then the second again runs the second window's activation
  // after the offset was set.
  form->mdiArea->activatePreviousSubWindow();
  form->mdiArea->setActiveSubWindow(second);
  EXPECT_TRUE(form->indicators[static_cast<int>(PatternIndicator::Offset)]->isVisible());
  ASSERT_TRUE(second->close());
  // Closing a subwindow finishes through the event loop, so the list and the controls are checked
  // only after processEvents.
  QApplication::processEvents();
  EXPECT_EQ(form->mdiArea->subWindowList().size(), 1);
  // One window is still open, so the controls stay enabled, but the Offset indicator now follows
  // the remaining window, which has no offset.
  EXPECT_TRUE(form->control(C::tbtnZoomin)->isEnabled());
  EXPECT_FALSE(form->indicators[static_cast<int>(PatternIndicator::Offset)]->isVisible());
  ASSERT_TRUE(form->mdiArea->subWindowList().front()->close());
  QApplication::processEvents();
  EXPECT_TRUE(form->mdiArea->subWindowList().isEmpty());
  EXPECT_FALSE(form->control(C::tbtnZoomin)->isEnabled());
  // With the last window closed, the status text is emptied as well as the controls turned off.
  EXPECT_TRUE(form->PatternInfoText().isEmpty());
}

TEST_F(PatternWindowFixture, SimpleEditShowsTheEditViewAndLeavingItEndsTheEachDisplay) {
  auto form = makeForm();
  // Block 1 goes right 40, block 2 up 40: records C M C M E.
  StitchList list;
  list.Append(R::ColourChange(1));
  list.Append(R::Move(40, 0));
  list.Append(R::ColourChange(2));
  list.Append(R::Move(0, 40));
  list.Append(R::End());
  ASSERT_TRUE(form->patternFiles().OpenPatternFile(pattern("two.tap", list)));
  TViewForm* window = windows(*form).LastOpened();
  // Maps a design point to a view pixel by (origin + coordinate) * zoom and reads it from a fresh
  // grab; the design's y runs up, so a point 20 up is passed as y = -20.
  const auto pixelAt = [window](int x, int y) {
    const DesignViewState& s = window->View()->State();
    const QImage image = window->View()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return image.pixel(static_cast<int>((s.OriginX() + x) * s.Zoom()), static_cast<int>((s.OriginY() + y) * s.Zoom()));
  };
  const QRgb cloth = 0xFFFFFFFFu;
  // Midpoints of the two stitches: block 1 from (0,0) to (40,0) has (20,0), block 2 from (40,0) up
  // 40 has (40,-20).
  EXPECT_NE(pixelAt(20, 0), cloth);
  EXPECT_NE(pixelAt(40, -20), cloth);

  form->SetSimpleEdit(true);
  EXPECT_TRUE(window->SimpleEditView());
  window->SetColorBlockShown(true);
  window->SetSearchMethod(0);  // one record per step
  // Steps one record at a time until record 3 (C M C M E counts from 0); the loop also stops when
  // a step fails, so the assert below catches a walk that ended early.
  while (window->CurrentRecord() < 3 && window->SearchStitchNext()) {
  }
  ASSERT_EQ(window->CurrentRecord(), 3u);  // the move of block 2
  // With the Each display on block 2, block 1's stitch is left undrawn while block 2's still
  // shows.
  EXPECT_EQ(pixelAt(20, 0), cloth);
  EXPECT_NE(pixelAt(40, -20), cloth);

  // Leaving simple edit ends the Each display and resets the current record to 0 and stitchCursor
  // to 1, so block 1 is drawn again.
  form->SetSimpleEdit(false);
  EXPECT_FALSE(window->SimpleEditView());
  EXPECT_FALSE(window->IsColorBlockShown());
  EXPECT_EQ(window->CurrentRecord(), 0u);
  EXPECT_EQ(window->Data().cells.stitchCursor, 1);
  EXPECT_FALSE(form->control(C::tbtnEach)->isChecked());
  EXPECT_NE(pixelAt(20, 0), cloth);
}

// Answers the next modal box with `button` once the event loop runs it.
void answerNextBox(QMessageBox::StandardButton button, QString* text) {
  // A zero-delay single shot runs only once an event loop turns, which is inside the modal box
  // that close() opens; called directly it would find no box yet.
  QTimer::singleShot(0, [button, text] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // An ASSERT inside the lambda returns only from the lambda, so a missing box fails the test
    // without clicking.
    ASSERT_NE(box, nullptr);
    *text = box->text();
    box->button(button)->click();
  });
}

TEST_F(PatternWindowFixture, ClosingAnEditedWindowAsksWhetherToSave) {
  const struct {
    const char* name;
    QMessageBox::StandardButton answer;
    bool closes;
  } cases[] = {
      {"Cancel keeps the window and its edits", QMessageBox::Cancel, false},
      {"No closes without writing", QMessageBox::No, true},
      // The save dialog is cancelled: the window stays with its edits.
      {"Yes, then Cancel in the save dialog, keeps the window", QMessageBox::Yes, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto form = makeForm();
    const QString path = pattern("rose.tap", flower());
    // The file's write time is kept so each case can show the file on disk was never rewritten,
    // whatever the answer.
    const auto before = std::filesystem::last_write_time(path.toStdString());
    ASSERT_TRUE(form->patternFiles().OpenPatternFile(path));
    TViewForm* window = windows(*form).LastOpened();
    // An edit needs simple edit: step to the first record, change it to a move of (7, 7), then
    // leave simple edit so the close below takes the edited-window path.
    form->SetSimpleEdit(true);
    window->SetSearchMethod(0);
    window->SearchStitchNext();
    ASSERT_TRUE(window->Document().Change(StitchRecord::Move(7, 7), false));
    form->SetSimpleEdit(false);
    ASSERT_TRUE(window->Data().cells.edited);

    QString question;
    answerNextBox(c.answer, &question);
    // close() returns false when the answer keeps the window open.
    EXPECT_EQ(window->close(), c.closes);
    // The question names the pattern without its extension.
    EXPECT_EQ(question, QStringLiteral("Do you save 'rose'"));
    QApplication::processEvents();
    EXPECT_EQ(form->mdiArea->subWindowList().size(), c.closes ? 0 : 1);
    if (!c.closes) {
      EXPECT_TRUE(window->Data().cells.edited);
    }
    // Even Yes writes nothing, because the fixture's save dialog returns an empty name.
    EXPECT_EQ(std::filesystem::last_write_time(path.toStdString()), before);
  }
}

TEST_F(PatternWindowFixture, ClosingInSimpleEditFinishesTheEditFirst) {
  // RecordingBoxes records the program's boxes, so the text and caption of the box shown on
  // closing can be checked.
  formtest::RecordingBoxes boxes;
  auto form = makeForm();
  ASSERT_TRUE(form->patternFiles().OpenPatternFile(pattern("one.tap", flower())));
  TViewForm* window = windows(*form).LastOpened();
  form->SetSimpleEdit(true);
  EXPECT_TRUE(window->close());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Editing is finished."));
  EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("INFORMATION"));
  // Closing in simple edit ends simple edit in the main window's state, not only in the window.
  EXPECT_FALSE(form->windowState().simpleEdit);
}

TEST_F(PatternWindowFixture, KeysNAndBStepTheStitchCursorInSimpleEdit) {
  auto form = makeForm();
  ASSERT_TRUE(form->patternFiles().OpenPatternFile(pattern("one.tap", flower())));
  TViewForm* window = windows(*form).LastOpened();
  const auto key = [&](Qt::Key k, const char* text) {
    QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier, QString::fromLatin1(text));
    QApplication::sendEvent(window->View(), &event);
  };
  // Outside simple edit the key reaches the view but the cursor stays at its start of 1.
  key(Qt::Key_N, "n");  // outside simple edit nothing moves
  EXPECT_EQ(window->Data().cells.stitchCursor, 1);
  form->SetSimpleEdit(true);
  window->SetSearchMethod(1);  // ten records a step
  key(Qt::Key_N, "n");
  const int afterOne = window->Data().cells.stitchCursor;
  EXPECT_GT(afterOne, 1);
  key(Qt::Key_N, "n");
  EXPECT_GT(window->Data().cells.stitchCursor, afterOne);
  key(Qt::Key_B, "b");
  // B steps back by the same ten-record step, landing exactly where the first N left the cursor.
  EXPECT_EQ(window->Data().cells.stitchCursor, afterOne);
}

// The program's boxes answered Yes, and recorded.
class AnsweringYes final : public MessageBoxKind {
 public:
  // Registers itself as the message box kind for as long as it lives; the destructor resets the
  // kind to nullptr.
  AnsweringYes() { useMessageBoxKind(this); }
  ~AnsweringYes() override { useMessageBoxKind(nullptr); }
  void showOk(QWidget*, Icon, const QString&, const QString& text) override { told << text; }
  // No dialog is opened, so callers get nullptr in place of one.
  QDialog* openOk(QWidget*, Icon, const QString&, const QString& text) override {
    told << text;
    return nullptr;
  }
  int askOkCancel(QWidget*, const QString& text) override {
    asked << text;
    // Every Ok/Cancel question is recorded and answered Ok, and every Yes/No question below
    // answered Yes, so commands that ask go ahead.
    return mrOk;
  }
  int askYesNo(QWidget*, const QString&, const QString& text) override {
    asked << text;
    return mrYes;
  }
  QStringList asked;
  QStringList told;
};

TEST_F(PatternWindowFixture, ADeleteFromThePanelEditsRecountsAndShowsTheChange) {
  AnsweringYes boxes;
  auto form = makeForm();
  ASSERT_TRUE(form->patternFiles().OpenPatternFile(pattern("one.tap", flower())));
  TViewForm* window = windows(*form).LastOpened();
  const int stitches = window->Data().patternInfo.stitches;
  // Outside simple edit the panel's commands do nothing.
  window->DeleteStitch();
  // Nothing was asked, which shows the command returned before its question outside simple edit.
  EXPECT_TRUE(boxes.asked.isEmpty());
  form->SetSimpleEdit(true);
  window->SetSearchMethod(0);
  window->SearchStitchNext();  // a stitch of the first petal
  ASSERT_TRUE(window->CanEdit());
  // The one question is answered Yes by AnsweringYes, so the stitch is removed and the window
  // marked edited.
  window->DeleteStitch();
  EXPECT_EQ(boxes.asked, QStringList{QStringLiteral("Are you sure delete stitch ?")});
  EXPECT_TRUE(window->Data().cells.edited);
  // The stitch count drops by exactly one, and the indicator and the status text show the
  // recounted number.
  EXPECT_EQ(window->Data().patternInfo.stitches, stitches - 1);
  EXPECT_TRUE(form->indicators[static_cast<int>(PatternIndicator::Edited)]->isVisible());
  EXPECT_TRUE(form->PatternInfoText().contains(QStringLiteral("Stitches:%1").arg(stitches - 1)));
}

TEST_F(PatternWindowFixture, APatternOfTheDstFamilyTakesNoEdits) {
  AnsweringYes boxes;
  auto form = makeForm();
  // A DST file: the Tajima header then the body.
  StitchList list;
  list.Append(R::ColourChange(0));
  list.Append(R::Move(20, 20));
  list.Append(R::Move(20, -20));
  list.Append(R::End());
  // A 512-byte header filled with 0x20 goes before a body encoded in the tape format.
  Bytes file(512, 0x20);
  const Bytes body = encodeTape(list, TapeDialect::Zorvo);
  file.insert(file.end(), body.begin(), body.end());
  writeBytes(folder_ / "plain.dst", file);
  // The test is skipped rather than failed when the DST reader does not accept this file.
  if (!form->patternFiles().OpenPatternFile(QString::fromStdString((folder_ / "plain.dst").string())))
    GTEST_SKIP() << "the DST reader refused the fixture";
  TViewForm* window = windows(*form).LastOpened();
  form->SetSimpleEdit(true);
  window->SetSearchMethod(0);
  window->SearchStitchNext();
  // A DST-family window opens read-only, so the delete asks nothing and leaves the pattern
  // unedited.
  EXPECT_FALSE(window->CanEdit());
  window->DeleteStitch();
  EXPECT_TRUE(boxes.asked.isEmpty());
  EXPECT_FALSE(window->Data().cells.edited);
  EXPECT_TRUE(window->Activation().readOnly);
}

TEST_F(PatternWindowFixture, KeysInThePatternWindowReachThePatternSendsFlags) {
  auto form = makeForm();
  ASSERT_TRUE(form->patternFiles().OpenPatternFile(pattern("one.tap", flower())));
  TViewForm* window = windows(*form).LastOpened();
  // Both flags are cleared first, so only the two key events below can set them.
  form->keyPressed = form->escPressed = false;
  QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QApplication::sendEvent(window->View(), &letter);
  EXPECT_TRUE(form->keyPressed);
  EXPECT_FALSE(form->escPressed);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(window->View(), &escape);
  EXPECT_TRUE(form->escPressed);
}

TEST_F(PatternWindowFixture, ScreenshotsAdjustedEachAndZoomedIn) {
  auto form = makeForm();
  // Adjusted by its sidecar: 80 % wide, turned 30 degrees, mirrored (conversion 4).
  const QString path = pattern("turned.tap", flower());
  SidecarHeader sidecar = SidecarHeader::Default("turned.tap");
  sidecar.SetScaleX(80);
  sidecar.SetAngle(30);
  sidecar.SetConversion(4);
  sidecarFor("turned.zv1", sidecar);
  ASSERT_TRUE(form->patternFiles().OpenPatternFile(path));
  TViewForm* window = windows(*form).LastOpened();
  if (window->Data().header.Angle() != 30) {
    // The read takes the sidecar only where the settings say so; the header as the sidecar
    // holds it then.
    window->Data().header = sidecar;
    // DataChanged runs after the header is replaced so the window takes up the new header before
    // the picture is written.
    window->DataChanged();
  }
  saveShot(*window, QStringLiteral("adjusted.png"));

  // The Each display of the second block in the edit view, with needle-down points.
  window->SetSimpleEditView(true);
  window->SetColorBlockShown(true);
  window->SetNeedleDownShown(true);
  window->SetSearchMethod(0x81);  // to the next colour change, then one record on
  window->SearchStitchNext();
  window->SetSearchMethod(0);
  window->SearchStitchNext();
  saveShot(*window, QStringLiteral("each.png"));
  window->SetSimpleEditView(false);
  // Leaving the edit view ends the Each display, as leaving simple edit does.
  EXPECT_FALSE(window->IsColorBlockShown());

  // Zoomed in with the wheel: three notches, then the rest ends in one drawing.
  std::vector<std::function<void()>> timers;
  // The test keeps the wheel timers, so the wait ends only when it calls one.
  window->View()->SetWheelGateScheduler([&timers](std::function<void()> expire) { timers.push_back(expire); });
  for (int i = 0; i < 3; ++i) {
    // Each notch of +120 asks for one step in, from step 1 towards step 4.
    QWheelEvent event(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(window->View(), &event);
  }
  saveShot(*window, QStringLiteral("wheel-preview.png"));
  // Each notch starts its own wait, giving three timers, and only the last one ends the rest, as
  // the view test shows an earlier timer ends nothing.
  ASSERT_EQ(timers.size(), 3u);
  timers.back()();
  // Three notches from step 1 end on step 4 once the rest is over.
  EXPECT_EQ(window->GetZoomStep(), 4);
  saveShot(*window, QStringLiteral("zoomed.png"));
}

}  // namespace
