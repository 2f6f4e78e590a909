/*
 * Tests PictureLoader, which runs PictureRequests in a shared thread pool and emits `pictureReady`
 * with a PictureResult holding the key, generation, read status, geometry and full and small
 * images. `renderPicture` does the same work on the calling thread. The tests check drawn pixels,
 * read failures, and that `StartGeneration` and loader destruction keep stale results from being
 * delivered. They also check that needle colours are captured when a request is made. The last
 * test compares every thumbnail with one drawn independently by the general walk.
 */
#include <gtest/gtest.h>

#include <QThreadPool>

#include <random>
#include <set>
#include <vector>

#include "common/core/LanSettings.h"
#include "common/core/Settings.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/ThreadPalette.h"
#include "lan/designs/pictures/DesignImage.h"
#include "lan/designs/pictures/PictureLoader.h"
#include "lan/designs/pictures/DesignPictureRead.h"
#include "tests/lan/designs/pictures/GeneralWalkThumbnail.h"
#include "tests/lan/designs/pictures/PictureFixtures.h"

using namespace pictures_test;

namespace {

QRgb paletteRgb(int colour) { return surfacePixelOf(ThreadPalette[static_cast<std::size_t>(colour)]); }

// A 64 x 64 picture with a 32 x 32 small copy. The read rule is left at its default.
PictureRequest requestFor(const std::filesystem::path& path, quint64 key) {
  PictureRequest request;
  request.key = key;
  request.path = qpath(path);
  request.box = QSize(64, 64);
  request.smallBox = QSize(32, 32);
  return request;
}

TEST(PictureLoader, DrawsADesignAndItsSmallCopy) {
  TempFolder folder;
  const auto path = writeTap(folder, "corner.tap", cornerDesign(600, 300));
  PictureLoader loader;
  std::vector<PictureResult> results;
  QObject::connect(&loader, &PictureLoader::pictureReady, [&](const PictureResult& r) { results.push_back(r); });
  loader.Request(requestFor(path, 7));
  ASSERT_TRUE(waitFor([&] { return !results.empty(); }));

  const PictureResult& result = results.front();
  EXPECT_EQ(result.key, 7u);
  EXPECT_TRUE(result.readOk());
  // A scale of -10 makes 600 x 300 units into 60 x 30 pixels, which fits the 64 box.
  EXPECT_EQ(result.geometry.scale, -10);
  EXPECT_EQ(result.image.size(), QSize(64, 64));
  EXPECT_EQ(result.smallImage.size(), QSize(32, 32));
  // x0 = 2, y0 = 17: the first line runs along row 17 + 30 from column 2, in block 1's colour.
  EXPECT_EQ(result.image.pixel(2, 47), paletteRgb(1));
  EXPECT_EQ(result.image.pixel(40, 47), paletteRgb(1));
  EXPECT_EQ(result.image.pixel(1, 47), qRgb(255, 255, 255));
  // Nothing is left waiting once the only result has been delivered.
  EXPECT_EQ(loader.pendingCount(), 0);
}

TEST(PictureLoader, ItemsThatCannotBeReadGetNoPicture) {
  TempFolder folder;
  writeBytes(folder / "notes.txt", "not a design");
  std::filesystem::create_directory(folder / "folder.dst");
  PictureLoader loader;
  std::vector<PictureResult> results;
  QObject::connect(&loader, &PictureLoader::pictureReady, [&](const PictureResult& r) { results.push_back(r); });
  loader.Request(requestFor(folder / "missing.tap", 1));
  loader.Request(requestFor(folder / "notes.txt", 2));
  loader.Request(requestFor(folder / "folder.dst", 3));
  ASSERT_TRUE(waitFor([&] { return results.size() == 3; }));
  // Results arrive in any order, so each one is matched by its key.
  for (const PictureResult& result : results) {
    EXPECT_FALSE(result.readOk()) << result.key;
  }
  for (const PictureResult& result : results) {
    if (result.key == 2) {
      EXPECT_FALSE(result.attempted);  // not a design kind: nothing is read
    } else if (result.key == 1) {
      EXPECT_EQ(result.status, DesignReadStatus::NotFound);
    } else {
      EXPECT_EQ(result.status, DesignReadStatus::NotRegularFile);
    }
  }
}

TEST(PictureLoader, ExtensionsInAnyLetterCaseAreDesigns) {
  TempFolder folder;
  const auto path = writeTap(folder, "Mixed.Tap", cornerDesign(100, 100));
  PictureRequest request = requestFor(path, 1);
  request.rule = PictureReadRule::MachineDesign;
  const PictureResult result = renderPicture(request, DesignReadContext{});
  EXPECT_TRUE(result.readOk());
  // With cornerDesign(100, 100), each side fits one move of at most 121 units, giving 2 stitches.
  EXPECT_EQ(result.counts.stitches, 2u);
}

TEST(PictureLoader, ANewGenerationDropsEveryStaleResult) {
  TempFolder folder;
  std::vector<std::filesystem::path> designs;
  for (int i = 0; i < 10; ++i) {
    StitchList list;
    list.Append(StitchRecord::ColourChange(1));
    // x steps run -3..3 and y steps -2..2. Adding `i` to the y pattern makes the ten designs
    // differ.
    for (int s = 0; s < 3000; ++s) list.Append(StitchRecord::Move((s % 7) - 3, ((s + i) % 5) - 2));
    list.Append(StitchRecord::End());
    designs.push_back(writeTap(folder, "d" + std::to_string(i) + ".tap", list));
  }
  PictureLoader loader;
  std::vector<PictureResult> results;
  QObject::connect(&loader, &PictureLoader::pictureReady, [&](const PictureResult& r) { results.push_back(r); });
  // The keys cycle through the ten files. There are far more requests than the pool finishes
  // quickly, so many are still queued at the relisting.
  for (quint64 key = 0; key < 500; ++key) loader.Request(requestFor(designs[key % designs.size()], key));
  // Let a few finish (and be delivered) before the list is made again.
  ASSERT_TRUE(waitFor([&] { return results.size() >= 3; }));
  const quint64 relisted = loader.StartGeneration();
  // Cleared after the new generation starts, so only deliveries from here on are checked.
  results.clear();
  for (quint64 key = 1000; key < 1005; ++key) loader.Request(requestFor(designs[key % designs.size()], key));
  ASSERT_TRUE(waitFor([&] { return loader.pendingCount() == 0; }));
  // Whatever of the first listing was still running ends without reaching the new one.
  PictureLoader::pool()->waitForDone(20000);
  QCoreApplication::processEvents();

  std::set<quint64> keys;
  for (const PictureResult& result : results) {
    EXPECT_EQ(result.generation, relisted);
    EXPECT_GE(result.key, 1000u);
    keys.insert(result.key);
  }
  EXPECT_EQ(keys.size(), 5u);
  // Five results with five distinct keys means each new request arrives exactly once.
  EXPECT_EQ(results.size(), 5u);
}

TEST(PictureLoader, ALoaderMayGoWhileItsJobsRun) {
  TempFolder folder;
  const auto path = writeTap(folder, "corner.tap", cornerDesign(600, 300));
  int delivered = 0;
  {
    PictureLoader loader;
    QObject::connect(&loader, &PictureLoader::pictureReady, [&delivered](const PictureResult&) { ++delivered; });
    for (quint64 key = 0; key < 200; ++key) loader.Request(requestFor(path, key));
  }
  // A new loader, perhaps in the old one's memory, gets its own results and none of the old ones.
  PictureLoader next;
  std::vector<quint64> keys;
  QObject::connect(&next, &PictureLoader::pictureReady, [&keys](const PictureResult& r) { keys.push_back(r.key); });
  next.Request(requestFor(path, 1000));
  ASSERT_TRUE(PictureLoader::pool()->waitForDone(20000));
  ASSERT_TRUE(waitFor([&] { return !keys.empty(); }));
  // Flushes deliveries that may have been posted late, before `delivered` and `keys` are checked.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(delivered, 0);
  EXPECT_EQ(keys, std::vector<quint64>{1000});
  EXPECT_EQ(next.pendingCount(), 0);
}

TEST(PictureLoader, NeedleColoursAreTakenWhenARequestIsMade) {
  TempFolder folder;
  const auto path = writeTap(folder, "needles.tap", cornerDesign(40, 40));
  SidecarHeader sidecar = SidecarHeader::Default("needles.tap");
  // The sidecar gives block 1 to needle 3, whose colour comes from the settings store.
  sidecar.SetEntry(1, ColorChangeEntry{3, 0});
  writeBytes(folder / "needles.zv1", std::string(sidecar.Data().begin(), sidecar.Data().end()));

  MemorySettingsStore settings;
  writeInt(settings, LanSettings::NdlColKey(3), 120);
  PictureLoader loader;
  loader.SetReadSetup({&settings, nullptr, {}});
  std::vector<PictureResult> results;
  QObject::connect(&loader, &PictureLoader::pictureReady, [&](const PictureResult& r) { results.push_back(r); });
  const auto colourOf = [](const PictureResult& result) {
    // Converts the design origin into pixels. One column to the right lies on the first line,
    // which starts at the origin.
    const int left = static_cast<int>(result.geometry.ToBitmapUnits(result.geometry.originX));
    const int row = static_cast<int>(result.geometry.ToBitmapUnits(result.geometry.originY));
    return result.image.pixel(left + 1, row);
  };

  // A change after the setup was given reaches the next request ...
  writeInt(settings, LanSettings::NdlColKey(3), 200);
  loader.Request(requestFor(path, 1));
  // ... and one after a request was made only the requests after it.
  writeInt(settings, LanSettings::NdlColKey(3), 90);
  ASSERT_TRUE(waitFor([&] { return results.size() == 1; }));
  loader.Request(requestFor(path, 2));
  ASSERT_TRUE(waitFor([&] { return results.size() == 2; }));
  // Request 1 saw 200, written after the setup but before it. The 90 written after it reached only
  // request 2.
  EXPECT_EQ(colourOf(results[0]), paletteRgb(200));
  EXPECT_EQ(colourOf(results[1]), paletteRgb(90));
}


// Dense satin-like blocks wandering over the design, with jumps now and then, as designs of
// tens of thousands of stitches are.
StitchList wanderingDesign(unsigned seed, int stitches, int reach) {
  // A fixed seed makes the same design on every run. Steps are uniform in [-reach, reach] on both
  // axes.
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> step(-reach, reach);
  StitchList list;
  list.Append(StitchRecord::ColourChange(1));
  for (int i = 0; i < stitches; ++i) {
    // A new colour every 1500 stitches: colour 2 at stitch 1500, 3 at 3000, and so on.
    if (i > 0 && i % 1500 == 0) list.Append(StitchRecord::ColourChange(static_cast<std::uint8_t>(i / 1500 + 1)));
    // A jump marker precedes stitches 7, 308, 609, and every 301st after them.
    if (i % 301 == 7) list.Append(StitchRecord::JumpMarker());
    list.Append(StitchRecord::Move(step(random), step(random)));
  }
  list.Append(StitchRecord::End());
  return list;
}

// Right by `size`, up by `size`, then back along the diagonal.
StitchList edgesAndDiagonal(int size) {
  StitchList list = cornerDesign(size, size);
  // Drops the End record so the diagonal can be appended before a new one.
  list.Truncate(list.Count() - 1);
  // Moving -128 on both axes goes in two pieces, -121 then -7.
  moveBy(list, -size, -size);
  list.Append(StitchRecord::End());
  return list;
}

// Every thumbnail the pool makes from a real file has the pixels of the general walk over the
// design as the file reads.
TEST(PictureLoader, ThumbnailsAreThePixelsOfTheGeneralWalk) {
  TempFolder folder;
  const StitchList dense = wanderingDesign(1, 12000, 40);
  // Steps of up to 121 units, the largest moveBy uses, so this design has long stitches.
  const StitchList longStitches = wanderingDesign(2, 1500, 121);
  std::vector<std::filesystem::path> paths = {
      writeTap(folder, "dense.tap", dense),
      writeDst(folder, "dense.dst", dense),
      writeTap(folder, "long.tap", longStitches),
      writeTap(folder, "tiny.tap", wanderingDesign(3, 30, 2)),  // enlarged
      writeTap(folder, "edges.tap", edgesAndDiagonal(128)),     // as wide as a 64 box holds
  };
  // The dense design is also written in two other tape dialects, under .tap names.
  for (const TapeDialect form : {TapeDialect::Brd, TapeDialect::Zsk}) {
    paths.push_back(folder / (form == TapeDialect::Brd ? "brd.tap" : "zsk.tap"));
    writeTapeFile(dense, form, paths.back());
  }
  for (const auto& path : paths)
    for (const QSize box : {QSize(64, 64), QSize(150, 150), QSize(47, 31)}) {
      SCOPED_TRACE(path.filename().string() + " in " + std::to_string(box.width()) + " x " +
                   std::to_string(box.height()));
      PictureRequest request = requestFor(path, 1);
      request.box = box;
      const PictureResult result = renderPicture(request, DesignReadContext{});
      ASSERT_TRUE(result.readOk());

      StitchList list;
      SidecarHeader header;
      // Reads the file again by a separate path, with automatic dialect detection, to build the
      // reference picture.
      ASSERT_TRUE(readDesignPicture(path, PictureReadRule::BrowserThumbnail, TapeDialect::Auto, DesignReadContext{},
                                    list, header)
                      .ok());
      ThumbnailGeometry geometry;
      MeasureAndPlace(list.Records(), geometry, box.width(), box.height());
      QImage expected = whitePicture(box);
      // The last field is the row stride in 32-bit pixels, so padded rows are handled.
      PixelSurface surface{reinterpret_cast<std::uint32_t*>(expected.bits()), expected.width(), expected.height(),
                           expected.bytesPerLine() / 4};
      const DrawnEnd end = drawnByTheGeneralWalk(list.Records(), geometry, surface);

      EXPECT_EQ(result.geometry.scale, geometry.scale);
      EXPECT_EQ(result.end.x, end.x);
      EXPECT_EQ(result.end.y, end.y);
      // Makes sure the comparison is not between two blank pictures.
      EXPECT_NE(expected, whitePicture(box)) << "the design shows";
      EXPECT_TRUE(result.image == expected) << "the thumbnail differs from the general walk's";
      // The small copy must equal the reference shrunk to 32 x 32 with nearest-pixel sampling,
      // ignoring the aspect ratio.
      EXPECT_TRUE(result.smallImage == expected.scaled(QSize(32, 32), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
}

}  // namespace
