// "User", the user hoop editor, offscreen with its file "zvocustom.cus" in a temporary data
// folder: the fields keep digits only, "Ok" refuses empty sizes and a single zero, stores the
// entry and writes all 30 bytes (creating the file), and a failed write is reported.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <string>

#include "common/formats/HoopOutlines.h"
#include "common/formats/UserFrames.h"
#include "common/services/DataFolder.h"
#include "serial/hoop/TfrmCustom.h"
#include "tests/support/RecordingBoxes.h"
#include "tests/support/TempFolder.h"

namespace {

using formtest::RecordedBox;
using formtest::RecordingBoxes;
using Icon = MessageBoxKind::Icon;

const RecordedBox SizeWanted{Icon::Information, QStringLiteral("INFORMATION"), QStringLiteral("Please input size of frame.")};

// SetUp points the data folder at a fresh temporary folder so the tests can check whether
// zvocustom.cus exists; TearDown puts the previous folder back for the tests that follow.
class UserHoopDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = DataFolder::path();
    ASSERT_TRUE(DataFolder::set(QString::fromStdString(data.path().string())));
  }
  void TearDown() override { DataFolder::set(previous); }

  std::filesystem::path file() const { return data / "zvocustom.cus"; }

  // The dialog on entry `index` of `frames`, shown.
  std::unique_ptr<TfrmCustom> open(int index) {
    auto dialog = std::make_unique<TfrmCustom>();
    // The dialog works on `frames` through a pointer, so the tests read the buffer after OK or
    // Cancel to see what was stored.
    dialog->SetEntry(index, &frames);
    dialog->show();
    return dialog;
  }

  TempFolder data;
  QString previous;
  // Each test starts from a value-initialised buffer; an entry not set with SetUserFrame, such as
  // entry 3 below, keeps that state.
  UserFrames frames{};
  // Records every message box the dialog asks for, so the tests can compare the list.
  RecordingBoxes boxes;
};

TEST_F(UserHoopDialogTest, CaptionsAndTheRoundRowOfARoundEntry) {
  SetUserFrame(frames, 2, {2, UserFrameEntry::Round, 150, 0});
  const auto dialog = open(2);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("User"));
  EXPECT_EQ(dialog->btnEntryOk->text(), QStringLiteral("Ok"));
  EXPECT_EQ(dialog->btnEntryCancel->text(), QStringLiteral("Cancel"));
  EXPECT_TRUE(dialog->rbRound->isChecked());
  EXPECT_EQ(dialog->edL->text(), QStringLiteral("150"));
  EXPECT_TRUE(dialog->edL->isEnabled());
  // For a round entry only L is enabled, and the on and off images of L and Y swap to match.
  EXPECT_FALSE(dialog->edY->isEnabled());
  EXPECT_FALSE(dialog->edX->isEnabled());
  EXPECT_TRUE(dialog->imgLon->isVisibleTo(dialog.get()));
  EXPECT_FALSE(dialog->imgLoff->isVisibleTo(dialog.get()));
  EXPECT_FALSE(dialog->imgYon->isVisibleTo(dialog.get()));
  EXPECT_TRUE(dialog->imgYoff->isVisibleTo(dialog.get()));
  EXPECT_EQ(dialog->focusWidget(), dialog->edL);
  for (QLineEdit* field : {dialog->edL, dialog->edY, dialog->edX}) EXPECT_EQ(field->maxLength(), 3);
}

TEST_F(UserHoopDialogTest, ALetterTypedIntoYIsTakenBack) {
  SetUserFrame(frames, 0, {0, UserFrameEntry::Rectangle, 30, 20});
  const auto dialog = open(0);
  EXPECT_TRUE(dialog->rbRectangle->isChecked());
  EXPECT_EQ(dialog->edY->text(), QStringLiteral("30"));
  EXPECT_EQ(dialog->edX->text(), QStringLiteral("20"));
  // Moving the cursor to the end without selecting makes the typed letter an append rather than a
  // replacement, so "30" staying shows the letter was removed.
  dialog->edY->end(false);
  QTest::keyClicks(dialog->edY, QStringLiteral("a"));
  EXPECT_EQ(dialog->edY->text(), QStringLiteral("30"));
  QTest::keyClicks(dialog->edX, QStringLiteral("-"));
  EXPECT_EQ(dialog->edX->text(), QStringLiteral("20"));
  // The rejected keys leave entry 0 exactly as it was set.
  EXPECT_EQ(UserFrameAt(dialog->Entries(), 0), (UserFrameEntry{0, UserFrameEntry::Rectangle, 30, 20}));
  // Leading zeros go.
  dialog->edX->setText(QStringLiteral("007"));
  EXPECT_EQ(dialog->edX->text(), QStringLiteral("7"));
}

TEST_F(UserHoopDialogTest, TheRectangleRowWithoutSizesAsksForThem) {
  SetUserFrame(frames, 1, {1, UserFrameEntry::Round, 150, 0});
  const auto dialog = open(1);
  // Switching to the rectangle row enables Y and disables L; Y and X are still empty, so OK must
  // refuse.
  dialog->rbRectangle->click();
  EXPECT_TRUE(dialog->edY->isEnabled());
  EXPECT_FALSE(dialog->edL->isEnabled());
  dialog->btnEntryOk->click();
  EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{SizeWanted}));
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->focusWidget(), dialog->edY);
  // A refused OK writes nothing, so the file is never created.
  EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(UserHoopDialogTest, RefusalsOfOk) {
  struct Case {
    const char* name;
    bool rectangle;
    const char* l;
    const char* y;
    const char* x;
    const char* focus;  // the field that takes the focus
  };
  const Case cases[] = {
      {"no L", false, "", "", "", "edL"},
      {"no X", true, "", "30", "", "edX"},
      {"no Y", true, "", "", "30", "edY"},
      {"Y zero alone", true, "", "0", "20", "edY"},
      {"X zero alone", true, "", "20", "0", "edX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.boxes.clear();
    frames = UserFrames{};
    SetUserFrame(frames, 0, {0, 9, 0, 0});  // no type: the fields start empty
    const auto dialog = open(0);
    (c.rectangle ? dialog->rbRectangle : dialog->rbRound)->click();
    dialog->edL->setText(QString::fromLatin1(c.l));
    dialog->edY->setText(QString::fromLatin1(c.y));
    dialog->edX->setText(QString::fromLatin1(c.x));
    dialog->btnEntryOk->click();
    EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{SizeWanted}));
    EXPECT_TRUE(dialog->isVisible());
    // Asserted first so that objectName is never read through a null pointer.
    ASSERT_NE(dialog->focusWidget(), nullptr);
    EXPECT_EQ(dialog->focusWidget()->objectName(), QString::fromLatin1(c.focus));
    EXPECT_FALSE(std::filesystem::exists(file()));
  }
}

TEST_F(UserHoopDialogTest, ZeroByZeroIsStoredAndTheMissingFileCreated) {
  const auto dialog = open(3);
  dialog->rbRectangle->click();
  dialog->edY->setText(QStringLiteral("0"));
  dialog->edX->setText(QStringLiteral("0"));
  dialog->btnEntryOk->click();
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  const UserFrameEntry entry = UserFrameAt(frames, 3);
  EXPECT_EQ(entry, (UserFrameEntry{3, UserFrameEntry::Rectangle, 0, 0}));
  EXPECT_EQ(UserFrameText(entry), "  Custom");
  // The entry is stored and written although the test expects it to be unusable as a hoop, and it
  // is listed as "  Custom".
  EXPECT_FALSE(UserHoopUsable(entry));
  const std::string bytes = readBytes(file());
  ASSERT_EQ(bytes.size(), 30u);
  // Only the six bytes from offset 18 are compared here; the other bytes of the new 30-byte file
  // are not checked.
  EXPECT_EQ(bytes.substr(18, 6), std::string("\x03\x01\x00\x00\x00\x00", 6));
}

TEST_F(UserHoopDialogTest, ATwelveByteFileIsWrittenBackWhole) {
  const std::string twelve("\x00\x00\x96\x00\x00\x00\x01\x01\x2C\x01\xC8\x00", 12);
  writeBytes(file(), twelve);
  frames = ReadUserFrames(file());
  const auto dialog = open(1);
  // The sizes read from the short file appear in the fields as 300 and 200.
  EXPECT_EQ(dialog->edY->text(), QStringLiteral("300"));
  EXPECT_EQ(dialog->edX->text(), QStringLiteral("200"));
  dialog->edX->setText(QStringLiteral("250"));
  dialog->btnEntryOk->click();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  // Entry 1: 300 x 250 (0x00FA); the rest as read, then zeros to 30 bytes.
  const std::string expected = std::string("\x00\x00\x96\x00\x00\x00\x01\x01\x2C\x01\xFA\x00", 12) + std::string(18, '\0');
  EXPECT_EQ(readBytes(file()), expected);
  EXPECT_EQ(ReadUserFrames(file()), frames);
}

TEST_F(UserHoopDialogTest, ARoundEntryRoundTripsThroughTheFile) {
  SetUserFrame(frames, 4, {4, UserFrameEntry::Rectangle, 300, 200});
  const auto dialog = open(4);
  dialog->rbRound->click();
  dialog->edL->setText(QStringLiteral("210"));
  dialog->btnEntryOk->click();
  // Switching a 300 by 200 rectangle to round with L 210 stores 210 and a second size of 0, which
  // reads back the same from the file.
  EXPECT_EQ(UserFrameAt(ReadUserFrames(file()), 4), (UserFrameEntry{4, UserFrameEntry::Round, 210, 0}));
  EXPECT_EQ(UserFrameText(UserFrameAt(frames, 4)), "  210");
}

TEST_F(UserHoopDialogTest, AFailedWriteIsReportedAndTheEditKeptForTheSession) {
  // A folder at the file's path makes the write fail while the data folder itself stays usable.
  std::filesystem::create_directory(file());
  const auto dialog = open(0);
  dialog->edL->setText(QStringLiteral("120"));
  dialog->btnEntryOk->click();
  EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{{Icon::Error, QStringLiteral("ERROR"),
                                                    QStringLiteral("Read only or Cannot create file")}}));
  // The dialog is still accepted after the error box, and the buffer holds the new entry even
  // though the file does not.
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(UserFrameAt(frames, 0), (UserFrameEntry{0, UserFrameEntry::Round, 120, 0}));
  EXPECT_TRUE(std::filesystem::is_directory(file()));
}

TEST_F(UserHoopDialogTest, CancelLeavesBufferAndFile) {
  SetUserFrame(frames, 0, {0, UserFrameEntry::Round, 150, 0});
  const UserFrames before = frames;
  const auto dialog = open(0);
  dialog->edL->setText(QStringLiteral("99"));
  dialog->btnEntryCancel->click();
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_EQ(frames, before);
  EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST(TfrmCustomText, DigitsAndSizes) {
  EXPECT_TRUE(TfrmCustom::IsDigitsOnly(QStringLiteral("120")));
  EXPECT_FALSE(TfrmCustom::IsDigitsOnly(QStringLiteral("-1")));
  EXPECT_FALSE(TfrmCustom::IsDigitsOnly(QStringLiteral("1.5")));
  EXPECT_EQ(TfrmCustom::FormatSize(250), QStringLiteral("250"));
  // The test expects only the low 16 bits to be shown: 65536 + 7 = 65543 prints as 7.
  EXPECT_EQ(TfrmCustom::FormatSize(65536 + 7), QStringLiteral("7"));
}

}  // namespace
