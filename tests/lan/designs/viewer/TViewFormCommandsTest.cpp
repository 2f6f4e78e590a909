/*
 * Drives the design viewer's commands through a ViewerHost whose dialogs, Save As prompt and send
 * hook are lambdas that record what they are given. Viewer extends the shared fixture with those
 * fakes and the Handed record. hostWithDialogs needs a pointer to the viewer pointer, because the
 * lambdas compare each dialog's data with a viewer that is built only after the host.
 * RecordedBoxes replaces the message boxes while it lives, so tests read texts and icons instead
 * of windows. The tests cover which dialogs open and with what, drawing switches, Save As to a TAP
 * with its .zv1 sidecar (including failures and kills), sending, printing and re-reading in
 * another dialect.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QPrinter>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/core/LanSettings.h"
#include "common/core/Settings.h"
#include "common/formats/DesignOpen.h"
#include "common/formats/TapeDialect.h"
#include "common/formats/TapeEncoder.h"
#include "common/widgets/DesignView.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/PagePrinting.h"
#include "lan/designs/viewer/TViewForm.h"
#include "tests/common/formats/FakeVolumes.h"
#include "tests/common/formats/FormatsTestSupport.h"
#include "tests/lan/designs/viewer/ViewerTestSupport.h"
#include "tests/support/KilledWriter.h"
#include "tests/support/PdfPages.h"
#include "tests/support/TempFolder.h"

namespace {

// The boxes the viewer shows, taken down instead of shown.
class RecordedBoxes final : public MessageBoxKind {
 public:
  // Installs itself as the message-box implementation on construction and removes itself on
  // destruction, so it must be alive whenever the viewer shows a box.
  RecordedBoxes() { useMessageBoxKind(this); }
  ~RecordedBoxes() override { useMessageBoxKind(nullptr); }
  // Takes down the text and icon of each box; title and owner are ignored.
  void showOk(QWidget*, Icon icon, const QString&, const QString& text) override {
    texts << text;
    icons.push_back(icon);
  }
  // Records the text but opens no dialog, returning null.
  QDialog* openOk(QWidget*, Icon, const QString&, const QString& text) override {
    texts << text;
    return nullptr;
  }
  // Both questions answer 0 without being shown.
  int askOkCancel(QWidget*, const QString&) override { return 0; }
  int askYesNo(QWidget*, const QString&, const QString&) override { return 0; }
  QStringList texts;
  std::vector<Icon> icons;
};

// What each fake dialog was handed.
struct Handed {
  // Names of the dialogs opened, in order.
  QStringList opened;
  const DesignViewData* data = nullptr;
  // Copies of the needle colours and colour-change count as each needle-like or frame-out dialog
  // received them, one entry per opening.
  std::vector<NeedleColorRecord> needleColors;
  std::vector<std::int32_t> colorChangeCounts;
  // Set by each fake from address comparisons: it is true only if every reference the dialog data
  // holds is the very member of the viewer's data, so edits made in the dialog land in the viewer
  // without any copying back.
  bool aliasesViewer = false;
  // The needle count, and whether it came from the machine, as handed to the last needle-like
  // dialog.
  int needleCount = 0;
  bool needleCountFromMachine = false;
};

struct Viewer : ViewerFixture {
  Handed handed;
  QString saveAnswer;  // what the save dialog answers; empty: Cancel
  // What the fake save prompt was last offered.
  QString proposedFolder, proposedName;
  // Paths handed to sendDesign, in order.
  QStringList sent;

  ViewerHost host() {
    ViewerHost h = baseHost();
    // Sending only records the path.
    h.sendDesign = [this](QWidget*, const QString& path) { sent << path; };
    // The fake prompt records the proposed folder and name and answers with saveAnswer.
    h.dialogs.saveAs = [this](QWidget*, const QString& folder, const QString& name) {
      proposedFolder = folder;
      proposedName = name;
      return saveAnswer;
    };
    return h;
  }

  // Every parameter dialog installed, each taking down what it got.
  ViewerHost hostWithDialogs(TViewForm** viewer) {
    // viewer points at a pointer that the test fills in after constructing the form; the lambdas
    // read it only when a dialog opens, by which time it is set.
    ViewerHost h = host();
    // Builds a needle-dialog fake labelled with name, so the same checks serve the needle dialog
    // and the needle part of the thread dialog.
    const auto needleLike = [this, viewer](const char* name) {
      return [this, viewer, name](QWidget*, NeedleDialogData& d) {
        handed.opened << QString::fromLatin1(name);
        handed.needleColors.push_back(d.needleColors);
        handed.colorChangeCounts.push_back(d.colorChangeCount);
        // The viewer's data at the moment the dialog opens, whose members' addresses the dialog
        // data must share.
        const DesignViewData& v = (*viewer)->Data();
        handed.aliasesViewer = &d.stitches == &v.stitches && &d.colorBlocks == &v.colorBlocks &&
                               &d.needleColors == &v.needleColors && &d.header == &v.header &&
                               &d.needleEntry == &v.needleEntry && &d.colorChangeCount == &v.colorChangeCount &&
                               &d.colorChangeList == &v.colorChangeList &&
                               &d.colorChangeWorkList == &v.colorChangeWorkList && &d.designInfo == &v.designInfo &&
                               &d.patternInfo == &v.patternInfo && &d.needleUse == &v.cells.needleUse &&
                               &d.edited == &v.cells.edited && &d.settingsChanged == &v.cells.settingsChanged &&
                               &d.needleUseWord == &v.cells.needleUseWord;
        handed.needleCount = d.needleCount;
        handed.needleCountFromMachine = d.needleCountFromMachine;
        // Every fake confirms its dialog.
        return true;
      };
    };
    h.dialogs.needle = needleLike("needle");
    h.dialogs.threads = [this, viewer, needleLike](QWidget* owner, ThreadEntryDialogData& d) {
      // aliasesViewer is first set by the needle checks on d.design, then narrowed by the thread
      // dialog's own two references.
      const bool confirmed = needleLike("threads")(owner, d.design);
      handed.aliasesViewer = handed.aliasesViewer && &d.blockList == &(*viewer)->RegistrationBlocks() &&
                             &d.stitchCopy == &(*viewer)->RegistrationStitchCopy();
      return confirmed;
    };
    // This fake and the three after it each record their name and compare only the references
    // their own data type carries.
    h.dialogs.frameOut = [this, viewer](QWidget*, FrameOutDialogData& d) {
      handed.opened << QStringLiteral("frameOut");
      handed.needleColors.push_back(d.needleColors);
      handed.colorChangeCounts.push_back(d.colorChangeCount);
      const DesignViewData& v = (*viewer)->Data();
      handed.aliasesViewer = &d.stitches == &v.stitches && &d.needleColors == &v.needleColors &&
                             &d.header == &v.header && &d.frameOutUse == &v.cells.frameOutUse &&
                             &d.edited == &v.cells.edited && &d.settingsChanged == &v.cells.settingsChanged &&
                             &d.patternInfo == &v.patternInfo && &d.colorBlocks == &v.colorBlocks;
      return true;
    };
    h.dialogs.adjust = [this, viewer](QWidget*, AdjustDialogData& d) {
      handed.opened << QStringLiteral("adjust");
      const DesignViewData& v = (*viewer)->Data();
      handed.aliasesViewer = &d.header == &v.header && &d.adjustUse == &v.cells.adjustUse &&
                             &d.edited == &v.cells.edited && &d.settingsChanged == &v.cells.settingsChanged &&
                             &d.adjustUseWord == &v.cells.adjustUseWord;
      return true;
    };
    h.dialogs.repeat = [this, viewer](QWidget*, RepeatDialogData& d) {
      handed.opened << QStringLiteral("repeat");
      const DesignViewData& v = (*viewer)->Data();
      handed.aliasesViewer = &d.header == &v.header && &d.repeatUse == &v.cells.repeatUse &&
                             &d.edited == &v.cells.edited && &d.settingsChanged == &v.cells.settingsChanged &&
                             &d.repeatUseWord == &v.cells.repeatUseWord;
      return true;
    };
    h.dialogs.offset = [this, viewer](QWidget*, OffsetDialogData& d) {
      handed.opened << QStringLiteral("offset");
      const DesignViewData& v = (*viewer)->Data();
      handed.aliasesViewer = &d.header == &v.header && &d.offsetUse == &v.cells.offsetUse &&
                             &d.edited == &v.cells.edited && &d.settingsChanged == &v.cells.settingsChanged;
      return true;
    };
    return h;
  }
};

// C1 (1,0) C2 (-1,0) C3 (1,0) E: three colour blocks, two colour changes after the first.
constexpr const char* ThreeBlocks = "C1 (1,0) C2 (-1,0) C3 (1,0) E";
// The same in the Zorvo form, written by hand from the record layout: +1 in x is 01 00 03,
// -1 is 02 00 03, a colour change 00 00 C3, the end 00 00 F3.
constexpr const char* ThreeBlocksZorvo = "01 00 03 00 00 C3 02 00 03 00 00 C3 01 00 03 00 00 F3";


// Builds a DST file from the Tajima header followed by the tape body encoded in the given dialect;
// Save As cases expect that dialect to be carried into the TAP.
Bytes dstFile(const char* records, TapeDialect body) {
  Bytes file = tajimaHeader();
  const Bytes tape = encodeTape(listFrom(records), body);
  file.insert(file.end(), tape.begin(), tape.end());
  return file;
}

// Takes the eight bytes at offsets 240 to 247 of a sidecar, where the tests find the design's
// name; a shorter input gives an empty string.
std::string nameField(const std::string& sidecarBytes) {
  return sidecarBytes.size() >= 248 ? sidecarBytes.substr(240, 8) : std::string();
}

// Triggers the toolbar button and the menu item of each of the five parameter dialogs, then the
// thread colour command.
void triggerParameterCommands(TViewForm& viewer) {
  for (QAction* a : {viewer.tbtnNeedle, viewer.tbtnScale, viewer.tbtnRepeat, viewer.tbtnFrmout, viewer.tbtnOffset,
                     viewer.NeedleSelectionN1, viewer.DesignAdjustD1, viewer.RepeatR1, viewer.FrameOutF1,
                     viewer.OffsetO1})
    a->trigger();
  viewer.ThreadColorClick();
}

}  // namespace

TEST(TViewFormCommands, WithoutADesignParameterCommandsOpenNothingButSendActs) {
  Viewer v;
  RecordedBoxes boxes;
  // A file that is there but holds no design: the viewer stays empty.
  writeBytes(v.dir / "empty.tap", "");
  TViewForm* self = nullptr;
  TViewForm viewer(nullptr, qPath(v.dir / "empty.tap"), v.hostWithDialogs(&self));
  self = &viewer;
  // An empty file opens as no design, and the viewer stays without one.
  EXPECT_FALSE(viewer.OpenDesignFile(qPath(v.dir / "empty.tap")));
  // None of these commands may open a dialog without a design.
  triggerParameterCommands(viewer);
  EXPECT_TRUE(v.handed.opened.isEmpty()) << v.handed.opened.join(',').toStdString();
  // Save As has nothing to save.
  v.saveAnswer = qPath(v.dir / "out.tap");
  // Save As returns false and writes nothing, even though the prompt would answer with a path.
  EXPECT_FALSE(viewer.Saveas1Click());
  EXPECT_FALSE(std::filesystem::exists(v.dir / "out.tap"));
  // Send offers the file the opener named.
  viewer.tbtnSend->trigger();
  // Send falls back to the path the viewer was constructed with, even though opening that path
  // failed.
  EXPECT_EQ(v.sent, QStringList{qPath(v.dir / "empty.tap")});
  EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST(TViewFormCommands, LaunchersHandTheViewersOwnValues) {
  Viewer v;
  put(v.dir / "rose.tap", encodeTape(listFrom(ThreeBlocks), TapeDialect::Zorvo));
  TViewForm* self = nullptr;
  TViewForm viewer(nullptr, QString(), v.hostWithDialogs(&self));
  self = &viewer;
  // The needle count is set before the design opens, as coming from the machine; the thread dialog
  // receives it later.
  viewer.SetNeedleCount(12, true);
  ASSERT_TRUE(viewer.OpenDesignFile(qPath(v.dir / "rose.tap")));
  // Three blocks give colorChanges 3, which the needle and frame-out launchers must put into
  // colorChangeCount.
  ASSERT_EQ(viewer.Data().patternInfo.colorChanges, 3);

  struct Case {
    QAction* action;
    const char* dialog;
    bool clearsNeedleColours;
  };
  const Case cases[] = {
      {viewer.tbtnNeedle, "needle", true},    {viewer.NeedleSelectionN1, "needle", true},
      {viewer.tbtnFrmout, "frameOut", true},  {viewer.FrameOutF1, "frameOut", true},
      {viewer.tbtnScale, "adjust", false},    {viewer.DesignAdjustD1, "adjust", false},
      {viewer.tbtnRepeat, "repeat", false},   {viewer.RepeatR1, "repeat", false},
      {viewer.tbtnOffset, "offset", false},   {viewer.OffsetO1, "offset", false},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty record, so its checks see only its own dialog.
    v.handed = Handed{};
    // Values a previous dialog left behind.
    viewer.Data().needleColors.values.fill(7);
    viewer.Data().colorChangeCount = 99;
    c.action->trigger();
    ASSERT_EQ(v.handed.opened, QStringList{QString::fromLatin1(c.dialog)}) << c.dialog;
    EXPECT_TRUE(v.handed.aliasesViewer) << c.dialog;
    // The needle and frame-out launchers zero the entries from 17 on while 0 to 16 keep their 7,
    // and reset the count from 99 to the design's 3; the other launchers are not checked for this.
    if (c.clearsNeedleColours) {
      ASSERT_EQ(v.handed.needleColors.size(), 1u);
      for (int i = 0; i < NeedleColorRecord::Size; ++i)
        EXPECT_EQ(v.handed.needleColors[0].values[static_cast<std::size_t>(i)], i < 17 ? 7 : 0) << c.dialog << i;
      EXPECT_EQ(v.handed.colorChangeCounts, std::vector<std::int32_t>{3}) << c.dialog;
    }
  }

  // The thread dialog gets the needle dialog's values, the needle count among them.
  v.handed = Handed{};
  viewer.Data().needleColors.values.fill(7);
  // The thread dialog gets the same reset: entry 16 keeps 7, while entries 17 and 33 become 0.
  viewer.ThreadColorClick();
  ASSERT_EQ(v.handed.opened, QStringList{"threads"});
  EXPECT_TRUE(v.handed.aliasesViewer);
  EXPECT_EQ(v.handed.needleColors[0].values[17], 0);
  EXPECT_EQ(v.handed.needleColors[0].values[33], 0);
  EXPECT_EQ(v.handed.needleColors[0].values[16], 7);
  EXPECT_EQ(v.handed.needleCount, 12);
  EXPECT_TRUE(v.handed.needleCountFromMachine);

  // While editing the parameter commands are disabled and inert.
  v.handed = Handed{};
  viewer.SetEditing(true);
  for (QAction* a : {viewer.tbtnNeedle, viewer.tbtnScale, viewer.tbtnRepeat, viewer.tbtnFrmout, viewer.tbtnOffset})
    EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
  triggerParameterCommands(viewer);
  viewer.NeedleselectionN1Click();
  viewer.OffsetO1Click();
  // The five launchers, and the click handlers called directly, open nothing; only the thread
  // colour command, which triggerParameterCommands also calls, still opens its dialog while
  // editing.
  EXPECT_EQ(v.handed.opened, QStringList{"threads"});
  viewer.SetEditing(false);
  // Leaving editing enables the launchers again.
  EXPECT_TRUE(viewer.tbtnNeedle->isEnabled());
}

TEST(TViewFormCommands, ClothColourAndOptions) {
  Viewer v;
  ViewerHost host = v.host();
  bool answer = false;
  int options = 0;
  // The fake always writes 0x00123456 into the colour but returns answer, so a declined dialog
  // shows whether the written value is dropped.
  host.dialogs.clothColour = [&answer](QWidget*, std::uint32_t& colour) {
    colour = 0x00123456;
    return answer;
  };
  host.dialogs.options = [&options](QWidget*) { ++options; };
  TViewForm viewer(nullptr, QString(), host);  // no design: both still work
  const std::uint32_t before = viewer.Data().cells.backColor;
  viewer.tbtnBackColor->trigger();
  // Declining leaves both the cell and the settings untouched; -1 is the fallback passed to
  // readInt for a missing value.
  EXPECT_EQ(viewer.Data().cells.backColor, before);
  EXPECT_EQ(readInt(v.settings, LanSettings::BackColor, -1), -1);
  answer = true;
  viewer.tbtnBackColor->trigger();
  EXPECT_EQ(viewer.Data().cells.backColor, 0x00123456u);
  EXPECT_EQ(viewer.PaintBox()->ClothColour(), 0x00123456u);
  // Accepting updates the viewer's cell, the paint box and the stored setting together.
  EXPECT_EQ(readInt(v.settings, LanSettings::BackColor, -1), 0x00123456);

  viewer.OptionsO1->trigger();
  EXPECT_EQ(options, 1);
  viewer.SetNeedleCount(15, true);
  // After SetNeedleCount(15, true) the options handler no longer calls the options dialog, and the
  // count stays 1.
  viewer.OptionsO1Click();
  EXPECT_EQ(options, 1);
}

TEST(TViewFormCommands, DrawingSwitches) {
  Viewer v;
  put(v.dir / "rose.tap", encodeTape(listFrom(ThreeBlocks), TapeDialect::Zorvo));
  TViewForm viewer(nullptr, QString(), v.host());
  ASSERT_TRUE(viewer.OpenDesignFile(qPath(v.dir / "rose.tap")));
  // Jump lines are drawn by default after a design opens.
  EXPECT_TRUE(viewer.PaintBox()->JumpLines());
  // Each trigger flips the cell, the paint box setting and the action's check mark together.
  viewer.tbtnJumpLine->trigger();
  EXPECT_FALSE(viewer.Data().cells.jumpLine);
  EXPECT_FALSE(viewer.PaintBox()->JumpLines());
  EXPECT_FALSE(viewer.tbtnJumpLine->isChecked());
  viewer.tbtnJumpLine->trigger();
  EXPECT_TRUE(viewer.PaintBox()->JumpLines());

  // Dot size: disabled, and inert when called, while needle-down points are off.
  EXPECT_FALSE(viewer.tbtnDotSize->isEnabled());
  viewer.tbtnDotSizeClick();
  EXPECT_FALSE(viewer.Data().cells.dotSize);
  EXPECT_FALSE(viewer.PaintBox()->DotSize());
  viewer.tbtnNdlDown->trigger();
  EXPECT_TRUE(viewer.Data().cells.needleDown);
  EXPECT_TRUE(viewer.PaintBox()->NeedlePoints());
  EXPECT_TRUE(viewer.tbtnDotSize->isEnabled());
  viewer.tbtnDotSize->trigger();
  EXPECT_TRUE(viewer.Data().cells.dotSize);
  EXPECT_TRUE(viewer.PaintBox()->DotSize());
  EXPECT_TRUE(viewer.tbtnDotSize->isChecked());
  // Turning needle-down points off disables dot size again.
  viewer.tbtnNdlDown->trigger();
  EXPECT_FALSE(viewer.PaintBox()->NeedlePoints());
  EXPECT_FALSE(viewer.tbtnDotSize->isEnabled());
}

TEST(TViewFormCommands, SaveAsByTheKindOfTheDesign) {
  // source is the file opened; proposed is the name the prompt must offer; chosen is the fake's
  // answer; written is the dialect expected in the saved tape; nameField is the eight-byte name
  // expected in the sidecar.
  struct Case {
    const char* source;  // file name the design is opened from
    Bytes bytes;
    const char* proposed;
    const char* chosen;
    TapeDialect written;
    const char* nameField;
  };
  // DST-type files keep the dialect of their tape body and are offered as their stem plus .tap,
  // while a TAP is offered under its own name. In the name field a stem longer than eight
  // characters is cut to eight, and a shorter one is padded with spaces.
  const Case cases[] = {
      {"ABC.DST", dstFile(ThreeBlocks, TapeDialect::Zorvo), "ABC.tap", "ABC.tap", TapeDialect::Zorvo, "ABC     "},
      {"ROSE.dsz", dstFile(ThreeBlocks, TapeDialect::Zsk), "ROSE.tap", "ROSE.tap", TapeDialect::Zsk, "ROSE    "},
      {"lily.Dsb", dstFile(ThreeBlocks, TapeDialect::Brd), "lily.tap", "lily.tap", TapeDialect::Brd, "lily    "},
      // A tape is told again from its records.
      {"brd.tap", encodeTape(listFrom(ThreeBlocks), TapeDialect::Brd), "brd.tap", "copy.tap", TapeDialect::Brd,
       "copy    "},
      {"zsk.tap", encodeTape(listFrom(ThreeBlocks), TapeDialect::Zsk), "zsk.tap", "LONGNAME1.tap", TapeDialect::Zsk,
       "LONGNAME"},
      {"plain.tap", encodeTape(listFrom(ThreeBlocks), TapeDialect::Zorvo), "plain.tap", "ab.tap", TapeDialect::Zorvo,
       "ab      "},
  };
  for (const Case& c : cases) {
    Viewer v;
    put(v.dir / c.source, c.bytes);
    TViewForm viewer(nullptr, QString(), v.host());
    ASSERT_TRUE(viewer.OpenDesignFile(qPath(v.dir / c.source))) << c.source;
    // Both marks are set so the test can see Save As clear them.
    viewer.Data().cells.edited = true;
    viewer.Data().cells.settingsChanged = true;
    v.saveAnswer = qPath(v.dir / c.chosen);
    ASSERT_TRUE(viewer.Saveas1Click()) << c.source;
    EXPECT_EQ(v.proposedName, QString::fromLatin1(c.proposed)) << c.source;
    // The prompt opens in the source's folder.
    EXPECT_EQ(v.proposedFolder, qPath(v.dir.path())) << c.source;

    const std::string tap = readBytes(v.dir / c.chosen);
    EXPECT_EQ(detectTapeDialect(asView(tap)), c.written) << c.source;
    switch (c.written) {
      // Only Zorvo output is compared whole, against the hand-written bytes; the other two
      // dialects are checked by their opening bytes alone.
      case TapeDialect::Zorvo: EXPECT_EQ(hexText(asView(tap)), ThreeBlocksZorvo) << c.source; break;
      case TapeDialect::Brd: EXPECT_EQ(hexText(asView(tap.substr(0, 3))), "E1 00 00") << c.source; break;
      case TapeDialect::Zsk: EXPECT_EQ(hexText(asView(tap.substr(0, 5))), "00 00 00 00 81") << c.source; break;
      case TapeDialect::Auto: break;
    }
    // The sidecar replaces the chosen name's extension.
    const std::string chosen = c.chosen;
    // The sidecar's name is the chosen name with its last four characters, .tap, replaced by .zv1.
    const std::string sidecar = readBytes(v.dir / (chosen.substr(0, chosen.size() - 4) + ".zv1"));
    // A sidecar is 3072 bytes and starts with the four-byte mark 55 AA 55 AA.
    ASSERT_EQ(sidecar.size(), 3072u) << c.source;
    EXPECT_EQ(hexText(asView(sidecar.substr(0, 4))), "55 AA 55 AA") << c.source;
    EXPECT_EQ(nameField(sidecar), c.nameField) << c.source;

    // After a save the viewer takes the new file as its own: marks cleared, title and path set to
    // it, revert disabled, dirty indicator hidden and kind now Tap.
    EXPECT_FALSE(viewer.Data().cells.edited);
    EXPECT_FALSE(viewer.Data().cells.settingsChanged);
    EXPECT_EQ(viewer.windowTitle(), qPath(v.dir / c.chosen));
    EXPECT_EQ(viewer.CurrentDesignPath(), qPath(v.dir / c.chosen));
    EXPECT_FALSE(viewer.EditRevertR1->isEnabled());
    EXPECT_TRUE(viewer.ImageDirtyIndi->isHidden());
    EXPECT_EQ(viewer.Data().kind, DesignFileKind::Tap);

    // The saved TAP reads back with the same records.
    DesignViewData again;
    // Opened outside the viewer, the saved tape must give the same pattern figures.
    ASSERT_TRUE(OpenDesign(v.dir / c.chosen, {}, again)) << c.source;
    EXPECT_EQ(again.patternInfo, viewer.Data().patternInfo) << c.source;
  }
}

TEST(TViewFormCommands, SidecarNameField) {
  const struct {
    const char* name;
    const char* field;
  } cases[] = {{"ABC.tap", "ABC     "}, {"LONGNAME1.tap", "LONGNAME"}, {"EIGHTCHR.tap", "EIGHTCHR"},
               {"a.tap", "a       "},   {"ab", "ab      "},           {"", "        "},
               {"x.t", "x.t     "}};
  // The cases show .tap dropped while .t and names without a dot stay, padding with spaces to
  // eight characters, longer stems cut at eight, and eight spaces for an empty name.
  for (const auto& c : cases) EXPECT_EQ(TViewForm::SidecarNameField(QString::fromLatin1(c.name)), c.field) << c.name;
}

TEST(TViewFormCommands, SaveDialog) {
  const std::unique_ptr<QFileDialog> dialog =
      TViewForm::MakeSaveDialog(nullptr, QStringLiteral("/tmp"), QStringLiteral("ABC.tap"));
  EXPECT_EQ(dialog->windowTitle(), "Save As...");
  EXPECT_EQ(dialog->nameFilters(), QStringList{"ZORVO(*.tap)"});
  EXPECT_EQ(dialog->defaultSuffix(), "tap");
  EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
  // Overwriting an existing file is left for the dialog to confirm, since that option is not
  // turned off.
  EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
}

TEST(TViewFormCommands, CancelWritesNothingAndKeepsTheMarks) {
  Viewer v;
  put(v.dir / "ABC.DST", dstFile(ThreeBlocks, TapeDialect::Zorvo));
  TViewForm viewer(nullptr, QString(), v.host());
  ASSERT_TRUE(viewer.OpenDesignFile(qPath(v.dir / "ABC.DST")));
  viewer.Data().cells.edited = true;
  viewer.Data().cells.settingsChanged = true;
  // An empty answer is the fake prompt's Cancel.
  v.saveAnswer.clear();
  EXPECT_FALSE(viewer.Saveas1Click());
  // The prompt was still offered the design's name.
  EXPECT_EQ(v.proposedName, "ABC.tap");
  EXPECT_TRUE(viewer.Data().cells.edited);
  EXPECT_TRUE(viewer.Data().cells.settingsChanged);
  // The design stays a DST, and the folder holds only the source: no TAP, no sidecar and no
  // temporary file.
  EXPECT_EQ(viewer.Data().kind, DesignFileKind::Dst);
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(v.dir.path())) files.push_back(entry.path().filename());
  EXPECT_EQ(files, std::vector<std::string>{"ABC.DST"});
}

TEST(TViewFormCommands, AFailedSidecarKeepsMarksAndFiles) {
  // The sidecar cannot be written: the design already at the chosen name stays as it was, or
  // is put back byte for byte when the new one had already taken its place; no sidecar
  // appears, and the marks stay.
  const struct {
    const char* what;
    bool readOnlyMedia;  // the volume is read-only media: nothing is placed
    bool sidecarNameIsAFolder;  // the new TAP is placed, then its sidecar finds a folder there
  } cases[] = {
      {"read-only media", true, false},
      {"the sidecar's name taken by a folder", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Viewer v;
    RecordedBoxes boxes;
    put(v.dir / "rose.tap", encodeTape(listFrom(ThreeBlocks), TapeDialect::Zorvo));
    writeBytes(v.dir / "old.tap", "old bytes");
    if (c.sidecarNameIsAFolder) std::filesystem::create_directory(v.dir / "old.zv1");
    TViewForm viewer(nullptr, QString(), v.host());
    ASSERT_TRUE(viewer.OpenDesignFile(qPath(v.dir / "rose.tap")));
    // The fake volumes are swapped after opening, so reading rose.tap is unaffected and only the
    // save meets read-only media.
    if (c.readOnlyMedia) v.volumes = FakeVolumes(DriveKind::CdRom);
    viewer.Data().cells.edited = true;
    // Save As targets the existing old.tap.
    v.saveAnswer = qPath(v.dir / "old.tap");
    EXPECT_FALSE(viewer.Saveas1Click());
    // old.tap keeps its bytes in both cases, whether it was never replaced or was put back.
    EXPECT_EQ(readBytes(v.dir / "old.tap"), "old bytes");
    EXPECT_EQ(std::filesystem::is_directory(v.dir / "old.zv1"), c.sidecarNameIsAFolder);
    EXPECT_EQ(std::filesystem::exists(v.dir / "old.zv1"), c.sidecarNameIsAFolder);
    // temporaryNames must find no leftover temporary file in the folder.
    EXPECT_EQ(killtest::temporaryNames(v.dir.path()), std::vector<std::string>{});
    EXPECT_TRUE(viewer.Data().cells.edited);
    EXPECT_EQ(viewer.windowTitle(), qPath(v.dir / "rose.tap"));
    // Exactly one message box, naming the sidecar path that failed.
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(qPath(v.dir / "old.zv1"))) << boxes.texts[0].toStdString();
    // Send still offers the file on disk, not the failed target.
    viewer.tbtnSendClick();
    // Send offers the file still open from disk, not the target of the failed save.
    EXPECT_EQ(v.sent, QStringList{qPath(v.dir / "rose.tap")});
  }
}

TEST(TViewFormCommands, ATapeThatCannotTakeItsPlaceLeavesTheOldPair) {
  // The chosen name is taken by a folder: the TAP cannot replace it, after its sidecar was
  // already saved. The sidecar that was there comes back (or the new one goes), and nothing
  // else changes. A folder in the way stops even a root user, so this runs everywhere.
  Bytes oldSidecar(3072, 0);
  // Builds an old sidecar from the four-byte mark and "box" padded to eight at offset 240, with
  // zeros elsewhere, so it can be compared byte for byte afterwards.
  const std::uint8_t magic[] = {0x55, 0xAA, 0x55, 0xAA};
  std::copy(std::begin(magic), std::end(magic), oldSidecar.begin());
  const std::string oldName = "box     ";
  std::copy(oldName.begin(), oldName.end(), oldSidecar.begin() + 240);
  // Runs once with a sidecar already at box.zv1 and once without.
  for (const bool sidecarBefore : {true, false}) {
    Viewer v;
    RecordedBoxes boxes;
    put(v.dir / "rose.tap", encodeTape(listFrom(ThreeBlocks), TapeDialect::Zorvo));
    std::filesystem::create_directory(v.dir / "box.tap");
    if (sidecarBefore) put(v.dir / "box.zv1", oldSidecar);
    TViewForm viewer(nullptr, QString(), v.host());
    ASSERT_TRUE(viewer.OpenDesignFile(qPath(v.dir / "rose.tap")));
    viewer.Data().cells.edited = true;
    viewer.Data().cells.settingsChanged = true;
    // The header is copied before the save, so the test can see that a failed save leaves it
    // unchanged, name included.
    const SidecarHeader header = viewer.Data().header;
    v.saveAnswer = qPath(v.dir / "box.tap");
    EXPECT_FALSE(viewer.Saveas1Click()) << sidecarBefore;
    // One error box and no other.
    EXPECT_EQ(boxes.icons, std::vector<MessageBoxKind::Icon>{MessageBoxKind::Icon::Error}) << sidecarBefore;
    EXPECT_TRUE(viewer.Data().cells.edited) << sidecarBefore;
    EXPECT_TRUE(viewer.Data().cells.settingsChanged) << sidecarBefore;
    EXPECT_EQ(viewer.Data().header, header) << sidecarBefore;
    EXPECT_EQ(viewer.windowTitle(), qPath(v.dir / "rose.tap")) << sidecarBefore;
    EXPECT_TRUE(std::filesystem::is_directory(v.dir / "box.tap")) << sidecarBefore;
    // An existing sidecar is restored byte for byte; when there was none, none is left.
    if (sidecarBefore)
      EXPECT_EQ(readBytes(v.dir / "box.zv1"), asString(oldSidecar));
    else
      EXPECT_FALSE(std::filesystem::exists(v.dir / "box.zv1"));
    // No temporary file is left behind.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(v.dir.path()))
      files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    // The sorted listing must be exactly these names, so a temporary file of any name would show
    // up.
    const std::vector<std::string> expected =
        sidecarBefore ? std::vector<std::string>{"box.tap", "box.zv1", "rose.tap"}
                      : std::vector<std::string>{"box.tap", "rose.tap"};
    EXPECT_EQ(files, expected) << sidecarBefore;
  }
}

TEST(TViewFormCommands, AReadOnlyFolderKeepsMarksAndFiles) {
  // Root ignores permission bits, so the read-only folder would not stop the save.
  if (::geteuid() == 0) {
    GTEST_SKIP() << "runs as root, for whom permission bits do not block writing";
  }
  Viewer v;
  RecordedBoxes boxes;
  put(v.dir / "rose.tap", encodeTape(listFrom(ThreeBlocks), TapeDialect::Zorvo));
  std::filesystem::create_directory(v.dir / "shut");
  // The file inside is written first, then the folder is made read-only. Write permission is given
  // back at the end, because entries in the folder cannot be removed without it.
  writeBytes(v.dir / "shut" / "rose.tap", "original");
  ::chmod((v.dir / "shut").c_str(), 0555);
  TViewForm viewer(nullptr, QString(), v.host());
  ASSERT_TRUE(viewer.OpenDesignFile(qPath(v.dir / "rose.tap")));
  viewer.Data().cells.edited = true;
  viewer.Data().cells.settingsChanged = true;
  // Save As targets the existing shut/rose.tap.
  v.saveAnswer = qPath(v.dir / "shut" / "rose.tap");
  EXPECT_FALSE(viewer.Saveas1Click());
  EXPECT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(boxes.icons, std::vector<MessageBoxKind::Icon>{MessageBoxKind::Icon::Error});
  EXPECT_TRUE(viewer.Data().cells.edited);
  EXPECT_TRUE(viewer.Data().cells.settingsChanged);
  // The existing file keeps its content and no sidecar appears.
  EXPECT_EQ(readBytes(v.dir / "shut" / "rose.tap"), "original");
  EXPECT_FALSE(std::filesystem::exists(v.dir / "shut" / "rose.zv1"));
  ::chmod((v.dir / "shut").c_str(), 0755);
}

TEST(TViewFormCommands, OpenEditSaveReopen) {
  Viewer v;
  put(v.dir / "rose.tap", encodeTape(listFrom(ThreeBlocks), TapeDialect::Zorvo));
  TViewForm viewer(nullptr, QString(), v.host());
  ASSERT_TRUE(viewer.OpenDesignFile(qPath(v.dir / "rose.tap")));
  // An edit of the stitches and of the settings.
  StitchList& stitches = viewer.Data().stitches;
  // Record index 3 is the (-1,0) move in block 2: C1 is 0, (1,0) is 1 and C2 is 2.
  stitches.SetCursorIndex(3);  // the move of block 2
  ASSERT_TRUE(stitches.ReplaceCurrent(StitchRecord::Move(5, -7)));
  // These header changes must come back from the new sidecar when the file is reopened.
  viewer.Data().header.SetScaleX(120);
  viewer.Data().header.SetSpaceX(-250);
  // A copy of the edited list taken before saving.
  const StitchList edited = stitches;
  v.saveAnswer = qPath(v.dir / "rose2.tap");
  ASSERT_TRUE(viewer.Saveas1Click());

  TViewForm reopened(nullptr, QString(), v.host());
  // A second viewer reads the saved pair from disk.
  ASSERT_TRUE(reopened.OpenDesignFile(qPath(v.dir / "rose2.tap")));
  // Colour numbers are not in a tape: the reader counts them.
  EXPECT_EQ(listText(reopened.Data().stitches), "C1 (1,0) C2 (5,-7) C3 (1,0) E");
  EXPECT_EQ(listText(edited), "C1 (1,0) C2 (5,-7) C3 (1,0) E");
  // Save As renamed the header to the chosen stem padded to eight, so the reopened header must
  // equal the viewer's header after the save.
  SidecarHeader expected = viewer.Data().header;
  EXPECT_EQ(expected.Name(), "rose2   ");
  EXPECT_EQ(reopened.Data().header, expected);
  EXPECT_EQ(reopened.Data().header.ScaleX(), 120);
  EXPECT_EQ(reopened.Data().header.SpaceX(), -250);
}

TEST(TViewFormCommands, SendOffersTheFileOnDisk) {
  Viewer v;
  RecordedBoxes boxes;
  put(v.dir / "rose.tap", encodeTape(listFrom(ThreeBlocks), TapeDialect::Zorvo));
  put(v.dir / "chosen.tap", encodeTape(listFrom(ThreeBlocks), TapeDialect::Zorvo));
  ViewerHost host = v.host();
  // The opener's selection, which differs from the file the viewer opens.
  host.selectedDesign = qPath(v.dir / "chosen.tap");
  TViewForm viewer(nullptr, QString(), host);
  ASSERT_TRUE(viewer.OpenDesignFile(qPath(v.dir / "rose.tap")));
  // Before a save: the opener's selection.
  viewer.tbtnSend->trigger();
  // Before any save, Send offers the selection and not the opened rose.tap.
  EXPECT_EQ(v.sent, QStringList{qPath(v.dir / "chosen.tap")});
  // After Save As to a new name: the TAP just written, never the edits in memory.
  v.saveAnswer = qPath(v.dir / "new.tap");
  ASSERT_TRUE(viewer.Saveas1Click());
  // Clearing the stitches after the save changes nothing about what is sent.
  viewer.Data().stitches.Clear();
  viewer.tbtnSend->trigger();
  EXPECT_EQ(v.sent, (QStringList{qPath(v.dir / "chosen.tap"), qPath(v.dir / "new.tap")}));
  EXPECT_TRUE(boxes.texts.isEmpty());

  // Nothing selected, or only a sidecar selected: "Please select file." and nothing sent.
  for (const QString& selection : {QString(), qPath(v.dir / "rose.ZV1")}) {
    // Each selection gets its own fixture, its own box recorder and a viewer without an opened
    // design.
    Viewer w;
    RecordedBoxes told;
    ViewerHost h = w.host();
    h.selectedDesign = selection;
    TViewForm other(nullptr, QString(), h);
    other.tbtnSend->trigger();
    EXPECT_TRUE(w.sent.isEmpty());
    // The message for a missing selection is shown once, and a path to a .ZV1 sidecar counts as
    // missing.
    EXPECT_EQ(told.texts, QStringList{"Please select file."});
  }
}

namespace {

// Stands in for the print and page-setup dialogs: it counts calls, remembers the printer handed
// over and answers with answer.
class AnsweringPrinterDialogs final : public PrinterDialogs {
 public:
  bool answer = true;
  int prints = 0, setups = 0;
  QPrinter* seen = nullptr;
  bool Print(QWidget*, QPrinter& printer) override {
    ++prints;
    seen = &printer;
    return answer;
  }
  bool PageSetup(QWidget*, QPrinter& printer) override {
    ++setups;
    seen = &printer;
    return answer;
  }
};

}  // namespace

TEST(TViewFormCommands, PrintsThroughTheDialogs) {
  Viewer v;
  put(v.dir / "rose.tap", encodeTape(listFrom(ThreeBlocks), TapeDialect::Zorvo));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(qPath(v.dir / "rose.pdf"));
  AnsweringPrinterDialogs dialogs;
  ViewerHost host = v.host();
  host.printer = &printer;
  host.printerDialogs = &dialogs;
  TViewForm viewer(nullptr, QString(), host);
  ASSERT_TRUE(viewer.OpenDesignFile(qPath(v.dir / "rose.tap")));

  dialogs.answer = false;
  viewer.tbtnPrint->trigger();
  EXPECT_EQ(dialogs.prints, 1);
  // The print dialog was asked and declined, so no PDF was produced.
  EXPECT_FALSE(std::filesystem::exists(v.dir / "rose.pdf"));

  dialogs.answer = true;
  // The menu item prints through the same dialog as the toolbar button, and accepting writes a PDF
  // to the printer's output file.
  viewer.PrintP1->trigger();
  EXPECT_EQ(dialogs.prints, 2);
  EXPECT_EQ(dialogs.seen, &printer);
  const std::string pdf = readBytes(v.dir / "rose.pdf");
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  // Only the PDF's opening signature and end marker are checked.
  EXPECT_NE(pdf.find("%%EOF"), std::string::npos);

  // Page setup goes through the same dialogs object with the host's printer.
  viewer.PrinterSetupU1->trigger();
  EXPECT_EQ(dialogs.setups, 1);
  EXPECT_EQ(dialogs.seen, &printer);
}

// The printed page is the same on a printer of 1200 dots an inch (a PDF printer's default) as on
// one of 600, and the printer keeps the resolution it was set to.
TEST(TViewFormCommands, PrintedPageIsTheSameAtEveryResolution) {
  // Fails outright when pdftotext cannot be found on the path.
  ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) << "poppler-utils is needed";
  Viewer v;
  put(v.dir / "rose.tap", encodeTape(listFrom(ThreeBlocks), TapeDialect::Zorvo));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::A4));
  AnsweringPrinterDialogs dialogs;
  ViewerHost host = v.host();
  host.printer = &printer;
  host.printerDialogs = &dialogs;
  TViewForm viewer(nullptr, QString(), host);
  ASSERT_TRUE(viewer.OpenDesignFile(qPath(v.dir / "rose.tap")));
  std::vector<std::vector<pdfpages::PdfPage>> printed;
  // 1200 is printed first and 600 second, each to its own file.
  for (const int dotsPerInch : {1200, 600}) {
    SCOPED_TRACE(dotsPerInch);
    const std::filesystem::path file = v.dir / ("rose" + std::to_string(dotsPerInch) + ".pdf");
    printer.setResolution(dotsPerInch);
    printer.setOutputFileName(qPath(file));
    viewer.PrintP1->trigger();
    // Printing must not change the resolution the printer was set to.
    EXPECT_EQ(printer.resolution(), dotsPerInch);
    printed.push_back(pdfpages::readPages(file));
    ASSERT_FALSE(printed.back().empty());
  }
  // An empty text from firstDifference means the two page sets agree within 0.5.
  EXPECT_EQ(pdfpages::firstDifference(printed[0], printed[1], 0.5).toStdString(), "");
}

TEST(TViewFormCommands, DataFormatReadsTheTapeAgainInTheChosenForm) {
  Viewer v;
  put(v.dir / "brd.tap", encodeTape(listFrom(ThreeBlocks), TapeDialect::Brd));
  TViewForm viewer(nullptr, QString(), v.host());
  ASSERT_TRUE(viewer.OpenDesignFile(qPath(v.dir / "brd.tap")));
  EXPECT_EQ(viewer.Data().patternInfo.colorChanges, 3);
  // Read as Zsk the Brd records mean something else: the figures change with the form.
  viewer.rgpDataFormatClick(3);
  // Choice 3 selects Zsk, and choice 2 selects Brd.
  EXPECT_EQ(viewer.Data().tapeDialect, TapeDialect::Zsk);
  // Brd records read as Zsk give a different colour-change figure.
  EXPECT_NE(viewer.Data().patternInfo.colorChanges, 3);
  viewer.rgpDataFormatClick(2);
  EXPECT_EQ(viewer.Data().tapeDialect, TapeDialect::Brd);
  EXPECT_TRUE(viewer.Data().designOpen);
  EXPECT_EQ(viewer.Data().patternInfo.colorChanges, 3);
  // Going back to Brd restores the figures, the design stays open and the title is unchanged.
  EXPECT_EQ(viewer.windowTitle(), qPath(v.dir / "brd.tap"));
}

TEST(TViewFormCommands, SidecarNameReplacesOnlyTheFileNamesExtension) {
  Viewer v;
  // A folder name with a dot, so a cut at the path's first dot would produce set.zv1.
  const std::filesystem::path folder = v.dir / "set.v2";
  std::filesystem::create_directory(folder);
  put(folder / "rose.tap", encodeTape(listFrom(ThreeBlocks), TapeDialect::Zorvo));
  TViewForm viewer(nullptr, QString(), v.host());
  ASSERT_TRUE(viewer.OpenDesignFile(qPath(folder / "rose.tap")));
  v.saveAnswer = qPath(folder / "rose.old.tap");
  ASSERT_TRUE(viewer.Saveas1Click());
  EXPECT_EQ(hexText(asView(readBytes(folder / "rose.old.tap"))), ThreeBlocksZorvo);
  // The sidecar name drops only the file name's last extension, keeping rose.old.
  EXPECT_EQ(nameField(readBytes(folder / "rose.old.zv1")), "rose.old");
  // Neither a cut at the folder's dot nor one at the file name's first dot may happen.
  EXPECT_FALSE(std::filesystem::exists(v.dir / "set.zv1"));
  EXPECT_FALSE(std::filesystem::exists(folder / "rose.zv1"));
}

namespace {

// The source's sidecar: the default record with a mark (never 0) in every byte after the
// colour entries, where the production threads are registered.
std::string sidecarWithMarks(const char* designName) {
  SidecarHeader record = SidecarHeader::Default(designName);
  // Each mark also varies with i % 101, so the bytes differ along the record and a shifted copy
  // would not match.
  for (std::size_t i = SidecarOffset::EntriesEnd; i < SidecarOffset::Size; ++i)
    record.MutableData()[i] = static_cast<std::uint8_t>(0x80 | (i % 101));
  return asString(record.View());
}

}  // namespace

// Save As writes the new sidecar with the bytes after the colour entries of the design's own
// sidecar, which the viewer neither read (TAP) nor set (any kind), also over a pair already at
// the chosen name, whose sidecar's own bytes there give way.
TEST(TViewFormCommands, SaveAsCarriesTheBytesAfterTheEntries) {
  const struct {
    const char* source;
    bool overAnExistingPair;
  } cases[] = {{"rose.tap", false}, {"rose.dst", false}, {"rose.tap", true}, {"rose.dst", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.source) + (c.overAnExistingPair ? " over an existing pair" : ""));
    Viewer v;
    put(v.dir / c.source, std::string(c.source).ends_with("dst") ? dstFile(ThreeBlocks, TapeDialect::Zorvo)
                                                                 : encodeTape(listFrom(ThreeBlocks), TapeDialect::Zorvo));
    // For both sources the source's sidecar sits at rose.zv1.
    const std::string marked = sidecarWithMarks(c.source);
    writeBytes(v.dir / "rose.zv1", marked);
    if (c.overAnExistingPair) {
      writeBytes(v.dir / "copy.tap", "old design bytes");
      SidecarHeader there = SidecarHeader::Default("copy.tap");
      // The existing pair's sidecar holds 0x11 after its entries, which must not survive the save.
      std::fill(there.MutableData().begin() + SidecarOffset::EntriesEnd, there.MutableData().end(), 0x11);
      writeBytes(v.dir / "copy.zv1", asString(there.View()));
    }
    TViewForm viewer(nullptr, QString(), v.host());
    ASSERT_TRUE(viewer.OpenDesignFile(qPath(v.dir / c.source)));
    v.saveAnswer = qPath(v.dir / "copy.tap");
    ASSERT_TRUE(viewer.Saveas1Click());
    const std::string written = readBytes(v.dir / "copy.zv1");
    ASSERT_EQ(written.size(), SidecarOffset::Size);
    // Everything after the entries comes from the source's sidecar, while the name field follows
    // the chosen name.
    EXPECT_EQ(written.substr(SidecarOffset::EntriesEnd), marked.substr(SidecarOffset::EntriesEnd));
    EXPECT_EQ(written.substr(240, 8), "copy    ");
  }
}

// Save As over an existing pair, the process killed at each step: each file is old or new,
// never torn, and the new sidecar never stands beside the old design (the design takes its
// place first). The next Save As writes both and leaves no temporary file.
TEST(TViewFormCommands, SaveAsKilledAtEachStepLeavesEachFileOldOrNew) {
  Viewer v;
  put(v.dir / "rose.tap", encodeTape(listFrom(ThreeBlocks), TapeDialect::Zorvo));
  // The source's marked sidecar makes the sidecar that Save As writes differ from the old one.
  writeBytes(v.dir / "rose.zv1", sidecarWithMarks("rose.tap"));
  const std::string oldTape = "old design bytes";
  SidecarHeader oldRecord = SidecarHeader::Default("old.tap");
  // ScaleX 77 makes the old sidecar differ from the one Save As writes.
  oldRecord.SetScaleX(77);
  const std::string oldSidecar = asString(oldRecord.View());
  v.saveAnswer = qPath(v.dir / "old.tap");

  // Step 1 kills the save at its first kill point; the loop raises the step until the save runs to
  // its end.
  int step = 1;
  for (;; ++step) {
    SCOPED_TRACE(step);
    TViewForm viewer(nullptr, QString(), v.host());
    ASSERT_TRUE(viewer.OpenDesignFile(qPath(v.dir / "rose.tap")));
    // The old pair is written afresh each round, so every kill starts from the same files.
    writeBytes(v.dir / "old.tap", oldTape);
    writeBytes(v.dir / "old.zv1", oldSidecar);
    // The save runs under runKilledAtStep, which stops it at the given step; Finished means the
    // save completed before that step was reached.
    const killtest::KillOutcome outcome = killtest::runKilledAtStep(step, [&] { (void)viewer.Saveas1Click(); });
    ASSERT_NE(outcome, killtest::KillOutcome::Failed);
    const std::string tapeLeft = readBytes(v.dir / "old.tap");
    const std::string sidecarLeft = readBytes(v.dir / "old.zv1");

    // A second, uninterrupted Save As must succeed after any kill, and the new pair it writes is
    // what the leftovers are compared with.
    ASSERT_TRUE(viewer.Saveas1Click());
    const std::string newTape = readBytes(v.dir / "old.tap");
    const std::string newSidecar = readBytes(v.dir / "old.zv1");
    // It must also leave no temporary file from the killed save.
    EXPECT_EQ(killtest::temporaryNames(v.dir.path()), std::vector<std::string>{});
    ASSERT_NE(newTape, oldTape);
    ASSERT_NE(newSidecar, oldSidecar);
    EXPECT_TRUE(tapeLeft == oldTape || tapeLeft == newTape);
    EXPECT_TRUE(sidecarLeft == oldSidecar || sidecarLeft == newSidecar);
    // A new sidecar is allowed only beside the new tape.
    if (sidecarLeft == newSidecar) {
      EXPECT_EQ(tapeLeft, newTape) << "the new sidecar beside the old design";
    }
    if (outcome == killtest::KillOutcome::Finished) break;
  }
  // Finishing at step 7 or later means steps 1 to 6 each stopped the save, so it passes at least
  // six kill points.
  EXPECT_GT(step, 6);
}
