#pragma once
// The machine's folder and design-by-name requests (N "CDI" "CDF" "CDR" "CDS" "CDH" "CDL",
// M "SFR") and the PC's replies. Requests are read from a complete machine frame as the
// assembler delivers it (offsets from its first 'U'); every read stays inside the bytes
// received, and bytes a short frame lacks read as zero, as in a zeroed receive buffer.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/core/Bytes.h"
#include "common/protocol/FrameView.h"

namespace folders {

enum class FolderRequest { None, GoToRoot, ChangeFolder, List, Send, SendWithSidecar, LongName };

// Which folder request a frame is (type 'N' and its three letters); None for anything else.
FolderRequest folderRequestOf(const FrameView& frame);
// True for M "SFR".
bool isNameSearchRequest(const FrameView& frame);

// "CDF": the 8 bytes from offset 9, cut at a zero byte, trailing blanks removed, decoded from
// Latin-1 to UTF-8. Empty when the frame carries no name.
std::string folderNameOf(const FrameView& frame);
// "CDS", "CDH", "CDL": the 13 bytes from offset 9 with every blank removed, ended at the first
// zero byte, decoded from Latin-1 to UTF-8.
std::string listedFileNameOf(const FrameView& frame);

struct NameSearchRequest {
  bool sidecarFirst = false;  // byte 9 was 1; any other value leaves the machine's choice as it was
  std::string name;           // UTF-8, at most MaxSearchNameLength bytes of the frame
};
inline constexpr std::size_t MaxSearchNameLength = 259;
// "SFR": byte 9 and the name from byte 10, ended by a zero byte or by the frame's closing
// 0x0D 0x00. Nothing when the frame ends before byte 9.
std::optional<NameSearchRequest> nameSearchRequestOf(const FrameView& frame);

// One line of a folder listing: the 16-byte name field and the 16-byte label field.
struct FolderListingEntry {
  std::array<std::uint8_t, 16> name{};
  std::array<std::uint8_t, 16> label{};
};
inline constexpr std::size_t MaxListingEntries = 256;
inline constexpr std::uint8_t FolderAttribute = 0x10;
inline constexpr std::uint8_t ArchiveAttribute = 0x20;
inline constexpr std::uint8_t ReadOnlyAttribute = 0x01;

// 'U' '<' 'U' 'N', 32n + 5, "CDR", n names, n labels, 0x0D 0x00 (at most 256 entries are sent).
Bytes buildFolderListingReply(std::span<const FolderListingEntry> entries);
// 'U' '<' 'U' 'N', 265, "CDL", the name in 260 zero-filled bytes, 0x0D 0x00. The name is UTF-8
// and goes out as Latin-1 ('?' for what Latin-1 cannot hold), at most 259 bytes; empty: all zero.
Bytes buildLongNameReply(std::string_view utf8Name);
inline constexpr std::size_t LongNameFieldSize = 260;
// Six zero bytes, 'U' '<' 'U' 'M', 6, "SFR", the count's low 8 bits, 0x0D 0x00.
Bytes buildNameSearchReply(int count);

// UTF-8 to Latin-1; characters beyond Latin-1 and malformed bytes become '?'.
std::string utf8ToLatin1(std::string_view utf8);

}  // namespace folders
