/*
 * Tests the fixed-layout production records: the order, machine-info, design-data and user-thread
 * records. Each is read from raw bytes and written back. Named offsets must give the right fields,
 * text fields must stay within their widths, and reserved bytes must survive a rewrite. The tests
 * also cover applyProductionMarks, which copies parts of the order and design records into a
 * 3072-byte block, and mergeOrderProgress, which takes a report's progress fields into a stored
 * order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/protocol/transfer/ProductionRecords.h"

namespace {

TEST(ProductionMarks, MarkTheBlockWithFlagNameOrderAndThreads) {
  Bytes block(3072, 0x11);
  Bytes order(512);
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint8_t>(i + 1);
  Bytes design(1536);
  for (std::size_t i = 0; i < design.size(); ++i) design[i] = static_cast<std::uint8_t>(i * 3);

  // Sets byte 191 to 1, writes "@PRODUCT" at 240 to 247, copies order bytes 0 to 127 to 640, and
  // copies design bytes 512 to 1535 to 2048 to 3071.
  ASSERT_TRUE(applyProductionMarks(block, order, design));
  EXPECT_EQ(block[191], 1);
  EXPECT_EQ(std::string(block.begin() + 240, block.begin() + 248), "@PRODUCT");
  EXPECT_TRUE(std::equal(order.begin(), order.begin() + 128, block.begin() + 640));
  EXPECT_EQ(block[640 + 128], 0x11);  // only bytes 0..127 of the order travel
  // The design's second part is 1024 bytes and ends exactly at the block's last byte, 3071.
  EXPECT_TRUE(std::equal(design.begin() + 512, design.end(), block.begin() + 2048));
  // Everything else is the sidecar's own.
  EXPECT_EQ(block[190], 0x11);
  EXPECT_EQ(block[239], 0x11);
  EXPECT_EQ(block[248], 0x11);
  EXPECT_EQ(block[2047], 0x11);
}

TEST(ProductionMarks, ShortRecordsFillWithZerosAndAShortBlockIsRefused) {
  Bytes block(3072, 0x22);
  // A 4-byte order fills 640 to 643 and leaves 644 zero. A 600-byte design has 88 bytes past
  // offset 512, which fill 2048 to 2135, and 2136 is zero.
  ASSERT_TRUE(applyProductionMarks(block, Bytes(4, 9), Bytes(600, 7)));
  EXPECT_EQ(block[643], 9);
  EXPECT_EQ(block[644], 0);
  EXPECT_EQ(block[2048 + 87], 7);
  EXPECT_EQ(block[2048 + 88], 0);
  Bytes shortBlock(3071, 0);
  // 3071 bytes is one short of a block and is refused, even with empty records.
  EXPECT_FALSE(applyProductionMarks(shortBlock, {}, {}));
}

}  // namespace

namespace {

// Bytes written out from the record layouts by hand.
Bytes handOrder() {
  // Bytes 98 to 511 get a non-zero pattern, so a rewrite that dropped them would show up.
  Bytes b(512, 0);
  const std::string name = "EMB01";
  std::copy(name.begin(), name.end(), b.begin());
  b[16] = 0x87; b[17] = 0xD6; b[18] = 0x12; b[19] = 0x00;  // sequenceNo 1234567
  const std::string orderNo = "ORD-9";
  std::copy(orderNo.begin(), orderNo.end(), b.begin() + 20);
  const std::string design = "D15CHARACTERS15";  // 15 characters and the NUL
  std::copy(design.begin(), design.end(), b.begin() + 36);
  b[52] = 0x2C; b[53] = 0x01;                    // quantity 300
  b[54] = 0x0A; b[55] = 0x00;                    // doneCount 10
  b[56] = 0x1C; b[57] = 0xB9; b[58] = 0x00; b[59] = 0x00;  // deliveryDate 47388
  b[60] = 0xFF; b[61] = 0xFF; b[62] = 0xFF; b[63] = 0xFF;  // jobMinutes -1
  const std::string emb = "LEFT CHEST";
  std::copy(emb.begin(), emb.end(), b.begin() + 64);
  const std::string product = "POLO";
  std::copy(product.begin(), product.end(), b.begin() + 80);
  b[96] = 0x01;                                  // dispatched
  for (std::size_t i = 98; i < 512; ++i) b[i] = static_cast<std::uint8_t>(i * 7);  // reserved
  return b;
}

// Checks each field against the hand-written bytes. jobMinutes reads four 0xFF bytes as -1, and
// the order is not finished.
TEST(ProductionRecords, OrderFieldsComeFromTheirOffsets) {
  const OrderInformation order = OrderInformation::read(handOrder());
  EXPECT_EQ(order.machineName, "EMB01");
  EXPECT_EQ(order.sequenceNo, 1234567u);
  EXPECT_EQ(order.orderNo, "ORD-9");
  EXPECT_EQ(order.designNo, "D15CHARACTERS15");
  EXPECT_EQ(order.quantity, 300);
  EXPECT_EQ(order.doneCount, 10);
  EXPECT_EQ(order.deliveryDate, 47388);
  EXPECT_EQ(order.jobMinutes, -1);
  EXPECT_EQ(order.embPosition, "LEFT CHEST");
  EXPECT_EQ(order.product, "POLO");
  EXPECT_EQ(order.dispatched, 1);
  EXPECT_FALSE(order.finished());
}

TEST(ProductionRecords, RewrittenRecordsKeepTheirReservedBytes) {
  const Bytes order = handOrder();
  // An unchanged read and write gives back all 512 bytes, the reserved ones included.
  EXPECT_EQ(OrderInformation::read(order).write(), order);

  OrderInformation changed = OrderInformation::read(order);
  changed.doneCount = 300;
  changed.dispatched = 0;
  const Bytes written = changed.write();
  Bytes expected = order;
  // 300 is 0x012C, stored little-endian at 54 and 55.
  expected[54] = 0x2C; expected[55] = 0x01;
  expected[96] = 0x00;
  EXPECT_EQ(written, expected);

  Bytes machine(128);
  for (std::size_t i = 0; i < machine.size(); ++i) machine[i] = static_cast<std::uint8_t>(i + 1);
  // Bytes after the NUL inside the name field are kept by a rewrite, not cleared.
  machine[15] = 0;  // a NUL inside the name field
  MachineInfoRecord record = MachineInfoRecord::read(machine);
  record.status = 0;
  Bytes machineExpected = machine;
  // Only the 16-bit status at 62 and 63 changes; every other one of the 128 bytes is carried
  // through.
  machineExpected[62] = 0; machineExpected[63] = 0;
  EXPECT_EQ(record.write(), machineExpected);

  Bytes design(1536);
  // i % 251 + 1 is never zero, so only the three placed NULs end text fields. The write must still
  // reproduce the bytes after them.
  for (std::size_t i = 0; i < design.size(); ++i) design[i] = static_cast<std::uint8_t>(i % 251 + 1);
  design[15] = 0;
  design[79] = 0;
  design[511] = 0;
  EXPECT_EQ(DesignDataRecord::read(design).write(), design);

  Bytes thread(32);
  for (std::size_t i = 0; i < thread.size(); ++i) thread[i] = static_cast<std::uint8_t>(0x41 + i);
  EXPECT_EQ(UserThreadRecord::read(thread).write(), thread);
}

TEST(ProductionRecords, MachineDesignAndThreadFieldsComeFromTheirOffsets) {
  Bytes machine(128, 0);
  const std::string name = "MAC-A";
  std::copy(name.begin(), name.end(), machine.begin());
  machine[16] = 7;                      // needle 1: thread 7
  // Needle n's thread number is a 16-bit value at 16 + 2(n-1), so needle 15 sits at 44. 0x03E8 is
  // 1000.
  machine[16 + 28] = 0xE8; machine[16 + 29] = 0x03;  // needle 15: thread 1000
  machine[46] = 12;                     // needleCount
  machine[48] = 4;                      // headCount
  machine[50] = 0xB0; machine[51] = 0x04;  // maxSpeed 1200
  machine[52] = 0xE8; machine[53] = 0x03;  // capSpeed 1000
  // 0xFFFE read as a signed 16-bit value is -2.
  machine[62] = 0xFE; machine[63] = 0xFF;  // status -2
  const std::string frame = "TUBE";
  std::copy(frame.begin(), frame.end(), machine.begin() + 64);
  const MachineInfoRecord m = MachineInfoRecord::read(machine);
  EXPECT_EQ(m.machineName, "MAC-A");
  EXPECT_EQ(m.needleThreadNo[0], 7);
  EXPECT_EQ(m.needleThreadNo[14], 1000);
  EXPECT_EQ(m.needleCount, 12);
  EXPECT_EQ(m.headCount, 4);
  EXPECT_EQ(m.maxSpeed, 1200);
  EXPECT_EQ(m.capSpeed, 1000);
  EXPECT_EQ(m.status, -2);
  EXPECT_EQ(m.frameType, "TUBE");

  Bytes design(1536, 0);
  design[0] = 'X';
  const std::string designName = "ROSE";
  std::copy(designName.begin(), designName.end(), design.begin() + 16);
  design[80] = 0x10; design[81] = 0x27;    // 10000 stitches
  design[84] = 25;                         // minutes
  design[88] = 0x20; design[89] = 0x03;    // height 800
  design[90] = 0x58; design[91] = 0x02;    // width 600
  design[92] = 3;                          // colours
  const std::string path = "/designs/rose.tap";
  std::copy(path.begin(), path.end(), design.begin() + 256);
  // Thread numbers are 16-bit values from 512: 5, 9, then 0x03E8 = 1000, and the fourth is zero.
  design[512] = 5; design[514] = 9; design[516] = 0xE8; design[517] = 0x03;
  const DesignDataRecord d = DesignDataRecord::read(design);
  EXPECT_EQ(d.designNo, "X");
  EXPECT_EQ(d.designName, "ROSE");
  EXPECT_EQ(d.stitchCount, 10000);
  EXPECT_EQ(d.sewingMinutes, 25);
  EXPECT_EQ(d.height, 800);
  EXPECT_EQ(d.width, 600);
  EXPECT_EQ(d.colorCount, 3);
  EXPECT_EQ(d.designPath, path);
  EXPECT_EQ(d.threadNo[0], 5);
  EXPECT_EQ(d.threadNo[1], 9);
  EXPECT_EQ(d.threadNo[2], 1000);
  EXPECT_EQ(d.threadNo[3], 0);

  // Pure red: 0x000000FF, red in byte 2.
  const Bytes thread{0x01, 0x00, 0xFF, 0x00, 0x00, 0x00, 'A', '1', 0x0F, 0x27, 'N', 'A', 'M', 'E', 0, 0, 0, 0, 0, 0,
                     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xAA, 0xBB};
  // Layout: entry number in 2 bytes, colour in 4, code in 2, thread number in 2 (0x270F = 9999),
  // name from offset 10. The final two bytes are not part of the name.
  const UserThreadRecord t = UserThreadRecord::read(thread);
  EXPECT_EQ(t.entryNo, 1);
  EXPECT_EQ(t.threadColor, 0xFFu);
  EXPECT_EQ(t.threadCode, "A1");
  EXPECT_EQ(t.threadNum, 9999);
  EXPECT_EQ(t.threadName, "NAME");
}

TEST(ProductionRecords, TextFieldsAreBoundedByTheirWidth) {
  OrderInformation order;
  order.machineName = std::string(20, 'M');   // 16 bytes fit, no NUL needed
  // The 16-byte name field is filled to its width with no NUL, while designNo keeps a NUL after at
  // most 15 characters.
  order.designNo = std::string(20, 'D');      // 15 bytes and the NUL
  const Bytes written = order.write();
  EXPECT_EQ(std::string(written.begin(), written.begin() + 16), std::string(16, 'M'));
  EXPECT_EQ(written[16], 0);  // sequenceNo untouched by the name
  EXPECT_EQ(std::string(written.begin() + 36, written.begin() + 51), std::string(15, 'D'));
  EXPECT_EQ(written[51], 0);
  // A 16-byte field without NUL reads as its 16 bytes, never past it.
  EXPECT_EQ(OrderInformation::read(written).machineName, std::string(16, 'M'));

  UserThreadRecord thread;
  thread.threadName = std::string(25, 'n');
  const Bytes t = thread.write();
  // The 25-character name is cut to 20 bytes at 10 to 29, and byte 30 stays zero.
  EXPECT_EQ(std::string(t.begin() + 10, t.begin() + 30), std::string(20, 'n'));
  EXPECT_EQ(t[30], 0);
}

TEST(ProductionRecords, ShortRecordsReadWhatTheyHave) {
  // A machine file of 10 bytes: its name; an empty one: an empty name.
  const Bytes shortMachine{'S', 'H', 'O', 'R', 'T', 0, 0, 0, 0, 0};
  // A record shorter than its layout yields the fields that fit, and an empty one yields empty
  // text.
  EXPECT_EQ(MachineInfoRecord::read(shortMachine).machineName, "SHORT");
  EXPECT_EQ(MachineInfoRecord::read(ByteView{}).machineName, "");
  // Writing always gives the full 128 bytes, whatever the size it was read from.
  EXPECT_EQ(MachineInfoRecord::read(shortMachine).write().size(), 128u);
}

TEST(ProductionRecords, ProgressTakesOnlyItsThreeFields) {
  OrderInformation stored = OrderInformation::read(handOrder());
  OrderInformation report;
  report.machineName = "OTHER";
  report.quantity = 1;
  report.doneCount = 299;
  report.deliveryDate = 47400;
  report.jobMinutes = 33;
  report.dispatched = 0;
  // Only doneCount, deliveryDate and jobMinutes come from the report. Its machine name, quantity
  // and dispatched flag are ignored.
  const OrderInformation merged = mergeOrderProgress(stored, report);
  Bytes expected = handOrder();
  // 299 is 0x012B and 47400 is 0xB928, both little-endian; jobMinutes 33 replaces the four 0xFF
  // bytes.
  expected[54] = 0x2B; expected[55] = 0x01;   // 299
  expected[56] = 0x28; expected[57] = 0xB9;   // 47400
  expected[60] = 33; expected[61] = 0; expected[62] = 0; expected[63] = 0;
  EXPECT_EQ(merged.write(), expected);
}

}  // namespace
