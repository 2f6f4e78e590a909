// The layout window's Save and Send as the operator meets them: the name the save dialog
// proposes and the file it writes, the overwrite question, failed writers and a missing
// library, the colour-change squeeze, the settings a Save leaves, and Send through the real
// Select window to a simulated machine. A real window, offscreen; the save dialog through its
// hook; design files written with the project's tape writer and loaded through the real
// zvTap.so; the writers in a temporary program folder (the real zvTap.so, fakes of the outside
// plug-ins); the saved files read back record by record with the tape record decoder.
//
// The layout of most cases: one line across at (1000, 500), pitch 10, of two designs 40 wide
// and 10 high whose stitches go (20, 10) then (20, -10) from their first point (y upwards). The
// line's extent is 90 from x = 955: the designs start at (955, 505) and (1005, 505), the first
// ends at (995, 505), the second at (1045, 505); the layout's bounds are (955, 495, 1045, 505)
// and its centre (1000, 500).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/core/LanSettings.h"
#include "common/core/Settings.h"
#include "common/formats/StitchRecord.h"
#include "common/formats/TapeRecord.h"
#include "common/formats/ZorvoTap.h"
#include "common/services/QtSettingsStore.h"
#include "common/widgets/FormSupport.h"
#include "lan/lettering/TfrmArranger.h"
#include "lan/link/transfer/TfrmSelectEmb.h"
#include "tests/lan/lettering/ArrangerProbe.h"
#include "tests/lan/lettering/model/PluginTestSupport.h"
#include "tests/lan/link/transfer/TransferLoopback.h"
#include "tests/support/RecordingBoxes.h"
#include "tests/support/TempFolder.h"

namespace {

using P = ArrangerProbe;
using formtest::RecordedBox;
using Icon = MessageBoxKind::Icon;

const QString ErrorCaption = QStringLiteral("ERROR");
const QString ReplaceQuestion = QStringLiteral("This file already exist. Do you replace it in this file?");
const QString SaveAsCaption = QStringLiteral("File Save As");

QString notSaved(const std::filesystem::path& path) {
  return QStringLiteral("This file could not be saved.\n") + QString::fromStdString(path.string());
}

// A window's picture for the review, when ZV_SCREENSHOT_DIR names a folder.
void saveScreenshot(QWidget& window, const char* name) {
  const QByteArray folder = qgetenv("ZV_SCREENSHOT_DIR");
  if (folder.isEmpty()) return;
  window.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/arranger_export.") + QString::fromLatin1(name) +
                     QStringLiteral(".png"));
}

// ---- the saved file, record by record

struct Rec {
  TapeControl control;
  int dx;
  int dy;
  bool operator==(const Rec&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rec& r) {
  const char* kinds[] = {"S", "J", "C", "E"};
  return out << kinds[static_cast<int>(r.control)] << '(' << r.dx << ',' << r.dy << ')';
}

Rec S(int dx, int dy) { return {TapeControl::None, dx, dy}; }
Rec J(int dx, int dy) { return {TapeControl::Jump, dx, dy}; }
const Rec C{TapeControl::ColourChange, 0, 0};
const Rec E{TapeControl::End, 0, 0};

// Every three bytes one record (move in 0.1 mm, y upwards); nothing is left over.
std::vector<Rec> tapeRecords(const std::string& bytes) {
  EXPECT_EQ(bytes.size() % 3, 0u) << "a TAP file is whole records";
  std::vector<Rec> records;
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
    const auto b0 = static_cast<std::uint8_t>(bytes[i]);
    const auto b1 = static_cast<std::uint8_t>(bytes[i + 1]);
    const auto b2 = static_cast<std::uint8_t>(bytes[i + 2]);
    const TapeMove move = ZorvoRecord::Move(b0, b1, b2);
    records.push_back({ZorvoRecord::Control(b2), move.dx, move.dy});
  }
  return records;
}

// ---- designs and layouts

const StitchRecord ColourPair[] = {{0x81, 0x00}, {0x00, 0xFF}};

// A design file written by the project's tape writer: the opening colour, `body`, the end.
std::string writeDesign(const std::filesystem::path& path, const std::vector<StitchRecord>& body) {
  std::vector<StitchRecord> items{ColourPair[0], ColourPair[1]};
  items.insert(items.end(), body.begin(), body.end());
  items.push_back(StitchRecord::End());
  EXPECT_TRUE(writeZorvoTapFile(items, path));
  return path.string();
}

// A design with two colour changes in a row between its stitches: from (980, 505) to (1020, 505)
// in a line centred on (1000, 500).
std::string writeColourRunDesign(const std::filesystem::path& path) {
  return writeDesign(path, {StitchRecord::Move(20, 10), ColourPair[0], ColourPair[1], ColourPair[0], ColourPair[1],
                            StitchRecord::Move(20, -10)});
}

// The window's settings file, read afresh.
std::optional<std::string> storedText(SettingKey key) { return openLanSettings()->readText(key.section, key.name); }

void forgetExportSettings() {
  const auto settings = openLanSettings();
  settings->remove(LanSettings::ExportPtn.section, LanSettings::ExportPtn.name);
  settings->remove(LanSettings::IsExportPtn.section, LanSettings::IsExportPtn.name);
}

// A program folder of its own: the real zvTap.so unless a case puts a fake in its place, and
// the fakes of the outside writers.
class ProgramFolder : public FakePluginFolder {
 public:
  void installRealTap() const {
    std::filesystem::copy_file(std::filesystem::path(ZV_PLUGIN_DIR) / "zvTap.so", fsPath() / "zvTap.so");
  }
};

// What the save dialog's hook saw and answers.
struct SaveDialogScript {
  std::vector<QString> proposed;
  std::vector<QStringList> filters;
  std::vector<int> shownIndex;
  QString answer;       // empty: Cancel
  int answerIndex = 1;  // the filter the operator ends on
};

class ArrangerExport : public ::testing::Test {
 protected:
  void SetUp() override {
    forgetExportSettings();
    window = std::make_unique<TfrmArranger>();
    window->show();
    P::dialogs_(*window).saveFile = [this](QWidget*, const QString& proposed, const QStringList& filters,
                                           int& filterIndex) {
      dialog.proposed.push_back(proposed);
      dialog.filters.push_back(filters);
      dialog.shownIndex.push_back(filterIndex);
      filterIndex = dialog.answerIndex;
      return dialog.answer;
    };
    P::dialogs_(*window).sendDesign = [this](QWidget* owner, const QString& path) {
      sentPaths.push_back(path);
      sentBytes.push_back(readBytes(std::filesystem::path(QFile::encodeName(path).toStdString())));
      if (onSend) onSend(owner, path);
    };
  }
  void TearDown() override {
    P::modified(*window) = false;
    window.reset();
  }

  // The plug-in folder the window's writers are taken from.
  void useProgramFolder(const ProgramFolder& folder) { P::plugins_(*window) = PluginBinder(folder.path()); }
  // A program folder holding the real tape plug-in, in use by the window for the whole test.
  void useRealTapProgram() {
    realTapProgram.emplace();
    realTapProgram->installRealTap();
    useProgramFolder(*realTapProgram);
  }
  // The same with the fakes of the DST and EPL writers, which write the file they are given.
  const ProgramFolder& useWritingProgram() {
    useRealTapProgram();
    realTapProgram->install("tajimaDst.so", "tajimaDst.so");
    realTapProgram->install("zorvoEmb.so", "zorvoEmb.so");
    realTapProgram->script("result 1\ncreate\n");
    return *realTapProgram;
  }

  // One line of the given designs (see the file's head), the window's current line; modified.
  TEmbLines& addLine(const std::vector<std::string>& designs) {
    auto& lines = P::lineList(*window);
    if (!lines) lines = std::make_unique<LayoutLines>();
    auto line = std::make_unique<TEmbLines>(PluginBinder(ZV_PLUGIN_DIR), 0, 0, 1000, 500, 10, TDrawParameter{});
    for (const std::string& design : designs) EXPECT_EQ(line->AddObject(design, 0, 0, 2, 0, DesignObject, 0), 0);
    lines->push_back(std::move(line));
    P::currentLine(*window) = lines->back().get();
    P::modified(*window) = true;
    return *lines->back();
  }
  void addTwoDesignLine() {
    const std::string design = writeDesign(designs / "v.tap", {StitchRecord::Move(20, 10), StitchRecord::Move(20, -10)});
    addLine({design, design});
  }

  // Saves with the dialog answering `file` under filter `filterIndex`.
  LayoutSaveResult saveAs(const std::filesystem::path& file, int filterIndex) {
    dialog.answer = QString::fromStdString(file.string());
    dialog.answerIndex = filterIndex;
    return window->mnFileExportClick();
  }

  // Nothing of a Save left behind; `exported` as it was before (`wasExported`).
  void expectUnsaved(const char* what, bool wasExported = false) {
    SCOPED_TRACE(what);
    EXPECT_TRUE(P::modified(*window));
    EXPECT_EQ(P::exported(*window), wasExported);
    EXPECT_FALSE(storedText(LanSettings::ExportPtn).has_value());
    EXPECT_FALSE(storedText(LanSettings::IsExportPtn).has_value());
  }

  formtest::RecordingBoxes boxes;
  std::unique_ptr<TfrmArranger> window;
  SaveDialogScript dialog;
  std::vector<QString> sentPaths;
  std::vector<std::string> sentBytes;  // the file at each path, when the Select window opened
  std::function<void(QWidget*, const QString&)> onSend;
  std::optional<ProgramFolder> realTapProgram;
  TempFolder designs;
  TempFolder output;
};

// ---- Save

TEST_F(ArrangerExport, TheSavedTapeHoldsTheLayoutFromTheCentreAndBack) {
  useRealTapProgram();
  addTwoDesignLine();
  // Every file starts with the tape writer's zero jump (the list's opening colour change is not
  // written); each design brings its own zero jump first and is closed by a colour change.
  struct Case {
    const char* name;
    bool centred;
    std::vector<Rec> records;
  };
  const Case cases[] = {
      {"from the centre and back",
       true,
       {J(0, 0), J(-45, -5), J(0, 0), S(20, 10), S(20, -10), C, J(10, 0), J(0, 0), S(20, 10), S(20, -10), C,
        J(-45, 5), S(0, 0), E}},
      // From the first design's own start: a jump of no length goes out and back, and the writer
      // leaves out the list's first two items (that jump of no length).
      {"from the first design's start",
       false,
       {J(0, 0), J(1, 0), J(-1, 0), J(0, 0), S(20, 10), S(20, -10), C, J(10, 0), J(0, 0), S(20, 10), S(20, -10), C,
        E}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    forgetExportSettings();
    P::modified(*window) = true;
    P::exported(*window) = false;
    P::centreStartEnd(*window) = c.centred;
    const auto file = output / (std::string(c.centred ? "centred" : "plain") + ".tap");
    ASSERT_EQ(saveAs(file, 1), LayoutSaveResult::Saved);
    EXPECT_EQ(tapeRecords(readBytes(file)), c.records);
    EXPECT_FALSE(P::modified(*window));
    EXPECT_TRUE(P::exported(*window));
    EXPECT_EQ(storedText(LanSettings::ExportPtn), file.string());
    EXPECT_EQ(storedText(LanSettings::IsExportPtn), "1");
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(boxes.questions.empty());
  }
  EXPECT_EQ(dialog.filters.front(),
            (QStringList{QStringLiteral("Zorvo Embroidery(*.tap)"), QStringLiteral("Tajima DST Files(*.dst)")}));
}

TEST_F(ArrangerExport, ARunOfColourChangesIsSavedAsOne) {
  useRealTapProgram();
  // One design with two colour changes in a row between its stitches: extent 40 from 980, the
  // centre (1000, 500), the design from (980, 505) to (1020, 505).
  const std::string design = writeColourRunDesign(designs / "two.tap");
  addLine({design});
  const auto file = output / "two.tap";
  // Through the toolbar's Save.
  dialog.answer = QString::fromStdString(file.string());
  P::tbtnExport(*window)->click();
  EXPECT_FALSE(P::modified(*window));
  EXPECT_EQ(tapeRecords(readBytes(file)),
            (std::vector<Rec>{J(0, 0), J(-20, -5), J(0, 0), S(20, 10), C, S(20, -10), C, J(-20, 5), S(0, 0), E}));
  // Nothing but the design is left in the folder.
  std::vector<std::filesystem::path> left;
  for (const auto& entry : std::filesystem::directory_iterator(output.path())) left.push_back(entry.path());
  EXPECT_EQ(left, (std::vector<std::filesystem::path>{file}));
}

TEST_F(ArrangerExport, TheWrittenNameTakesTheFiltersExtensionAfterTheFirstDot) {
  const ProgramFolder& program = useWritingProgram();
  addTwoDesignLine();
  struct Case {
    const char* typed;
    int filter;
    const char* written;
    const char* exportExport;  // the fake export called, or none for the tape
  };
  const Case cases[] = {
      {"logo.dst", 1, "logo.tap", nullptr},
      {"my.design.tap", 1, "my.tap", nullptr},
      {"in.dir/my.design.tap", 1, "in.dir/my.tap", nullptr},  // a dot in the folder stays
      {"plain", 1, "plain.tap", nullptr},
      {"logo.tap", 2, "logo.dst", "writeTajimaDst"},
      {"star.DST", 2, "star.dst", "writeTajimaDst"},
      {"logo.tap", 3, "logo.epl", "writeZorvoEplFile"},
  };
  std::filesystem::create_directory(output / "in.dir");
  std::size_t calls = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed + std::string(" / ") + std::to_string(c.filter));
    P::modified(*window) = true;
    const auto written = output / c.written;
    EXPECT_EQ(saveAs(output / c.typed, c.filter), LayoutSaveResult::Saved);
    EXPECT_TRUE(std::filesystem::is_regular_file(written));
    EXPECT_EQ(storedText(LanSettings::ExportPtn), written.string());
    if (c.exportExport) {
      ASSERT_EQ(program.calls().size(), ++calls);
      EXPECT_EQ(program.calls().back().at("export"), c.exportExport);
      EXPECT_EQ(program.calls().back().at("path"), written.string());
    }
    if (c.filter == 3) {
      // The EPL writer gets the pattern information and one block for each colour change of
      // the list (22 items): [81 0] [0 FF], [82 0] [-45 -5], [82 0] [0 0], [20 10], [20 -10],
      // [81 0] [FF 0], [82 0] [10 0], [82 0] [0 0], [20 10], [20 -10], [81 0] [FF 0],
      // [82 0] [-45 5], [0 0], [80 0]. The running position (y up) reaches x -45..45 and
      // y -5..5. The list opens with the first design's colour, red (the tape plug-in reads a
      // TAP's first block as red; 255 as a colour reference). The blocks: red from item 0 over 8
      // items, then green (65280) from item 8 over 7 and from item 16 over 5 (the end included).
      const FakeCall call = program.calls().back();
      EXPECT_EQ(call.at("flag"), "1");
      EXPECT_EQ(call.at("info"), "22 3 90 10 45 5 -45 -5 0 0");
      EXPECT_EQ(call.at("blocks"), "255:0:8,65280:8:7,65280:16:5");
      // The images: the whole design in slot 0, the stitches of the first two blocks in slots 1
      // and 2; the last block holds only the jump back and a stitch of no length, and a line
      // leaves out its end pixel, so slot 3 stays blank like every slot after it.
      EXPECT_EQ(call.at("drawn"), "0,1,2");
    }
    std::filesystem::remove(written);
  }
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ArrangerExport, TheDialogProposesTheLastNameUnderItsFilter) {
  ProgramFolder program;
  program.installRealTap();
  program.install("tajimaDst.so", "tajimaDst.so");
  program.script("result 1\ncreate\n");
  useProgramFolder(program);
  addTwoDesignLine();
  const QString folder = QString::fromStdString(output.path().string()) + u'/';
  boxes.yesNoAnswer = mrYes;  // logo.tap is written twice

  // Nothing saved yet: "*.tap" under the tape filter.
  ASSERT_EQ(saveAs(output / "logo.dst", 1), LayoutSaveResult::Saved);
  // The saved name under the filter last chosen; the filter is kept from Save to Save.
  ASSERT_EQ(saveAs(output / "logo.tap", 2), LayoutSaveResult::Saved);
  ASSERT_EQ(saveAs(output / "logo.tap", 1), LayoutSaveResult::Saved);
  // A cancelled dialog changes nothing but still proposes.
  dialog.answer.clear();
  P::modified(*window) = true;
  EXPECT_EQ(window->mnFileExportClick(), LayoutSaveResult::Cancelled);
  EXPECT_TRUE(P::modified(*window));
  EXPECT_EQ(dialog.proposed, (std::vector<QString>{QStringLiteral("*.tap"), folder + "logo.tap", folder + "logo.dst",
                                                   folder + "logo.tap"}));
  EXPECT_EQ(dialog.shownIndex, (std::vector<int>{1, 1, 2, 1}));

  // Send forgets the name: the next Save starts from "*.tap" again.
  window->mnSendClick();
  window->mnFileExportClick();
  EXPECT_EQ(dialog.proposed.back(), QStringLiteral("*.tap"));
}

TEST_F(ArrangerExport, WithoutAHookTheRealSaveDialogOffersTapeAndDstAndItsFilterChoosesTheWriter) {
  ProgramFolder program;
  program.installRealTap();
  program.install("tajimaDst.so", "tajimaDst.so");
  program.script("result 1\ncreate\n");
  useProgramFolder(program);
  addTwoDesignLine();
  P::dialogs_(*window).saveFile = nullptr;
  const QStringList filters{QStringLiteral("Zorvo Embroidery(*.tap)"), QStringLiteral("Tajima DST Files(*.dst)")};
  struct Seen {
    QStringList filters;
    QString filter;
    QStringList files;
    bool saving = false;
  };
  std::vector<Seen> seen;
  // The operator answers the dialog once it is up: `answer` picks the filter and the file, or
  // cancels.
  const auto answerWith = [&](std::function<void(QFileDialog&)> answer) {
    QTimer::singleShot(0, window.get(), [&, answer] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      seen.push_back({dialog->nameFilters(), dialog->selectedNameFilter(), dialog->selectedFiles(),
                      dialog->acceptMode() == QFileDialog::AcceptSave});
      answer(*dialog);
    });
  };

  answerWith([&](QFileDialog& dialog) {
    dialog.selectNameFilter(filters[1]);
    dialog.selectFile(QString::fromStdString((output / "logo.tap").string()));
    QMetaObject::invokeMethod(&dialog, "accept");  // the Save button
  });
  EXPECT_EQ(window->mnFileExportClick(), LayoutSaveResult::Saved);
  EXPECT_TRUE(std::filesystem::is_regular_file(output / "logo.dst"));
  EXPECT_FALSE(std::filesystem::exists(output / "logo.tap"));

  // The next showing keeps the filter and proposes the saved name; Cancel saves nothing.
  P::modified(*window) = true;
  answerWith([](QFileDialog& dialog) { dialog.reject(); });
  EXPECT_EQ(window->mnFileExportClick(), LayoutSaveResult::Cancelled);
  EXPECT_TRUE(P::modified(*window));

  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].filters, filters);
  EXPECT_EQ(seen[0].filter, filters[0]);
  EXPECT_TRUE(seen[0].saving);
  EXPECT_EQ(seen[1].filter, filters[1]);
  EXPECT_EQ(seen[1].files, QStringList{QString::fromStdString((output / "logo.dst").string())});
}

TEST_F(ArrangerExport, AfterSaveAndCancelTheFilePaneOpensItsFolderAgain) {
  useRealTapProgram();
  addTwoDesignLine();
  // The pane opens the stored designs folder and stores it back with its trailing '/'.
  const std::string folder = output.path().string();
  struct Case {
    const char* name;
    const char* answer;  // empty: Cancel
    LayoutSaveResult result;
  };
  const Case cases[] = {
      {"saved", "pane.tap", LayoutSaveResult::Saved},
      {"cancelled", "", LayoutSaveResult::Cancelled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeString(*openLanSettings(), LanSettings::DesignFolder, folder);
    dialog.answer = *c.answer ? QString::fromStdString((output / c.answer).string()) : QString();
    EXPECT_EQ(window->mnFileExportClick(), c.result);
    EXPECT_EQ(storedText(LanSettings::DesignFolder), folder + '/');
  }
}

TEST_F(ArrangerExport, AnEmptyLayoutSavesNothingAndAsksNothing) {
  EXPECT_EQ(window->mnFileExportClick(), LayoutSaveResult::Cancelled);
  P::lineList(*window) = std::make_unique<LayoutLines>();
  EXPECT_EQ(window->mnFileExportClick(), LayoutSaveResult::Cancelled);
  EXPECT_TRUE(dialog.proposed.empty());
  EXPECT_FALSE(storedText(LanSettings::ExportPtn).has_value());
}

TEST_F(ArrangerExport, ReplacingAFileIsAskedAndOnlyYesWrites) {
  const ProgramFolder& program = useWritingProgram();
  addTwoDesignLine();
  struct Case {
    int filter;
    const char* name;
    int answer;
    LayoutSaveResult result;
  };
  const Case cases[] = {
      {1, "old.tap", mrNo, LayoutSaveResult::Cancelled},
      {2, "old.dst", mrNo, LayoutSaveResult::Cancelled},
      {3, "old.epl", mrNo, LayoutSaveResult::Cancelled},
      {1, "old.tap", mrNone, LayoutSaveResult::Cancelled},  // the box closed without an answer
      {1, "old.tap", mrYes, LayoutSaveResult::Saved},
      {2, "old.dst", mrYes, LayoutSaveResult::Saved},
      {3, "old.epl", mrYes, LayoutSaveResult::Saved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.answer));
    forgetExportSettings();
    boxes.questions.clear();
    P::modified(*window) = true;
    const auto file = output / c.name;
    writeBytes(file, "old");
    boxes.yesNoAnswer = c.answer;
    EXPECT_EQ(saveAs(file, c.filter), c.result);
    EXPECT_EQ(boxes.questions, (std::vector<RecordedBox>{{Icon::Warning, SaveAsCaption, ReplaceQuestion}}));
    if (c.result == LayoutSaveResult::Cancelled) {
      EXPECT_EQ(readBytes(file), "old");
      expectUnsaved("refused");
    } else {
      EXPECT_NE(readBytes(file), "old");
      EXPECT_FALSE(P::modified(*window));
    }
  }
  // Only those answered Yes reached a writer (the DST and EPL ones through their fakes).
  ASSERT_EQ(program.calls().size(), 2u);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ArrangerExport, AFailedWriterOrAMissingLibraryIsAFailedSave) {
  struct Case {
    const char* name;
    std::function<void(const ProgramFolder&)> prepare;
    int filter;
    const char* file;
  };
  const Case cases[] = {
      {"tape writer answering 0",
       [](const ProgramFolder& f) {
         f.install("zvTap.so", "zvTap.so");
         f.script("result 0\ncreate\n");
       },
       1, "a.tap"},
      {"the tape writer given a folder that is not there",
       [](const ProgramFolder& f) { f.installRealTap(); }, 1, "gone/a.tap"},
      {"no tape library", [](const ProgramFolder&) {}, 1, "a.tap"},
      {"a tape library without the writer", [](const ProgramFolder& f) { f.install("abionly.so", "zvTap.so"); }, 1,
       "a.tap"},
      {"DST writer answering 1 without a file",
       [](const ProgramFolder& f) {
         f.install("tajimaDst.so", "tajimaDst.so");
         f.script("result 1\n");
       },
       2, "a.dst"},
      {"DST writer answering 0",
       [](const ProgramFolder& f) {
         f.install("tajimaDst.so", "tajimaDst.so");
         f.script("result 0\ncreate\n");
       },
       2, "a.dst"},
      {"no DST library", [](const ProgramFolder&) {}, 2, "a.dst"},
      {"EPL writer answering 1 without a file",
       [](const ProgramFolder& f) {
         f.install("zorvoEmb.so", "zorvoEmb.so");
         f.script("result 1\n");
       },
       3, "a.epl"},
      {"no EPL library", [](const ProgramFolder&) {}, 3, "a.epl"},
  };
  addTwoDesignLine();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    forgetExportSettings();
    ProgramFolder program;
    c.prepare(program);
    useProgramFolder(program);
    boxes.boxes.clear();
    for (const bool wasExported : {false, true}) {
      P::modified(*window) = true;
      P::exported(*window) = wasExported;
      const auto file = output / c.file;
      EXPECT_EQ(saveAs(file, c.filter), LayoutSaveResult::Failed);
      expectUnsaved(c.name, wasExported);
      std::filesystem::remove(file);
    }
    EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>(2, {Icon::Error, ErrorCaption, notSaved(output / c.file)})));
  }
}

// While it lives, this thread's file permissions hold for it too: the overrides an
// administrator's process has (writing into a read-only folder) are set aside, and given back
// at the end.
class PermissionsHold {
 public:
  PermissionsHold() {
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
    lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~PermissionsHold() {
    if (lowered_) ::syscall(SYS_capset, &header_, saved_);
  }
  PermissionsHold(const PermissionsHold&) = delete;
  PermissionsHold& operator=(const PermissionsHold&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool lowered_ = false;
};

// Whether a new file can be made in `folder`.
bool canCreateIn(const std::filesystem::path& folder) {
  const std::filesystem::path probe = folder / "probe";
  const int handle = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (handle < 0) return false;
  ::close(handle);
  ::unlink(probe.c_str());
  return true;
}

TEST_F(ArrangerExport, ASqueezeThatCannotReplaceTheFileLeavesItWholeAndFails) {
  ProgramFolder program;
  program.install("zvTap.so", "zvTap.so");
  program.script("result 1\ncreate\n");  // writes the list's items into the file, in place
  useProgramFolder(program);
  addTwoDesignLine();
  // The file exists and may be written, its folder may not: the squeeze has nowhere to put its
  // new file.
  TempFolder locked;
  const auto file = locked / "design.tap";
  writeBytes(file, "old");
  ASSERT_EQ(::chmod(locked.path().c_str(), 0555), 0);
  boxes.yesNoAnswer = mrYes;
  {
    PermissionsHold hold;
    if (canCreateIn(locked.path())) {
      ::chmod(locked.path().c_str(), 0755);
      GTEST_SKIP() << "this process may write into a read-only folder: the squeeze cannot be made to fail";
    }
    EXPECT_EQ(saveAs(file, 1), LayoutSaveResult::Failed);
  }
  ::chmod(locked.path().c_str(), 0755);
  // What the writer wrote is there whole: the list's items, two bytes each.
  const std::string items = program.calls().back().at("items");
  EXPECT_EQ(readBytes(file).size() * 3, items.size() + 1);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].icon, Icon::Error);
  EXPECT_TRUE(boxes.boxes[0].text.startsWith(notSaved(file))) << boxes.boxes[0].text.toStdString();
  expectUnsaved("squeeze failed");
  std::vector<std::filesystem::path> left;
  for (const auto& entry : std::filesystem::directory_iterator(locked.path())) left.push_back(entry.path());
  EXPECT_EQ(left, (std::vector<std::filesystem::path>{file}));
}

TEST_F(ArrangerExport, NewAndClosingKeepTheWindowWhenTheSaveFailed) {
  ProgramFolder program;  // no tape library
  useProgramFolder(program);
  addTwoDesignLine();
  const auto file = output / "a.tap";
  dialog.answer = QString::fromStdString(file.string());

  // "Yes, save" to New: the save fails, the layout stays.
  boxes.yesNoAnswers = {mrYes};
  window->tbtnNewFileClick();
  ASSERT_TRUE(P::lineList(*window));
  EXPECT_EQ(P::lineList(*window)->size(), 1u);
  EXPECT_TRUE(P::modified(*window));

  // "Yes, save" to closing: the window stays open with its layout.
  boxes.yesNoAnswers = {mrYes};
  window->close();
  EXPECT_TRUE(window->isVisible());
  ASSERT_TRUE(P::lineList(*window));
  EXPECT_EQ(P::lineList(*window)->size(), 1u);
  EXPECT_TRUE(P::modified(*window));
  EXPECT_EQ(boxes.boxes.size(), 2u);

  // With the library in place the same answer saves and closes.
  program.installRealTap();
  boxes.yesNoAnswers = {mrYes};
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

// ---- Send

TEST_F(ArrangerExport, SendHandsTheSqueezedDesignInAPrivateFolderThatGoesAfterwards) {
  useRealTapProgram();
  const std::string design = writeColourRunDesign(designs / "two.tap");
  addLine({design});
  P::exportName(*window) = std::make_unique<TuFileName>();
  P::exportName(*window)->SetPath("/somewhere/logo.tap");
  P::exported(*window) = false;
  const auto before = std::filesystem::current_path();
  QString folderWhileOpen;
  bool existedWhileOpen = false;
  onSend = [&](QWidget* owner, const QString& path) {
    EXPECT_EQ(owner, window.get());
    folderWhileOpen = QFileInfo(path).absolutePath();
    existedWhileOpen = QFileInfo::exists(path);
    // Only the operator's own account may look into the folder.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_EQ((QFileInfo(folderWhileOpen).permissions() & others).toInt(), 0);
  };

  P::tbtnSend(*window)->click();
  ASSERT_EQ(sentPaths.size(), 1u);
  EXPECT_EQ(QFileInfo(sentPaths[0]).fileName(), QStringLiteral("$SendTest.tap"));
  EXPECT_TRUE(existedWhileOpen);
  EXPECT_NE(std::filesystem::path(folderWhileOpen.toStdString()), before);
  EXPECT_EQ(tapeRecords(sentBytes[0]),
            (std::vector<Rec>{J(0, 0), J(-20, -5), J(0, 0), S(20, 10), C, S(20, -10), C, J(-20, 5), S(0, 0), E}));
  // The folder and the design are gone; nothing is left in the current folder.
  EXPECT_FALSE(QFileInfo::exists(folderWhileOpen));
  EXPECT_FALSE(std::filesystem::exists(before / "$SendTest.tap"));
  // Send leaves the layout's state and the settings alone, and forgets the saved name.
  EXPECT_TRUE(P::modified(*window));
  EXPECT_FALSE(P::exported(*window));
  EXPECT_FALSE(storedText(LanSettings::ExportPtn).has_value());
  EXPECT_EQ(P::exportName(*window), nullptr);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ArrangerExport, SendOpensNoSelectWindowWhenTheDesignCouldNotBeWritten) {
  ProgramFolder program;
  program.install("zvTap.so", "zvTap.so");
  program.script("result 0\n");
  useProgramFolder(program);
  addTwoDesignLine();
  window->mnSendClick();
  EXPECT_TRUE(sentPaths.empty());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].icon, Icon::Error);
  EXPECT_TRUE(boxes.boxes[0].text.startsWith(QStringLiteral("This file could not be saved.\n")));
  EXPECT_TRUE(boxes.boxes[0].text.endsWith(QStringLiteral("/$SendTest.tap")));
  // The fake was asked to write into a folder that is gone now.
  const std::filesystem::path asked = program.calls().back().at("path");
  EXPECT_FALSE(std::filesystem::exists(asked.parent_path()));
  EXPECT_TRUE(P::modified(*window));
}

TEST_F(ArrangerExport, SendWithoutATemporaryFolderTellsItAndOpensNoSelectWindow) {
  useRealTapProgram();
  addTwoDesignLine();
  // The system's temporary folder takes no new folder.
  const auto locked = output / "locked";
  std::filesystem::create_directory(locked);
  ::chmod(locked.c_str(), 0555);
  const bool hadTemporary = qEnvironmentVariableIsSet("TMPDIR");
  const QByteArray temporary = qgetenv("TMPDIR");
  qputenv("TMPDIR", QByteArray::fromStdString(locked.string()));
  bool refused = false;
  {
    PermissionsHold hold;
    refused = !canCreateIn(locked);
    if (refused) window->mnSendClick();
  }
  if (hadTemporary)
    qputenv("TMPDIR", temporary);
  else
    qunsetenv("TMPDIR");
  ::chmod(locked.c_str(), 0755);
  if (!refused) GTEST_SKIP() << "this process may write into a read-only folder: the temporary folder cannot be refused";
  EXPECT_TRUE(sentPaths.empty());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].icon, Icon::Error);
  EXPECT_TRUE(boxes.boxes[0].text.startsWith(QStringLiteral("This file could not be saved.\n$SendTest.tap\n")))
      << boxes.boxes[0].text.toStdString();
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "$SendTest.tap"));
}

TEST_F(ArrangerExport, SendOnAnEmptyLayoutOnlyForgetsTheName) {
  P::exportName(*window) = std::make_unique<TuFileName>();
  P::exportName(*window)->SetPath("/somewhere/logo.tap");
  window->mnSendClick();
  EXPECT_TRUE(sentPaths.empty());
  EXPECT_EQ(P::exportName(*window), nullptr);
  EXPECT_TRUE(boxes.boxes.empty());
}

// ---- Send to a machine

class ArrangerSendToMachine : public TransferLoopback {
 protected:
  formtest::RecordingBoxes boxes;
  TempFolder designs;
};

TEST_F(ArrangerSendToMachine, TheMachineReceivesTheSqueezedDesign) {
  Machine& machine = connectMachine();
  machine.simulator->setStateReply("DSN", 200);
  ProgramFolder program;
  program.installRealTap();
  TfrmArranger window;
  window.show();
  P::plugins_(window) = PluginBinder(program.path());
  auto& lines = P::lineList(window);
  lines = std::make_unique<LayoutLines>();
  const std::string design = writeColourRunDesign(designs / "two.tap");
  auto line = std::make_unique<TEmbLines>(PluginBinder(ZV_PLUGIN_DIR), 0, 0, 1000, 500, 10, TDrawParameter{});
  ASSERT_EQ(line->AddObject(design, 0, 0, 2, 0, DesignObject, 0), 0);
  lines->push_back(std::move(line));

  // The program's wiring: the real Select window of the server, shown modally. The operator
  // picks the machine, sends, waits for "Complete" and closes it.
  std::string fileBytes;
  bool completed = false;
  window.Dialogs().sendDesign = [&](QWidget* owner, const QString& path) {
    fileBytes = readBytes(std::filesystem::path(QFile::encodeName(path).toStdString()));
    QTimer::singleShot(0, owner, [&, owner] {
      auto* select = owner->findChild<TfrmSelectEmb*>();
      ASSERT_NE(select, nullptr);
      const auto items = select->ListBox1->findItems(machine.link->displayName(), Qt::MatchExactly);
      if (items.size() == 1) {
        select->ListBox1->setCurrentItem(items.first());
        emit select->ListBox1->itemClicked(items.first());
        select->bitbtnSend->click();
        completed = waitUntil([&] { return select->lblComplete->isEnabled(); });
        saveScreenshot(*select, "select_window_complete");
      }
      select->btnClose->click();
      if (select->isVisible()) select->reject();
    });
    ShowSelectEmb(owner, server.get(), path);
  };
  window.mnSendClick();
  EXPECT_TRUE(completed);
  EXPECT_TRUE(boxes.boxes.empty());
  // The squeezed design (one colour change where the design had two in a row), padded to the
  // block.
  const std::vector<Rec> expected{J(0, 0), J(-20, -5), J(0, 0), S(20, 10), C, S(20, -10), C, J(-20, 5), S(0, 0), E};
  EXPECT_EQ(tapeRecords(fileBytes), expected);
  const QByteArray received = machine.receiver->design();
  ASSERT_EQ(received.size(), 3072);
  EXPECT_EQ(received.left(static_cast<qsizetype>(fileBytes.size())), qbytes(fileBytes));
  EXPECT_EQ(received.mid(static_cast<qsizetype>(fileBytes.size())), QByteArray(3072 - fileBytes.size(), '\0'));
  P::modified(window) = false;
}

}  // namespace
