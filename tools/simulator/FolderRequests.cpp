/*
 * Builds the machine's folder and search requests (values followed by 0x0D 0x00) and reads the
 * PC's answers at fixed offsets. Each answer is read only after checking the "U<U" start, the type
 * and the letters. PcFrameSplitter buffers the PC's byte stream and cuts it at the 16-bit
 * little-endian length at bytes 4 and 5, so the readers always get whole frames.
 */
#include "tools/simulator/FolderRequests.h"

#include "common/protocol/FrameView.h"
#include "common/protocol/Frames.h"

namespace FolderRequests {
namespace {

// Cuts or pads to exactly `width` bytes: "UP" at width 8 with blanks gives "UP" followed by six
// blanks.
Bytes fixed(const QByteArray& text, int width, char fill) {
  Bytes values(static_cast<std::size_t>(width), static_cast<std::uint8_t>(fill));
  for (int i = 0; i < width && i < text.size(); ++i) values[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(text[i]);
  return values;
}

// Every request's values end with 0x0D 0x00 before they are framed.
Bytes machineRequest(char type, std::string_view letters, const Bytes& values) {
  Bytes withEnd = values;
  withEnd.push_back(0x0D);
  withEnd.push_back(0x00);
  return buildMachineFrame(type, letters, withEnd);
}

FrameView viewOf(const QByteArray& frame) {
  return FrameView(reinterpret_cast<const std::uint8_t*>(frame.constData()), static_cast<std::size_t>(frame.size()));
}

// Nine bytes at least, because values start at byte 9.
bool isPcFrame(const FrameView& view, char type, std::string_view letters) {
  return view.size() >= 9 && view.u8(0) == 'U' && view.u8(1) == '<' && view.u8(2) == 'U' && view.is(type, letters);
}

}  // namespace

Bytes goToRoot() { return machineRequest('N', "CDI", {}); }
Bytes changeFolder(const QByteArray& name) { return machineRequest('N', "CDF", fixed(name, 8, ' ')); }
Bytes list() { return machineRequest('N', "CDR", {}); }
Bytes fetch(const QByteArray& listedName, bool withSidecar) {
  return machineRequest('N', withSidecar ? "CDH" : "CDS", fixed(listedName, 13, '\0'));
}
Bytes longName(const QByteArray& listedName) { return machineRequest('N', "CDL", fixed(listedName, 13, '\0')); }
Bytes searchByName(const QByteArray& name, bool sidecarFirst) {
  Bytes values{static_cast<std::uint8_t>(sidecarFirst ? 1 : 0)};
  values.insert(values.end(), name.begin(), name.end());
  values.push_back(0);
  return machineRequest('M', "SFR", values);
}

// Drops every blank and stops at the first zero: "ABC     .DST" gives "ABC.DST".
QByteArray ListedEntry::requestName() const {
  QByteArray out;
  for (char c : name) {
    if (c == '\0') break;
    if (c != ' ') out += c;
  }
  return out;
}

std::optional<QList<ListedEntry>> listingIn(const QByteArray& frame) {
  const FrameView view = viewOf(frame);
  if (!isPcFrame(view, 'N', "CDR")) return std::nullopt;
  const int length = view.lengthField().value_or(0);
  // The length covers 5 bytes beyond the entries, and each entry takes 32 bytes: 16 in the name
  // area and 16 in the label area. A length of 69 gives 2 entries, with names at 9 and 25 and
  // labels at 41 and 57.
  if (length < 5 || (length - 5) % 32 != 0 || frame.size() < 6 + length) return std::nullopt;
  const int count = (length - 5) / 32;
  QList<ListedEntry> entries;
  for (int i = 0; i < count; ++i) {
    ListedEntry entry;
    entry.name = frame.mid(9 + 16 * i, 12);
    // The attribute is the last byte of the entry's 16-byte name slot.
    entry.attributes = static_cast<std::uint8_t>(frame[9 + 16 * i + 15]);
    entry.label = frame.mid(9 + 16 * count + 16 * i, 16);
    entries.append(entry);
  }
  return entries;
}

std::optional<QByteArray> longNameIn(const QByteArray& frame) {
  const FrameView view = viewOf(frame);
  // The long name is a fixed 260-byte field at byte 9; a shorter frame is refused.
  if (!isPcFrame(view, 'N', "CDL") || frame.size() < 9 + 260) return std::nullopt;
  const QByteArray field = frame.mid(9, 260);
  const qsizetype end = field.indexOf('\0');
  return end < 0 ? field : field.left(end);
}

std::optional<int> searchCountIn(const QByteArray& frame) {
  const FrameView view = viewOf(frame);
  if (!isPcFrame(view, 'M', "SFR")) return std::nullopt;
  auto count = view.u8(9);
  // Nothing when the frame has no byte 9.
  if (!count) return std::nullopt;
  return *count;
}

bool DesignBlock::looksLikeSidecar() const {
  return number == 1 && count == 1 && data.startsWith(QByteArray("\x55\xAA\x55\xAA", 4));
}

std::optional<DesignBlock> designBlockIn(const QByteArray& frame) {
  const FrameView view = viewOf(frame);
  if (!isPcFrame(view, 'M', "PPS")) return std::nullopt;
  auto number = view.u16(9);
  auto count = view.u16(11);
  // Only a frame carrying a full 3072-byte block is taken.
  if (!number || !count || frame.size() < 13 + 3072) return std::nullopt;
  return DesignBlock{*number, *count, frame.mid(13, 3072)};
}

Bytes blockAnswer(char answer) {
  return machineRequest('M', "PPR", Bytes{0, 0, 0, 0, static_cast<std::uint8_t>(answer)});
}

QList<QByteArray> PcFrameSplitter::feed(const QByteArray& bytes) {
  pending_ += bytes;
  QList<QByteArray> frames;
  while (true) {
    const qsizetype start = pending_.indexOf(QByteArray("U<U", 3));
    if (start < 0) {
      // Keep a possible start split across reads.
      pending_ = pending_.right(2);
      return frames;
    }
    pending_.remove(0, start);
    if (pending_.size() < 6) return frames;
    // The frame is 6 bytes plus this length: a length of 8197 is the 8203-byte listing.
    const int length = static_cast<std::uint8_t>(pending_[4]) | (static_cast<std::uint8_t>(pending_[5]) << 8);
    if (pending_.size() < 6 + length) return frames;
    frames.append(pending_.left(6 + length));
    pending_.remove(0, 6 + length);
  }
}

QString describe(const QList<ListedEntry>& entries) {
  QString text;
  for (const ListedEntry& entry : entries) {
    QByteArray shown = entry.name;
    // Zero fill is shown as blanks.
    shown.replace('\0', ' ');
    QByteArray label = entry.label;
    for (char& c : label)
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '.';
    text += QStringLiteral("%1  %2  %3\n")
                .arg(QString::fromLatin1(shown))
                .arg(entry.attributes, 2, 16, QChar('0'))
                .arg(entry.isFolder() ? QString() : QString::fromLatin1(label));
  }
  return text;
}

}  // namespace FolderRequests
