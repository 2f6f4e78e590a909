/*
 * Drives DesignFolderService end to end over a loopback link. A SimulatedBrowser on a simulated
 * machine sends listing, folder-change, long-name, fetch and name-search requests, and the fixture
 * routes each frame the link receives as the machine window would: acknowledgements to the
 * DesignTransfer, then folder frames, then search frames. The fixture builds a shared tree holding
 * designs, a sidecar, a non-design file, a fifo and a link leading outside, with secret files
 * beside it. The paths lambda is read on every request, so a test can change the access folder
 * while it runs. The tests cover listing, fetching, delayed sends, confinement to the share, queue
 * bounds and teardown.
 */
#include "lan/link/folders/DesignFolderService.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

#include <functional>

#include "common/protocol/folders/SearchListFile.h"
#include "common/services/DataFolder.h"
#include "lan/link/transfer/DesignTransfer.h"
#include "tests/lan/link/LoopbackFixture.h"
#include "tests/support/TempFolder.h"
#include "tools/simulator/FolderRequests.h"
#include "tools/simulator/SimulatedBrowser.h"

namespace fs = std::filesystem;

namespace {

// Creates the parent folders first, so a fixture can name nested paths in one call.
void makeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  writeBytes(path, bytes);
}

// A single fill byte lets a test tell which file arrived from its first bytes alone.
std::string tapBytes(char fill, std::size_t size) { return std::string(size, fill); }

// The tests recognise a received sidecar by these four leading bytes; the rest is zero.
std::string sidecarBytes() {
  std::string bytes(3072, '\0');
  bytes[0] = '\x55';
  bytes[1] = '\xAA';
  bytes[2] = '\x55';
  bytes[3] = '\xAA';
  return bytes;
}

// These are the names a machine sends back in later requests, so long names show up as the
// eight-three aliases in the expected lists.
QStringList requestNames(const QList<FolderRequests::ListedEntry>& listing) {
  QStringList out;
  for (const auto& entry : listing) out << QString::fromLatin1(entry.requestName());
  return out;
}

// Each test gets a fresh share under a temporary folder, so "..", absolute paths and the OUT link
// all lead to real files outside the share.
class FolderServiceLoopback : public Loopback {
 protected:
  void SetUp() override {
    Loopback::SetUp();
    shared = outside / "shared";
    // DESIGN1.DST carries a "LA:" label that the listing reports. "My design.dst" has a 512-byte
    // header ahead of its 100 'm' bytes, and the fetch test shows that header is not sent.
    makeFile(shared / "DESIGN1.DST", std::string("LA:DESIGN ONE LABEL") + std::string(600, 'd'));
    makeFile(shared / "My design.dst", std::string(512, 'h') + tapBytes('m', 100));
    makeFile(shared / "Long tulip name.tap", tapBytes('t', 4000));
    makeFile(shared / "Long tulip name.zv1", sidecarBytes());
    makeFile(shared / "ABC.TAP", tapBytes('a', 10));
    makeFile(shared / "DESIGNS" / "abc.dst", std::string(512, 'h') + "abc");
    makeFile(shared / "DESIGNS" / "INNER.TAP", tapBytes('i', 20));
    // The share also holds a file with no design extension, a secret file one level up and a fifo
    // named like a design; the hostile-request test expects none of them to be reachable.
    makeFile(shared / "id_rsa", "PRIVATE KEY");
    makeFile(outside / ".bashrc", "secret");
    makeFile(outside / "SECRET.TAP", "secret");
    fs::create_directory_symlink(outside.path(), shared / "OUT");
    ::mkfifo((shared / "PIPE.DST").c_str(), 0600);
    // The data folder sits outside the share and holds only the search list.
    data = outside / "data";
    fs::create_directories(data);
    paths.accessFolder = QString::fromStdString(shared.string());
    paths.searchList = QString::fromStdString((data / "Design_DB.txt").string());

    simulated = &machine();
    browser = new SimulatedBrowser(simulated);
    link = connect(*simulated, "127.0.0.2");
    ASSERT_TRUE(link);
    // The lambda returns a copy of the current paths each time it is called, so assignments to
    // paths later in a test apply to the next request.
    service = new DesignFolderService(link, [this] { return paths; }, link);
    // Using the service as the context object ends this routing when the service is destroyed.
    QObject::connect(link, &MachineLink::frameReceived, service, [this](const QByteArray& frame) {
      // What the machine window's dispatcher does with these frames.
      const FrameView view = frameViewOf(frame);
      // PPR acknowledgements go to the transfer; onFolderFrame returns false for a frame it does
      // not handle, which then goes to the search handler.
      if (view.is('M', "PPR")) DesignTransfer::of(link)->onAcknowledge(frame);
      else if (!service->onFolderFrame(view)) service->onSearchFrame(view);
    });
  }

  // Sends a listing request and waits for the answer; every request sent before it has been
  // answered by then, since the service answers in order.
  QStringList list() {
    // The spy is attached before the request is sent, so an answer that arrives quickly is still
    // caught.
    QSignalSpy spy(browser, &SimulatedBrowser::listingReceived);
    browser->requestListing();
    // A sentinel list makes a failed comparison readable and keeps calls like first() from running
    // on an empty list.
    if (!spy.wait(5000)) return {"<no answer>"};
    return requestNames(browser->listing());
  }

  // The design may already have arrived during an earlier wait, such as list(), so the spy is
  // checked before waiting.
  bool waitForDesign(QSignalSpy& spy) { return !spy.isEmpty() || spy.wait(5000); }

  TempFolder outside;
  fs::path shared;
  fs::path data;
  DesignFolderPaths paths;
  SimulatedMachine* simulated = nullptr;
  SimulatedBrowser* browser = nullptr;
  MachineLink* link = nullptr;
  DesignFolderService* service = nullptr;
};

}  // namespace

// Folders come first, then TAP, then DST. The sidecar, id_rsa, the OUT link and the fifo are not
// listed, and long names appear as aliases.
TEST_F(FolderServiceLoopback, MachineBrowsesTheSharedTree) {
  EXPECT_EQ(list(), (QStringList{"DESIGNS", "ABC.TAP", "LONGTU~1.TAP", "DESIGN1.DST", "MYDESI~1.DST"}));
  const auto& root = browser->listing();
  EXPECT_EQ(root[3].label, QByteArray("DESIGN ONE LABEL"));
  // A design with no label gets sixteen zero bytes.
  EXPECT_EQ(root[4].label, QByteArray(16, '\0'));

  browser->changeFolder("DESIGNS");
  // Inside a subfolder ".." comes first, and "abc.dst" is listed with its extension in upper case.
  EXPECT_EQ(list(), (QStringList{"..", "INNER.TAP", "abc.DST"}));
  browser->changeFolder("..");
  EXPECT_EQ(list().first(), "DESIGNS");
  browser->changeFolder("DESIGNS");
  browser->goToRoot();
  EXPECT_EQ(list().first(), "DESIGNS");
  // The folder being browsed is reported as the canonical path of the share.
  EXPECT_EQ(service->browseFolder(), QString::fromStdString(fs::canonical(shared).string()));

  QSignalSpy longName(browser, &SimulatedBrowser::longNameReceived);
  browser->requestLongName("MYDESI~1.DST");
  ASSERT_TRUE(longName.wait(5000));
  EXPECT_EQ(browser->lastLongName(), QByteArray("My design.dst"));
  browser->requestLongName("DESIGN1.DST");
  ASSERT_TRUE(longName.wait(5000));
  // A name that already fits eight-three has an empty long name.
  EXPECT_EQ(browser->lastLongName(), QByteArray());
}

TEST_F(FolderServiceLoopback, MachineFetchesByAliasWithOrWithoutTheSidecar) {
  QSignalSpy designs(browser, &SimulatedBrowser::designReceived);
  browser->fetch("LONGTU~1.TAP", false);
  ASSERT_TRUE(waitForDesign(designs));
  // The 4000-byte design arrives in two blocks, and the sidecar only comes when the fetch asks for
  // it.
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

// The search is matched without regard to case, and the count is answered at once. The design
// follows no sooner than SearchSendDelayMilliseconds, with 50 ms of slack for timer granularity.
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

// "ABC" with no extension matches both ABC.TAP and DESIGNS/abc.dst, so subfolders are searched
// too. With two matches nothing is sent.
TEST_F(FolderServiceLoopback, TwoMatchesAreCountedAndNothingIsSent) {
  QSignalSpy answers(browser, &SimulatedBrowser::searchAnswered);
  QSignalSpy blocks(browser, &SimulatedBrowser::blockReceived);
  browser->searchByName("ABC");
  ASSERT_TRUE(answers.wait(5000));
  EXPECT_EQ(answers.takeFirst().at(0).toInt(), 2);
  // Past the moment a single match would have been sent.
  EXPECT_FALSE(blocks.wait(DesignFolderService::SearchSendDelayMilliseconds + 500));
}

// With a search list present, only the listed abc.dst is matched, although ABC.TAP exists in the
// tree.
TEST_F(FolderServiceLoopback, SearchListAnswersInsteadOfTheTree) {
  ASSERT_TRUE(folders::writeSearchList(data / "Design_DB.txt", {(shared / "DESIGNS" / "abc.dst").string()}));
  QSignalSpy answers(browser, &SimulatedBrowser::searchAnswered);
  QSignalSpy designs(browser, &SimulatedBrowser::designReceived);
  browser->searchByName("ABC");
  ASSERT_TRUE(answers.wait(5000));
  EXPECT_EQ(answers.takeFirst().at(0).toInt(), 1);
  ASSERT_TRUE(waitForDesign(designs));
  // The design starts with "abc", showing that the 512-byte header was left out.
  EXPECT_EQ(browser->design().left(3), QByteArray("abc"));
}

TEST_F(FolderServiceLoopback, HostileRequestsReachNothingOutside) {
  QSignalSpy blocks(browser, &SimulatedBrowser::blockReceived);
  QSignalSpy answers(browser, &SimulatedBrowser::searchAnswered);
  // Each refused folder change leaves the browser at the share root.
  for (const char* folder : {"../../..", "/etc", "a/b", "OUT", "..", "PIPE.DST"}) {
    browser->changeFolder(folder);
    EXPECT_EQ(list().first(), "DESIGNS") << folder;
  }
  for (const char* file : {"../../.bashrc", "../SECRET.TAP", "OUT/SECRET.TAP", "id_rsa", "PIPE.DST", "DESIGNS"}) {
    browser->fetch(file, true);
    browser->fetch(file, false);
    browser->requestLongName(file);
  }
  // Because the service answers in order, this listing confirms that every fetch and long-name
  // request above has been handled.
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

// While the link is not ready, a fetch produces no blocks.
TEST_F(FolderServiceLoopback, RequestsWhileATransferRunsAreIgnored) {
  link->setReady(false);
  QSignalSpy blocks(browser, &SimulatedBrowser::blockReceived);
  browser->fetch("ABC.TAP");
  list();
  EXPECT_TRUE(blocks.isEmpty());
  link->setReady(true);
}

TEST_F(FolderServiceLoopback, WithoutAShareNothingIsListedEnteredSentOrFound) {
  // The program's data folder holds orders and designs; none of it may be shared in place of
  // a missing access folder.
  makeFile(data / "Production" / "ORDER1.DAT", "order");
  makeFile(data / "FALLBACK.TAP", tapBytes('f', 10));
  // The data folder is set and filled, so any fallback to it would show up as a listing, block or
  // match.
  ASSERT_TRUE(DataFolder::set(QString::fromStdString(data.string())));
  // A search list naming a shared design is not used either.
  ASSERT_TRUE(folders::writeSearchList(data / "Design_DB.txt", {(shared / "ABC.TAP").string()}));

  QSignalSpy blocks(browser, &SimulatedBrowser::blockReceived);
  QSignalSpy answers(browser, &SimulatedBrowser::searchAnswered);
  const struct {
    const char* what;
    QString accessFolder;
  } cases[] = {
      {"no access folder", QString()},
      {"an access folder that does not exist", QString::fromStdString((outside / "gone").string())},
      {"an access folder that is a file", QString::fromStdString((shared / "ABC.TAP").string())},
  };
  // Each case expects nothing listed, entered, sent or matched, whatever name, folder or sidecar
  // choice is asked for.
  for (const auto& c : cases) {
    paths.accessFolder = c.accessFolder;
    browser->goToRoot();
    EXPECT_EQ(list(), QStringList()) << c.what;
    for (const char* folder : {"DESIGNS", "Production", "..", "/"}) {
      browser->changeFolder(folder);
      EXPECT_EQ(list(), QStringList()) << c.what << " " << folder;
    }
    for (const char* file : {"ABC.TAP", "LONGTU~1.TAP", "FALLBACK.TAP", "ORDER1.DAT"}) {
      browser->fetch(file, false);
      browser->fetch(file, true);
      browser->requestLongName(file);
    }
    for (const char* name : {"ABC.TAP", "ABC", "FALLBACK", "ORDER1.DAT", "Long tulip name"}) {
      for (const bool sidecarFirst : {false, true}) {
        browser->searchByName(name, sidecarFirst);
        ASSERT_TRUE(answers.wait(5000)) << c.what << " " << name;
        EXPECT_EQ(answers.takeFirst().at(0).toInt(), 0) << c.what << " " << name;
      }
    }
    list();
    EXPECT_EQ(browser->lastLongName(), QByteArray()) << c.what;
    EXPECT_TRUE(blocks.isEmpty()) << c.what;
  }
  // Once a folder is shared again, the machine's next "CDI" browses it.
  paths.accessFolder = QString::fromStdString(shared.string());
  browser->goToRoot();
  EXPECT_EQ(list().first(), "DESIGNS");
}

// A design whose sidecar is a link: out of the share it is left out and the design goes
// alone; inside the share it goes as always. The sidecar-first choice comes from "CDH", from
// "SFR" with byte 9 = 1, and sticks for a later "SFR" without it.
TEST_F(FolderServiceLoopback, ASidecarLinkOutOfTheShareIsNeverSent) {
  std::string secret = sidecarBytes();
  // The text is written at offset 8, so the four leading marker bytes stay intact and a leaked
  // file would look like a valid sidecar.
  secret.replace(8, 12, "SECRET-BYTES");
  makeFile(outside / "secret.zv1", secret);
  makeFile(shared / "LEAK.TAP", tapBytes('l', 100));
  fs::create_symlink(outside / "secret.zv1", shared / "LEAK.zv1");
  makeFile(shared / "LINKED.TAP", tapBytes('k', 100));
  // A link inside the share whose extension is upper case; the expectations show it is still found
  // and sent as the sidecar.
  fs::create_symlink(shared / "Long tulip name.zv1", shared / "LINKED.ZV1");

  QSignalSpy designs(browser, &SimulatedBrowser::designReceived);
  // If no design arrives, the sentinel is returned, which fails the sidecar checks below.
  const auto received = [&](auto request, char fill) {
    designs.clear();
    request();
    if (!waitForDesign(designs)) return QByteArray("<no design>");
    EXPECT_EQ(browser->design().left(100), QByteArray(100, fill));
    return browser->sidecar();
  };
  // The order of the cases matters: each "the choice sticks" case relies on the case before it
  // having chosen the sidecar first.
  const struct {
    const char* what;
    std::function<void()> request;
    char fill;
    bool sidecarExpected;
  } cases[] = {
      {"CDH", [&] { browser->fetch("LEAK.TAP", true); }, 'l', false},
      {"CDH, link inside", [&] { browser->fetch("LINKED.TAP", true); }, 'k', true},
      {"SFR byte 9 = 1", [&] { browser->searchByName("LEAK.TAP", true); }, 'l', false},
      {"SFR, the choice sticks", [&] { browser->searchByName("LEAK", false); }, 'l', false},
      {"SFR, the choice sticks, link inside", [&] { browser->searchByName("LINKED", false); }, 'k', true},
      {"SFR byte 9 = 1, link inside", [&] { browser->searchByName("LINKED.TAP", true); }, 'k', true},
  };
  for (const auto& c : cases) {
    const QByteArray sidecar = received(c.request, c.fill);
    EXPECT_FALSE(sidecar.contains("SECRET-BYTES")) << c.what;
    if (c.sidecarExpected) EXPECT_EQ(sidecar.left(4), QByteArray("\x55\xAA\x55\xAA", 4)) << c.what;
    else EXPECT_TRUE(sidecar.isEmpty()) << c.what;
    EXPECT_FALSE(browser->design().contains("SECRET-BYTES")) << c.what;
  }
  // The last search asked for the sidecar first, so the choice is still set.
  EXPECT_TRUE(DesignTransfer::of(link)->sidecarFirst());
}

// Between the look-up and the send a design, or a folder on its way, is swapped for a link to
// the same name outside the share: the send is refused and nothing arrives.
TEST_F(FolderServiceLoopback, ADesignSwappedForALinkIsRefused) {
  // The targets of the swaps lie outside the share.
  makeFile(outside / "elsewhere" / "SWAP.TAP", tapBytes('s', 100));
  makeFile(outside / "elsewhere" / "SWAP.zv1", sidecarBytes());
  const auto swapFile = [&] {
    fs::remove(shared / "SWAP.TAP");
    fs::create_symlink(outside / "elsewhere" / "SWAP.TAP", shared / "SWAP.TAP");
  };
  const auto swapFolder = [&] {
    fs::rename(shared / "SUB", outside / "SUB-moved");
    fs::create_directory_symlink(outside / "elsewhere", shared / "SUB");
  };
  QSignalSpy blocks(browser, &SimulatedBrowser::blockReceived);
  QSignalSpy answers(browser, &SimulatedBrowser::searchAnswered);
  QSignalSpy ended(DesignTransfer::of(link), &DesignTransfer::finished);

  // After the listing: the look-up of the listed name itself sees the link and refuses.
  makeFile(shared / "SWAP.TAP", tapBytes('d', 100));
  EXPECT_TRUE(list().contains("SWAP.TAP"));
  swapFile();
  browser->fetch("SWAP.TAP", true);
  browser->fetch("SWAP.TAP", false);
  list();
  EXPECT_TRUE(blocks.isEmpty());

  // After the name search answered: the design is opened half a second later, after the swap.
  const struct {
    const char* what;
    const char* name;
    fs::path design;
    std::function<void()> swap;
  } cases[] = {
      {"the design", "SWAP.TAP", shared / "SWAP.TAP", swapFile},
      {"its folder", "SWAP.TAP", shared / "SUB" / "SWAP.TAP", swapFolder},
  };
  // Each round starts clean. fs::remove only removes the SUB link that swapFolder left behind, not
  // the folder it points to. The swap happens after the count is answered but before the delayed
  // send, so the transfer finishes as NotStarted.
  for (const auto& c : cases) {
    fs::remove(shared / "SWAP.TAP");
    fs::remove(shared / "SUB");
    makeFile(c.design, tapBytes('d', 100));
    ended.clear();
    browser->searchByName(c.name, true);
    ASSERT_TRUE(answers.wait(5000)) << c.what;
    EXPECT_EQ(answers.takeFirst().at(0).toInt(), 1) << c.what;
    c.swap();
    ASSERT_TRUE(ended.wait(5000)) << c.what;
    EXPECT_EQ(ended.takeFirst().at(0).value<DesignTransfer::Outcome>(), DesignTransfer::Outcome::NotStarted)
        << c.what;
    list();
    EXPECT_TRUE(blocks.isEmpty()) << c.what;
    // Removes the folder that swapFolder moved out of the share.
    fs::remove_all(outside / "SUB-moved");
  }
}

// The whole-name search finds the kinds the listing lists and "CDS" fetches; a name without
// extension finds designs only.
TEST_F(FolderServiceLoopback, SearchByWholeNameFindsWhatTheListingLists) {
  makeFile(shared / "DESIGNS" / "ORDER7.DAT", std::string(40, 'o'));
  makeFile(shared / "DESIGNS" / "PANEL.U01", std::string(40, 'u'));
  browser->changeFolder("DESIGNS");
  // The data and U01 files are listed after the designs in the subfolder.
  EXPECT_EQ(list(), (QStringList{"..", "INNER.TAP", "abc.DST", "ORDER7.DAT", "PANEL.U01"}));

  QSignalSpy answers(browser, &SimulatedBrowser::searchAnswered);
  QSignalSpy designs(browser, &SimulatedBrowser::designReceived);
  const struct {
    const char* name;
    int count;
  } cases[] = {{"order7.dat", 1}, {"PANEL.U01", 1}, {"ORDER7", 0}, {"PANEL", 0}};
  for (const auto& c : cases) {
    browser->searchByName(c.name);
    ASSERT_TRUE(answers.wait(5000)) << c.name;
    EXPECT_EQ(answers.takeFirst().at(0).toInt(), c.count) << c.name;
  }
  designs.clear();
  browser->searchByName("ORDER7.DAT");
  ASSERT_TRUE(waitForDesign(designs));
  EXPECT_EQ(browser->design().left(40), QByteArray(40, 'o'));
}

TEST_F(FolderServiceLoopback, AFloodOfRequestsIsBounded) {
  QSignalSpy listings(browser, &SimulatedBrowser::listingReceived);
  QSignalSpy answered(service, &DesignFolderService::requestsAnswered);
  const Bytes request = FolderRequests::list();
  // Frames are fed straight to the service, faster than it can answer.
  for (int i = 0; i < 200; ++i) service->onFolderFrame(FrameView(request));
  ASSERT_TRUE(answered.wait(10000));
  // One running and the queue's worth waiting; the rest were dropped.
  QTRY_COMPARE_WITH_TIMEOUT(listings.size(), int(DesignFolderService::MaxQueuedRequests) + 1, 5000);
  EXPECT_FALSE(service->isBusy());
}

// The machine aborts while a search send is pending and a listing is queued. The service is
// expected to be destroyed, which the QPointer shows by becoming null.
TEST_F(FolderServiceLoopback, AMachineThatLeavesMidRequestIsForgotten) {
  QSignalSpy gone(server.get(), &LanServer::machineDisconnected);
  QPointer<DesignFolderService> watched(service);
  browser->searchByName("ABC.TAP");
  browser->requestListing();
  simulated->abort();
  ASSERT_TRUE(gone.wait(5000));
  QTRY_VERIFY_WITH_TIMEOUT(watched.isNull(), 5000);
}
