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

#include "common/formats/StitchRecord.h"

class StitchList {
 public:
  static constexpr std::size_t NoCursor = static_cast<std::size_t>(-1);

  StitchList() = default;
  StitchList(const StitchList& other);
  StitchList(StitchList&& other) noexcept;
  StitchList& operator=(const StitchList& other);
  StitchList& operator=(StitchList&& other) noexcept;
  ~StitchList();

  bool IsEmpty() const { return size_ == 0; }
  std::size_t Count() const { return size_; }
  void Clear() {
    size_ = 0;
    cursor_ = NoCursor;
  }
  // Room for `count` records in all; never shrinks.
  void Reserve(std::size_t count);
  // Drops spare capacity, so that a finished list holds two bytes a record.
  void ShrinkToFit();
  // Drops the records from `count` on (a failed read gives back what it appended); the
  // cursor stays where it was when that is still a record.
  void Truncate(std::size_t count);

  void Append(StitchRecord record) {
    if (size_ == capacity_) grow(size_ + 1);
    records_[size_] = record;
    cursor_ = size_++;
  }

  // Bulk appending for decoders, which write records straight into the spare room: Spare()
  // records may be written from AppendPosition() on, then CommitAppend() takes those up to
  // `end` into the list and puts the cursor on the last of them.
  std::size_t Spare() const { return capacity_ - size_; }
  StitchRecord* AppendPosition() { return records_ + size_; }
  void CommitAppend(const StitchRecord* end) {
    const auto count = static_cast<std::size_t>(end - (records_ + size_));
    if (count == 0) return;
    size_ += count;
    cursor_ = size_ - 1;
  }
  // In a list that has records but no cursor the new record goes to the front.
  void InsertBeforeCurrent(StitchRecord record);
  void RemoveCurrent();
  // Stores the record under the cursor; false (nothing changed) without a cursor.
  bool ReplaceCurrent(StitchRecord record);

  void Rewind() { cursor_ = size_ == 0 ? NoCursor : 0; }
  const StitchRecord* Current() const { return cursor_ == NoCursor ? nullptr : &records_[cursor_]; }
  const StitchRecord* Next();
  const StitchRecord* Previous();
  const StitchRecord* PeekNext() const;
  const StitchRecord* PeekPrevious() const;

  // The cursor as a position, for callers that must come back to it (the writers, the viewer).
  std::size_t CursorIndex() const { return cursor_; }
  void SetCursorIndex(std::size_t index) { cursor_ = index < size_ ? index : NoCursor; }

  std::span<const StitchRecord> Records() const { return {records_, size_}; }
  const StitchRecord& operator[](std::size_t index) const { return records_[index]; }
  const StitchRecord* Last() const { return size_ == 0 ? nullptr : &records_[size_ - 1]; }
  std::size_t CapacityBytes() const { return capacity_ * sizeof(StitchRecord); }

  friend bool operator==(const StitchList& a, const StitchList& b);

 private:
  // At least `needed` records of room: doubling, as a vector grows.
  void grow(std::size_t needed);
  void reallocate(std::size_t capacity);

  // Plain two-byte records in memory of our own: a vector would either check its capacity
  // for every record a decoder appends or zero-fill room that is written straight after.
  StitchRecord* records_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::size_t cursor_ = NoCursor;
};
