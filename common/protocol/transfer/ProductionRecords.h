#pragma once
// The two records of a production order, field by field (little-endian), and the marks a
// production send puts into the sidecar block it sends. The marks go into the block in
// memory only: the operator's sidecar file is never written by a send.

#include <cstddef>
#include <string_view>

#include "common/core/Bytes.h"

// ORDER_INFORMATION: one production order.
namespace OrderInformation {
inline constexpr std::size_t Size = 512;
inline constexpr std::size_t MachineName = 0;   // NUL-terminated, up to 16 bytes
inline constexpr std::size_t MachineNameSize = 16;
inline constexpr std::size_t Serial = 16;       // u32
inline constexpr std::size_t DesignCode = 36;   // NUL-terminated, up to 16 bytes
inline constexpr std::size_t DesignCodeSize = 16;
inline constexpr std::size_t Quantity = 52;     // u16
inline constexpr std::size_t PiecesDone = 54;   // u16
inline constexpr std::size_t Date = 56;
inline constexpr std::size_t Minutes = 60;
inline constexpr std::size_t OrderState = 96;   // u16: 0 waiting, 1 sent
inline constexpr std::size_t SentToMachineSize = 128;  // bytes 0..127 travel in the sidecar block
}  // namespace OrderInformation

// DesignDataRecord: the design of a production order.
namespace DesignDataRecord {
inline constexpr std::size_t Size = 1536;
inline constexpr std::size_t DesignFilePath = 256;  // NUL-terminated, up to 256 bytes
inline constexpr std::size_t DesignFilePathSize = 256;
inline constexpr std::size_t ThreadNumbers = 512;   // 512 x u16, the thread of each colour
inline constexpr std::size_t ThreadNumbersSize = 1024;
}  // namespace DesignDataRecord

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
