#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "common/formats/DesignFileKind.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/SidecarPath.h"
#include "tests/common/formats/FakeVolumes.h"
#include "tests/common/formats/FormatsTestSupport.h"
#include "tests/support/TempFolder.h"

TEST(DesignFileKind, ByExtensionInAnyCase) {
  struct Case {
    const char* path;
    DesignFileKind kind;
  };
  const Case cases[] = {
      {"a.tap", DesignFileKind::Tap},    {"a.TAP", DesignFileKind::Tap},   {"/x/a.Tap", DesignFileKind::Tap},
      {"a.dSt", DesignFileKind::Dst},    {"a.dsb", DesignFileKind::Dsb},   {"A.DSZ", DesignFileKind::Dsz},
      {"a.txt", DesignFileKind::None},   {"tap", DesignFileKind::None},    {"/x.tap/readme", DesignFileKind::None},
      {"a.tap.bak", DesignFileKind::None}, {".tap", DesignFileKind::None}, {"a.taps", DesignFileKind::None},
  };
  for (const Case& c : cases) EXPECT_EQ(designFileKindOf(c.path), c.kind) << c.path;
}

TEST(SidecarHeader, DefaultRecordBytes) {
  const SidecarHeader h = SidecarHeader::Default("FLOWER.tap");
  const auto& b = h.Data();
  EXPECT_EQ(hexText(ByteView(b.data(), 6)), "55 AA 55 AA 00 00");
  EXPECT_EQ(hexText(ByteView(b.data() + 20, 2)), "01 00");
  EXPECT_EQ(hexText(ByteView(b.data() + 128, 4)), "64 00 64 00");
  EXPECT_EQ(hexText(ByteView(b.data() + 162, 4)), "01 01 01 00");
  EXPECT_EQ(asString(ByteView(b.data() + 240, 11)), "FLOWER  TAP");
  EXPECT_TRUE(h.HasMagic());
  // Nothing else is set.
  int nonZero = 0;
  for (std::uint8_t byte : b) nonZero += byte != 0;
  EXPECT_EQ(nonZero, 4 + 1 + 2 + 3 + 8 + 3);
}

TEST(SidecarHeader, FieldsAtTheirOffsets) {
  SidecarHeader h = SidecarHeader::Default("x.tap");
  h.SetWidth(-3);
  EXPECT_EQ(hexText(ByteView(h.Data().data() + 134, 2)), "FD 00");
  EXPECT_EQ(h.Width(), -3);
  h.SetWidth(10);
  EXPECT_EQ(hexText(ByteView(h.Data().data() + 134, 2)), "0A 00");
  h.SetAngle(-359);
  h.SetOffsetX(-9999);
  h.SetFrameOutY(1234);
  h.SetSpaceY(-1);
  EXPECT_EQ(h.Angle(), -359);
  EXPECT_EQ(hexText(ByteView(h.Data().data() + 144, 2)), "F1 D8");
  EXPECT_EQ(h.FrameOutY(), 1234);
  EXPECT_EQ(hexText(ByteView(h.Data().data() + 168, 2)), "FF FF");

  h.SetEntry(250, {0x83, 0x05});
  EXPECT_EQ(h.Data()[1522], 0x83);
  EXPECT_EQ(h.Data()[1523], 0x05);
  EXPECT_EQ(h.Entry(250).Needle(), 3);
  EXPECT_TRUE(h.Entry(250).Stop());
  EXPECT_TRUE(h.Entry(250).FrameOut());
  EXPECT_EQ(h.Entry(250).SpeedChange(), 2);
  const SidecarHeader before = h;
  h.SetEntry(251, {1, 1});  // no such entry: nothing changes, nothing past the table
  h.SetEntry(0, {1, 1});
  EXPECT_TRUE(h == before);
  EXPECT_EQ(h.Entry(251), ColorChangeEntry{});
  h.SetColorChangeCountClamped(300);
  EXPECT_EQ(h.ColorChangeCount(), 250);

  h.SetName("Grüße-2024");
  EXPECT_EQ(h.Name(), "Gr__e-20");
}

TEST(SidecarHeader, NameRule) {
  struct Case {
    const char* file;
    const char* name;
  };
  const Case cases[] = {
      {"FLOWER.tap", "FLOWER  "},
      {"LONGNAME123.tap", "LONGNAME"},
      {"/designs/a.b/ROSE.dst", "ROSE    "},
      {"a.tap", "a       "},
      {".tap", "        "},
      {"tap", "        "},
      {"ab.tx", "a       "},  // always the last four characters, whatever the extension
      {"notes", "n       "},
      {"Früh.tap", "Fr_h    "},  // characters, not bytes; never half a character
      {"ÄÄÄÄÄÄÄÄÄÄ.tap", "________"},
  };
  for (const Case& c : cases) EXPECT_EQ(sidecarNameFor(c.file), c.name) << c.file;
}

TEST(SidecarHeader, ReadExtents) {
  Bytes file(SidecarOffset::Size, 0x33);
  SidecarHeader partial = SidecarHeader::Default("x.tap");
  copySidecarInto(partial, file, SidecarReadExtent::ParametersAndEntries);
  EXPECT_EQ(partial.Data()[0], 0x33);
  EXPECT_EQ(partial.Data()[3], 0xAA);  // kept
  EXPECT_EQ(partial.Data()[1523], 0x33);
  EXPECT_EQ(partial.Data()[1524], 0x00);  // left alone

  SidecarHeader whole = SidecarHeader::Default("x.tap");
  copySidecarInto(whole, file, SidecarReadExtent::Whole);
  EXPECT_EQ(whole.Data()[3], 0x33);
  EXPECT_EQ(whole.Data()[3071], 0x33);

  SidecarHeader shortOne = SidecarHeader::Default("x.tap");
  copySidecarInto(shortOne, Bytes(100, 0x44), SidecarReadExtent::Whole);
  EXPECT_EQ(shortOne.Data()[99], 0x44);
  EXPECT_EQ(shortOne.ScaleX(), 100);
}

TEST(SidecarPath, NameRule) {
  struct Case {
    const char* design;
    const char* sidecar;
  };
  const Case cases[] = {
      {"/d/rose.tap", "/d/rose.zv1"},         {"/d/a.b/rose.tap", "/d/a.b/rose.zv1"},
      {"/d/rose.old.tap", "/d/rose.old.zv1"}, {"/d/notes", "/d/notes.zv1"},
      {"/d/ROSE.DST", "/d/ROSE.zv1"},         {"rose.dsz", "rose.zv1"},
      // The dots of the folders are no extension of the file's name.
      {"/d/a.b/notes", "/d/a.b/notes.zv1"},   {"/d.x/a.b/NOTES", "/d.x/a.b/NOTES.zv1"},
  };
  for (const Case& c : cases) EXPECT_EQ(sidecarPathFor(c.design).string(), c.sidecar) << c.design;
}

TEST(SidecarPath, TheWrittenSpellingComesFirstThenUpperCaseThenAnyOther) {
  const struct {
    std::vector<const char*> present;
    const char* found;
  } cases[] = {
      {{"x.zv1", "x.ZV1"}, "x.zv1"},
      {{"x.ZV1", "x.zv1", "X.ZV1"}, "x.zv1"},
      {{"x.ZV1", "X.zv1"}, "x.ZV1"},  // "X.zv1" sorts first by name, but the upper-case spelling goes before
      {{"X.zv1", "x.Zv1"}, "X.zv1"},  // neither exact spelling: the first by name
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.found);
    TempFolder dir;
    std::filesystem::create_directory(dir / "a.b");
    for (const char* name : c.present) writeBytes(dir / "a.b" / name, name);
    const SidecarLookup lookup = findSidecar(dir / "a.b" / "x.tap");
    ASSERT_TRUE(lookup.found);
    EXPECT_EQ(lookup.found->filename(), c.found);
  }
  // A design without extension in a folder with a dot finds its own sidecar, not the folder's.
  TempFolder dir;
  std::filesystem::create_directory(dir / "a.b");
  writeBytes(dir / "a.b" / "notes.zv1", "n");
  writeBytes(dir / "a.zv1", "a");
  const SidecarLookup lookup = findSidecar(dir / "a.b" / "notes");
  ASSERT_TRUE(lookup.found);
  EXPECT_EQ(*lookup.found, dir / "a.b" / "notes.zv1");
}

TEST(SidecarPath, FoundInAnyCase) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "a.b");
  writeBytes(dir / "a.b" / "X.ZV1", "x");
  const SidecarLookup upper = findSidecar(dir / "a.b" / "x.tap");
  ASSERT_TRUE(upper.found);
  EXPECT_EQ(upper.found->filename(), "X.ZV1");

  writeBytes(dir / "a.b" / "x.Zv1", "x");
  EXPECT_EQ(findSidecar(dir / "a.b" / "x.tap").found->filename(), "X.ZV1");  // first by name
  writeBytes(dir / "a.b" / "x.zv1", "x");
  EXPECT_EQ(findSidecar(dir / "a.b" / "x.tap").found->filename(), "x.zv1");  // the exact name first

  EXPECT_FALSE(findSidecar(dir / "a.b" / "y.tap").found);
  EXPECT_EQ(findSidecar(dir / "a.b" / "y.tap").error, 0);
  EXPECT_FALSE(findSidecar(dir / "missing-folder" / "y.tap").found);

  // A folder named like a sidecar is no sidecar.
  std::filesystem::create_directory(dir / "z.zv1");
  EXPECT_FALSE(findSidecar(dir / "z.tap").found);

  // A look-up that fails for another reason than absence is reported.
  std::filesystem::create_symlink("loop.zv1", dir / "loop.zv1");
  EXPECT_NE(findSidecar(dir / "loop.tap").error, 0);
}

namespace {

// Sets a folder's last change `hoursAgo` back, as a folder that has long been there.
void ageFolder(const TempFolder& folder, int hoursAgo) {
  static const auto now = std::filesystem::file_time_type::clock::now();
  std::filesystem::last_write_time(folder.path(), now - std::chrono::hours(hoursAgo));
}

}  // namespace

TEST(SidecarPath, AFolderOfDesignsWithoutSidecarsIsListedOnce) {
  TempFolder dir;
  writeBytes(dir / "other.zv1", "x");
  ageFolder(dir, 3);
  const std::uint64_t before = sidecarFolderListings();
  for (int n = 0; n < 50; ++n) EXPECT_FALSE(findSidecar(dir / ("design" + std::to_string(n) + ".dst")).found) << n;
  EXPECT_EQ(sidecarFolderListings() - before, 1u);

  // A sidecar in another spelling that comes later is found: the folder changed.
  writeBytes(dir / "Design7.Zv1", "x");
  const SidecarLookup added = findSidecar(dir / "design7.dst");
  ASSERT_TRUE(added.found);
  EXPECT_EQ(added.found->filename(), "Design7.Zv1");

  // One that went is not found, even while the folder claims to be as it was.
  ageFolder(dir, 2);
  EXPECT_TRUE(findSidecar(dir / "design7.dst").found);
  std::filesystem::remove(dir / "Design7.Zv1");
  ageFolder(dir, 2);
  const std::uint64_t listed = sidecarFolderListings();
  EXPECT_FALSE(findSidecar(dir / "design7.dst").found);
  EXPECT_EQ(sidecarFolderListings(), listed) << "the kept listing was used";
}

TEST(SidecarPath, AListingOfAFolderChangedInItsClockTickIsNotKept) {
  // A folder whose last change is not older than the listing may change again without its
  // time moving on: such a listing is made again on the next look-up.
  TempFolder dir;
  const auto future = std::filesystem::file_time_type::clock::now() + std::chrono::hours(1);
  std::filesystem::last_write_time(dir.path(), future);
  EXPECT_FALSE(findSidecar(dir / "rose.dst").found);
  writeBytes(dir / "ROSE.Zv1", "x");
  std::filesystem::last_write_time(dir.path(), future);
  const SidecarLookup later = findSidecar(dir / "rose.dst");
  ASSERT_TRUE(later.found);
  EXPECT_EQ(later.found->filename(), "ROSE.Zv1");
}

TEST(SidecarPath, TheExactNamesStayFirstBesideAKeptListing) {
  TempFolder dir;
  writeBytes(dir / "x.Zv1", "other");
  ageFolder(dir, 3);
  EXPECT_EQ(findSidecar(dir / "x.tap").found->filename(), "x.Zv1");
  writeBytes(dir / "x.ZV1", "upper");
  ageFolder(dir, 2);
  EXPECT_EQ(findSidecar(dir / "x.tap").found->filename(), "x.ZV1");
  writeBytes(dir / "x.zv1", "lower");
  ageFolder(dir, 1);
  EXPECT_EQ(findSidecar(dir / "x.tap").found->filename(), "x.zv1");
}
