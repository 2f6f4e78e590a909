#pragma once
// Doubly linked list with a single cursor. The cursor rules are relied on by nearly every
// caller: Next() and Previous() never move past either end, so Current() after a walk
// returns the last item again; Append() and InsertBeforeCurrent() move the cursor to the new
// node; RemoveCurrent() moves it to the following node, or to the preceding one when the
// removed node was the last.
//
// An owning list (the default) frees its items; a borrowing list (TDblRefList) only points at
// items that live elsewhere, which is what a list "started afresh over another list's items"
// needs. Stitch data does not go through this list: it has its own contiguous storage.

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

enum class ItemOwnership { Owning, Borrowing };

template <typename T, ItemOwnership Ownership = ItemOwnership::Owning>
class TDblList {
 public:
  using Holder = std::conditional_t<Ownership == ItemOwnership::Owning, std::unique_ptr<T>, T*>;

  class Node {
    friend class TDblList;
    Holder data{};
    Node* previous = nullptr;
    Node* next = nullptr;
    T* item() const {
      if constexpr (Ownership == ItemOwnership::Owning) return data.get();
      else return data;
    }
  };

  TDblList() = default;
  TDblList(const TDblList&) = delete;
  TDblList& operator=(const TDblList&) = delete;
  TDblList(TDblList&& other) noexcept { swap(other); }
  TDblList& operator=(TDblList&& other) noexcept {
    if (this != &other) {
      Clear();
      swap(other);
    }
    return *this;
  }
  ~TDblList() { Clear(); }

  bool IsEmpty() const { return first_ == nullptr; }

  // Frees every node (and, in an owning list, every item).
  void Clear() {
    Node* node = first_;
    while (node) {
      Node* following = node->next;
      delete node;
      node = following;
    }
    first_ = cursor_ = last_ = nullptr;
  }

  void Append(Holder item) {
    Node* node = new Node;
    node->data = std::move(item);
    node->previous = last_;
    if (last_) last_->next = node;
    else first_ = node;
    last_ = node;
    cursor_ = node;
  }

  // In a list that has nodes but no cursor the new node goes to the front.
  Node* InsertBeforeCurrent(Holder item) {
    Node* node = new Node;
    node->data = std::move(item);
    Node* before = cursor_ ? cursor_ : first_;
    if (!before) {
      first_ = last_ = node;
    } else {
      node->next = before;
      node->previous = before->previous;
      if (before->previous) before->previous->next = node;
      else first_ = node;
      before->previous = node;
    }
    cursor_ = node;
    return node;
  }

  void RemoveCurrent() {
    Node* node = cursor_;
    if (!node) return;
    if (node->previous) node->previous->next = node->next;
    else first_ = node->next;
    if (node->next) node->next->previous = node->previous;
    else last_ = node->previous;
    cursor_ = node->next ? node->next : node->previous;
    delete node;
  }

  void SetCurrentNode(Node* node) { cursor_ = node; }
  Node* GetCurrentNode() const { return cursor_; }

  T* Current() const { return cursor_ ? cursor_->item() : nullptr; }

  T* Next() {
    if (!cursor_ || !cursor_->next) return nullptr;
    cursor_ = cursor_->next;
    return cursor_->item();
  }

  T* Previous() {
    if (!cursor_ || !cursor_->previous) return nullptr;
    cursor_ = cursor_->previous;
    return cursor_->item();
  }

  T* PeekNext() const { return cursor_ && cursor_->next ? cursor_->next->item() : nullptr; }
  T* PeekPrevious() const {
    return cursor_ && cursor_->previous ? cursor_->previous->item() : nullptr;
  }

  // Stores the new item in the cursor node and hands the old one back to the caller.
  // Without a cursor nothing changes and the new item comes back.
  Holder ReplaceCurrent(Holder item) {
    if (!cursor_) return item;
    std::swap(cursor_->data, item);
    return item;
  }

  void Rewind() { cursor_ = first_; }

  // Forgets every node without freeing any item. An owning list hands its items to the
  // caller, so nothing is leaked and nothing is freed twice.
  std::vector<Holder> Reset() {
    std::vector<Holder> items;
    Node* node = first_;
    while (node) {
      Node* following = node->next;
      items.push_back(std::move(node->data));
      delete node;
      node = following;
    }
    first_ = cursor_ = last_ = nullptr;
    return items;
  }

  // Plain iteration for callers that do not need the cursor.
  template <typename Visitor>
  void ForEach(Visitor&& visit) const {
    for (Node* node = first_; node; node = node->next) visit(*node->item());
  }

 private:
  void swap(TDblList& other) noexcept {
    std::swap(first_, other.first_);
    std::swap(cursor_, other.cursor_);
    std::swap(last_, other.last_);
  }

  Node* first_ = nullptr;
  Node* cursor_ = nullptr;
  Node* last_ = nullptr;
};

template <typename T>
using TDblRefList = TDblList<T, ItemOwnership::Borrowing>;
