#pragma once
// A design in memory: stitch records in sewing order, stored contiguously (two bytes a
// record), with one cursor. The cursor rules are those of TDblList, so code written against
// either reads the same: Next() and Previous() never move past an end; Append() and
// InsertBeforeCurrent() put the cursor on the new record; RemoveCurrent() moves it to the
// following record, or to the preceding one when the removed record was the last.
// Inserting and removing move the records behind the cursor, which is fine for the editor's
// single-record changes; the codecs only append.
//
// A list read from a design file starts with a colour change that the file does not hold
// (the colour of block 1); writers leave that first record out again.

#include <cstddef>
#include <span>
#include <vector>

#include "common/formats/StitchRecord.h"

class StitchList {
 public:
  static constexpr std::size_t NoCursor = static_cast<std::size_t>(-1);

  bool IsEmpty() const { return records_.empty(); }
  std::size_t Count() const { return records_.size(); }
  void Clear() {
    records_.clear();
    cursor_ = NoCursor;
  }
  void Reserve(std::size_t count) { records_.reserve(count); }
  // Drops spare capacity, so that a finished list holds two bytes a record.
  void ShrinkToFit() { records_.shrink_to_fit(); }

  void Append(StitchRecord record) {
    records_.push_back(record);
    cursor_ = records_.size() - 1;
  }
  // In a list that has records but no cursor the new record goes to the front.
  void InsertBeforeCurrent(StitchRecord record);
  void RemoveCurrent();
  // Stores the record under the cursor; false (nothing changed) without a cursor.
  bool ReplaceCurrent(StitchRecord record);

  void Rewind() { cursor_ = records_.empty() ? NoCursor : 0; }
  const StitchRecord* Current() const { return cursor_ == NoCursor ? nullptr : &records_[cursor_]; }
  const StitchRecord* Next();
  const StitchRecord* Previous();
  const StitchRecord* PeekNext() const;
  const StitchRecord* PeekPrevious() const;

  // The cursor as a position, for callers that must come back to it (the writers, the viewer).
  std::size_t CursorIndex() const { return cursor_; }
  void SetCursorIndex(std::size_t index) { cursor_ = index < records_.size() ? index : NoCursor; }

  std::span<const StitchRecord> Records() const { return records_; }
  const StitchRecord& operator[](std::size_t index) const { return records_[index]; }
  const StitchRecord* Last() const { return records_.empty() ? nullptr : &records_.back(); }
  std::size_t CapacityBytes() const { return records_.capacity() * sizeof(StitchRecord); }

  friend bool operator==(const StitchList& a, const StitchList& b) { return a.records_ == b.records_; }

 private:
  std::vector<StitchRecord> records_;
  std::size_t cursor_ = NoCursor;
};
