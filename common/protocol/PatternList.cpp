/*
 * Decodes the names frame into one list, and gathers the paged pattern list page by page in a
 * PatternListCollector. Both read 16-byte entries through entryAt, which takes the name from entry
 * bytes 2-9 and a three-byte stitch count at an offset that differs between the two frames. The
 * collector's entries_ persist across calls: page 0 clears them, later pages append to them, and
 * chainPages_ limits how many "more" pages one list may take.
 */
#include "common/protocol/PatternList.h"

#include <algorithm>

#include "common/protocol/Frames.h"

namespace {

constexpr std::size_t EntrySize = 16;

// The names frame and the list pages place the stitch count differently within an entry.
constexpr std::size_t NamesStitches = 12;
constexpr std::size_t PageStitches = 10;

PatternListEntry entryAt(const FrameView& frame, std::size_t offset, std::uint16_t number, std::size_t stitches) {
  PatternListEntry entry;
  entry.number = number;
  entry.name = machineFieldText(*frame.slice(offset + 2, 8), false);
  entry.stitches =
      ReadUInt24(*frame.u8(offset + stitches), *frame.u8(offset + stitches + 1), *frame.u8(offset + stitches + 2));
  return entry;
}

bool wholeEntryAt(const FrameView& frame, std::size_t offset) { return le::fits(frame.size(), offset, EntrySize); }

}  // namespace

// Little-endian 24-bit value: 0x10, 0x27, 0x00 gives 16 + 39 * 256 = 10000.
std::uint32_t ReadUInt24(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2) {
  return std::uint32_t{b0} + std::uint32_t{b1} * 256u + std::uint32_t{b2} * 65536u;
}

const PatternListEntry* findPattern(const std::vector<PatternListEntry>& entries, int number) {
  for (const auto& entry : entries)
    if (entry.number == number) return &entry;
  return nullptr;
}

std::optional<PatternNames> decodePatternNames(const FrameView& received) {
  const FrameView frame = replyData(received);
  constexpr std::size_t FirstEntry = 10;
  constexpr std::size_t MaxNameEntries = 99;
  // 99 entries of 16 bytes starting at byte 10 end at 10 + 99 * 16 = 1594, where the repeat mark
  // follows.
  constexpr std::size_t RepeatMark = 1594;
  const auto current = frame.u8(9);
  if (!current) return std::nullopt;

  PatternNames names;
  names.current = *current;
  for (std::size_t i = 0; i < MaxNameEntries; ++i) {
    const std::size_t offset = FirstEntry + i * EntrySize;
    if (!wholeEntryAt(frame, offset)) break;
    const std::uint8_t number = *frame.u8(offset);
    // In the names frame the number is one byte, and 0 ends the list.
    if (number == 0) break;
    names.entries.push_back(entryAt(frame, offset, number, NamesStitches));
  }
  const auto mark = frame.u8(RepeatMark);
  const auto total = frame.u16(RepeatMark + 1);
  const auto repeatCurrent = frame.u16(RepeatMark + 3);
  // The repeat is set only when all five bytes from 1594 can be read and the mark is 'R'.
  if (mark && *mark == 'R' && total && repeatCurrent) names.repeat = RepeatCount{*total, *repeatCurrent};
  return names;
}

std::optional<int> currentPatternOfPage(const FrameView& received) {
  const FrameView frame = replyData(received);
  const auto current = frame.u16(9);
  if (!current) return std::nullopt;
  return *current;
}

PatternListCollector::PageResult PatternListCollector::ParsePatternListPage(const FrameView& frame) {
  PageResult result = parsePage(frame);
  // The counter grows only on More, so the 512th More in a row becomes Bad. Complete or Bad resets
  // the counter, while Dropped leaves it as it was.
  if (result == PageResult::More && ++chainPages_ >= MaxChainPages) result = PageResult::Bad;
  if (result == PageResult::Complete || result == PageResult::Bad) chainPages_ = 0;
  return result;
}

PatternListCollector::PageResult PatternListCollector::parsePage(const FrameView& received) {
  const FrameView frame = replyData(received);
  constexpr std::size_t FirstEntry = 13;
  const auto lastPage = frame.u8(11);
  const auto page = frame.u8(12);
  if (!lastPage || !page) return PageResult::Dropped;

  std::size_t end = frame.size();
  // Under Payload, received bytes past the header plus the length field are ignored.
  if (bound_ == PageBound::Payload) end = std::min(end, frames::HeaderSize + *frame.lengthField());

  // Page 0 starts the list afresh and discards what earlier pages collected.
  if (*page == 0) entries_.clear();
  // Without a terminating entry the page ends where its bytes end.
  for (std::size_t offset = FirstEntry; offset < end; offset += EntrySize) {
    if (!le::fits(end, offset, EntrySize)) {
      if (bound_ == PageBound::Payload) return PageResult::Bad;
      break;
    }
    const std::uint16_t number = *frame.u16(offset);
    if (number == 0) break;
    // Past MaxEntries the entry is skipped, but the rest of the page is still read and checked.
    if (entries_.size() < MaxEntries) entries_.push_back(entryAt(frame, offset, number, PageStitches));
    // Entry bytes 14 and 15 must be zero; when this check fails, the entry just read has already
    // been appended.
    if (*frame.u8(offset + 14) != 0 || *frame.u8(offset + 15) != 0) return PageResult::Bad;
  }
  if (*page == *lastPage) return PageResult::Complete;
  // A page index above the last page's index gives Bad.
  return *page < *lastPage ? PageResult::More : PageResult::Bad;
}
