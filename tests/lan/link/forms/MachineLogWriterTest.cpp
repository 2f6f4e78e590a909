// The machine logs of the running program go through its writer: nothing lost at a disconnect
// storm or at the end, and a log that cannot be written is told once while its lines stay.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>

#include <atomic>
#include <cerrno>
#include <unistd.h>

#include "common/services/ProgramFileWriter.h"
#include "lan/link/forms/TMDIChild.h"
#include "tests/lan/link/forms/MachineFrameBuilder.h"
#include "tests/lan/link/forms/MainFormFixture.h"
#include "tests/support/WriteGate.h"
#include "tools/simulator/SimulatedMachine.h"

namespace {

// Gathers only the visible top-level message boxes named writeFailureWarning. A box that a test
// has closed drops out, so a later count of zero means no new warning was shown.
QList<QMessageBox*> writeWarnings() {
  QList<QMessageBox*> boxes;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->objectName() == u"writeFailureWarning" &&
                                                        box->isVisible())
      boxes << box;
  return boxes;
}

// Gives an empty array when the file cannot be opened, so a log that was never written reads as no
// lines rather than failing here.
QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Byte 9 of a DSE frame is the low byte of the error number, which is also its text code (see
// decodeStateFrame below). So errorStop(60) is logged as "E-60 X limit".
Bytes errorStop(std::uint8_t code) {
  Bytes frame = stateFrame("DSE");
  frame[9] = code;
  return frame;
}

// Test fixture on the main form. Each test connects simulated machines through connectSimulated
// and calls the form's file writer Flush before reading a log from disk.
class MachineLogWriter : public MainFormFixture {
 protected:
  // The machine connects with `address` as its source, and the server keys its link by that
  // address. Polling goes on until that link has a TMDIChild window whose newest log line is the
  // Log-in. On timeout the EXPECT fails and null is returned, so callers ASSERT on the result.
  TMDIChild* connectSimulated(TMainForm& form, SimulatedMachine& machine, const QString& address) {
    const QHostAddress from(address);
    machine.connectToServer(QHostAddress::LocalHost, form.server()->port(), from);
    TMDIChild* window = nullptr;
    EXPECT_TRUE(formtest::waitFor([&] {
      MachineLink* link = form.server()->linkFor(from);
      window = link ? dynamic_cast<TMDIChild*>(form.MachineWindowOf(link)) : nullptr;
      return window != nullptr && window->LogLines().value(0).endsWith(QStringLiteral("\tLog-in"));
    }));
    return window;
  }
  QString dataFile(const QString& name) const { return DataFolder::filePath(name); }
};

TEST_F(MachineLogWriter, ADisconnectStormLeavesEveryLogEndingWithLogOut) {
  auto form = makeForm();
  constexpr int Count = 16;
  std::vector<std::unique_ptr<SimulatedMachine>> machines;
  for (int i = 0; i < Count; ++i) {
    machines.push_back(std::make_unique<SimulatedMachine>());
    ASSERT_TRUE(connectSimulated(*form, *machines.back(), QStringLiteral("127.0.1.%1").arg(i + 10)));
  }
  // All disconnects are sent back to back, without waiting between them, so the Log-out writes
  // overlap.
  for (auto& machine : machines) machine->disconnectFromServer();
  ASSERT_TRUE(formtest::waitFor([&] { return form->ConnectionCount() == 0; }));
  // Flush first, so that every write still queued by the writer is on disk before the files are
  // read.
  form->fileWriter()->Flush();
  for (int i = 0; i < Count; ++i) {
    const QList<QByteArray> lines = fileBytes(dataFile(QStringLiteral("127.0.1.%1.lgh").arg(i + 10))).split('\n');
    ASSERT_EQ(lines.size(), 3) << i;  // "Log-out", "Log-in", nothing after the last line end
    // The newest line comes first: Log-out above Log-in. The "\r" left after splitting on '\n'
    // shows that lines end in CRLF.
    EXPECT_TRUE(lines[0].endsWith("\tLog-out\r")) << i;
    EXPECT_TRUE(lines[1].endsWith("\tLog-in\r")) << i;
  }
  EXPECT_TRUE(writeWarnings().isEmpty());
}

TEST_F(MachineLogWriter, AtTheEndEveryLogOutIsOnDiskBeforeTheWindowIsGone) {
  auto form = makeForm();
  SimulatedMachine a;
  SimulatedMachine b;
  ASSERT_TRUE(connectSimulated(*form, a, QStringLiteral("127.0.0.2")));
  ASSERT_TRUE(connectSimulated(*form, b, QStringLiteral("127.0.0.3")));
  // Destroying the form with both machines still connected. No Flush is called, so the Log-out
  // lines must reach the disk during destruction itself.
  form.reset();
  for (const char* name : {"MACHINE-A.lgh", "MACHINE-B.lgh"}) {
    const QByteArray log = fileBytes(dataFile(QString::fromLatin1(name)));
    EXPECT_TRUE(log.split('\n').value(0).endsWith("\tLog-out\r")) << name << ": " << log.constData();
  }
  // QDir::Hidden is needed to list dot files. Temporary files of a write start with a dot, so none
  // may be left after shutdown.
  const QStringList left = QDir(DataFolder::path()).entryList(QDir::Files | QDir::Hidden);
  for (const QString& name : left) EXPECT_FALSE(name.startsWith(u'.')) << qPrintable(name);
}

// A machine that comes back while its log's "Log-out" is still being written: the new window
// starts from the lines under way, not from the file as it was, and its own "Log-in" is
// written on top of them.
TEST_F(MachineLogWriter, AWindowOpenedWhileItsLogIsBeingWrittenStartsFromTheLinesUnderWay) {
  auto gate = std::make_shared<WriteGate>(
      [](const std::filesystem::path& path) { return path.filename() == "MACHINE-A.lgh"; }, false);
  // The program's real writes call this hook with the path and stage, and the gate decides whether
  // each write is held.
  options.writeFault = [gate](const std::filesystem::path& path, WriteStage stage) { return gate->pass(path, stage); };
  auto form = makeForm();
  const auto opener = gate->openAtEnd();
  SimulatedMachine machine;
  ASSERT_TRUE(connectSimulated(*form, machine, QStringLiteral("127.0.0.2")));
  // After this Flush the file holds only the Log-in, which is one line end.
  form->fileWriter()->Flush();
  const QString log = dataFile(QStringLiteral("MACHINE-A.lgh"));
  ASSERT_EQ(fileBytes(log).count('\n'), 1) << "Log-in";

  // With the gate closed, the next write of MACHINE-A.lgh is held. The wait makes sure the Log-out
  // write has actually reached the gate.
  gate->close();
  machine.disconnectFromServer();
  ASSERT_TRUE(formtest::waitFor([&] { return form->ConnectionCount() == 0 && gate->held() == 1; }))
      << "the write of Log-out is under way";
  ASSERT_EQ(fileBytes(log).count('\n'), 1) << "not written yet";

  SimulatedMachine again;
  // Reconnecting from the same address opens a new window on the same log. Its lines[0] is the new
  // Log-in, which connectSimulated has already checked.
  TMDIChild* window = connectSimulated(*form, again, QStringLiteral("127.0.0.2"));
  ASSERT_TRUE(window);
  const QStringList lines = window->LogLines();
  ASSERT_EQ(lines.size(), 3) << lines.join(u'|').toStdString();
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral("\tLog-out")));
  EXPECT_TRUE(lines[2].endsWith(QStringLiteral("\tLog-in")));

  // Once the gate opens, the held write and the new Log-in both land. Splitting gives three lines
  // plus the empty piece after the last line end.
  gate->open();
  form->fileWriter()->Flush();
  const QList<QByteArray> written = fileBytes(log).split('\n');
  ASSERT_EQ(written.size(), 4);
  EXPECT_TRUE(written[0].endsWith("\tLog-in\r"));
  EXPECT_TRUE(written[1].endsWith("\tLog-out\r"));
  EXPECT_TRUE(written[2].endsWith("\tLog-in\r"));
  EXPECT_FALSE(gate->gaveUp());
}

TEST_F(MachineLogWriter, TheTemporaryFileOfAnInterruptedWriteIsRemovedAtStart) {
  // A dot name plus a suffix after the log's name, holding a cut-off line, as an interrupted write
  // would leave it.
  QFile interrupted(dataFile(QStringLiteral(".MACHINE-A.lgh.Xy12Zq")));
  ASSERT_TRUE(interrupted.open(QIODevice::WriteOnly));
  interrupted.write("Log-in\r\nhalf a li");
  interrupted.close();
  // Same pattern, but for a name that is not a log file, so start-up must leave it in place.
  QFile foreign(dataFile(QStringLiteral(".notes.txt.Xy12Zq")));
  ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
  foreign.close();
  auto form = makeForm();
  EXPECT_FALSE(QFile::exists(interrupted.fileName()));
  EXPECT_TRUE(QFile::exists(foreign.fileName())) << "not a file of ours";
}

// A read-only data folder as the system reports it. The suite runs as root, whom permission
// bits do not stop, so the system's answer is injected into the program's real writes.
TEST_F(MachineLogWriter, AReadOnlyDataFolderIsToldOnceAndTheLinesWaitForTheNextWrite) {
  // The flag is shared, so the test can turn the fault off while the copy held by the hook keeps
  // reading the same flag.
  auto readOnly = std::make_shared<std::atomic<bool>>(true);
  options.writeFault = [readOnly](const std::filesystem::path&, WriteStage stage) {
    // This parses as (flag && stage == Opened) ? EROFS : 0. Only the open is failed, and 0 lets
    // every other stage pass.
    return *readOnly && stage == WriteStage::Opened ? EROFS : 0;
  };
  auto form = makeForm();
  SimulatedMachine machine;
  QPointer<TMDIChild> window = connectSimulated(*form, machine, QStringLiteral("127.0.0.2"));
  ASSERT_TRUE(window);
  // Three error stops plus the Log-in make four lines in the window, none of them on disk.
  for (std::uint8_t code : {60, 61, 15}) machine.sendFrame(errorStop(code));
  ASSERT_TRUE(formtest::waitFor([&] { return window->LogLines().size() == 4; }));
  form->fileWriter()->Flush();

  const QList<QMessageBox*> warnings = writeWarnings();
  ASSERT_EQ(warnings.size(), 1) << "one warning for the file, however many writes failed";
  // The warning is modeless and no modal widget is active, so the event loop and the other
  // machines keep running.
  EXPECT_FALSE(warnings[0]->isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(warnings[0]->text().contains(QDir::toNativeSeparators(window->LogFilePath()))) << qPrintable(warnings[0]->text());
  EXPECT_TRUE(warnings[0]->text().contains(QStringLiteral("Read-only file system")));
  // The file was never created, yet the window keeps every line, newest first: E-15 at index 0 and
  // Log-in at index 3.
  EXPECT_FALSE(QFile::exists(window->LogFilePath()));
  EXPECT_TRUE(window->LogLines().value(0).endsWith(QStringLiteral("\tE-15 Inverter trip")));
  EXPECT_TRUE(window->LogLines().value(3).endsWith(QStringLiteral("\tLog-in")));
  // Closed here, so the later writeWarnings check sees only a warning that might be shown anew.
  warnings[0]->close();

  // Writable again: the next line writes every line kept.
  *readOnly = false;
  machine.sendFrame(errorStop(16));
  ASSERT_TRUE(formtest::waitFor([&] { return window->LogLines().size() == 5; }));
  form->fileWriter()->Flush();
  const QList<QByteArray> lines = fileBytes(window->LogFilePath()).split('\n');
  // One write after the fault ends carries all five kept lines, plus the empty piece after the
  // last line end.
  ASSERT_EQ(lines.size(), 6);
  EXPECT_TRUE(lines[0].endsWith("\tE-16 Alarm X unit\r"));
  EXPECT_TRUE(lines[1].endsWith("\tE-15 Inverter trip\r"));
  EXPECT_TRUE(lines[4].endsWith("\tLog-in\r"));
  EXPECT_TRUE(writeWarnings().isEmpty()) << "no second warning";
}

// The same without any injection: the data folder is taken away under the running program and
// given back.
TEST_F(MachineLogWriter, ADataFolderThatIsGoneIsToldOnceAndWrittenWhenItIsBack) {
  auto form = makeForm();
  SimulatedMachine machine;
  QPointer<TMDIChild> window = connectSimulated(*form, machine, QStringLiteral("127.0.0.2"));
  ASSERT_TRUE(window);
  // The Log-in is flushed first, so the log file exists before its folder is moved away.
  form->fileWriter()->Flush();
  const QString folder = DataFolder::path();
  // With the folder renamed away, opening the log fails with ENOENT, and no fault is injected.
  ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".away")));
  for (std::uint8_t code : {60, 61}) machine.sendFrame(errorStop(code));
  ASSERT_TRUE(formtest::waitFor([&] { return window->LogLines().size() == 3; }));
  form->fileWriter()->Flush();
  const QList<QMessageBox*> warnings = writeWarnings();
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_TRUE(warnings[0]->text().contains(QStringLiteral("No such file or directory")));
  warnings[0]->close();

  ASSERT_TRUE(QDir().rename(folder + QStringLiteral(".away"), folder));
  machine.sendFrame(errorStop(15));
  ASSERT_TRUE(formtest::waitFor([&] { return window->LogLines().size() == 4; }));
  form->fileWriter()->Flush();
  const QList<QByteArray> lines = fileBytes(window->LogFilePath()).split('\n');
  // The order is E-15, E-61, E-60, Log-in. The two lines kept while the folder was gone are
  // written with the new one.
  ASSERT_EQ(lines.size(), 5);
  EXPECT_TRUE(lines[1].endsWith("\tE-61 Y limit\r"));
  EXPECT_TRUE(writeWarnings().isEmpty());
}

TEST_F(MachineLogWriter, AFolderWithoutWritePermissionIsToldOnce) {
  // Root ignores permission bits, so this case can only run as another user.
  if (::geteuid() == 0) GTEST_SKIP() << "needs a user other than root: permission bits do not stop root's writes";
  auto form = makeForm();
  SimulatedMachine machine;
  QPointer<TMDIChild> window = connectSimulated(*form, machine, QStringLiteral("127.0.0.2"));
  ASSERT_TRUE(window);
  form->fileWriter()->Flush();
  const QString folder = DataFolder::path();
  // Owner read and search only: files cannot be created in the folder, so the next log write
  // fails.
  ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
  machine.sendFrame(errorStop(60));
  ASSERT_TRUE(formtest::waitFor([&] { return window->LogLines().size() == 2; }));
  form->fileWriter()->Flush();
  EXPECT_EQ(writeWarnings().size(), 1);
  // Write permission is given back before the warning is closed. The next line then writes the
  // E-60 that was kept.
  ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  for (QMessageBox* box : writeWarnings()) box->close();
  machine.sendFrame(errorStop(61));
  ASSERT_TRUE(formtest::waitFor([&] { return window->LogLines().size() == 3; }));
  form->fileWriter()->Flush();
  EXPECT_TRUE(fileBytes(window->LogFilePath()).contains("E-60 X limit"));
}

}  // namespace
