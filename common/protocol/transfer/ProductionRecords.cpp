/*
 * Reads and writes fixed-layout production records and marks the sidecar block of a production
 * send. Each read first copies up to the layout's size into the record's kept bytes, zero beyond,
 * then takes every field from that copy, so short input gives zeros instead of failing. Each write
 * starts from the kept bytes and writes every named field back over them, so the reserved bytes
 * pass through unchanged. Text fields go through textFieldBytes when read and putText when
 * written. mergeOrderProgress and applyProductionMarks work only on records and byte views in
 * memory.
 */
#include "common/protocol/transfer/ProductionRecords.h"

#include <algorithm>

#include "common/core/TextField.h"
#include "common/protocol/transfer/DesignSendKind.h"

namespace {

void copyField(MutableByteView block, std::size_t at, ByteView record, std::size_t from, std::size_t count) {
  // Bytes past the end of record become zero; block must hold at + count bytes, which the size
  // check in applyProductionMarks assures for every field it copies.
  for (std::size_t i = 0; i < count; ++i) block[at + i] = from + i < record.size() ? record[from + i] : 0;
}

// The record's bytes as kept: what was read, zero beyond it.
template <std::size_t N>
std::array<std::uint8_t, N> keep(ByteView record) {
  // Zero-initialised, so bytes the record does not reach stay zero.
  std::array<std::uint8_t, N> bytes{};
  // A 100-byte record for a 512-byte layout fills bytes 0..99; bytes of a record longer than N are
  // dropped.
  std::copy_n(record.begin(), std::min(record.size(), N), bytes.begin());
  return bytes;
}

template <typename T>
T number(ByteView bytes, std::size_t offset) {
  // A value le::read cannot give counts as zero.
  return le::read<T>(bytes, offset).value_or(T{});
}

// Clears the field and copies the text's bytes into it, at most `room` of them.
void putText(MutableByteView bytes, std::size_t offset, std::size_t width, std::string_view text,
             std::size_t room) {
  // The whole field is zeroed first, so "XY" written over "ABCDEFG" leaves "XY" and NULs, not
  // "XYCDEFG".
  std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), width, std::uint8_t{0});
  // With room 15 on a 16-byte field, a 20-byte text keeps 15 bytes and byte 15 stays NUL; with
  // room equal to the width, a full text has no NUL.
  const std::size_t count = std::min({text.size(), width, room});
  std::copy_n(text.begin(), count, bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

void putText(MutableByteView bytes, std::size_t offset, std::size_t width, std::string_view text) {
  putText(bytes, offset, width, text, width);
}

}  // namespace

OrderInformation OrderInformation::read(ByteView record) {
  OrderInformation order;
  order.bytes = keep<Size>(record);
  // Fields are read from the kept copy, not from record, so a short record yields zero fields.
  const ByteView b(order.bytes);
  order.machineName = textFieldBytes(b, MachineName, MachineNameSize);
  order.sequenceNo = number<std::uint32_t>(b, Serial);
  order.orderNo = textFieldBytes(b, OrderNo, OrderNoSize);
  order.designNo = textFieldBytes(b, DesignCode, DesignCodeSize);
  order.quantity = number<std::uint16_t>(b, Quantity);
  order.doneCount = number<std::uint16_t>(b, PiecesDone);
  order.deliveryDate = number<std::int32_t>(b, Date);
  order.jobMinutes = number<std::int32_t>(b, Minutes);
  order.embPosition = textFieldBytes(b, EmbPosition, EmbPositionSize);
  order.product = textFieldBytes(b, Product, ProductSize);
  order.dispatched = number<std::uint16_t>(b, OrderState);
  return order;
}

Bytes OrderInformation::write() const {
  // Always 512 bytes, zero for a record never read.
  Bytes out(bytes.begin(), bytes.end());
  putText(out, MachineName, MachineNameSize, machineName);
  le::put32(out, Serial, sequenceNo);
  putText(out, OrderNo, OrderNoSize, orderNo);
  // A design number keeps its NUL: it names a file.
  putText(out, DesignCode, DesignCodeSize, designNo, DesignCodeSize - 1);
  le::put16(out, Quantity, quantity);
  le::put16(out, PiecesDone, doneCount);
  // The signed value is written as its 32-bit two's-complement pattern, so -1 becomes 0xFFFFFFFF.
  le::put32(out, Date, static_cast<std::uint32_t>(deliveryDate));
  le::put32(out, Minutes, static_cast<std::uint32_t>(jobMinutes));
  putText(out, EmbPosition, EmbPositionSize, embPosition);
  putText(out, Product, ProductSize, product);
  le::put16(out, OrderState, dispatched);
  return out;
}

MachineInfoRecord MachineInfoRecord::read(ByteView record) {
  MachineInfoRecord machine;
  machine.bytes = keep<Size>(record);
  const ByteView b(machine.bytes);
  machine.machineName = textFieldBytes(b, MachineName, MachineNameSize);
  for (std::size_t i = 0; i < Needles; ++i)
    machine.needleThreadNo[i] = number<std::uint16_t>(b, NeedleThreadNo + 2 * i);
  machine.needleCount = number<std::uint16_t>(b, NeedleCount);
  machine.headCount = number<std::uint16_t>(b, HeadCount);
  machine.maxSpeed = number<std::uint16_t>(b, MaxSpeed);
  machine.capSpeed = number<std::uint16_t>(b, CapSpeed);
  machine.status = number<std::int16_t>(b, Status);
  machine.frameType = textFieldBytes(b, FrameType, FrameTypeSize);
  return machine;
}

Bytes MachineInfoRecord::write() const {
  Bytes out(bytes.begin(), bytes.end());
  putText(out, MachineName, MachineNameSize, machineName);
  for (std::size_t i = 0; i < Needles; ++i) le::put16(out, NeedleThreadNo + 2 * i, needleThreadNo[i]);
  le::put16(out, NeedleCount, needleCount);
  le::put16(out, HeadCount, headCount);
  le::put16(out, MaxSpeed, maxSpeed);
  le::put16(out, CapSpeed, capSpeed);
  // As for the date, a negative status is written by its bit pattern: -1 gives 0xFFFF.
  le::put16(out, Status, static_cast<std::uint16_t>(status));
  putText(out, FrameType, FrameTypeSize, frameType);
  return out;
}

DesignDataRecord DesignDataRecord::read(ByteView record) {
  DesignDataRecord design;
  design.bytes = keep<Size>(record);
  const ByteView b(design.bytes);
  design.designNo = textFieldBytes(b, DesignNo, DesignNoSize);
  design.designName = textFieldBytes(b, DesignName, DesignNameSize);
  design.stitchCount = number<std::int32_t>(b, StitchCount);
  design.sewingMinutes = number<std::int32_t>(b, SewingMinutes);
  design.height = number<std::uint16_t>(b, Height);
  design.width = number<std::uint16_t>(b, Width);
  design.colorCount = number<std::uint16_t>(b, ColorCount);
  design.designPath = textFieldBytes(b, DesignFilePath, DesignFilePathSize);
  // Offsets 512 to 1534; the last value ends at 1536, the record's size.
  for (std::size_t i = 0; i < ThreadCount; ++i) design.threadNo[i] = number<std::uint16_t>(b, ThreadNumbers + 2 * i);
  return design;
}

Bytes DesignDataRecord::write() const {
  Bytes out(bytes.begin(), bytes.end());
  // At most 15 bytes of designNo, so byte 15 stays NUL.
  putText(out, DesignNo, DesignNoSize, designNo, DesignNoSize - 1);
  putText(out, DesignName, DesignNameSize, designName);
  le::put32(out, StitchCount, static_cast<std::uint32_t>(stitchCount));
  le::put32(out, SewingMinutes, static_cast<std::uint32_t>(sewingMinutes));
  le::put16(out, Height, height);
  le::put16(out, Width, width);
  le::put16(out, ColorCount, colorCount);
  putText(out, DesignFilePath, DesignFilePathSize, designPath);
  for (std::size_t i = 0; i < ThreadCount; ++i) le::put16(out, ThreadNumbers + 2 * i, threadNo[i]);
  return out;
}

UserThreadRecord UserThreadRecord::read(ByteView record) {
  UserThreadRecord thread;
  thread.bytes = keep<Size>(record);
  const ByteView b(thread.bytes);
  thread.entryNo = number<std::uint16_t>(b, EntryNo);
  thread.threadColor = number<std::uint32_t>(b, ThreadColor);
  thread.threadCode = textFieldBytes(b, ThreadCode, ThreadCodeSize);
  thread.threadNum = number<std::uint16_t>(b, ThreadNum);
  thread.threadName = textFieldBytes(b, ThreadName, ThreadNameSize);
  return thread;
}

Bytes UserThreadRecord::write() const {
  Bytes out(bytes.begin(), bytes.end());
  le::put16(out, EntryNo, entryNo);
  le::put32(out, ThreadColor, threadColor);
  // A two-byte code fills the field with no NUL.
  putText(out, ThreadCode, ThreadCodeSize, threadCode);
  le::put16(out, ThreadNum, threadNum);
  putText(out, ThreadName, ThreadNameSize, threadName);
  return out;
}

OrderInformation mergeOrderProgress(const OrderInformation& stored, const OrderInformation& report) {
  // Everything but the three progress fields comes from stored, kept bytes included; the report's
  // reserved bytes are dropped.
  OrderInformation merged = stored;
  merged.doneCount = report.doneCount;
  merged.deliveryDate = report.deliveryDate;
  merged.jobMinutes = report.jobMinutes;
  return merged;
}

bool applyProductionMarks(MutableByteView sidecarBlock, ByteView orderRecord, ByteView designRecord) {
  // A shorter block is left untouched; a longer one is marked at the same offsets.
  if (sidecarBlock.size() < DesignBlockDataSize) return false;
  sidecarBlock[ProductionMark::Flag] = 1;
  // The eight characters go in without a NUL; bytes from 248 on keep what the block held.
  std::copy(ProductionMark::NameText.begin(), ProductionMark::NameText.end(),
            sidecarBlock.begin() + ProductionMark::Name);
  // Order bytes 0..127 land at 640..767; a shorter order record leaves the rest of the field zero.
  copyField(sidecarBlock, ProductionMark::Order, orderRecord, 0, OrderInformation::SentToMachineSize);
  // Design bytes 512..1535 land at 2048..3071, the block's last byte.
  copyField(sidecarBlock, ProductionMark::Threads, designRecord, DesignDataRecord::ThreadNumbers,
            DesignDataRecord::ThreadNumbersSize);
  return true;
}
