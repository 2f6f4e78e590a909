/*
 * Tests TDblList, an owning doubly linked list with a cursor, through a table of steps. Each step
 * appends its initial items, which leaves the cursor on the last, then runs its operations. It is
 * checked for the list's contents, the item under the cursor, and a log its operations wrote. Two
 * further tests count live items: the list frees each item once, hands replaced or reset items
 * back to the caller, and a TDblRefList over the same items forgets them without freeing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/core/TDblList.h"

namespace {

using List = TDblList<std::string>;

std::unique_ptr<std::string> item(const char* text) { return std::make_unique<std::string>(text); }

// Writes "(null)" for a missing item, so a log shows each move that found no node.
std::string text(const std::string* value) { return value ? *value : "(null)"; }

// Walks the list from its first node without disturbing the test's view of the cursor
// more than a walk does.
std::string contents(List& list) {
  std::string out;
  list.ForEach([&](const std::string& s) { out += s; });
  return out;
}

struct Step {
  const char* name;
  std::vector<const char*> initial;  // appended in order; cursor ends on the last
  // A plain function pointer, which the captureless lambdas in the table convert to.
  void (*operations)(List&, std::string& log);
  const char* expectedContents;
  const char* expectedCurrent;
  const char* expectedLog;
};

const Step steps[] = {
    {"RewindOnEmptyGivesNoCurrent", {},
     [](List& l, std::string& log) { l.Rewind(); log += text(l.Current()); },
     "", "(null)", "(null)"},
    {"NextAtLastKeepsCursor", {"a", "b"},
     [](List& l, std::string& log) { log += text(l.Next()); },
     "ab", "b", "(null)"},
    {"WalkEndsOnLastItem", {"a", "b", "c"},
     [](List& l, std::string& log) {
       // Next returns null at the last node but leaves the cursor there, which is why the walk
       // ends with c current.
       l.Rewind();
       for (auto* p = l.Current(); p; p = l.Next()) log += *p;
     },
     "abc", "c", "abc"},
    {"PreviousAtFirstKeepsCursor", {"a", "b"},
     [](List& l, std::string& log) { l.Rewind(); log += text(l.Previous()); },
     "ab", "a", "(null)"},
    {"RemoveCurrentOnLastMovesToNewLast", {"a", "b", "c"},
     [](List& l, std::string&) { l.RemoveCurrent(); },
     "ab", "b", ""},
    {"RemoveCurrentOnFirstOfTwo", {"a", "b"},
     [](List& l, std::string& log) { l.Rewind(); l.RemoveCurrent(); log += text(l.PeekPrevious()); },
     "b", "b", "(null)"},
    {"RemoveOnlyNodeLeavesEmptyList", {"a"},
     [](List& l, std::string& log) { l.RemoveCurrent(); log += l.IsEmpty() ? "empty" : "not"; },
     "", "(null)", "empty"},
    {"RemoveMiddleMovesToFollowing", {"a", "b", "c"},
     [](List& l, std::string&) { l.Rewind(); l.Next(); l.RemoveCurrent(); },
     "ac", "c", ""},
    {"InsertBeforeFirstBecomesFirst", {"a", "b"},
     [](List& l, std::string& log) {
       // After inserting before the first node, the cursor is on the new node, which has no
       // previous node and has a as its next.
       l.Rewind();
       l.InsertBeforeCurrent(item("x"));
       log += text(l.PeekPrevious()) + text(l.PeekNext());
     },
     "xab", "x", "(null)a"},
    {"InsertIntoEmptyList", {},
     [](List& l, std::string& log) {
       // Append moves the cursor to y, so Previous steps back to x and returns it.
       l.InsertBeforeCurrent(item("x"));
       l.Append(item("y"));
       log += text(l.Previous());
     },
     "xy", "x", "x"},
    {"InsertBeforeMiddle", {"a", "b"},
     [](List& l, std::string&) { l.InsertBeforeCurrent(item("x")); },
     "axb", "x", ""},
    {"PeekDoesNotMove", {"a", "b", "c"},
     [](List& l, std::string& log) { l.Rewind(); l.Next(); log += text(l.PeekNext()) + text(l.PeekPrevious()); },
     "abc", "b", "ca"},
    {"SetCurrentNodeReturnsToSavedNode", {"a", "b", "c"},
     [](List& l, std::string&) {
       // GetCurrentNode hands out the node itself, and SetCurrentNode puts the cursor back on it
       // after the walk.
       l.Rewind();
       auto* saved = l.GetCurrentNode();
       l.Next();
       l.Next();
       l.SetCurrentNode(saved);
     },
     "abc", "a", ""},
    {"ReplaceCurrentHandsBackOldItem", {"a", "b"},
     [](List& l, std::string& log) { auto old = l.ReplaceCurrent(item("z")); log += *old; },
     "az", "z", "b"},
};

void PrintTo(const Step& step, std::ostream* out) { *out << step.name; }

class TDblListCursor : public ::testing::TestWithParam<Step> {};

// Each step starts from a fresh list, so no step depends on another.
TEST_P(TDblListCursor, FollowsCursorRules) {
  const Step& step = GetParam();
  List list;
  for (const char* s : step.initial) list.Append(item(s));
  std::string log;
  step.operations(list, log);
  EXPECT_EQ(contents(list), step.expectedContents);
  EXPECT_EQ(text(list.Current()), step.expectedCurrent);
  EXPECT_EQ(log, step.expectedLog);
}

INSTANTIATE_TEST_SUITE_P(Table, TDblListCursor, ::testing::ValuesIn(steps),
                         [](const auto& info) { return std::string(info.param.name); });

// Items with resources must be destroyed exactly once, whichever way they leave the list.
struct Counted {
  // Shared by both tests below, which each start by expecting it at zero.
  static inline int alive = 0;
  std::string payload = std::string(64, 'x');  // forces a heap allocation
  Counted() { ++alive; }
  ~Counted() { --alive; }
};

TEST(TDblList, OwnsItemsAndFreesEachOnce) {
  {
    TDblList<Counted> list;
    for (int i = 0; i < 5; ++i) list.Append(std::make_unique<Counted>());
    list.Rewind();
    // Removing the first node frees its item at once, so four remain.
    list.RemoveCurrent();
    EXPECT_EQ(Counted::alive, 4);
    auto old = list.ReplaceCurrent(std::make_unique<Counted>());
    EXPECT_EQ(Counted::alive, 5);  // the replaced item is the caller's now
    old.reset();
    list.Clear();
    EXPECT_EQ(Counted::alive, 0);
    // This item stays in the list, so the list's destructor must free it for the count below to
    // reach zero.
    list.Append(std::make_unique<Counted>());
  }
  EXPECT_EQ(Counted::alive, 0);
}

TEST(TDblList, ResetForgetsWithoutFreeing) {
  TDblList<Counted> owner;
  for (int i = 0; i < 3; ++i) owner.Append(std::make_unique<Counted>());

  // A second list over the same items, started afresh: no double free.
  TDblRefList<Counted> view;
  // ForEach passes each item by reference, and the ref list stores only its address.
  owner.ForEach([&](Counted& c) { view.Append(&c); });
  view.Reset();
  EXPECT_TRUE(view.IsEmpty());
  EXPECT_EQ(Counted::alive, 3);

  // An owning list hands its items to the caller instead of leaking them.
  auto items = owner.Reset();
  EXPECT_TRUE(owner.IsEmpty());
  EXPECT_EQ(owner.Current(), nullptr);
  EXPECT_EQ(items.size(), 3u);
  EXPECT_EQ(Counted::alive, 3);
  items.clear();
  EXPECT_EQ(Counted::alive, 0);
}

}  // namespace
