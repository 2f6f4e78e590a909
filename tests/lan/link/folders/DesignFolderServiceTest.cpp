#include "lan/link/folders/DesignFolderService.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

#include "common/protocol/folders/SearchListFile.h"
#include "lan/link/transfer/DesignTransfer.h"
#include "tests/lan/link/LoopbackFixture.h"
#include "tests/support/TempFolder.h"
#include "tools/simulator/FolderRequests.h"
#include "tools/simulator/SimulatedBrowser.h"

namespace fs = std::filesystem;

namespace {

void makeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  writeBytes(path, bytes);
}

std::string tapBytes(char fill, std::size_t size) { return std::string(size, fill); }

std::string sidecarBytes() {
  std::string bytes(3072, '\0');
  bytes[0] = '\x55';
  bytes[1] = '\xAA';
  bytes[2] = '\x55';
  bytes[3] = '\xAA';
  return bytes;
}

QStringList requestNames(const QList<FolderRequests::ListedEntry>& listing) {
  QStringList out;
  for (const auto& entry : listing) out << QString::fromLatin1(entry.requestName());
  return out;
}

class FolderServiceLoopback : public Loopback {
 protected:
  void SetUp() override {
    Loopback::SetUp();
    shared = outside / "shared";
    makeFile(shared / "DESIGN1.DST", std::string("LA:DESIGN ONE LABEL") + std::string(600, 'd'));
    makeFile(shared / "My design.dst", std::string(512, 'h') + tapBytes('m', 100));
    makeFile(shared / "Long tulip name.tap", tapBytes('t', 4000));
    makeFile(shared / "Long tulip name.zv1", sidecarBytes());
    makeFile(shared / "ABC.TAP", tapBytes('a', 10));
    makeFile(shared / "DESIGNS" / "abc.dst", std::string(512, 'h') + "abc");
    makeFile(shared / "DESIGNS" / "INNER.TAP", tapBytes('i', 20));
    makeFile(shared / "id_rsa", "PRIVATE KEY");
    makeFile(outside / ".bashrc", "secret");
    makeFile(outside / "SECRET.TAP", "secret");
    fs::create_directory_symlink(outside.path(), shared / "OUT");
    ::mkfifo((shared / "PIPE.DST").c_str(), 0600);
    fallback = outside / "data";
    fs::create_directories(fallback);
    makeFile(fallback / "FALLBACK.TAP", "f");
    paths.accessFolder = QString::fromStdString(shared.string());
    paths.fallbackRoot = QString::fromStdString(fallback.string());
    paths.searchList = QString::fromStdString((fallback / "Design_DB.txt").string());

    simulated = &machine();
    browser = new SimulatedBrowser(simulated);
    link = connect(*simulated, "127.0.0.2");
    ASSERT_TRUE(link);
    service = new DesignFolderService(link, [this] { return paths; }, link);
    QObject::connect(link, &MachineLink::frameReceived, service, [this](const QByteArray& frame) {
      // What the machine window's dispatcher does with these frames.
      const FrameView view = frameViewOf(frame);
      if (view.is('M', "PPR")) DesignTransfer::of(link)->onAcknowledge(frame);
      else if (!service->onFolderFrame(view)) service->onSearchFrame(view);
    });
  }

  // Sends a listing request and waits for the answer; every request sent before it has been
  // answered by then, since the service answers in order.
  QStringList list() {
    QSignalSpy spy(browser, &SimulatedBrowser::listingReceived);
    browser->requestListing();
    if (!spy.wait(5000)) return {"<no answer>"};
    return requestNames(browser->listing());
  }

  bool waitForDesign(QSignalSpy& spy) { return !spy.isEmpty() || spy.wait(5000); }

  TempFolder outside;
  fs::path shared;
  fs::path fallback;
  DesignFolderPaths paths;
  SimulatedMachine* simulated = nullptr;
  SimulatedBrowser* browser = nullptr;
  MachineLink* link = nullptr;
  DesignFolderService* service = nullptr;
};

}  // namespace

TEST_F(FolderServiceLoopback, MachineBrowsesTheSharedTree) {
  EXPECT_EQ(list(), (QStringList{"DESIGNS", "ABC.TAP", "LONGTU~1.TAP", "DESIGN1.DST", "MYDESI~1.DST"}));
  const auto& root = browser->listing();
  EXPECT_EQ(root[3].label, QByteArray("DESIGN ONE LABEL"));
  EXPECT_EQ(root[4].label, QByteArray(16, '\0'));

  browser->changeFolder("DESIGNS");
  EXPECT_EQ(list(), (QStringList{"..", "INNER.TAP", "abc.DST"}));
  browser->changeFolder("..");
  EXPECT_EQ(list().first(), "DESIGNS");
  browser->changeFolder("DESIGNS");
  browser->goToRoot();
  EXPECT_EQ(list().first(), "DESIGNS");
  EXPECT_EQ(service->browseFolder(), QString::fromStdString(fs::canonical(shared).string()));

  QSignalSpy longName(browser, &SimulatedBrowser::longNameReceived);
  browser->requestLongName("MYDESI~1.DST");
  ASSERT_TRUE(longName.wait(5000));
  EXPECT_EQ(browser->lastLongName(), QByteArray("My design.dst"));
  browser->requestLongName("DESIGN1.DST");
  ASSERT_TRUE(longName.wait(5000));
  EXPECT_EQ(browser->lastLongName(), QByteArray());
}

TEST_F(FolderServiceLoopback, MachineFetchesByAliasWithOrWithoutTheSidecar) {
  QSignalSpy designs(browser, &SimulatedBrowser::designReceived);
  browser->fetch("LONGTU~1.TAP", false);
  ASSERT_TRUE(waitForDesign(designs));
  EXPECT_EQ(browser->designBlockCount(), 2);
  EXPECT_EQ(browser->design().left(4000), QByteArray(4000, 't'));
  EXPECT_TRUE(browser->sidecar().isEmpty());

  designs.clear();
  browser->fetch("LONGTU~1.TAP", true);
  ASSERT_TRUE(waitForDesign(designs));
  EXPECT_EQ(browser->sidecar().left(4), QByteArray("\x55\xAA\x55\xAA", 4));

  designs.clear();
  browser->fetch("MYDESI~1.DST", false);
  ASSERT_TRUE(waitForDesign(designs));
  EXPECT_EQ(browser->design().left(100), QByteArray(100, 'm'));  // the 512-byte header stays home
}

TEST_F(FolderServiceLoopback, MachineFetchesByNameAfterHalfASecond) {
  QSignalSpy answers(browser, &SimulatedBrowser::searchAnswered);
  QSignalSpy designs(browser, &SimulatedBrowser::designReceived);
  QElapsedTimer clock;
  clock.start();
  browser->searchByName("abc.tap");
  ASSERT_TRUE(answers.wait(5000));
  EXPECT_EQ(answers.takeFirst().at(0).toInt(), 1);
  ASSERT_TRUE(waitForDesign(designs));
  EXPECT_GE(clock.elapsed(), DesignFolderService::SearchSendDelayMilliseconds - 50);
  EXPECT_EQ(browser->design().left(10), QByteArray(10, 'a'));

  // Byte 9 = 1 chooses the sidecar; a later search without it keeps the choice; "CDS" drops it.
  designs.clear();
  browser->searchByName("Long tulip name", true);
  ASSERT_TRUE(waitForDesign(designs));
  EXPECT_FALSE(browser->sidecar().isEmpty());
  designs.clear();
  browser->searchByName("Long tulip name.tap", false);
  ASSERT_TRUE(waitForDesign(designs));
  EXPECT_FALSE(browser->sidecar().isEmpty());
  designs.clear();
  browser->fetch("LONGTU~1.TAP");
  ASSERT_TRUE(waitForDesign(designs));
  EXPECT_TRUE(browser->sidecar().isEmpty());
  EXPECT_FALSE(DesignTransfer::of(link)->sidecarFirst());
}

TEST_F(FolderServiceLoopback, TwoMatchesAreCountedAndNothingIsSent) {
  QSignalSpy answers(browser, &SimulatedBrowser::searchAnswered);
  QSignalSpy blocks(browser, &SimulatedBrowser::blockReceived);
  browser->searchByName("ABC");
  ASSERT_TRUE(answers.wait(5000));
  EXPECT_EQ(answers.takeFirst().at(0).toInt(), 2);
  // Past the moment a single match would have been sent.
  EXPECT_FALSE(blocks.wait(DesignFolderService::SearchSendDelayMilliseconds + 500));
}

TEST_F(FolderServiceLoopback, SearchListAnswersInsteadOfTheTree) {
  ASSERT_TRUE(folders::writeSearchList(fallback / "Design_DB.txt", {(shared / "DESIGNS" / "abc.dst").string()}));
  QSignalSpy answers(browser, &SimulatedBrowser::searchAnswered);
  QSignalSpy designs(browser, &SimulatedBrowser::designReceived);
  browser->searchByName("ABC");
  ASSERT_TRUE(answers.wait(5000));
  EXPECT_EQ(answers.takeFirst().at(0).toInt(), 1);
  ASSERT_TRUE(waitForDesign(designs));
  EXPECT_EQ(browser->design().left(3), QByteArray("abc"));
}

TEST_F(FolderServiceLoopback, HostileRequestsReachNothingOutside) {
  QSignalSpy blocks(browser, &SimulatedBrowser::blockReceived);
  QSignalSpy answers(browser, &SimulatedBrowser::searchAnswered);
  for (const char* folder : {"../../..", "/etc", "a/b", "OUT", "..", "PIPE.DST"}) {
    browser->changeFolder(folder);
    EXPECT_EQ(list().first(), "DESIGNS") << folder;
  }
  for (const char* file : {"../../.bashrc", "../SECRET.TAP", "OUT/SECRET.TAP", "id_rsa", "PIPE.DST", "DESIGNS"}) {
    browser->fetch(file, true);
    browser->fetch(file, false);
    browser->requestLongName(file);
  }
  list();
  EXPECT_TRUE(blocks.isEmpty());
  EXPECT_EQ(browser->lastLongName(), QByteArray());

  for (const char* name : {"id_rsa", "SECRET", "SECRET.TAP", ".bashrc", "PIPE.DST", "DESIGNS", "*"}) {
    browser->searchByName(name);
    ASSERT_TRUE(answers.wait(5000)) << name;
    EXPECT_EQ(answers.takeFirst().at(0).toInt(), 0) << name;
  }
  // A name search whose name runs to the frame's end without a zero byte.
  simulated->sendFrame(buildMachineFrame('M', "SFR", Bytes{0, 'A', 'B', 'C', '.', 'T', 'A', 'P'}));
  ASSERT_TRUE(answers.wait(5000));
  EXPECT_EQ(answers.takeFirst().at(0).toInt(), 1);
  // An empty name gets no answer at all.
  browser->searchByName("");
  list();
  EXPECT_TRUE(answers.isEmpty());
}

TEST_F(FolderServiceLoopback, RequestsWhileATransferRunsAreIgnored) {
  link->setReady(false);
  QSignalSpy blocks(browser, &SimulatedBrowser::blockReceived);
  browser->fetch("ABC.TAP");
  list();
  EXPECT_TRUE(blocks.isEmpty());
  link->setReady(true);
}

TEST_F(FolderServiceLoopback, WithoutAnAccessFolderTheDataFolderIsBrowsedAndNothingIsFound) {
  paths.accessFolder.clear();
  browser->goToRoot();
  EXPECT_EQ(list(), QStringList{"FALLBACK.TAP"});
  QSignalSpy answers(browser, &SimulatedBrowser::searchAnswered);
  browser->searchByName("FALLBACK");
  ASSERT_TRUE(answers.wait(5000));
  EXPECT_EQ(answers.takeFirst().at(0).toInt(), 0);
}

TEST_F(FolderServiceLoopback, AFloodOfRequestsIsBounded) {
  QSignalSpy listings(browser, &SimulatedBrowser::listingReceived);
  QSignalSpy answered(service, &DesignFolderService::requestsAnswered);
  const Bytes request = FolderRequests::list();
  for (int i = 0; i < 200; ++i) service->onFolderFrame(FrameView(request));
  ASSERT_TRUE(answered.wait(10000));
  // One running and the queue's worth waiting; the rest were dropped.
  QTRY_COMPARE_WITH_TIMEOUT(listings.size(), int(DesignFolderService::MaxQueuedRequests) + 1, 5000);
  EXPECT_FALSE(service->isBusy());
}

TEST_F(FolderServiceLoopback, AMachineThatLeavesMidRequestIsForgotten) {
  QSignalSpy gone(server.get(), &LanServer::machineDisconnected);
  QPointer<DesignFolderService> watched(service);
  browser->searchByName("ABC.TAP");
  browser->requestListing();
  simulated->abort();
  ASSERT_TRUE(gone.wait(5000));
  QTRY_VERIFY_WITH_TIMEOUT(watched.isNull(), 5000);
}
