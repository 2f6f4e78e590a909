#pragma once
// The records of production control, field by field (little-endian, no padding): the order
// (ORDER_INFORMATION), the machine (MachineInfoRecord), the registered design (DesignDataRecord)
// and the user thread (UserThreadRecord); and the marks a production send puts into the sidecar
// block it sends. The marks go into the block in memory only: the operator's sidecar file is
// never written by a send.
//
// Every record keeps the bytes it was read from: a rewrite changes the named fields and leaves
// the reserved bytes as they were. A record read from fewer bytes than its layout reads the
// missing ones as zero. Text fields hold 8-bit text, NUL-padded; they are kept here as their
// bytes up to the first NUL (at most the field's width), never decoded, so that a name read
// from a file is written back byte for byte.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/core/Bytes.h"

// ORDER_INFORMATION: one production order (512 bytes).
struct OrderInformation {
  static constexpr std::size_t Size = 512;
  static constexpr std::size_t MachineName = 0;  // char[16], the machine whose schedule holds the order
  static constexpr std::size_t MachineNameSize = 16;
  static constexpr std::size_t Serial = 16;  // u32 sequenceNo (the machine window's "serial number")
  static constexpr std::size_t OrderNo = 20;  // char[16]
  static constexpr std::size_t OrderNoSize = 16;
  static constexpr std::size_t DesignCode = 36;  // char[16] designNo (the machine window's "design code")
  static constexpr std::size_t DesignCodeSize = 16;
  static constexpr std::size_t Quantity = 52;    // u16
  static constexpr std::size_t PiecesDone = 54;  // u16 doneCount
  static constexpr std::size_t Date = 56;        // s32 deliveryDate, days since 30 December 1899
  static constexpr std::size_t Minutes = 60;     // s32 jobMinutes
  static constexpr std::size_t EmbPosition = 64;  // char[16]
  static constexpr std::size_t EmbPositionSize = 16;
  static constexpr std::size_t Product = 80;  // char[16]
  static constexpr std::size_t ProductSize = 16;
  static constexpr std::size_t OrderState = 96;  // u16 dispatched (the machine window's "order state"): 0 waiting, 1 sent
  static constexpr std::size_t SentToMachineSize = 128;  // bytes 0..127 travel in the sidecar block

  std::string machineName;
  std::uint32_t sequenceNo = 0;
  std::string orderNo;
  std::string designNo;
  std::uint16_t quantity = 0;
  std::uint16_t doneCount = 0;
  std::int32_t deliveryDate = 0;
  std::int32_t jobMinutes = 0;
  std::string embPosition;
  std::string product;
  std::uint16_t dispatched = 0;
  // The record as read (reserved bytes 98..511 included); zero for a new record.
  std::array<std::uint8_t, Size> bytes{};

  // Fields from up to 512 bytes; missing bytes read as zero.
  static OrderInformation read(ByteView record);
  // The 512 bytes: the kept bytes with every field written over them.
  Bytes write() const;
  // Finished for the order feed: every piece done and the design handed to the machine.
  bool finished() const { return doneCount >= quantity && dispatched == 1; }
};
using ORDER_INFORMATION = OrderInformation;

// MachineInfoRecord: one machine as production control knows it (128 bytes); a machine sends
// the same layout in its 'p' "CC" frame.
struct MachineInfoRecord {
  static constexpr std::size_t Size = 128;
  static constexpr std::size_t MachineName = 0;  // char[16]
  static constexpr std::size_t MachineNameSize = 16;
  static constexpr std::size_t NeedleThreadNo = 16;  // u16[15]
  static constexpr std::size_t Needles = 15;
  static constexpr std::size_t NeedleCount = 46;  // u16
  static constexpr std::size_t HeadCount = 48;    // u16
  static constexpr std::size_t MaxSpeed = 50;     // u16
  static constexpr std::size_t CapSpeed = 52;     // u16
  static constexpr std::size_t Status = 62;       // s16; the machine window's "order-busy word"
  static constexpr std::size_t FrameType = 64;    // char[16]
  static constexpr std::size_t FrameTypeSize = 16;

  std::string machineName;
  std::array<std::uint16_t, Needles> needleThreadNo{};
  std::uint16_t needleCount = 0;
  std::uint16_t headCount = 0;
  std::uint16_t maxSpeed = 0;
  std::uint16_t capSpeed = 0;
  // 0 "Waiting", 1 "Running", 2 "Operations", others "Unknown"; only 0 lets an order go out.
  std::int16_t status = 0;
  std::string frameType;
  std::array<std::uint8_t, Size> bytes{};

  static MachineInfoRecord read(ByteView record);
  Bytes write() const;
};

// DesignDataRecord: one design registered for production (1536 bytes).
struct DesignDataRecord {
  static constexpr std::size_t Size = 1536;
  static constexpr std::size_t DesignNo = 0;  // char[16], at most 15 characters and a NUL
  static constexpr std::size_t DesignNoSize = 16;
  static constexpr std::size_t DesignName = 16;  // char[64]
  static constexpr std::size_t DesignNameSize = 64;
  static constexpr std::size_t StitchCount = 80;    // s32
  static constexpr std::size_t SewingMinutes = 84;  // s32
  static constexpr std::size_t Height = 88;         // u16, 0.1 mm
  static constexpr std::size_t Width = 90;          // u16, 0.1 mm
  static constexpr std::size_t ColorCount = 92;     // u16
  static constexpr std::size_t DesignFilePath = 256;  // char[256] designPath
  static constexpr std::size_t DesignFilePathSize = 256;
  static constexpr std::size_t ThreadNumbers = 512;  // u16[512] threadNo, the thread of each colour block
  static constexpr std::size_t ThreadCount = 512;
  static constexpr std::size_t ThreadNumbersSize = 1024;

  std::string designNo;
  std::string designName;
  std::int32_t stitchCount = 0;
  std::int32_t sewingMinutes = 0;
  std::uint16_t height = 0;
  std::uint16_t width = 0;
  std::uint16_t colorCount = 0;
  std::string designPath;
  std::array<std::uint16_t, ThreadCount> threadNo{};
  std::array<std::uint8_t, Size> bytes{};

  static DesignDataRecord read(ByteView record);
  Bytes write() const;
};

// UserThreadRecord: one entry of the user thread list (32 bytes).
struct UserThreadRecord {
  static constexpr std::size_t Size = 32;
  static constexpr std::size_t EntryNo = 0;      // u16: 0 free slot, else position + 1
  static constexpr std::size_t ThreadColor = 2;  // u32 0x00BBGGRR
  static constexpr std::size_t ThreadCode = 6;   // char[2]
  static constexpr std::size_t ThreadCodeSize = 2;
  static constexpr std::size_t ThreadNum = 8;  // u16, 0 to 9999, 0 none
  static constexpr std::size_t ThreadName = 10;  // char[20], a 20-byte name has no NUL
  static constexpr std::size_t ThreadNameSize = 20;

  std::uint16_t entryNo = 0;
  std::uint32_t threadColor = 0;
  std::string threadCode;
  std::uint16_t threadNum = 0;
  std::string threadName;
  std::array<std::uint8_t, Size> bytes{};

  static UserThreadRecord read(ByteView record);
  Bytes write() const;
};

// UserThreadList.dat: 1000 UserThreadRecord back to back.
namespace UserThreadList {
inline constexpr std::size_t Entries = 1000;
inline constexpr std::size_t Size = Entries * UserThreadRecord::Size;  // 32000
inline constexpr std::string_view FileName = "UserThreadList.dat";
}  // namespace UserThreadList

// The progress a machine reports ('p' "P") merged into the stored order: doneCount,
// deliveryDate and jobMinutes from the report, everything else as stored.
OrderInformation mergeOrderProgress(const OrderInformation& stored, const OrderInformation& report);

// Where a production send marks the 3072-byte sidecar block.
namespace ProductionMark {
inline constexpr std::size_t Flag = 191;
inline constexpr std::size_t Name = 240;
inline constexpr std::string_view NameText = "@PRODUCT";
inline constexpr std::size_t Order = 640;
inline constexpr std::size_t Threads = 2048;
}  // namespace ProductionMark

// Marks the block for a production send: flag 1, "@PRODUCT" as its name, the order's first
// 128 bytes and the design record's thread numbers. A record shorter than its layout gives
// what it has, the rest of its field is zero. False when the block is not a whole sidecar.
bool applyProductionMarks(MutableByteView sidecarBlock, ByteView orderRecord, ByteView designRecord);
