// The singly linked list: its cursor rules and its ownership of the items.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/core/TSglList.h"

namespace {

using List = TSglList<std::string>;

std::unique_ptr<std::string> item(const char* text) { return std::make_unique<std::string>(text); }

std::string text(const std::string* value) { return value ? *value : "(null)"; }

std::string contents(const List& list) {
  std::string out;
  list.ForEach([&](const std::string& s) { out += s; });
  return out;
}

List listOf(std::initializer_list<const char*> texts) {
  List list;
  for (const char* t : texts) list.Append(item(t));
  return list;
}

TEST(TSglList, AnEmptyListHasNoCurrentAndNoNext) {
  List list;
  EXPECT_EQ(list.Current(), nullptr);
  EXPECT_EQ(list.Next(), nullptr);
  list.Rewind();
  EXPECT_EQ(list.Current(), nullptr);
  EXPECT_EQ(list.Next(), nullptr);
  EXPECT_TRUE(list.IsEmpty());
}

TEST(TSglList, AppendingFromEmptyKeepsOrderAndStandsOnTheLast) {
  List list = listOf({"a", "b", "c"});
  EXPECT_EQ(text(list.Current()), "c");
  list.Rewind();
  EXPECT_EQ(text(list.Current()), "a");
  EXPECT_EQ(text(list.Next()), "b");
  EXPECT_EQ(text(list.Next()), "c");
  EXPECT_EQ(list.Next(), nullptr);
  EXPECT_EQ(text(list.Current()), "c");  // the cursor stays on the last node
  EXPECT_EQ(list.Next(), nullptr);
  EXPECT_EQ(contents(list), "abc");
  EXPECT_EQ(list.Count(), 3u);
}

TEST(TSglList, NextOnTheOnlyNodeKeepsIt) {
  List list = listOf({"a"});
  list.Rewind();
  EXPECT_EQ(list.Next(), nullptr);
  EXPECT_EQ(text(list.Current()), "a");
}

TEST(TSglList, AppendGoesRightAfterTheCursorAndKeepsWhatFollowed) {
  List list = listOf({"a", "b", "c"});
  list.Rewind();
  list.Append(item("x"));
  EXPECT_EQ(text(list.Current()), "x");
  EXPECT_EQ(text(list.Next()), "b");
  EXPECT_EQ(contents(list), "axbc");
}

TEST(TSglList, ClearEmptiesAndTheListCanBeFilledAgain) {
  List list = listOf({"a", "b"});
  list.Clear();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.Current(), nullptr);
  EXPECT_EQ(list.Next(), nullptr);
  list.Append(item("z"));
  list.Rewind();
  EXPECT_EQ(text(list.Current()), "z");
  EXPECT_EQ(contents(list), "z");
}

TEST(TSglList, ANullItemIsNotStored) {
  List list = listOf({"a"});
  list.Append(nullptr);
  EXPECT_EQ(text(list.Current()), "a");
  EXPECT_EQ(contents(list), "a");
}

struct Counted {
  static inline int alive = 0;
  Counted() { ++alive; }
  ~Counted() { --alive; }
};

TEST(TSglList, TheListFreesItsItems) {
  {
    TSglList<Counted> list;
    for (int i = 0; i < 3; ++i) list.Append(std::make_unique<Counted>());
    EXPECT_EQ(Counted::alive, 3);
    TSglList<Counted> moved = std::move(list);
    EXPECT_EQ(Counted::alive, 3);
    moved.Clear();
    EXPECT_EQ(Counted::alive, 0);
    moved.Append(std::make_unique<Counted>());
  }
  EXPECT_EQ(Counted::alive, 0);
}

}  // namespace
