#pragma once
// Owning singly linked list with a cursor, for the layout editor's lists of saved values and
// box corners. Append() puts the new item right after the cursor and moves the cursor to it;
// filled from empty in one pass, the items therefore go to the end in order. Next() never moves
// past the last item: there it returns null and the cursor stays, so Current() still gives the
// last item. Items appended after a Rewind() are inserted, never put in place of the ones that
// followed the cursor.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

template <typename T>
class TSglList {
 public:
  TSglList() = default;
  TSglList(const TSglList&) = delete;
  TSglList& operator=(const TSglList&) = delete;
  TSglList(TSglList&& other) noexcept { swap(other); }
  TSglList& operator=(TSglList&& other) noexcept {
    if (this != &other) {
      Clear();
      swap(other);
    }
    return *this;
  }
  ~TSglList() = default;

  bool IsEmpty() const { return items_.empty(); }
  std::size_t Count() const { return items_.size(); }

  // A null item is refused (the list would read it as its end).
  void Append(std::unique_ptr<T> item) {
    if (!item) return;
    const std::size_t at = items_.empty() ? 0 : cursor_ + 1;
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    cursor_ = at;
  }

  void Rewind() { cursor_ = 0; }

  T* Current() const { return items_.empty() ? nullptr : items_[cursor_].get(); }

  T* Next() {
    if (items_.empty() || cursor_ + 1 >= items_.size()) return nullptr;
    ++cursor_;
    return items_[cursor_].get();
  }

  // Frees every item; the list is empty.
  void Clear() {
    items_.clear();
    cursor_ = 0;
  }

  // Plain iteration for callers that do not need the cursor.
  template <typename Visitor>
  void ForEach(Visitor&& visit) const {
    for (const auto& item : items_) visit(*item);
  }

 private:
  void swap(TSglList& other) noexcept {
    std::swap(items_, other.items_);
    std::swap(cursor_, other.cursor_);
  }

  std::vector<std::unique_ptr<T>> items_;
  std::size_t cursor_ = 0;  // meaningful only while the list has items
};
