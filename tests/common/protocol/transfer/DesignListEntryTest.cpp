/*
 * Tests the byte layout of the design list file through serialiseDesignList and parseDesignList.
 * They check exact bytes, round trips, a line end kept as read, and that a damaged tail or a
 * refused entry ends the load. They also check that the writer leaves out entries whose text
 * fields the reader would refuse.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/protocol/transfer/DesignListEntry.h"

namespace {

// Fills every stored field from the arguments. Stitches are the number times 100 so that each
// entry differs in more than one field.
TEmbThumbnail entry(std::int32_t number, std::string name, std::string host, std::string path) {
  TEmbThumbnail e;
  e.designNumber = number;
  e.designStitches = number * 100;
  e.sendNumber = 7;
  e.driveType = 3;
  e.designName = std::move(name);
  e.machineAddress = "192.168.0.21";
  e.machineHost = std::move(host);
  e.designPath = std::move(path);
  return e;
}

TEST(DesignListEntry, ByteExactLayout) {
  TEmbThumbnail e;
  e.designNumber = 0x01020304;
  e.designStitches = 5;
  e.sendNumber = 2;
  e.driveType = 3;
  e.designName = "AB";
  e.machineAddress = "1.2.3.4";
  e.machineHost = "m1";
  e.designPath = "/d/AB.tap";
  e.inMachine = true;  // never stored
  const Bytes bytes = serialiseDesignList({e});
  // Four little-endian 32-bit integers (number, stitches, send number, drive type). Then each text
  // field as a 32-bit length and its bytes: name 2, address 7, host 2, path 9. Each entry ends
  // with 00 0D 0A.
  Bytes expected{0x04, 0x03, 0x02, 0x01, 5, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 'A', 'B', 7, 0, 0, 0,
                 '1', '.', '2', '.', '3', '.', '4', 2, 0, 0, 0, 'm', '1', 9, 0, 0, 0};
  for (char c : std::string("/d/AB.tap")) expected.push_back(static_cast<std::uint8_t>(c));
  expected.insert(expected.end(), {0x00, 0x0D, 0x0A});
  EXPECT_EQ(bytes, expected);
}

TEST(DesignListEntry, RoundTripIsByteExact) {
  const DesignList list{entry(3, "ROSE", "m1", "/home/op/rose.dst"), entry(0, "tulip", "m2", "/x/tulip.tap"),
                        entry(12, "", "", "")};
  const Bytes bytes = serialiseDesignList(list);
  const DesignList back = parseDesignList(bytes);
  EXPECT_EQ(back, list);
  EXPECT_EQ(serialiseDesignList(back), bytes);
}

TEST(DesignListEntry, LineEndIsWrittenBackAsRead) {
  Bytes bytes = serialiseDesignList({entry(1, "A", "m", "/a")});
  // Replaces the last trailer byte. Parsing still yields the entry, and writing it out reproduces
  // the altered byte.
  bytes[bytes.size() - 1] = 'x';
  const DesignList back = parseDesignList(bytes);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(serialiseDesignList(back), bytes);
}

TEST(DesignListEntry, DamagedTailIsIgnored) {
  const DesignList list{entry(1, "A", "m", "/a.tap"), entry(2, "B", "m", "/b.tap")};
  const Bytes whole = serialiseDesignList(list);
  const std::size_t firstSize = serialiseDesignList({list[0]}).size();
  // Every cut from the end of the first entry up to one byte short of the whole list leaves
  // exactly the first entry.
  for (std::size_t cut = firstSize; cut < whole.size(); ++cut) {
    const DesignList back = parseDesignList(ByteView(whole).first(cut));
    ASSERT_EQ(back.size(), 1u) << "cut at " << cut;
    EXPECT_EQ(back[0], list[0]);
  }
  Bytes junk = whole;
  junk.insert(junk.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                           0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  // Twenty 0xFF bytes after two whole entries are ignored; they would read as a length far beyond
  // what remains.
  EXPECT_EQ(parseDesignList(junk), list);
}

TEST(DesignListEntry, AnOverlongTextEndsTheLoadAtItsEntry) {
  const TEmbThumbnail good = entry(1, "A", "m", "/a.tap");
  TEmbThumbnail longName = entry(2, std::string(255, 'n'), "m", "/b.tap");
  TEmbThumbnail third = entry(3, "C", "m", "/c.tap");
  // Build the file as a writer that ignored the limits would.
  Bytes bytes = serialiseDesignList({good});
  TEmbThumbnail fitting = longName;
  fitting.designName = std::string(254, 'n');
  Bytes second = serialiseDesignList({fitting});
  // Offset 16 is the name's length field, after the four 32-bit integers. The inserted 'n' makes
  // the bytes really hold 255 name characters.
  second[16] = 255;  // the length field says 255
  second.insert(second.begin() + 20, 'n');
  bytes.insert(bytes.end(), second.begin(), second.end());
  const Bytes rest = serialiseDesignList({third});
  bytes.insert(bytes.end(), rest.begin(), rest.end());

  const DesignList back = parseDesignList(bytes);
  // Loading stops at the 255-character name, so the valid third entry after it is lost too.
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0], good);
}

TEST(DesignListEntry, TheWriterLeavesOutWhatTheReaderWouldRefuseAndKeepsTheRest) {
  const TEmbThumbnail first = entry(1, "A", "m", "/a.tap");
  const TEmbThumbnail longPath = entry(2, "B", "m", "/" + std::string(299, 'p'));
  TEmbThumbnail longAddress = entry(3, "C", "m", "/c.tap");
  longAddress.machineAddress = "::ffff:192.168.100.200";
  const TEmbThumbnail last = entry(4, "D", "m", "/d.tap");
  // 254-character name and host, a 259-character path and a 19-character address are all kept. The
  // 300-character path and the 22-character address are left out.
  TEmbThumbnail limits = entry(5, std::string(254, 'n'), std::string(254, 'h'), "/" + std::string(258, 'p'));
  limits.machineAddress = std::string(19, '1');

  const DesignList back = parseDesignList(serialiseDesignList({first, longPath, longAddress, last, limits}));
  // Kept entries stay in their order, and the entry after each left-out one survives.
  EXPECT_EQ(back, (DesignList{first, last, limits}));
}

}  // namespace
