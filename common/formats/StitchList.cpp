#include "common/formats/StitchList.h"

void StitchList::InsertBeforeCurrent(StitchRecord record) {
  const std::size_t at = cursor_ == NoCursor ? 0 : cursor_;
  records_.insert(records_.begin() + static_cast<std::ptrdiff_t>(at), record);
  cursor_ = at;
}

void StitchList::RemoveCurrent() {
  if (cursor_ == NoCursor) return;
  records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(cursor_));
  if (records_.empty()) cursor_ = NoCursor;
  else if (cursor_ == records_.size()) cursor_ = records_.size() - 1;
}

bool StitchList::ReplaceCurrent(StitchRecord record) {
  if (cursor_ == NoCursor) return false;
  records_[cursor_] = record;
  return true;
}

const StitchRecord* StitchList::Next() {
  if (cursor_ == NoCursor || cursor_ + 1 >= records_.size()) return nullptr;
  return &records_[++cursor_];
}

const StitchRecord* StitchList::Previous() {
  if (cursor_ == NoCursor || cursor_ == 0) return nullptr;
  return &records_[--cursor_];
}

const StitchRecord* StitchList::PeekNext() const {
  if (cursor_ == NoCursor || cursor_ + 1 >= records_.size()) return nullptr;
  return &records_[cursor_ + 1];
}

const StitchRecord* StitchList::PeekPrevious() const {
  if (cursor_ == NoCursor || cursor_ == 0) return nullptr;
  return &records_[cursor_ - 1];
}
