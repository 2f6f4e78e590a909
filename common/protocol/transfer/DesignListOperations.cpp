/*
 * Parses the machine's design replies into MachineDesign values and applies them to a DesignList.
 * Both confirmation readers go through readConfirmation and differ only in the number's width and
 * where the name starts. readPatternNames8 reads a table of 16-byte entries. While confirming, the
 * list functions match entries by host and loose name. After that they match by exact number and
 * name, since confirming copies the machine's name into the entry.
 */
#include "common/protocol/transfer/DesignListOperations.h"

#include <algorithm>
#include <cctype>

#include "common/protocol/FrameView.h"

namespace {

constexpr std::size_t MaximumNameEntries = 99;
constexpr std::size_t NameEntrySize = 16;
constexpr std::size_t NameEntriesOffset = 10;

std::string nameUpToZero(ByteView frame, std::size_t offset, std::size_t count) {
  std::string name;
  // Stops at a zero byte, after count bytes or at the frame's end, whichever comes first.
  for (std::size_t i = 0; i < count && offset + i < frame.size(); ++i) {
    if (frame[offset + i] == 0) break;
    name.push_back(static_cast<char>(frame[offset + i]));
  }
  return name;
}

std::optional<MachineDesign> readConfirmation(ByteView frame, std::optional<std::int32_t> number,
                                              std::size_t nameOffset) {
  // Stitches are 24 bits, a u16 at name + 8 and a high byte at name + 10: low 0x3039 with high
  // 0x01 gives 0x013039, which is 77881.
  const auto stitches = le::read<std::uint16_t>(frame, nameOffset + 8);
  const auto high = le::u8(frame, nameOffset + 10);
  if (!number || !stitches || !high) return std::nullopt;
  MachineDesign design;
  design.number = *number;
  design.name = nameUpToZero(frame, nameOffset, 8);
  design.stitches = static_cast<std::int32_t>(*stitches | (static_cast<std::uint32_t>(*high) << 16));
  return design;
}

bool isTrimmed(unsigned char c) { return c <= 0x20; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isTrimmed(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && isTrimmed(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

std::string lowerExtension(std::string_view path) {
  // Only '/' separates folders here; "/d/Rose.DAT" gives ".dat", and a name without a dot gives an
  // empty string.
  const std::size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return {};
  std::string extension(name.substr(dot));
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

}  // namespace

std::optional<MachineDesign> readConfirmation8(ByteView received) {
  const ByteView frame = replyData(received).bytes();
  const auto number = le::u8(frame, 9);
  return readConfirmation(frame, number ? std::optional<std::int32_t>(*number) : std::nullopt, 10);
}

std::optional<MachineDesign> readConfirmation16(ByteView received) {
  const ByteView frame = replyData(received).bytes();
  const auto number = le::u16(frame, 9);
  return readConfirmation(frame, number ? std::optional<std::int32_t>(*number) : std::nullopt, 11);
}

std::optional<MachineDesignList> readPatternNames8(ByteView received) {
  const ByteView frame = replyData(received).bytes();
  const auto current = le::u8(frame, 9);
  // Only a missing current byte fails; a current of 0 still yields the list.
  if (!current) return std::nullopt;
  MachineDesignList list;
  list.current = *current;
  for (std::size_t k = 0; k < MaximumNameEntries; ++k) {
    const std::size_t at = NameEntriesOffset + NameEntrySize * k;
    if (!le::fits(frame.size(), at, NameEntrySize)) break;
    if (frame[at] == 0) break;
    MachineDesign design;
    design.number = frame[at];
    // Zero bytes become blanks, so every name read here has exactly 8 characters.
    for (std::size_t i = 2; i < 10; ++i) design.name.push_back(frame[at + i] == 0 ? ' ' : static_cast<char>(frame[at + i]));
    design.stitches = static_cast<std::int32_t>(frame[at + 12] | (frame[at + 13] << 8) | (frame[at + 14] << 16));
    list.designs.push_back(std::move(design));
  }
  return list;
}

bool isNotADesignPath(std::string_view path) {
  const std::string extension = lowerExtension(path);
  return extension == ".dat" || extension == ".uxy" || extension == ".u01";
}

bool sameNameLoosely(std::string_view a, std::string_view b) {
  a = trimmed(a);
  b = trimmed(b);
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
  });
}

void addSentDesign(DesignList& list, TEmbThumbnail entry) {
  // Clearing number and stitches makes the entry pending; the front of the list holds the newest
  // entry.
  entry.designNumber = 0;
  entry.designStitches = 0;
  entry.inMachine = false;
  list.insert(list.begin(), std::move(entry));
}

bool confirmSentDesign(DesignList& list, std::string_view host, const MachineDesign& design, bool sidecarSent) {
  // The loop runs front to back, so only the newest matching pending entry of this host is
  // confirmed.
  for (TEmbThumbnail& entry : list) {
    if (entry.machineHost != host || !entry.pending()) continue;
    if (sidecarSent && !sameNameLoosely(design.name, entry.designName)) continue;
    entry.designNumber = design.number;
    entry.designStitches = design.stitches;
    // The machine's name replaces the file's name, so later exact-name matches use the machine's
    // bytes.
    entry.designName = design.name;
    return true;
  }
  return false;
}

std::optional<std::string> reconcileDesignList(DesignList& list, std::string_view host,
                                               const MachineDesignList& machine, bool sidecarSent,
                                               DesignNumberWidth width) {
  if (machine.current == 0) return std::nullopt;
  // Flags of every host are cleared, but only this host's entries are removed below.
  for (TEmbThumbnail& entry : list) entry.inMachine = false;
  for (const MachineDesign& design : machine.designs) {
    for (TEmbThumbnail& entry : list) {
      if (entry.machineHost != host) continue;
      // Unlike confirmSentDesign, every matching pending entry of this host can take the current
      // number here.
      if (entry.pending() && design.number == machine.current &&
          (!sidecarSent || sameNameLoosely(design.name, entry.designName))) {
        entry.designNumber = machine.current;
        entry.designStitches = design.stitches;
        entry.designName = design.name;
      }
      // An entry counts as held only on an exact number and name match; a held entry whose path is
      // not a design stays unflagged, so it is removed below.
      if (design.number == entry.designNumber && design.name == entry.designName)
        entry.inMachine = !isNotADesignPath(entry.designPath);
    }
  }
  // Pending entries of this host that took no number are removed as well.
  std::erase_if(list, [&](const TEmbThumbnail& entry) { return entry.machineHost == host && !entry.inMachine; });

  for (const TEmbThumbnail& entry : list) {
    if (entry.machineHost != host) continue;
    // Eight-bit lists compare only the low byte: an entry numbered 300 (0x12C) matches current 44
    // (0x2C).
    const bool same = width == DesignNumberWidth::Eight ? (entry.designNumber & 0xFF) == machine.current
                                                        : entry.designNumber == machine.current;
    if (same) return entry.designPath;
  }
  return std::nullopt;
}

DesignFileLookup findCurrentDesignFile(const DesignList& list, std::string_view host, std::int32_t number,
                                       std::string_view name, std::int32_t stitches) {
  DesignFileLookup lookup;
  // When the newest entry's path is not a design, no search is made.
  if (!list.empty() && isNotADesignPath(list.front().designPath)) {
    lookup.suspended = true;
    return lookup;
  }
  for (const TEmbThumbnail& entry : list) {
    // The first entry matching all four fields wins; an empty list gives no path and is not
    // suspended.
    if (entry.designNumber == number && entry.designName == name && entry.designStitches == stitches &&
        entry.machineHost == host) {
      lookup.path = entry.designPath;
      break;
    }
  }
  return lookup;
}
