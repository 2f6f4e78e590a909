#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "lan/designs/browser/FolderLister.h"
#include "tests/support/TempFolder.h"

namespace {

using browser::FolderLister;
using browser::FolderListing;
namespace fs = std::filesystem;

// Runs the event loop until `done` holds (false after 20 s: something is broken).
bool drainUntil(const std::function<bool()>& done) {
  QDeadlineTimer deadline(20000);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// A listing function the test holds up: the first folder it is asked for waits at the gate
// until the test opens it. Every folder asked for is recorded.
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  bool entered = false;
  bool open = false;
  std::vector<fs::path> asked;

  FolderLister::ListFunction function(const std::shared_ptr<Gate>& self) {
    return [self](const fs::path& folder) {
      std::unique_lock lock(self->mutex);
      self->asked.push_back(folder);
      self->entered = true;
      self->changed.notify_all();
      self->changed.wait(lock, [&] { return self->open; });
      FolderListing listing;
      listing.folder = folder;
      return listing;
    };
  }
  void waitUntilEntered() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return entered; });
  }
  void release() {
    std::lock_guard lock(mutex);
    open = true;
    changed.notify_all();
  }
  std::vector<fs::path> folders() {
    std::lock_guard lock(mutex);
    return asked;
  }
};

struct Received {
  std::vector<std::uint64_t> generations;
  std::vector<fs::path> folders;
  void connect(FolderLister& lister) {
    QObject::connect(&lister, &FolderLister::listed, &lister,
                     [this](std::uint64_t generation, const FolderListing& listing) {
                       generations.push_back(generation);
                       folders.push_back(listing.folder);
                     });
  }
};

TEST(FolderLister, ListsAFolderOffTheUiThread) {
  TempFolder folder;
  writeBytes(folder / "B.tap", "x");
  writeBytes(folder / "a.dst", "x");
  writeBytes(folder / "c.txt", "x");
  FolderLister lister;
  std::vector<std::string> names;
  std::uint64_t delivered = 0;
  QObject::connect(&lister, &FolderLister::listed, &lister, [&](std::uint64_t generation, const FolderListing& listing) {
    delivered = generation;
    for (const auto& entry : listing.entries) names.push_back(entry.name);
  });
  const std::uint64_t generation = lister.request(folder.path());
  ASSERT_TRUE(drainUntil([&] { return delivered != 0; }));
  EXPECT_EQ(delivered, generation);
  EXPECT_EQ(names, (std::vector<std::string>{"a.dst", "B.tap"}));
}

// A lister whose first folder is held at the gate; what it delivers is recorded.
class GatedLister : public ::testing::Test {
 protected:
  void SetUp() override { received.connect(lister); }

  std::shared_ptr<Gate> gate = std::make_shared<Gate>();
  FolderLister lister{nullptr, gate->function(gate)};
  Received received;
};

TEST_F(GatedLister, AResultOfAnOlderRequestIsDropped) {
  lister.request("/old/");
  gate->waitUntilEntered();  // the old folder is being read
  const std::uint64_t newest = lister.request("/new/");
  gate->release();
  ASSERT_TRUE(drainUntil([&] { return !received.folders.empty(); }));
  // The old listing was made and posted before the new one, so it has been handled by now.
  EXPECT_EQ(gate->folders(), (std::vector<fs::path>{"/old/", "/new/"}));
  EXPECT_EQ(received.folders, (std::vector<fs::path>{"/new/"}));
  EXPECT_EQ(received.generations, (std::vector<std::uint64_t>{newest}));
}

TEST_F(GatedLister, ARequestOvertakenBeforeItStartsIsNeverRead) {
  lister.request("/first/");
  gate->waitUntilEntered();
  lister.request("/second/");
  lister.request("/third/");
  gate->release();
  ASSERT_TRUE(drainUntil([&] { return !received.folders.empty(); }));
  EXPECT_EQ(gate->folders(), (std::vector<fs::path>{"/first/", "/third/"}));
  EXPECT_EQ(received.folders, (std::vector<fs::path>{"/third/"}));
}

TEST_F(GatedLister, CancelDropsWhatIsUnderWay) {
  lister.request("/cancelled/");
  gate->waitUntilEntered();
  lister.cancel();
  gate->release();
  // A later request is delivered; the cancelled one, posted before it, never was.
  lister.request("/after/");
  ASSERT_TRUE(drainUntil([&] { return !received.folders.empty(); }));
  EXPECT_EQ(received.folders, (std::vector<fs::path>{"/after/"}));
}

TEST(FolderLister, AListerDestroyedWhileAFolderIsReadGetsNothing) {
  auto gate = std::make_shared<Gate>();
  auto lister = std::make_unique<FolderLister>(nullptr, gate->function(gate));
  Received received;
  received.connect(*lister);
  lister->request("/slow/");
  gate->waitUntilEntered();
  lister.reset();
  gate->release();
  // A second lister on the same event loop shows when the worker's turn is over.
  FolderLister next;
  TempFolder folder;
  Received nextReceived;
  nextReceived.connect(next);
  next.request(folder.path());
  ASSERT_TRUE(drainUntil([&] { return !nextReceived.folders.empty(); }));
  EXPECT_TRUE(received.folders.empty());
}

}  // namespace
