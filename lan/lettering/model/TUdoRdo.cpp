// The layout window's history of edit actions.

#include "lan/lettering/model/TUdoRdo.h"

#include <utility>

TUdoRdo::TUdoRdo(int capacity) : capacity_(capacity < 1 ? 1 : capacity) {}

// A null action is ignored and leaves the redo side as it was.
void TUdoRdo::Push(std::unique_ptr<TEditActionEmb> action) {
  if (!action) return;
  // A new action makes the redo side meaningless, so it is dropped before the push.
  redo_.clear();
  undo_.push_back(std::move(action));
  while (undo_.size() > static_cast<std::size_t>(capacity_)) undo_.pop_front();
}

TEditActionEmb* TUdoRdo::Undo() {
  if (undo_.empty()) return nullptr;
  // The action goes to the front of the redo side, so the next Redo gives it back first.
  redo_.push_front(std::move(undo_.back()));
  undo_.pop_back();
  return redo_.front().get();
}

TEditActionEmb* TUdoRdo::Redo() {
  if (redo_.empty()) return nullptr;
  undo_.push_back(std::move(redo_.front()));
  redo_.pop_front();
  return undo_.back().get();
}
