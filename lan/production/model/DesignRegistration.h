#pragma once
// Registering a design for production, the rules that need no window: the sewing-time estimate
// (EstimateSewingTime), the search for an earlier registration of a design (FindDesignRecord),
// the design-number input rule, the design name taken from the file name, the checks made
// before anything is written, and the record itself (DesignDataRecord, 1536 bytes).
//
// Where this departs from the registration as first drawn up, each for a fault it had:
//   - The search looks in DesignData of the production folder as it is set now (not in a
//     folder below whatever folder is current), and passes over a file it cannot read or that
//     is larger than a record instead of giving up on the whole search.
//   - The estimate's look-ahead can meet a byte 0x80 that is no end record (-128): the band is
//     held at 127, the last of the speed tables.
//   - A design path is kept as the bytes of its UTF-8 name; a path longer than the field's 255
//     bytes, or a design of more colour blocks than the record has thread numbers, is refused
//     (cut short, the path would name another file; the blocks past 512 would have no thread).
//   - There are no short (8.3) names: a file name longer than the field is "Error file name".

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/formats/PatternInfo.h"
#include "common/formats/StitchRecord.h"
#include "common/protocol/transfer/ProductionRecords.h"
#include "lan/production/model/ProductionFolder.h"

namespace registration {
inline constexpr std::size_t MaxDesignNumberLength = DesignDataRecord::DesignNoSize - 1;  // 15
inline constexpr std::size_t MaxPathBytes = DesignDataRecord::DesignFilePathSize - 1;      // 255
inline constexpr std::size_t MaxColorBlocks = DesignDataRecord::ThreadCount;               // 512
inline constexpr std::size_t MaxDesignNameLength = DesignDataRecord::DesignNameSize;       // 64
inline constexpr std::string_view ErrorFileName = "Error file name";
inline constexpr int LookAheadRecords = 8;
inline constexpr int SpeedBands = 128;
inline constexpr std::int32_t StartMs = 1000;
inline constexpr std::int32_t ColorChangeMs = 5000;
inline constexpr std::int32_t EndMs = 5000;
inline constexpr std::int32_t FinishMs = 5000;
}  // namespace registration

// --- the sewing-time estimate

// Stitches per minute of each look-ahead band m (the largest |byte| among the stitch and the
// records after it), m = 0..127, for the two speed profiles.
const std::array<std::int32_t, registration::SpeedBands>& sewingSpeedsProfile1();
const std::array<std::int32_t, registration::SpeedBands>& sewingSpeedsProfile2();

struct SewingTimeEstimate {
  std::int32_t profile1Ms = 0;
  std::int32_t profile2Ms = 0;
  friend bool operator==(const SewingTimeEstimate&, const SewingTimeEstimate&) = default;
};

// The estimate of a stitch list from its start: 1000 ms, 5000 per colour change, each stitch
// by its band (60000 / speed, whole milliseconds), 5000 for the end record and 5000 more.
SewingTimeEstimate estimateSewingTime(std::span<const StitchRecord> records);
// Reads the design (the DST family by extension, anything else as a tape in its detected
// form) and estimates it. False, both outputs untouched, when the design cannot be read.
bool EstimateSewingTime(const std::filesystem::path& designPath, std::int32_t& profile1Ms, std::int32_t& profile2Ms);
// Whole minutes of profile 1, at least 1.
std::int32_t sewingMinutesOf(std::int32_t profile1Ms);

// --- an earlier registration of the design

enum class DesignRecordResult {
  Found = 0,
  NoMatch = -1,  // records are there, none of this design
  NoFiles = 2,   // no record at all (or no production folder)
};

struct FoundDesignRecord {
  DesignRecordResult result = DesignRecordResult::NoFiles;
  DesignDataRecord record;  // the chosen record when found
  std::string designPath;   // its stored designPath
};

// Every record under DesignData whose stored path begins with `designPath` (the path's bytes),
// in the order of the sorted listing. Records that cannot be read, are larger than 1536 bytes
// or have no design number are passed over. `anyFile` tells whether the folder held records.
struct DesignRecordMatches {
  bool anyFile = false;
  std::vector<DesignDataRecord> records;
};
DesignRecordMatches matchDesignRecords(const ProductionFolder& folder, std::string_view designPath);

// Offered the design numbers of several matches in search order, answers the index chosen.
using ChooseDesignRecord = std::function<std::size_t(const std::vector<std::string>& designNumbers)>;
// The search with the choice among several matches (none installed: the first).
FoundDesignRecord FindDesignRecord(const ProductionFolder& folder, std::string_view designPath,
                                   const ChooseDesignRecord& choose);

// --- what the operator enters

// Letters, digits, "[", "]", "(", ")", "_", "-" and space; letters and digits of ASCII only,
// since the number becomes a file name and goes into an 8-bit field.
bool isDesignNumberCharacter(char32_t c);

struct DesignNumberInput {
  std::u32string text;
  std::size_t caret = 0;
  friend bool operator==(const DesignNumberInput&, const DesignNumberInput&) = default;
};
// The number box after a change: characters that are not allowed are removed, and while the
// text is longer than 15 the character before the caret goes (what was just typed); the caret
// moves back by what was removed before it.
DesignNumberInput filterDesignNumber(std::u32string text, std::size_t caret);

// The design name of a design file (its name without the folder): the name as an ASCII field
// (one '_' for each other character) when it has 1 to 64 characters, else "Error file name";
// a name longer than 4 characters whose fourth character from the end is "." loses that dot
// and the three characters after it.
std::string designNameOf(std::string_view fileName);

// --- the checks before "Design Entry" writes, in the order they are made

enum class RegistrationRefusal {
  None,
  NoDesignNumber,     // "Please enter a normal design name"
  PathTooLong,        // the design's path has more than 255 bytes
  TooManyColorBlocks, // more than 512 colour blocks
  ThreadMissing,      // a colour block without a thread: "Please register the thread information"
};

// `threads` holds the thread number assigned to each colour block (0: none).
RegistrationRefusal checkRegistration(std::string_view designNo, std::string_view designPathBytes,
                                      std::size_t colorCount, std::span<const std::uint16_t> threads);

struct RegistrationInput {
  std::string designNo;
  std::string designPathBytes;
  std::string fileName;  // the design file's name, UTF-8
  PatternInfo info;
  std::int32_t sewingMinutes = 1;
  std::vector<std::uint16_t> threads;  // per colour block, from block 1
};
// The record of a registration that passed the checks: every byte zero but the named fields;
// threadNo holds the first `info.colorChanges` (at most 512) of the threads.
DesignDataRecord buildDesignRecord(const RegistrationInput& input);
