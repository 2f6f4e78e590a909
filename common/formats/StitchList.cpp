/*
 * Implements StitchList on a malloc/realloc block of plain two-byte records, so copying, growing
 * and shifting are raw memory operations. Copy and move carry the cursor with the records. The
 * editing methods shift records with memmove and then place the cursor by the header's rules. The
 * navigation methods only read or move the cursor.
 */
#include "common/formats/StitchList.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// The raw memcpy, memmove, realloc and free below are valid only for records like these.
static_assert(std::is_trivially_copyable_v<StitchRecord> && std::is_trivially_destructible_v<StitchRecord>);

StitchList::StitchList(const StitchList& other) : cursor_(other.cursor_) {
  reallocate(other.size_);
  if (other.size_ != 0) std::memcpy(records_, other.records_, other.size_ * sizeof(StitchRecord));
  size_ = other.size_;
}

StitchList::StitchList(StitchList&& other) noexcept
    : records_(std::exchange(other.records_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      cursor_(std::exchange(other.cursor_, NoCursor)) {}

StitchList& StitchList::operator=(const StitchList& other) {
  if (this == &other) return *this;
  // When the block is too small, it is freed first so realloc starts from null and copies no old
  // records; if that throws, the list is left empty but valid.
  if (capacity_ < other.size_) {
    std::free(records_);
    records_ = nullptr;
    capacity_ = 0;
    size_ = 0;
    reallocate(other.size_);
  }
  if (other.size_ != 0) std::memcpy(records_, other.records_, other.size_ * sizeof(StitchRecord));
  size_ = other.size_;
  cursor_ = other.cursor_;
  return *this;
}

StitchList& StitchList::operator=(StitchList&& other) noexcept {
  if (this == &other) return *this;
  std::free(records_);
  records_ = std::exchange(other.records_, nullptr);
  size_ = std::exchange(other.size_, 0);
  capacity_ = std::exchange(other.capacity_, 0);
  cursor_ = std::exchange(other.cursor_, NoCursor);
  return *this;
}

StitchList::~StitchList() { std::free(records_); }

// Only the records are compared; cursor and capacity are ignored.
bool operator==(const StitchList& a, const StitchList& b) {
  return a.size_ == b.size_ && (a.size_ == 0 || std::memcmp(a.records_, b.records_, a.size_ * sizeof(StitchRecord)) == 0);
}

void StitchList::reallocate(std::size_t capacity) {
  if (capacity == capacity_) return;
  // Zero is freed by hand because realloc with size zero is implementation-defined. On failure
  // realloc leaves the old block in place, and the list keeps it.
  if (capacity == 0) {
    std::free(records_);
    records_ = nullptr;
    capacity_ = 0;
    return;
  }
  // Large blocks are remapped by realloc rather than copied.
  void* moved = std::realloc(records_, capacity * sizeof(StitchRecord));
  if (!moved) throw std::bad_alloc();
  records_ = static_cast<StitchRecord*>(moved);
  capacity_ = capacity;
}

void StitchList::grow(std::size_t needed) {
  // Capacity 0 grows to 1 and 4 grows to 8; a larger need wins.
  std::size_t capacity = capacity_ == 0 ? 1 : 2 * capacity_;
  if (capacity < needed) capacity = needed;
  reallocate(capacity);
}

void StitchList::Reserve(std::size_t count) {
  if (count > capacity_) reallocate(count);
}

void StitchList::ShrinkToFit() { reallocate(size_); }

void StitchList::Truncate(std::size_t count) {
  if (count >= size_) return;
  size_ = count;
  // With size 10 and cursor 8, Truncate(5) puts the cursor on 4; Truncate(0) leaves no cursor.
  if (cursor_ != NoCursor && cursor_ >= size_) cursor_ = size_ == 0 ? NoCursor : size_ - 1;
}

void StitchList::InsertBeforeCurrent(StitchRecord record) {
  // Without a cursor the record goes to index 0; in an empty list the memmove moves nothing.
  const std::size_t at = cursor_ == NoCursor ? 0 : cursor_;
  if (size_ == capacity_) grow(size_ + 1);
  std::memmove(records_ + at + 1, records_ + at, (size_ - at) * sizeof(StitchRecord));
  records_[at] = record;
  ++size_;
  cursor_ = at;
}

void StitchList::RemoveCurrent() {
  if (cursor_ == NoCursor) return;
  // The following record slides into the cursor's index, so the cursor now stands on it; removing
  // index 2 of 3 moves the cursor back to 1.
  std::memmove(records_ + cursor_, records_ + cursor_ + 1, (size_ - cursor_ - 1) * sizeof(StitchRecord));
  --size_;
  if (size_ == 0) cursor_ = NoCursor;
  else if (cursor_ == size_) cursor_ = size_ - 1;
}

bool StitchList::ReplaceCurrent(StitchRecord record) {
  if (cursor_ == NoCursor) return false;
  records_[cursor_] = record;
  return true;
}

const StitchRecord* StitchList::Next() {
  // At the last record nothing is returned and the cursor stays put.
  if (cursor_ == NoCursor || cursor_ + 1 >= size_) return nullptr;
  return &records_[++cursor_];
}

const StitchRecord* StitchList::Previous() {
  if (cursor_ == NoCursor || cursor_ == 0) return nullptr;
  return &records_[--cursor_];
}

const StitchRecord* StitchList::PeekNext() const {
  if (cursor_ == NoCursor || cursor_ + 1 >= size_) return nullptr;
  return &records_[cursor_ + 1];
}

const StitchRecord* StitchList::PeekPrevious() const {
  if (cursor_ == NoCursor || cursor_ == 0) return nullptr;
  return &records_[cursor_ - 1];
}
