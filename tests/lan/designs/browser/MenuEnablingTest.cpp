/*
 * Tests the menu rules of the browser. applyMenuEvent takes a MenuState, an event and whether
 * paste is available, and returns the new state; initialMenuState and menuCaption are checked
 * beside it. The helpers build states by enabling commands by index, and describe prints the
 * enabled indices for failure messages. Each event is applied both to the all-on and the all-off
 * state, so that a single table shows what it switches on and what it switches off.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "lan/designs/browser/MenuEnabling.h"

namespace {

using browser::applyMenuEvent;
using browser::MenuCommand;
using browser::MenuEvent;
using browser::MenuState;
using C = MenuCommand;

// only({}) is the default-constructed state, which the tests use as "everything disabled".
MenuState only(std::initializer_list<MenuCommand> enabled) {
  MenuState state;
  for (MenuCommand c : enabled) state.set(c, true);
  return state;
}

MenuState all() {
  MenuState state;
  // This treats the commands as the indices 0 to MenuCommandCount-1, cast to the enum.
  for (std::size_t i = 0; i < browser::MenuCommandCount; ++i) state.set(static_cast<MenuCommand>(i), true);
  return state;
}

// A state with commands 0 and 3 enabled reads "0 3 ".
std::string describe(const MenuState& state) {
  std::string text;
  for (std::size_t i = 0; i < browser::MenuCommandCount; ++i)
    if (state.enabled(static_cast<MenuCommand>(i))) text += std::to_string(i) + " ";
  return text;
}

// Every row starts from everything enabled and from everything disabled, so both what an
// event enables and what it disables show; items the event does not name keep their state.
TEST(MenuEnabling, TheTableOfEvents) {
  struct Row {
    const char* name;
    MenuEvent event;
    bool pasteAvailable;
    MenuState fromAll;   // the state after the event, starting with every item enabled
    MenuState fromNone;  // the same, starting with every item disabled
  };
  // Cut is never turned on, so each "from all" expectation starts from everything except Cut.
  const MenuState everyButCut = [] {
    MenuState s = all();
    s.set(C::EditCut, false);
    return s;
  }();
  const auto allBut = [&](std::initializer_list<MenuCommand> off) {
    MenuState s = everyButCut;
    for (MenuCommand c : off) s.set(c, false);
    return s;
  };
  // For example, "item selected, paste available" switches nothing off from all, and from none
  // turns on Edit, Copy, Delete, Send, Pattern setting and the three pastes. "copy" turns the
  // pastes on even with pasteAvailable false.
  const Row rows[] = {
      {"item selected, paste available", MenuEvent::ItemSelected, true, everyButCut,
       only({C::Edit, C::EditCopy, C::EditDelete, C::Send, C::PatternSetting, C::EditPaste, C::ListPaste, C::TreePaste})},
      {"item selected, no paste", MenuEvent::ItemSelected, false, allBut({C::EditPaste, C::ListPaste, C::TreePaste}),
       only({C::Edit, C::EditCopy, C::EditDelete, C::Send, C::PatternSetting})},
      {"selection removed, paste available", MenuEvent::SelectionRemoved, true,
       allBut({C::EditCopy, C::EditDelete, C::Send, C::PatternSetting}),
       only({C::Edit, C::EditPaste, C::ListPaste, C::TreePaste})},
      {"selection removed, no paste", MenuEvent::SelectionRemoved, false,
       allBut({C::EditCopy, C::EditDelete, C::Send, C::PatternSetting, C::Edit, C::EditPaste, C::ListPaste,
               C::TreePaste}),
       only({})},
      {"list loses focus, paste available", MenuEvent::ListLostFocus, true,
       allBut({C::EditCopy, C::EditDelete, C::Send, C::PatternSetting}),
       only({C::Edit, C::EditPaste, C::ListPaste, C::TreePaste})},
      {"list pop-up with an item, paste available", MenuEvent::ListPopupWithItem, true, everyButCut,
       only({C::EditCopy, C::EditDelete, C::ListCopy, C::ListDelete, C::ListRename, C::ListPatternSetting, C::ListSend,
             C::ListProperty, C::ListPaste})},
      {"list pop-up with an item, no paste", MenuEvent::ListPopupWithItem, false, everyButCut,
       only({C::EditCopy, C::EditDelete, C::ListCopy, C::ListDelete, C::ListRename, C::ListPatternSetting, C::ListSend,
             C::ListProperty})},
      {"list pop-up without an item, paste available", MenuEvent::ListPopupWithoutItem, true,
       allBut({C::EditCopy, C::EditDelete, C::ListCopy, C::ListDelete, C::ListRename, C::ListPatternSetting,
               C::ListSend, C::ListProperty}),
       only({C::EditPaste, C::ListPaste})},
      {"list pop-up without an item, no paste", MenuEvent::ListPopupWithoutItem, false,
       allBut({C::EditCopy, C::EditDelete, C::ListCopy, C::ListDelete, C::ListRename, C::ListPatternSetting,
               C::ListSend, C::ListProperty}),
       only({})},
      {"tree paints, no node selected", MenuEvent::TreePaintNoNode, true,
       allBut({C::EditCopy, C::EditPaste, C::EditDelete, C::TreePaste, C::ListCopy, C::ListPaste, C::ListDelete,
               C::ListRename, C::ListPatternSetting, C::ListProperty}),
       only({})},
      {"tree pop-up, no node selected", MenuEvent::TreePopupNoNode, true,
       allBut({C::EditCopy, C::EditPaste, C::EditDelete, C::ListCopy, C::ListDelete, C::ListRename,
               C::ListPatternSetting, C::ListSend, C::ListProperty}),
       only({})},
      {"copy", MenuEvent::Copied, false, everyButCut, only({C::EditPaste, C::ListPaste, C::TreePaste})},
  };
  for (const Row& row : rows) {
    // Puts the row's name on every failure inside this pass.
    SCOPED_TRACE(row.name);
    const MenuState fromAll = applyMenuEvent(all(), row.event, row.pasteAvailable);
    const MenuState fromNone = applyMenuEvent(MenuState{}, row.event, row.pasteAvailable);
    EXPECT_EQ(fromAll, row.fromAll) << describe(fromAll);
    EXPECT_EQ(fromNone, row.fromNone) << describe(fromNone);
  }
}

// After TreePaintNodeSelected, Edit is on exactly when EditCopy, EditPaste or EditDelete was on,
// and nothing else changes. For example, only({Edit}) comes out with Edit off, and the last row
// shows that ListCopy and TreePaste do not count.
TEST(MenuEnabling, TheTreeEnablesEditExactlyWhenCopyPasteOrDeleteIs) {
  struct Row {
    MenuState before;
    bool edit;
  };
  const Row rows[] = {
      {only({}), false},
      {only({C::Edit}), false},
      {only({C::EditCopy}), true},
      {only({C::EditPaste}), true},
      {only({C::EditDelete}), true},
      {only({C::Edit, C::Send, C::ListCopy, C::TreePaste}), false},
  };
  for (const Row& row : rows) {
    const MenuState after = applyMenuEvent(row.before, MenuEvent::TreePaintNodeSelected, true);
    EXPECT_EQ(after.enabled(C::Edit), row.edit) << describe(row.before);
    // Putting Edit back to its old value and comparing with the old state proves that no other
    // command changed.
    MenuState rest = after;
    rest.set(C::Edit, row.before.enabled(C::Edit));
    EXPECT_EQ(rest, row.before);
  }
}

// ListCopy and ListPaste are not in this list, so their starting state is left unchecked.
TEST(MenuEnabling, ANewBrowserStartsWithTheSelectionCommandsOff) {
  const MenuState state = browser::initialMenuState();
  for (MenuCommand c : {C::Edit, C::EditCopy, C::EditCut, C::EditPaste, C::EditDelete, C::Send, C::PatternSetting,
                        C::ListDelete, C::ListRename, C::ListPatternSetting, C::ListSend, C::ListProperty})
    EXPECT_FALSE(state.enabled(c)) << browser::menuCaption(c);
}

TEST(MenuEnabling, CutStaysDisabledWhateverHappens) {
  // Tries every event value from 0 through ListingFailed, each with and without paste.
  for (int e = 0; e <= static_cast<int>(MenuEvent::ListingFailed); ++e)
    for (bool paste : {false, true})
      EXPECT_FALSE(applyMenuEvent(all(), static_cast<MenuEvent>(e), paste).enabled(C::EditCut)) << e;
}

// The two pattern-setting items differ only in their accelerator letters, and Cut uses "&T" as the
// list's pattern setting does; the strings pin each caption exactly.
TEST(MenuEnabling, CaptionsAreTheMenusOwn) {
  EXPECT_EQ(browser::menuCaption(C::ListPatternSetting), "Pattern setting(&T)");
  EXPECT_EQ(browser::menuCaption(C::PatternSetting), "Pattern setting(&P)");
  EXPECT_EQ(browser::menuCaption(C::ListProperty), "Property(R)");
  EXPECT_EQ(browser::menuCaption(C::ListRename), "Rename(&N)");
  EXPECT_EQ(browser::menuCaption(C::EditCut), "Cut(&T)");
}

}  // namespace
