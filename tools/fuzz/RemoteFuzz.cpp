/*
 * Builds one remote frame from the fuzz input and runs it through every remote parser, checking
 * that whatever a parser accepts fits within the frame. Byte 0 indexes Kinds. Within the table it
 * supplies a six-byte header carrying the kind's type and a payload length, then the kind's
 * letters, ahead of the rest of the input. Past the table the rest is taken as the frame
 * unchanged. checkAll then holds each accepted reply to the sizes and entry counts that the
 * frame's bytes can carry.
 */
#include "tools/fuzz/RemoteFuzz.h"

#include <string_view>
#include <vector>

#include "common/protocol/remote/RemoteFrames.h"

namespace {

// A frame kind: the type byte written at index 3 of the header, and the letters placed right after
// the header.
struct Kind {
  char type;
  std::string_view letters;
};

// There are sixteen kinds, so selectors 0 to 15 build a frame and 16 to 255 pass the bytes through
// as they are.
constexpr Kind Kinds[] = {
    {'M', "PI\xFF"}, {'M', "RCR"}, {'O', "DT"},   {'M', "PN\xFF"}, {'M', "PF\xFF"}, {'M', "FD\xFF"},
    {'M', "POF"},    {'M', "RAD"}, {'M', "PO\xFF"}, {'M', "RRP"},  {'M', "PPN"},    {'M', "PPM"},
    {'M', "PX\xFF"}, {'M', "PH\xFF"}, {'M', "PXX"}, {'M', "PL\xFF"},
};

std::optional<std::string> checkAll(const std::vector<std::uint8_t>& frame) {
  using namespace remote;
  const std::uint8_t* d = frame.data();
  const std::size_t n = frame.size();
  // The data a parser may read: the frame before its end mark, when it has one.
  const std::size_t data = n >= 2 && d[n - 2] == 0x0D && d[n - 1] == 0x00 ? n - 2 : n;
  if (const auto status = parsePanelStatus(d, n); status && n < PanelStatusMinimumSize) return "status from a short frame";
  if (const auto status = parsePanelStatus(d, n); status && status->name.size() > 16) return "status name too long";
  if (const auto options = parseCreateSettings(d, n)) (void)capModesOf(*options);
  (void)parseDesignTopReply(d, n);
  if (const auto needle = parseNeedleReply(d, n)) {
    if (needle->entries.size() > ColorChangePositions) return "needle entries past 250";
    // Needle entries take two bytes each after ten leading bytes, so three entries need at least
    // 16 data bytes.
    if (data < 10 + 2 * needle->entries.size()) return "needle entries past the data";
    if (needle->rows() > needle->entries.size()) return "needle rows past the entries";
    if (needle->changeCount > needle->entries.size()) return "needle count past the entries";
  }
  if (const auto frameOut = parseFrameOutReply(d, n)) {
    if (frameOut->entries.size() > ColorChangePositions || frameOut->entries.size() > frameOut->changeCount)
      return "frame-out entries past the count";
    // Frame-out entries take two bytes each after 17, so two entries need 21 data bytes.
    if (data < 17 + 2 * frameOut->entries.size()) return "frame-out entries past the data";
  }
  if (parseSpeedAndStitchReply(d, n) && n < SpeedAndStitchesMinimumSize) return "speed and stitches from a short frame";
  if (parseNeedleNumberReply(d, n) && n < NeedleNumberMinimumSize) return "needle number from a short frame";
  (void)parseSpeedReply(d, n);
  (void)parseStitchCountReply(d, n);
  // A fixed-field reply is taken only when its last field lies before the end mark.
  if (parseDirectReply(d, n) && data < 17) return "direct position read from the end mark";
  if (parseOffsetReply(d, n) && data < 15) return "offset read from the end mark";
  if (parseAdjustReply(d, n) && data < 17) return "adjust read from the end mark";
  if (parseOriginReply(d, n) && data < 11) return "origin read from the end mark";
  if (parseRepeatReply(d, n) && data < 16) return "repeat read from the end mark";
  if (parseCreateSettings(d, n) && data < 34) return "options read from the end mark";
  if (const auto names = parsePatternNamesReply(d, n)) {
    if (names->entries.size() > PatternNamesMaximum) return "pattern names past 250";
    if (data < 10 + 16 * names->entries.size()) return "pattern names past the data";
    (void)currentPatternLine(names->current, names->entries);
  }
  if (const auto page = parsePatternListPage(d, n)) {
    // Page entries take 16 bytes each after 13, so two entries need 45 data bytes. A page number
    // beyond lastPage must come marked bad.
    if (data < 13 + 16 * page->entries.size()) return "page entries past the data";
    if (page->page > page->lastPage && !page->bad) return "a page past the last is not bad";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> parseRemoteAndCheck(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return std::nullopt;
  const std::size_t selector = data[0];
  std::vector<std::uint8_t> frame;
  if (selector < std::size(Kinds)) {
    const Kind& kind = Kinds[selector];
    // The payload length counts the letters and every input byte after byte 0. Kind 'O' with its
    // two letters and an 11-byte input gives 2 + 10 = 12, written low byte first.
    const std::size_t payload = kind.letters.size() + (size - 1);
    frame = {0x55, 0x3E, 0x55, static_cast<std::uint8_t>(kind.type), static_cast<std::uint8_t>(payload & 0xFF),
             static_cast<std::uint8_t>((payload >> 8) & 0xFF)};
    for (char c : kind.letters) frame.push_back(static_cast<std::uint8_t>(c));
  }
  // Byte 0 is never part of the frame, whichever way it was chosen.
  frame.insert(frame.end(), data + 1, data + size);
  // The parsers get exactly the frame's bytes: a read past them is a sanitizer report.
  frame.shrink_to_fit();
  return checkAll(frame);
}
