/*
 * Turns one fuzz input into a machine frame, or takes it as one, and runs it through the routing,
 * status, pattern-list, message, folder and transfer decoders. It then reads the same bytes as a
 * design-list cache, a search list, a hosts line, an address and a log. Byte 0 picks the
 * FrameKinds entry that wraps the rest, byte 1 sets the conditions checkFrame routes under, and
 * the rest serves as both payload and file text. Calls whose results are dropped are made only so
 * that a crash or hang in them shows.
 */
#include "tools/fuzz/DecoderFuzz.h"

#include <string_view>
#include <vector>

#include "common/core/Bytes.h"
#include "common/protocol/FrameRouting.h"
#include "common/protocol/FrameView.h"
#include "common/protocol/Frames.h"
#include "common/protocol/HostsFile.h"
#include "common/protocol/MachineErrors.h"
#include "common/protocol/MachineLog.h"
#include "common/protocol/MachineStates.h"
#include "common/protocol/MachineStatus.h"
#include "common/protocol/PatternList.h"
#include "common/protocol/folders/FolderFrames.h"
#include "common/protocol/folders/SearchListFile.h"
#include "common/protocol/transfer/DesignBlockFrame.h"
#include "common/protocol/transfer/DesignListEntry.h"
#include "common/protocol/transfer/DesignListOperations.h"

namespace {

// The frame type character and the letters that follow it in the frame built around the payload.
struct FrameKind {
  char type;
  std::string_view letters;
};

// Every frame kind a machine sends that some decoder reads.
constexpr FrameKind FrameKinds[] = {
    {'E', "CR"},  {'E', ""},    {'I', "%C"},  {'I', "%D"},  {'I', "%H"},  {'I', "%I"},  {'I', "%J"},
    {'I', "%G"},  {'I', "G"},   {'M', "DDD"}, {'M', "DDF"}, {'M', "DSE"}, {'M', "DSM"}, {'M', "DSN"},
    {'M', "DSS"}, {'M', "DST"}, {'M', "FD"},  {'M', "MDS"}, {'M', "PF"},  {'M', "PI"},  {'M', "PN"},
    {'M', "POF"}, {'M', "PO"},  {'M', "PPN"}, {'M', "PPM"}, {'M', "PPR"}, {'M', "PPE"}, {'M', "PPF"},
    {'M', "RAD"}, {'M', "RCR"}, {'M', "RRP"}, {'M', "SFR"}, {'N', "CDR"}, {'N', "CDS"}, {'N', "CDH"},
    {'N', "CDF"}, {'N', "CDI"}, {'N', "CDL"}, {'O', "DT"},  {'p', ""},
};
// Selectors from this count up to 255 take the payload as a frame as it stands.
constexpr std::size_t FrameKindCount = sizeof(FrameKinds) / sizeof(FrameKinds[0]);

// The plain set, and the '%' of an escaped byte and the '~' before the hash of a long name.
bool plainLogNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '-' || c == '%' || c == '~';
}

// Each bit of openBits sets one routing condition. The conditions that share a bit range are set
// when any of their bits is set, so 0x02 opens direct move, frame out, needle and offset, and also
// origin and adjust.
std::optional<std::string> checkFrame(const FrameView& frame, std::uint8_t openBits) {
  RoutingConditions conditions;
  conditions.remotePanelOpen = openBits & 0x01;
  conditions.directMoveOpen = openBits & 0x02;
  conditions.createOpen = openBits & 0x04;
  conditions.createFlag = openBits & 0x08;
  conditions.detailOpen = openBits & 0x10;
  conditions.detailedOpen = openBits & 0x20;
  conditions.detailGroupModel = openBits & 0x40;
  conditions.productionControl = openBits & 0x80;
  conditions.frameOutOpen = conditions.needleOpen = conditions.offsetOpen = openBits & 0x03;
  conditions.originOpen = conditions.adjustOpen = openBits & 0x06;
  // Every route must have a name, whatever the conditions.
  if (routeName(routeFrame(frame, conditions)).empty()) return "a route without a name";

  if (auto status = decodeMachineStatus(frame)) {
    // 8 Latin-1 bytes, each at most two in UTF-8.
    if (status->designName.size() > 16) return "a design name longer than its 8 bytes";
    if (status->repeat) repeatCounterText(*status->repeat);
    machineTypeFor(status->typeCode);
  }
  if (auto change = decodeStateFrame(frame)) {
    if (change->repeat) repeatCounterText(*change->repeat);
  }
  machineStateFromFrame(frame);
  if (auto progress = decodeProgressReport(frame)) repeatCounterText(progress->repeat);
  decodeDesignTop(frame);

  if (auto names = decodePatternNames(frame)) {
    if (names->entries.size() > 99) return "more than 99 pattern names";
    for (const PatternListEntry& entry : names->entries)
      designLine(entry.number, entry.name, entry.stitches);
  }
  currentPatternOfPage(frame);
  // Three reads of the same page into one collector must stay within MaxEntries. A collector
  // bounded by the payload must never keep more entries than the default one.
  PatternListCollector pages;
  for (int i = 0; i < 3; ++i) pages.ParsePatternListPage(frame);
  if (pages.entries().size() > PatternListCollector::MaxEntries) return "a pattern list past its bound";
  PatternListCollector payloadPages(PatternListCollector::PageBound::Payload);
  for (int i = 0; i < 3; ++i) payloadPages.ParsePatternListPage(frame);
  if (payloadPages.entries().size() > pages.entries().size()) return "a page read past its payload";

  if (auto message = decodeMachineMessage(frame)) {
    // Text sizes are counted in UTF-8 bytes, at most two per character, hence twice the shown
    // count; the same holds for the folder, listed and search names below.
    if (message->text.size() > 2 * MessageTextShown) return "a message text past its 20 characters";
    datedLogLine(message->stamp, message->text);
  }
  if (auto code = machineErrorCodeOf(frame)) machineErrorLine(*code);

  switch (folders::folderRequestOf(frame)) {
    case folders::FolderRequest::ChangeFolder:
      if (folders::folderNameOf(frame).size() > 16) return "a folder name past its 8 bytes";
      break;
    case folders::FolderRequest::Send:
    case folders::FolderRequest::SendWithSidecar:
    case folders::FolderRequest::LongName: {
      const std::string name = folders::listedFileNameOf(frame);
      // 26 is twice the 13 bytes that a listed name holds.
      if (name.size() > 26 || name.find(' ') != std::string::npos || name.find('\0') != std::string::npos)
        return "a listed name with a blank, a zero or past its 13 bytes";
      break;
    }
    default:
      break;
  }
  if (folders::isNameSearchRequest(frame)) {
    if (auto search = folders::nameSearchRequestOf(frame)) {
      if (search->name.find('\0') != std::string::npos) return "a search name with a zero byte";
      if (search->name.size() > 2 * folders::MaxSearchNameLength) return "a search name past its bound";
    }
  }

  readBlockAnswer(frame.bytes());
  isBlockAcknowledge(frame.bytes());
  // The 8-bit and 16-bit confirmation readers are held to the same bound.
  for (auto design : {readConfirmation8(frame.bytes()), readConfirmation16(frame.bytes())})
    if (design && design->name.size() > 8) return "a confirmed design name past its 8 bytes";
  if (auto list = readPatternNames8(frame.bytes())) {
    if (list->designs.size() > 99) return "more than 99 designs in a names frame";
    // A cache holding one sent design on HEAD_A is reconciled against the decoded list once with
    // each number width. The flag comes from bit 0, then from bit 1.
    DesignList cache;
    TEmbThumbnail pending;
    pending.machineHost = "HEAD_A";
    pending.designName = "ABC";
    pending.designPath = "/designs/ABC.TAP";
    addSentDesign(cache, pending);
    reconcileDesignList(cache, "HEAD_A", *list, openBits & 1, DesignNumberWidth::Eight);
    reconcileDesignList(cache, "HEAD_A", *list, openBits & 2, DesignNumberWidth::Sixteen);
  }
  return std::nullopt;
}

// The payload is also read as file content, and each reader must give well-formed values whatever
// the bytes.
std::optional<std::string> checkFiles(ByteView bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());

  // The design-list cache: what is read is written back whole and reads back the same.
  const DesignList list = parseDesignList(bytes);
  // Writing back what was parsed and parsing it again must give the same list.
  if (parseDesignList(serialiseDesignList(list)) != list) return "a design-list cache that does not read back";
  for (const TEmbThumbnail& entry : list) findCurrentDesignFile(list, entry.machineHost, entry.designNumber,
                                                                entry.designName, entry.designStitches);

  for (const std::string& line : folders::decodeSearchList(bytes)) {
    if (line.empty()) return "an empty search list line";
    if (line.find_first_of("\r\n") != std::string::npos) return "a search list line with a line end in it";
  }

  if (auto entry = parseHostsLine(text)) {
    if (entry->address.empty()) return "a hosts line without an address";
    for (const std::string& name : entry->names)
      if (name.empty() || name.find_first_of(" \t#") != std::string::npos) return "a hosts name with a blank or '#'";
  }
  if (auto address = dottedAddress(text)) {
    // A canonical address must read back as itself.
    if (dottedAddress(*address) != address) return "a dotted address that is not canonical";
  }
  nameOfAddress(text, "127.0.0.2");

  const std::string logName = machineLogFileName(text);
  // The name needs at least five characters so that something precedes .lgh.
  if (logName.size() < 5 || logName.substr(logName.size() - 4) != ".lgh") return "a log name without .lgh";
  const std::string base = logName.substr(0, logName.size() - 4);
  if (base.empty() || base == "." || base == "..") return "a log name that names a folder";
  for (char c : base)
    if (!plainLogNameCharacter(c)) return "a log name with a character outside the plain set";
  MachineLog log;
  // After trim, the log must hold at most MaxLines lines.
  log.setLines(MachineLog::linesFromFileText(text));
  log.trim();
  if (log.lines().size() > MachineLog::MaxLines) return "a log past its line bound";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> decodeAndCheck(const std::uint8_t* data, std::size_t size) {
  // Inputs under two bytes have no selector or open bits and are skipped.
  if (size < 2) return std::nullopt;
  const std::uint8_t selector = data[0];
  const std::uint8_t openBits = data[1];
  const ByteView rest(data + 2, size - 2);

  // FrameKinds has 40 entries, so selectors 0..39 build a frame and 40..255 use the payload
  // unchanged.
  if (selector < FrameKindCount) {
    const FrameKind& kind = FrameKinds[selector];
    const Bytes frame = buildMachineFrame(kind.type, kind.letters, rest);
    // When buildMachineFrame gives nothing, the frame checks are skipped, but the files are still
    // checked.
    if (!frame.empty())
      if (auto broken = checkFrame(FrameView(frame), openBits)) return broken;
  } else {
    if (auto broken = checkFrame(FrameView(rest), openBits)) return broken;
  }
  return checkFiles(rest);
}
