#pragma once
// A machine's side of browsing and fetching designs from the PC: the N "CD?" and M "SFR"
// requests, and the PC's answers read back.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

#include "common/core/Bytes.h"

namespace FolderRequests {

// N "CDI": back to the root of the shared folder.
Bytes goToRoot();
// N "CDF": the folder name in 8 bytes, blank-padded ("..": up).
Bytes changeFolder(const QByteArray& name);
// N "CDR": list the current folder.
Bytes list();
// N "CDS" (or "CDH" with the sidecar first) / "CDL": a file name as listed, 13 bytes.
Bytes fetch(const QByteArray& listedName, bool withSidecar);
Bytes longName(const QByteArray& listedName);
// M "SFR": byte 9 = 1 asks for the sidecar first; the name ends with a zero byte.
Bytes searchByName(const QByteArray& name, bool sidecarFirst);

// One line of a folder listing as the PC sent it.
struct ListedEntry {
  QByteArray name;  // 12 bytes as sent
  std::uint8_t attributes = 0;
  QByteArray label;  // 16 bytes
  bool isFolder() const { return (attributes & 0x10) != 0; }
  // The name as a machine sends it back: blanks removed, ended at a zero byte.
  QByteArray requestName() const;
};

// The PC's answers (frames from 'U' '<' 'U'); nothing when the frame is another one.
std::optional<QList<ListedEntry>> listingIn(const QByteArray& frame);
std::optional<QByteArray> longNameIn(const QByteArray& frame);  // Latin-1, without the zero fill
std::optional<int> searchCountIn(const QByteArray& frame);

// A design block M "PPS": block number, block count and 3072 data bytes.
struct DesignBlock {
  int number = 0;
  int count = 0;
  QByteArray data;
  // The sidecar travels as block 1 of 1 and begins 55 AA 55 AA.
  bool looksLikeSidecar() const;
};
std::optional<DesignBlock> designBlockIn(const QByteArray& frame);
// The machine's answer to a block, M "PPR": bytes 9 to 12 unused, the answer ('Y' for the next
// block) at byte 13, then 0x0D 0x00.
Bytes blockAnswer(char answer);

// Splits the PC's byte stream into frames of any announced size (a folder listing can be
// 8203 bytes, more than a machine frame may have); bytes before a frame start are skipped.
class PcFrameSplitter {
 public:
  QList<QByteArray> feed(const QByteArray& bytes);

 private:
  QByteArray pending_;
};

// A listing for people: "NAME    .EXT  attr  label".
QString describe(const QList<ListedEntry>& entries);

}  // namespace FolderRequests
