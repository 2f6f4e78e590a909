#pragma once
// One fuzz input through one reader of what comes from outside the program: a machine's
// production summary and history replies (and the history exchange that stores them), the
// fixed-width report tables and their schemas, the port name table ComPortName.bin, the user
// hoops file, the production-control records (order, design, machine), the user thread list
// with the pages built from it, and the batch-size file.
//
// Every reader takes the input as it came; files are written to a folder of the process's own
// first. Returns a description of the first broken rule, or nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

enum class OutsideReader {
  ProductionReply,
  HistoryRecords,
  HistoryExchange,
  FixedWidthTable,
  ComPortNames,
  UserHoops,
  OrderRecord,
  DesignDataRecord,
  MachineInfoRecord,
  UserThreadList,
  BatchSize,
};
inline constexpr int OutsideReaderCount = 11;

// The name of the reader's fuzz target and corpus folder ("production-reply").
const char* outsideReaderName(OutsideReader reader);

std::optional<std::string> readOutsideAndCheck(OutsideReader reader, const std::uint8_t* data, std::size_t size);
