/*
 * Drives the environment dialog through its widgets and checks the effects on disk, in the
 * settings store and in the fixture's host fields. The machine-list tests write exact bytes and
 * read them back. They check that an added line goes first, that every other line keeps its own
 * line end, and that a linked list is written through its target. Each click that raises boxes is
 * preceded by answerBoxes, and the texts shown are compared afterwards. The print tests render to
 * PDF and measure word positions with pdftotext and pdfinfo, skipping when those tools are absent.
 */
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "common/protocol/folders/SearchListFile.h"
#include "common/services/QtSettingsStore.h"
#include "tests/lan/link/folders/EnvironmentFixture.h"
#include "tests/support/Screenshots.h"

namespace fs = std::filesystem;

TEST_F(EnvironmentFixture, AddPutsTheMachineOnTopAndKeepsTheOtherLines) {
  writeBytes(folder / "machines.hosts", "# machines of hall 2\r\n10.0.0.9\tEMB9\r\n\r\n::1 localhost\r\n");
  auto dialog = open();
  EXPECT_EQ(dialog->HostsLines(), (QStringList{"# machines of hall 2", "10.0.0.9\tEMB9", "", "::1 localhost"}));
  EXPECT_EQ(dialog->edIp3->text(), "10");
  EXPECT_FALSE(dialog->edIp3->isEnabled());
  type(dialog->edIp0, "5");
  type(dialog->edClientName, "head_a");
  EXPECT_EQ(dialog->edClientName->text(), "HEAD_A");
  dialog->btnAdd->click();
  // The new line ends with CR LF; the others keep theirs.
  EXPECT_EQ(readBytes(folder / "machines.hosts"),
            "10.0.0.5         HEAD_A\r\n# machines of hall 2\r\n10.0.0.9\tEMB9\r\n\r\n::1 localhost\r\n");
  // The shown list is reread after the add, with the new line as row 0.
  EXPECT_EQ(dialog->HostsLines().first(), "10.0.0.5         HEAD_A");

  // Enter in the name field adds too.
  type(dialog->edIp0, "6");
  type(dialog->edClientName, "head_b");
  QTest::keyClick(dialog->edClientName, Qt::Key_Return);
  // The second add also goes to row 0, above HEAD_A.
  EXPECT_EQ(dialog->HostsLines().first(), "10.0.0.6         HEAD_B");
}

TEST_F(EnvironmentFixture, TheMachineListKeepsItsLineEndsAndStaysALink) {
  // CR LF, LF and CR lines, and a last line without an end, in a file the list links to.
  const std::string foreign = "# hall 2\r\n10.0.0.9\tEMB9\n\r10.0.0.8 EMB8\r::1 localhost";
  fs::create_directories(folder / "elsewhere");
  writeBytes(folder / "elsewhere" / "hosts.list", foreign);
  fs::create_symlink(folder / "elsewhere" / "hosts.list", folder / "machines.hosts");
  auto dialog = open();
  // The LF after EMB9 ends that line and the lone CR after it ends an empty one, giving the empty
  // entry; the last line has no end at all.
  EXPECT_EQ(dialog->HostsLines(),
            (QStringList{"# hall 2", "10.0.0.9\tEMB9", "", "10.0.0.8 EMB8", "::1 localhost"}));

  type(dialog->edIp0, "5");
  type(dialog->edClientName, "head_a");
  dialog->btnAdd->click();
  // The write goes through the link: the link stays, and its target gets the new CR LF line in
  // front of the unchanged original bytes.
  EXPECT_TRUE(fs::is_symlink(folder / "machines.hosts"));
  EXPECT_EQ(fs::read_symlink(folder / "machines.hosts"), folder / "elsewhere" / "hosts.list");
  EXPECT_EQ(readBytes(folder / "elsewhere" / "hosts.list"), "10.0.0.5         HEAD_A\r\n" + foreign);

  // Deleting a line takes its own end with it and leaves the others' alone.
  dialog->lbIpAndName->setCurrentRow(2);  // "10.0.0.9<tab>EMB9" and its LF
  dialog->btnDelete->click();
  EXPECT_TRUE(fs::is_symlink(folder / "machines.hosts"));
  // Only the EMB9 text and its LF are gone; the lone CR after it still ends the empty line, and
  // the unended last line stays unended.
  EXPECT_EQ(readBytes(folder / "elsewhere" / "hosts.list"),
            "10.0.0.5         HEAD_A\r\n# hall 2\r\n\r10.0.0.8 EMB8\r::1 localhost");
}

TEST_F(EnvironmentFixture, FieldsTakeOnlyWhatTheyMayHold) {
  auto dialog = open();
  struct Case {
    QLineEdit* edit;
    const char* typed;
    const char* shown;
  };
  // Octets: 007 shows 7, a lone 0 stays, 256 stops at 25 because the third digit would pass 255,
  // 300 stops at 30, and a letter leaves the field empty, as in the port field. Names are
  // upper-cased, drop # and keep - and _, and stop at 15 characters, so the 19 typed letters show
  // as A to O.
  const Case cases[] = {
      {dialog->edIp0, "007", "7"},           {dialog->edIp0, "7a", ""},        {dialog->edIp0, "256", "25"},
      {dialog->edIp0, "0", "0"},             {dialog->edBasicSettingIp2, "300", "30"},
      {dialog->edPort, "07891", "7891"},     {dialog->edPort, "78x", ""},
      {dialog->edClientName, "AB#", "AB"},   {dialog->edClientName, "a-b_c", "A-B_C"},
      {dialog->edClientName, "abcdefghijklmnopqrs", "ABCDEFGHIJKLMNO"},
  };
  // Each failure is reported with the text that was typed.
  for (const Case& c : cases) {
    type(c.edit, QString::fromLatin1(c.typed));
    EXPECT_EQ(c.edit->text(), QString::fromLatin1(c.shown)) << c.typed;
  }
  // Pasted text is cut back to its longest valid beginning.
  dialog->edClientName->setText("mach ine");
  EXPECT_EQ(dialog->edClientName->text(), "MACH");
}

TEST_F(EnvironmentFixture, DuplicatesAreRefusedWithTheirMessagesAndNothingIsWritten) {
  const std::string list = "10.0.0.5         HEAD_A\n# 10.0.0.7 OLD\n10.0.0.9\tEMB9\n";
  writeBytes(folder / "machines.hosts", list);
  auto dialog = open();
  struct Case {
    const char* last;
    const char* name;
    QStringList messages;
  };
  // A match on both address and name gives one combined message, and a match on only one gives
  // that one's message. Address 9 with name HEAD_A hits two different lines, giving both messages
  // with the address first. An empty last octet or an empty name gives the input message, and emb9
  // counts as EMB9.
  const Case cases[] = {
      {"5", "head_a", {"This combination has already been defind."}},
      {"5", "OTHER", {"IP Address has already been defind."}},
      {"6", "emb9", {"Name has already been defind."}},
      {"9", "HEAD_A", {"IP Address has already been defind.", "Name has already been defind."}},
      {"", "X", {"Please input data."}},
      {"6", "", {"Please input data."}},
  };
  for (const Case& c : cases) {
    type(dialog->edIp0, QString::fromLatin1(c.last));
    type(dialog->edClientName, QString::fromLatin1(c.name));
    // The answered count equals the expected message count, so a missing box leaves fewer recorded
    // texts than expected.
    auto texts = answerBoxes(static_cast<int>(c.messages.size()));
    dialog->btnAdd->click();
    EXPECT_EQ(*texts, c.messages) << c.name;
    // Every refused add leaves the file byte for byte as written.
    EXPECT_EQ(readBytes(folder / "machines.hosts"), list) << c.name;
  }
}

TEST_F(EnvironmentFixture, DeleteRemovesTheSelectedLine) {
  writeBytes(folder / "machines.hosts", "10.0.0.5 A\n# keep\n10.0.0.6 B\n");
  auto dialog = open();
  dialog->btnDelete->click();  // nothing selected: nothing happens
  EXPECT_EQ(readBytes(folder / "machines.hosts"), "10.0.0.5 A\n# keep\n10.0.0.6 B\n");
  // Row 2 is the third file line, so rows map one to one onto file lines, comment line included.
  dialog->lbIpAndName->setCurrentRow(2);
  dialog->btnDelete->click();
  // The remaining lines keep their LF ends; none is rewritten with CR LF.
  EXPECT_EQ(readBytes(folder / "machines.hosts"), "10.0.0.5 A\n# keep\n");
  EXPECT_EQ(dialog->HostsLines(), (QStringList{"10.0.0.5 A", "# keep"}));
}

TEST_F(EnvironmentFixture, AMissingListIsMadeAndOneThatCannotBeMadeShowsRed) {
  {
    // Scoped so this dialog is destroyed before the second one is built.
    auto dialog = open();
    // A list that does not exist is created on opening, and the dialog treats it as available.
    EXPECT_TRUE(fs::exists(folder / "machines.hosts"));
    EXPECT_TRUE(dialog->HostsListAvailable());
    EXPECT_TRUE(dialog->btnAdd->isEnabled());
  }
  // A regular file named file makes the list's parent path unusable as a folder, so the list can
  // be neither read nor created.
  writeBytes(folder / "file", "x");
  host.machineListPath = QString::fromStdString((folder / "file" / "machines.hosts").string());
  auto dialog = open();
  EXPECT_FALSE(dialog->HostsListAvailable());
  // The list then holds a single message row drawn in red, and adding, deleting and the fields
  // that feed an add are all disabled.
  EXPECT_EQ(dialog->HostsLines(), QStringList{"HOSTS File is not found."});
  EXPECT_EQ(dialog->lbIpAndName->palette().color(QPalette::Text), QColor(Qt::red));
  for (QWidget* control : std::initializer_list<QWidget*>{dialog->btnAdd, dialog->btnDelete, dialog->edIp0,
                                                          dialog->edClientName})
    EXPECT_FALSE(control->isEnabled());
}

TEST_F(EnvironmentFixture, PortIsCheckedAndStored) {
  // Read back into the port field on opening.
  settings.writeText("ETHPORT", "ethPortNumber", "7895");
  auto dialog = open();
  EXPECT_EQ(dialog->edPort->text(), "7895");
  EXPECT_TRUE(dialog->edPort->isEnabled());
  // Each refused port gives one range message and puts the field back to the stored 7895; 7890 and
  // 7901 are refused here, while 7900 is accepted below.
  for (const char* refused : {"7901", "7890", "99999"}) {
    type(dialog->edPort, QString::fromLatin1(refused));
    auto texts = answerBoxes(1);
    dialog->btnBasicSettingOK->click();
    EXPECT_EQ(*texts, QStringList{"Port over range!"}) << refused;
    EXPECT_EQ(dialog->edPort->text(), "7895") << refused;
  }
  // No refusal reaches SetServerPort, so the fixture's 0 remains.
  EXPECT_EQ(serverPort, 0);

  type(dialog->edBasicSettingIp3, "172");
  type(dialog->edBasicSettingIp0, "20");
  type(dialog->edPort, "7900");
  auto texts = answerBoxes(1);
  QTest::keyClick(dialog->edPort, Qt::Key_Return);  // Enter checks as "OK" does
  // A changed address brings a box asking for the PC's own address to be changed. The port then
  // goes to the host, and the port and octets are stored. The machine list's locked first octet
  // follows the new 172.
  EXPECT_EQ(*texts, QStringList{"Please change IP address of the PC."});
  EXPECT_EQ(serverPort, 7900);
  EXPECT_EQ(settings.readText("ETHPORT", "ethPortNumber"), "7900");
  EXPECT_EQ(settings.readText("ETHPORT", "ethAdrs3"), "172");
  EXPECT_EQ(settings.readText("ETHPORT", "ethAdrs0"), "20");
  EXPECT_EQ(dialog->edIp3->text(), "172");

  // An emptied octet gives the input message instead.
  type(dialog->edBasicSettingIp1, "");
  texts = answerBoxes(1);
  dialog->btnBasicSettingOK->click();
  EXPECT_EQ(*texts, QStringList{"Please input data."});
}

// The settings file is a folder: nothing can be written there, whoever runs the test.
TEST_F(EnvironmentFixture, ASettingsWriteThatFailsIsShownWhereTheOperatorSaved) {
  const QString iniPath = QString::fromStdString((folder / "ZorvoEth.ini").string());
  ASSERT_TRUE(QDir().mkpath(iniPath));
  // From here the dialog writes through this file-backed store rather than the fixture's memory
  // store.
  auto file = QtSettingsStore::forFile(iniPath);
  host.settings = file.get();
  auto dialog = open();

  type(dialog->edBasicSettingIp3, "10");
  type(dialog->edBasicSettingIp2, "0");
  type(dialog->edBasicSettingIp1, "0");
  type(dialog->edBasicSettingIp0, "1");
  type(dialog->edPort, "7893");
  auto texts = answerBoxes(1);
  dialog->btnBasicSettingOK->click();
  ASSERT_EQ(texts->size(), 1);
  // The failure box carries the ini path.
  EXPECT_TRUE(texts->first().contains(iniPath)) << texts->first().toStdString();
  EXPECT_EQ(serverPort, 0);  // not taken, and no word of success

  texts = answerBoxes(1);
  const int modeBefore = machineWindowMode;
  // The mode save fails the same way, leaving the host's window mode and repaint count untouched.
  dialog->rbLanMonitor->setChecked(true);
  dialog->btnMode->click();
  ASSERT_EQ(texts->size(), 1);
  EXPECT_TRUE(texts->first().contains(iniPath));
  EXPECT_EQ(machineWindowMode, modeBefore);
  EXPECT_EQ(repaints, 0);
}

TEST_F(EnvironmentFixture, PortCannotBeTypedWhileTheServerRuns) {
  serverActive = true;
  auto dialog = open();
  // A running server, reported through IsServerActive when the dialog opens, locks the port field.
  EXPECT_FALSE(dialog->edPort->isEnabled());
}

TEST_F(EnvironmentFixture, ModeIsStoredAndTheWindowsRepainted) {
  // childMode 1 selects the LAN monitor button on opening; saving Normal stores 0, passes 0 to the
  // host and repaints once.
  settings.writeText("ETHPORT", "childMode", "1");
  auto dialog = open();
  EXPECT_TRUE(dialog->rbLanMonitor->isChecked());
  dialog->rbNormal->setChecked(true);
  dialog->btnMode->click();
  EXPECT_EQ(settings.readText("ETHPORT", "childMode"), "0");
  EXPECT_EQ(machineWindowMode, 0);
  EXPECT_EQ(repaints, 1);
}

TEST_F(EnvironmentFixture, AccessFolderIsChosenAndStored) {
  fs::create_directories(folder / "shared");
  QString started;
  // Returns the shared folder with a trailing slash.
  host.ChooseFolder = [&](QWidget*, const QString& start) {
    started = start;
    return QString::fromStdString((folder / "shared").string()) + "/";
  };
  auto dialog = open();
  dialog->Button2->click();
  const QString shared = QString::fromStdString((folder / "shared").string());
  // With no access folder in use yet, the chooser starts from an empty path.
  EXPECT_EQ(started, QString());
  // The host and the setting get the folder without the trailing slash, while the edit field shows
  // it with one.
  EXPECT_EQ(accessFolder, shared);
  EXPECT_EQ(settings.readText("ACCESSPATH", "AccessFolder"), shared.toStdString());
  EXPECT_EQ(dialog->edDesignFolder->text(), shared + "/");
  dialog->Button2->click();
  // The second choice starts from the folder now in use.
  EXPECT_EQ(started, shared);
}

TEST_F(EnvironmentFixture, SearchListIsCreatedAndDeleted) {
  fs::create_directories(folder / "shared" / "sub");
  writeBytes(folder / "shared" / "A.TAP", "a");
  writeBytes(folder / "shared" / "sub" / "b.dst", "b");
  // A.TAP and sub/b.dst go in while notes.txt stays out, so the search walks subfolders and keeps
  // certain extensions in either letter case.
  writeBytes(folder / "shared" / "notes.txt", "n");
  accessFolder = QString::fromStdString((folder / "shared").string());
  auto dialog = open();
  dialog->CreateDB_Btn->click();
  const auto lines = folders::readSearchList(folder / "Design_DB.txt");
  ASSERT_TRUE(lines);
  // Entries are full paths under the canonical access folder, so links in the temporary path
  // appear resolved.
  const std::string root = fs::canonical(folder / "shared").string();
  EXPECT_EQ(*lines, (std::vector<std::string>{root + "/A.TAP", root + "/sub/b.dst"}));

  auto texts = answerBoxes(1);
  // Deleting removes the list file and reports it in one box.
  dialog->DeleteDB_Btn->click();
  EXPECT_EQ(*texts, QStringList{"[DB] deleted"});
  EXPECT_FALSE(fs::exists(folder / "Design_DB.txt"));
  texts = answerBoxes(1);
  dialog->DeleteDB_Btn->click();  // said also when there was none
  EXPECT_EQ(*texts, QStringList{"[DB] deleted"});
}

TEST_F(EnvironmentFixture, TheSearchListIsWrittenBehindItsLink) {
  fs::create_directories(folder / "shared");
  fs::create_directories(folder / "lists");
  writeBytes(folder / "shared" / "A.TAP", "a");
  writeBytes(folder / "lists" / "db.txt", "old");
  // The list path is a link to a file holding old; creating must replace the target's contents and
  // keep the link.
  fs::create_symlink(folder / "lists" / "db.txt", folder / "Design_DB.txt");
  accessFolder = QString::fromStdString((folder / "shared").string());
  auto dialog = open();
  dialog->CreateDB_Btn->click();
  EXPECT_TRUE(fs::is_symlink(folder / "Design_DB.txt"));
  const auto lines = folders::readSearchList(folder / "lists" / "db.txt");
  ASSERT_TRUE(lines);
  // The target now holds the new list in place of old.
  EXPECT_EQ(*lines, std::vector<std::string>{fs::canonical(folder / "shared").string() + "/A.TAP"});
}

TEST_F(EnvironmentFixture, NetworkDriveAndProductionControlAreHiddenWhileTheyDoNothing) {
  auto dialog = open();
  EXPECT_FALSE(dialog->NetworkDriveRG->isVisible());
  // The production tab is hidden while ProductionControl reports false, the fixture's default.
  EXPECT_FALSE(dialog->PageControl1->isTabVisible(dialog->PageControl1->indexOf(dialog->tsProductionControl)));
  EXPECT_EQ(dialog->PageControl1->tabText(0), "Configuration");
  EXPECT_EQ(dialog->windowTitle(), "Environment options");
}

// At the size the dialog opens with, every tab's caption is whole inside the tab bar, with and
// without the production tab, and no tab waits behind scroll arrows.
TEST_F(EnvironmentFixture, EveryTabCaptionReadsWholeAtTheOpeningSize) {
  for (const bool production : {false, true}) {
    SCOPED_TRACE(production);
    productionControl = production;
    auto dialog = open();
    // Lets layout settle so the tab geometry is final before it is measured.
    QApplication::processEvents();
    formtest::saveScreenshot(*dialog, QStringLiteral("lan.TfrmEnvironment.tabs_%1").arg(production));
    QTabBar* bar = dialog->PageControl1->tabBar();
    // The bar lies inside the tab widget; each visible tab lies inside the bar and is at least as
    // wide as its caption's text.
    EXPECT_TRUE(dialog->PageControl1->rect().contains(bar->geometry()));
    int shown = 0;
    for (int i = 0; i < bar->count(); ++i) {
      if (!bar->isTabVisible(i)) continue;
      ++shown;
      SCOPED_TRACE(bar->tabText(i).toStdString());
      const QRect tab = bar->tabRect(i);
      EXPECT_TRUE(bar->rect().contains(tab));
      EXPECT_GE(tab.width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i)));
    }
    // Four tabs show without production control and five with it.
    EXPECT_EQ(shown, production ? 5 : 4);
    // Hidden scroll arrows mean the bar needs no scrolling at this size.
    for (QToolButton* arrow : bar->findChildren<QToolButton*>()) EXPECT_FALSE(arrow->isVisible());
  }
}

TEST_F(EnvironmentFixture, ProductionControlTabResetsAndCopiesTheConfiguration) {
  productionControl = true;
  writeBytes(folder / "Jobyard" / "config" / "Jobvane.exe_x64.config", "x64 config");
  fs::create_directories(folder / "Jobyard" / "config");
  // Both architecture variants exist, so only the CPU the test runs on decides which one is
  // copied.
  writeBytes(folder / "Jobyard" / "config" / "Jobvane.exe_x64.config", "x64 config");
  writeBytes(folder / "Jobyard" / "config" / "Jobvane.exe_x86.config", "x86 config");
  // The live config starts as old, so a copy shows as a change.
  writeBytes(folder / "Jobyard" / "Jobvane.exe.config", "old");
  auto dialog = open();
  EXPECT_TRUE(dialog->PageControl1->isTabVisible(dialog->PageControl1->indexOf(dialog->tsProductionControl)));
  EXPECT_FALSE(dialog->PrdRadio->isEnabled());
  // The field shows what ProductionFolder reports, although that folder does not exist.
  EXPECT_EQ(dialog->edProductionControlFolder->text(), QString::fromStdString((folder / "Production").string()));

  // Cancelling the confirmation leaves the production data alone; confirming it resets them
  // exactly once.
  formtest::whenModalShows<QMessageBox>([](QMessageBox* box) {
    EXPECT_EQ(box->text(), "want to initialize the production management information?");
    box->button(QMessageBox::Cancel)->click();
  });
  dialog->PRD_Init->click();
  EXPECT_EQ(productionResets, 0);
  formtest::whenModalShows<QMessageBox>([](QMessageBox* modal) { modal->button(QMessageBox::Ok)->click(); });
  dialog->PRD_Init->click();
  EXPECT_EQ(productionResets, 1);

  // On an x86_64 CPU, closing copies the x64 variant over the live config; on any other CPU the
  // file keeps old.
  const bool x64 = QSysInfo::currentCpuArchitecture() == QLatin1String("x86_64");
  dialog->btnEnvironmentClose->click();
  EXPECT_EQ(readBytes(folder / "Jobyard" / "Jobvane.exe.config"), x64 ? "x64 config" : "old");
}

TEST_F(EnvironmentFixture, TheProductionSwitchActsAtOnceAndIsKept) {
  std::vector<bool> switched;
  // Records each switch the host receives and keeps productionControl in step, so a later open()
  // sees the last state.
  host.SetProductionControl = [&](bool on) {
    switched.push_back(on);
    productionControl = on;
  };
  auto dialog = open();
  const int page = dialog->PageControl1->indexOf(dialog->tsProductionControl);
  EXPECT_FALSE(dialog->cbProductionControl->isChecked());
  EXPECT_EQ(dialog->cbProductionControl->text(), "Production control");
  // A click acts at once: the host is told, the tab shows or hides, and PRODUCTCONTROL Enabled is
  // stored as 1 or 0.
  dialog->cbProductionControl->click();
  EXPECT_EQ(switched, std::vector<bool>{true});
  EXPECT_TRUE(dialog->PageControl1->isTabVisible(page));
  EXPECT_EQ(settings.readText("PRODUCTCONTROL", "Enabled"), std::optional<std::string>("1"));
  dialog->cbProductionControl->click();
  EXPECT_EQ(switched, (std::vector<bool>{true, false}));
  EXPECT_FALSE(dialog->PageControl1->isTabVisible(page));
  EXPECT_EQ(settings.readText("PRODUCTCONTROL", "Enabled"), std::optional<std::string>("0"));

  // The dialog opens showing what is in force.
  productionControl = true;
  auto again = open();
  EXPECT_TRUE(again->cbProductionControl->isChecked());
}

TEST_F(EnvironmentFixture, TheProductionFolderIsChosenFromTheFolderInUseOrTheStartFolder) {
  productionControl = true;
  QString chosenFolder;
  host.SetProductionFolder = [&](const QString& chosen) { chosenFolder = chosen; };
  QString startedAt;
  QString answer;
  // answer starts empty, so the first choice behaves as a cancel.
  host.ChooseFolder = [&](QWidget*, const QString& start) {
    startedAt = start;
    return answer;
  };
  auto dialog = open();
  // The folder in use does not exist: the chooser starts at the start folder; cancel changes nothing.
  dialog->PccFolderPath_Button->click();
  // Production does not exist yet, so the chooser starts at startFolder.
  EXPECT_EQ(startedAt, QString::fromStdString(folder.path().string()));
  EXPECT_TRUE(chosenFolder.isEmpty());
  EXPECT_FALSE(settings.readText("PRODUCTCONTROLPATH", "ProductControlFolder"));

  fs::create_directories(folder / "Production");
  fs::create_directories(folder / "Other");
  // The answer ends in a doubled slash; the dialog keeps exactly one.
  answer = QString::fromStdString((folder / "Other").string()) + "//";
  dialog->PccFolderPath_Button->click();
  // Now that Production exists, the chooser starts there.
  EXPECT_EQ(startedAt, QString::fromStdString((folder / "Production").string()));
  const QString expected = QString::fromStdString((folder / "Other").string()) + "/";
  EXPECT_EQ(dialog->edProductionControlFolder->text(), expected);
  EXPECT_EQ(chosenFolder, expected);
  // The field, the host and the setting all get the same single-slash path.
  EXPECT_EQ(settings.readText("PRODUCTCONTROLPATH", "ProductControlFolder"), std::optional<std::string>(expected.toStdString()));
}

namespace {

// The words of one PDF page with their left edges, in points.
QList<QPair<QString, double>> wordsOnPage(const QString& pdf, int page) {
  // Runs pdftotext on one page with -bbox, writing to standard output, then takes xMin and the
  // text of each word element in page order. Text is taken as written in that output, so & appears
  // as &amp;. The run may wait up to a minute, and no output gives an empty list.
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                              QString::number(page), QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  process.waitForFinished(60000);
  const QString html = QString::fromUtf8(process.readAllStandardOutput());
  QList<QPair<QString, double>> words;
  static const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
  for (auto match = word.globalMatch(html); match.hasNext();) {
    const auto found = match.next();
    words.append({found.captured(2), found.captured(1).toDouble()});
  }
  return words;
}

// The left edge of the given occurrence of a word; -1 when there is none.
double leftOf(const QList<QPair<QString, double>>& words, const QString& text, int occurrence = 0) {
  // occurrence counts down on each match, so 0 returns the first match and 1 the second.
  for (const auto& [shown, x] : words)
    if (shown == text && occurrence-- == 0) return x;
  return -1;
}

// The right edge of the given occurrence of a word, in points; -1 when there is none.
double rightOf(const QString& pdf, int page, const QString& text, int occurrence = 0) {
  // Reads the page again and takes xMax rather than xMin; a word matches only if its attributes
  // come in the order xMin, yMin, xMax.
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                              QString::number(page), QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  process.waitForFinished(60000);
  const QString html = QString::fromUtf8(process.readAllStandardOutput());
  // xMax is captured as group 1 and the word text as group 2.
  static const QRegularExpression word(QStringLiteral("<word xMin=\"[0-9.]+\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
  for (auto match = word.globalMatch(html); match.hasNext();) {
    const auto found = match.next();
    if (found.captured(2) == text && occurrence-- == 0) return found.captured(1).toDouble();
  }
  return -1;
}

// True when either tool is absent from the search path, in which case the print tests skip.
bool pdfToolsMissing() {
  return QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
         QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

}  // namespace

TEST_F(EnvironmentFixture, PrintingMoreLinesThanAPageGivesASecondPageWithItsOwnHeaders) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
      QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
    GTEST_SKIP() << "poppler-utils are not installed";
  std::string list;
  // Seventy lines, each with its own MACHINE number, are more than one page holds, so the list
  // must break onto a second page.
  for (int i = 0; i < 70; ++i) list += "10.0.1." + std::to_string(i) + "         MACHINE" + std::to_string(i) + "\n";
  writeBytes(folder / "machines.hosts", list);
  auto dialog = open();
  const QString pdf = QString::fromStdString((folder / "list.pdf").string());
  QPrinter printer(QPrinter::HighResolution);
  // Printed at the dialog's own PrintResolution, as the layout expects.
  printer.setResolution(TfrmEnvironment::PrintResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  printer.setPageSize(QPageSize(QPageSize::A4));
  dialog->PrintHostsList(printer);

  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {pdf});
  info.waitForFinished(60000);
  // pdfinfo must report exactly two pages.
  EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+2\\n")));

  const auto first = wordsOnPage(pdf, 1);
  const auto second = wordsOnPage(pdf, 2);
  EXPECT_GE(leftOf(first, "&amp;"), 0);  // the title "IP address & Machine name"
  // The title is printed on the first page only.
  EXPECT_LT(leftOf(second, "&amp;"), 0);
  EXPECT_GE(leftOf(first, "MACHINE0"), 0);
  EXPECT_GE(leftOf(second, "MACHINE69"), 0);
  // Headers at x = 500 and 900 on the first page, 700 and 1000 after it (pixels of the layout).
  const double pointsPerPixel = 72.0 / TfrmEnvironment::PrintLayoutResolution;
  // On the first page the title comes before the headers.
  const double ipShift = leftOf(second, "IP") - leftOf(first, "IP", 1);
  const double nameShift = leftOf(second, "Machine") - leftOf(first, "Machine", 1);
  EXPECT_NEAR(ipShift, 200 * pointsPerPixel, 1.0);
  // Each shift may be off by at most one point.
  EXPECT_NEAR(nameShift, 100 * pointsPerPixel, 1.0);
}

TEST_F(EnvironmentFixture, PrintedColumnsKeepTheirPlaceAtEveryResolution) {
  if (pdfToolsMissing()) GTEST_SKIP() << "poppler-utils are not installed";
  writeBytes(folder / "machines.hosts", "10.0.100.200     MACHINE0\n");
  auto dialog = open();
  // Places in points from the title's left edge (layout x = 300), and the header's end.
  struct Places {
    double ipHeader, nameHeader, ipHeaderEnd, name;
  };
  // Prints the one-line list at dpi and measures each place against the title's IP: both header
  // starts, the end of the second address (the IP header's) and the start of MACHINE0.
  const auto placesAt = [&](int dpi) {
    const QString pdf = QString::fromStdString((folder / ("list" + std::to_string(dpi) + ".pdf")).string());
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(dpi);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    dialog->PrintHostsList(printer);
    const auto words = wordsOnPage(pdf, 1);
    const double title = leftOf(words, "IP");
    return Places{leftOf(words, "IP", 1) - title, leftOf(words, "Machine", 1) - title,
                  rightOf(pdf, 1, "address", 1) - title, leftOf(words, "MACHINE0") - title};
  };
  const double point = 72.0 / TfrmEnvironment::PrintLayoutResolution;  // one layout pixel
  // The same offsets must come out at 300, 600 and 1200 dpi: 200 layout pixels for the IP header
  // and 600 for the name header, each within one point.
  for (int dpi : {300, 600, 1200}) {
    SCOPED_TRACE(dpi);
    const Places places = placesAt(dpi);
    EXPECT_NEAR(places.ipHeader, 200 * point, 1.0);
    EXPECT_NEAR(places.nameHeader, 600 * point, 1.0);
    // The IP header must end before the name header begins.
    EXPECT_LT(places.ipHeaderEnd, places.nameHeader) << "the headers overlap";
    // The line's name (column 18 of the line at x = 500) stands under its header.
    EXPECT_GE(places.name, places.nameHeader);
    EXPECT_LT(places.name, places.nameHeader + 2 * 6.0);  // within two 10-point Courier characters
  }
}
