#pragma once
// The layout window's history of edit actions: an undo side and a redo side, holding at most
// `capacity` undoable actions. A push forgets the redo side; a push beyond the capacity
// destroys the oldest action. The history owns every action it holds.

#include <cstddef>
#include <deque>
#include <memory>

#include "lan/lettering/model/TEditActionEmb.h"

class TUdoRdo {
 public:
  // A capacity below 1 counts as 1.
  explicit TUdoRdo(int capacity);

  void Push(std::unique_ptr<TEditActionEmb> action);
  // The action moved to the other side, or null when there is none; the caller then reverts or
  // repeats it. The history keeps it.
  TEditActionEmb* Undo();
  TEditActionEmb* Redo();
  // Ask these first: they change nothing.
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  // The action the next Undo or Redo would give, left where it is; null when there is none.
  const TEditActionEmb* NextUndo() const { return undo_.empty() ? nullptr : undo_.back().get(); }
  const TEditActionEmb* NextRedo() const { return redo_.empty() ? nullptr : redo_.front().get(); }
  int UndoCount() const { return static_cast<int>(undo_.size()); }
  int RedoCount() const { return static_cast<int>(redo_.size()); }
  int Capacity() const { return capacity_; }
  // The newest action on the undo side, still owned by the history; null when there is none.
  TEditActionEmb* NewestUndoable() const { return undo_.empty() ? nullptr : undo_.back().get(); }

 private:
  int capacity_;
  std::deque<std::unique_ptr<TEditActionEmb>> undo_;  // oldest first
  std::deque<std::unique_ptr<TEditActionEmb>> redo_;  // next to redo first
};
