#pragma once
// The one decoder behind every design reader: a file's bytes in, stitch records out.
//
// The list gets the opening colour change of block 1 first, then for each record:
//  - a move that is not zero: the record's control record, if it has one (a colour change
//    takes its block's counter colour), then the move;
//  - a zero move with a control kind: an end appends [0x80, 0] (Brd and Zsk: in place of a
//    colour change that was the record just before), a colour change appends its block's
//    looked-up colour, a jump appends [0x82, 0] [0, 0] or nothing (TapeReadPolicy);
//  - a zero move without one: a null stitch [0, 0].
// Reading stops after the end record. A partial record at the end of the file is ignored.
//
// Brd and Zsk magnitudes are read as unsigned bytes. One over 121 on either axis splits the
// record into k = the smallest count of pieces of at most 121 (both axes cut alike, pieces
// as equal as whole numbers allow, the earlier ones the smaller): the first piece has the
// record's kind (a stitch, or a jump after the record's jump marker), the rest are jumps. For
// 122..242 that is the familiar halving: 125 gives 62 then 63.

#include "common/core/Bytes.h"
#include "common/formats/BlockColourRule.h"
#include "common/formats/StitchList.h"
#include "common/formats/TapeReadPolicy.h"
#include "common/formats/TapeRecord.h"

#include <cstdint>

// The decoder fed as a file is read: the bytes go in as they come, in pieces of any size, so
// that a design is never held twice (as bytes and as records) while it is read.
class TapeStreamDecoder {
 public:
  // `fileSize` (the whole file, header included) sizes the list's room once; the opening
  // colour change is appended here.
  TapeStreamDecoder(const TapeReadPolicy& policy, BlockColourRule& colours, StitchList& list, std::uint64_t fileSize);
  TapeStreamDecoder(const TapeStreamDecoder&) = delete;
  TapeStreamDecoder& operator=(const TapeStreamDecoder&) = delete;

  // The next bytes of the file. Bytes after the end record are ignored.
  void Feed(ByteView bytes);
  // After the last piece: a design whose first record never synced, and the list's room.
  void Finish();
  // The end record has been read; the rest of the file gives nothing.
  bool Ended() const { return phase_ == Phase::Done; }

 private:
  enum class Phase { Header, Lead, LeadSkip, Records, Done };

  void lead(ByteView& bytes);
  void records(const std::uint8_t* p, std::size_t count);
  const std::uint8_t* zorvoBatch(const std::uint8_t* p, const std::uint8_t* end);
  const std::uint8_t* brdBatch(const std::uint8_t* p, const std::uint8_t* end);
  const std::uint8_t* zskBatch(const std::uint8_t* p, const std::uint8_t* end);
  template <std::uint32_t (*word)(const std::uint8_t*),
            StitchRecord* (TapeStreamDecoder::*one)(const std::uint8_t*, StitchRecord*), std::ptrdiff_t flagsAt>
  const std::uint8_t* batch(const std::uint8_t* p, const std::uint8_t* end);
  StitchRecord* zorvoOne(const std::uint8_t* r, StitchRecord* out);
  StitchRecord* brdOne(const std::uint8_t* r, StitchRecord* out);
  StitchRecord* zskOne(const std::uint8_t* r, StitchRecord* out);
  void zorvoRecord(const std::uint8_t* r);
  void brdRecord(const std::uint8_t* r);
  void zskRecord(const std::uint8_t* r);
  void firstZorvoRecord();

  void appendControl(TapeControl control);
  void appendEnd(bool previousWasColourChange);
  void take(TapeControl control, int dx, int dy, bool previousWasColourChange);
  void takeLong(TapeControl control, int mx, int my, bool negativeX, bool negativeY);
  void takeMagnitudes(TapeControl control, int mx, int my, bool negativeX, bool negativeY,
                      bool previousWasColourChange);

  const TapeReadPolicy& policy_;
  BlockColourRule& colours_;
  StitchList& list_;
  Phase phase_ = Phase::Header;
  std::size_t headerLeft_ = 0;
  std::size_t leadSkipLeft_ = 0;
  // The last three bytes of the body seen while looking for the first Zorvo record.
  std::uint8_t window_[3] = {0, 0, 0};
  // A record split between two pieces.
  std::uint8_t partial_[3] = {0, 0, 0};
  std::size_t partialCount_ = 0;
  std::uint8_t previousFlags_ = 0;
  bool finished_ = false;
};

void decodeTape(ByteView file, const TapeReadPolicy& policy, BlockColourRule& colours, StitchList& list);
