/*
 * Estimates a design's sewing time in two speed profiles, looks up earlier registrations among the
 * DesignData records of the production folder, filters the operator's design number, derives the
 * design name and builds the record to be written. The two speed tables are built once, on first
 * use, from the band table and turned into milliseconds per stitch. estimateSewingTime walks the
 * stitch records against those tables, and EstimateSewingTime first reads the design file into a
 * stitch list. matchDesignRecords feeds FindDesignRecord, which picks one match. buildDesignRecord
 * takes input that checkRegistration has passed.
 */
#include "lan/production/model/DesignRegistration.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "common/core/Bytes.h"
#include "common/core/FolderListing.h"
#include "common/core/PlainFileName.h"
#include "common/core/RegularFile.h"
#include "common/formats/DesignFileKind.h"
#include "common/formats/DesignReader.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/StitchList.h"
#include "common/formats/TapeDialect.h"

namespace {

// The upper end of each band and its speeds (stitches per minute) in the two profiles.
struct SpeedBand {
  int upTo;
  std::int32_t profile1;
  std::int32_t profile2;
};
// The bands are cumulative: each covers the values above the previous band's upTo through its own.
// So m = 12 falls in the upTo 15 band (1030 and 810), and the last band covers 116 to 127, which
// fills all 128 entries.
constexpr SpeedBand SpeedBands[] = {
    {10, 1040, 820},  {15, 1030, 810},  {20, 1030, 800},  {25, 1010, 790},  {30, 970, 770},   {35, 920, 730},
    {40, 890, 730},   {45, 860, 680},   {50, 830, 680},   {55, 770, 650},   {60, 770, 640},   {65, 730, 600},
    {70, 700, 600},   {75, 660, 580},   {80, 630, 540},   {85, 600, 520},   {90, 580, 510},   {95, 560, 480},
    {100, 550, 470},  {110, 530, 460},  {115, 500, 420},  {127, 500, 410},
};

using SpeedTable = std::array<std::int32_t, registration::SpeedBands>;

// Walks m once across the bands in order, so each index 0..127 is written exactly once. The bands
// must stay ascending and end at SpeedBands - 1, or entries keep their zero or writes run past the
// table.
SpeedTable speedTable(bool first) {
  SpeedTable table{};
  int m = 0;
  for (const SpeedBand& band : SpeedBands)
    for (; m <= band.upTo; ++m) table[static_cast<std::size_t>(m)] = first ? band.profile1 : band.profile2;
  return table;
}

// Milliseconds per stitch of each band.
SpeedTable millisecondsOf(const SpeedTable& speeds) {
  SpeedTable ms{};
  // Whole milliseconds by integer division: 1040 stitches a minute gives 60000 / 1040 = 57, and
  // 410 gives 146.
  for (std::size_t m = 0; m < ms.size(); ++m) ms[m] = 60000 / speeds[m];
  return ms;
}

constexpr bool isColourChange(StitchRecord r) { return r.b0 == StitchRecord::ColourChangeByte; }
constexpr bool isEndRecord(StitchRecord r) { return r.b0 == StitchRecord::EndByte && r.b1 == 0; }
constexpr bool isStitch(StitchRecord r) {
  // The first byte is read signed, so moves in both directions are tested against the same bound.
  const int first = static_cast<std::int8_t>(r.b0);
  return first >= -StitchRecord::MaxMove && first <= StitchRecord::MaxMove;
}

// The signed magnitude of a move byte: 0xF6 gives 10, and 0x80 gives 128, which the caller clamps
// to the last band.
int magnitude(std::uint8_t byte) { return std::abs(static_cast<int>(static_cast<std::int8_t>(byte))); }

// The stored path field: its bytes up to the first NUL.
bool storedPathBeginsWith(const DesignDataRecord& record, std::string_view path) {
  return record.designPath.size() >= path.size() && std::string_view(record.designPath).substr(0, path.size()) == path;
}

}  // namespace

const SpeedTable& sewingSpeedsProfile1() {
  static const SpeedTable table = speedTable(true);
  return table;
}

const SpeedTable& sewingSpeedsProfile2() {
  static const SpeedTable table = speedTable(false);
  return table;
}

SewingTimeEstimate estimateSewingTime(std::span<const StitchRecord> records) {
  // Built on the first call and shared by every later one, like the speed tables they come from.
  static const SpeedTable ms1 = millisecondsOf(sewingSpeedsProfile1());
  static const SpeedTable ms2 = millisecondsOf(sewingSpeedsProfile2());
  // Example: two stitches whose largest byte is 12, then the end record. Band 15 gives 58 and 74
  // ms per stitch, so profile 1 is 1000 + 2·58 + 5000 + 5000 = 11116 ms and profile 2 is 11148 ms.
  std::int64_t total1 = registration::StartMs;
  std::int64_t total2 = registration::StartMs;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const StitchRecord r = records[i];
    if (isColourChange(r)) {
      total1 += registration::ColorChangeMs;
      total2 += registration::ColorChangeMs;
      continue;
    }
    if (isEndRecord(r)) {
      total1 += registration::EndMs;
      total2 += registration::EndMs;
      break;
    }
    // Records that are neither a colour change, the end record nor a stitch add no time.
    if (!isStitch(r)) continue;
    int m = 0;
    // The window starts at the stitch itself, holds at most eight records and is cut at a colour
    // change or end record. The largest |byte| in it picks the band, so a short stitch just before
    // a long move is timed at the long move's speed.
    const std::size_t last = std::min(records.size(), i + registration::LookAheadRecords);
    for (std::size_t j = i; j < last; ++j) {
      const StitchRecord ahead = records[j];
      if (isColourChange(ahead) || isEndRecord(ahead)) break;
      m = std::max({m, magnitude(ahead.b0), magnitude(ahead.b1)});
    }
    // A byte 0x80 that is no end record reads as -128: past the last band.
    m = std::min(m, registration::SpeedBands - 1);
    total1 += ms1[static_cast<std::size_t>(m)];
    total2 += ms2[static_cast<std::size_t>(m)];
  }
  // Added whether the walk stopped at the end record or ran off the list, so a list without an end
  // record still gets this 5000 but not EndMs.
  total1 += registration::FinishMs;
  total2 += registration::FinishMs;
  // Caps each total at the largest int32 rather than letting the narrowing cast wrap.
  const auto held = [](std::int64_t value) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max()));
  };
  return {held(total1), held(total2)};
}

bool EstimateSewingTime(const std::filesystem::path& designPath, std::int32_t& profile1Ms, std::int32_t& profile2Ms) {
  StitchList list;
  DesignReadContext context;
  // Only the stitches count: the sidecar changes none of them.
  context.readSidecars = false;
  // The readers fill this header, but it is discarded; only the stitch list is used afterwards.
  SidecarHeader scratch = SidecarHeader::Default(designPath.filename().string());
  DesignReadResult read;
  // The kind is chosen from the path. Dst, Dsb and Dsz each have their own reader, and every other
  // kind is read as a tape.
  switch (designFileKindOf(designPath)) {
    case DesignFileKind::Dst:
      read = TTajimaDST(list, context).ReadDstFile(designPath, scratch);
      break;
    case DesignFileKind::Dsb:
      read = TTajimaDST(list, context).ReadDsbFile(designPath, scratch);
      break;
    case DesignFileKind::Dsz:
      read = TTajimaDST(list, context).ReadDszFile(designPath, scratch);
      break;
    default:
      // Zorvo when its test passes, else Brd when that test passes, else Zorvo.
      if (DetectTapeDialect(designPath) == TapeDialect::Brd)
        read = TNewZorvoTape(list, context).ReadBrdTape(designPath, scratch);
      else
        read = TNewZorvoTape(list, context).ReadZorvoTape(designPath, scratch);
      break;
  }
  // The outputs are assigned only after a successful read.
  if (!read) return false;
  const SewingTimeEstimate estimate = estimateSewingTime(list.Records());
  profile1Ms = estimate.profile1Ms;
  profile2Ms = estimate.profile2Ms;
  return true;
}

// Integer division truncates: 119999 ms gives 1 minute, while 59999 gives 0 and is raised to 1, as
// is any negative value.
std::int32_t sewingMinutesOf(std::int32_t profile1Ms) { return std::max<std::int32_t>(1, profile1Ms / 1000 / 60); }

DesignRecordMatches matchDesignRecords(const ProductionFolder& folder, std::string_view designPath) {
  DesignRecordMatches matches;
  // A missing folder leaves anyFile false, which FindDesignRecord reports as NoFiles.
  if (!folder.exists()) return matches;
  const std::filesystem::path designData = folder.folder(ProductionFolder::DesignData);
  const FolderListing listing = listFolder(designData, "*.dat", ListedKind::Files, NameCase::IgnoreAsciiCase);
  // Set before the empty-path test, so an empty path over a folder with records ends as NoMatch
  // rather than NoFiles.
  matches.anyFile = !listing.names.empty();
  // An empty path would be the start of every path.
  if (designPath.empty()) return matches;
  for (const std::string& name : listing.names) {
    // The read is capped at one record's size. A file that is over the cap or fails to read is
    // skipped, and the remaining names are still tried.
    const RegularFileBytes file = readRegularFile(designData / name, DesignDataRecord::Size, OverCap::Refuse);
    if (!file) continue;
    DesignDataRecord record = DesignDataRecord::read(ByteView(file.bytes.data(), file.bytes.size()));
    // A record with an empty design number is not counted as a registration.
    if (record.designNo.empty()) continue;
    if (storedPathBeginsWith(record, designPath)) matches.records.push_back(std::move(record));
  }
  return matches;
}

FoundDesignRecord FindDesignRecord(const ProductionFolder& folder, std::string_view designPath,
                                   const ChooseDesignRecord& choose) {
  FoundDesignRecord found;
  DesignRecordMatches matches = matchDesignRecords(folder, designPath);
  if (!matches.anyFile) return found;
  if (matches.records.empty()) {
    found.result = DesignRecordResult::NoMatch;
    return found;
  }
  // The default, used with a single match or no chooser, is the first match in listing order.
  std::size_t chosen = 0;
  if (matches.records.size() > 1 && choose) {
    std::vector<std::string> numbers;
    numbers.reserve(matches.records.size());
    for (const DesignDataRecord& record : matches.records) numbers.push_back(record.designNo);
    // The chooser's answer is clamped to the last match: with 3 matches, an answer of 7 picks
    // index 2.
    chosen = std::min(choose(numbers), matches.records.size() - 1);
  }
  found.result = DesignRecordResult::Found;
  found.record = std::move(matches.records[chosen]);
  found.designPath = found.record.designPath;
  return found;
}

bool isDesignNumberCharacter(char32_t c) {
  // Only ASCII ranges are tested, so accented letters and other scripts are refused.
  if ((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z')) return true;
  return std::u32string_view(U"[]()_- ").find(c) != std::u32string_view::npos;
}

DesignNumberInput filterDesignNumber(std::u32string text, std::size_t caret) {
  // A caret past the end is pulled back to the end first.
  caret = std::min(caret, text.size());
  DesignNumberInput out;
  out.text.reserve(text.size());
  std::size_t removedBeforeCaret = 0;
  // Each character removed before the caret shifts the caret left: "A*B" with the caret at 3
  // becomes "AB" with the caret at 2.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (isDesignNumberCharacter(text[i]))
      out.text.push_back(text[i]);
    else if (i < caret)
      ++removedBeforeCaret;
  }
  out.caret = caret - removedBeforeCaret;
  while (out.text.size() > registration::MaxDesignNumberLength) {
    // Drops the character just before the caret, or the last one when the caret is at 0. A
    // 17-character text with the caret at 5 loses indices 4 and then 3, ending with the caret at
    // 3.
    const std::size_t at = out.caret > 0 ? out.caret - 1 : out.text.size() - 1;
    out.text.erase(at, 1);
    if (out.caret > at) --out.caret;
  }
  return out;
}

std::string designNameOf(std::string_view fileName) {
  std::string name = toAsciiField(fileName);
  // The length is tested before the extension comes off, so a 65-character name is refused even
  // though dropping ".dst" would bring it to 61.
  if (name.empty() || name.size() > registration::MaxDesignNameLength) return std::string(registration::ErrorFileName);
  // Example: "rose.dst" becomes "rose", while ".dst" (only four characters) and "a.b" keep their
  // dots.
  if (name.size() > 4 && name[name.size() - 4] == '.') name.resize(name.size() - 4);
  return name;
}

RegistrationRefusal checkRegistration(std::string_view designNo, std::string_view designPathBytes,
                                      std::size_t colorCount, std::span<const std::uint16_t> threads) {
  // The first failing check wins, so the order decides which refusal is reported. colorCount is
  // never compared with the number of threads, and an empty thread list passes the missing-thread
  // test.
  if (designNo.empty()) return RegistrationRefusal::NoDesignNumber;
  if (designPathBytes.size() > registration::MaxPathBytes) return RegistrationRefusal::PathTooLong;
  if (colorCount > registration::MaxColorBlocks || threads.size() > registration::MaxColorBlocks)
    return RegistrationRefusal::TooManyColorBlocks;
  if (std::any_of(threads.begin(), threads.end(), [](std::uint16_t thread) { return thread == 0; }))
    return RegistrationRefusal::ThreadMissing;
  return RegistrationRefusal::None;
}

DesignDataRecord buildDesignRecord(const RegistrationInput& input) {
  DesignDataRecord record;
  record.designNo = input.designNo.substr(0, registration::MaxDesignNumberLength);
  record.designName = designNameOf(input.fileName);
  record.stitchCount = input.info.stitches;
  record.sewingMinutes = input.sewingMinutes;
  // Clamps into a 16-bit field: -5 becomes 0 and 70000 becomes 65535.
  const auto field16 = [](std::int32_t value) { return static_cast<std::uint16_t>(std::clamp(value, 0, 0xFFFF)); };
  record.height = field16(input.info.height);
  record.width = field16(input.info.width);
  record.colorCount = field16(input.info.colorChanges);
  record.designPath = input.designPathBytes.substr(0, registration::MaxPathBytes);
  // A negative colour-change count gives 0 threads. Entries past the count, past the thread list
  // or past 512 stay as the default record left them.
  const std::size_t count = std::min<std::size_t>(
      {static_cast<std::size_t>(std::max(input.info.colorChanges, 0)), input.threads.size(), registration::MaxColorBlocks});
  for (std::size_t i = 0; i < count; ++i) record.threadNo[i] = input.threads[i];
  return record;
}
