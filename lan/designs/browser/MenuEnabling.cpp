/*
 * Computes menu enabling as pure functions over MenuState, a bitset with one bit per MenuCommand.
 * initialMenuState gives the starting bits, and applyMenuEvent returns a new state in which only
 * the items the event names are changed. Callers keep the state and feed it back in on each event.
 * After every event, EditCut is forced off.
 */
#include "lan/designs/browser/MenuEnabling.h"

#include <initializer_list>

namespace browser {
namespace {

using C = MenuCommand;

void setAll(MenuState& state, std::initializer_list<MenuCommand> commands, bool on) {
  for (MenuCommand c : commands) state.set(c, on);
}

// The Paste items of the Edit menu, the list pop-up and the tree pop-up always change together
// here.
void setPasteItems(MenuState& state, bool on) { setAll(state, {C::EditPaste, C::ListPaste, C::TreePaste}, on); }

}  // namespace

// Several commands share a caption, and Count or any other value outside the enum gives an empty
// view.
std::string_view menuCaption(MenuCommand command) {
  switch (command) {
    case C::Edit: return "Edit(&E)";
    case C::EditCopy: return "Copy(&C)";
    case C::EditCut: return "Cut(&T)";
    case C::EditPaste: return "Paste(&P)";
    case C::EditDelete: return "Delete(&D)";
    case C::Send: return "Send(&S)";
    case C::PatternSetting: return "Pattern setting(&P)";
    case C::ListCopy: return "Copy(&C)";
    case C::ListPaste: return "Paste(&P)";
    case C::ListDelete: return "Delete(&D)";
    case C::ListRename: return "Rename(&N)";
    case C::ListPatternSetting: return "Pattern setting(&T)";
    case C::ListSend: return "Send(&S)";
    case C::ListProperty: return "Property(R)";
    case C::TreePaste: return "Paste(&P)";
    case C::Count: break;
  }
  return {};
}

MenuState initialMenuState() {
  MenuState state;
  // Every item is switched on first, so only the twelve listed after this are off; ListCopy,
  // ListPaste and TreePaste start enabled.
  for (std::size_t i = 0; i < MenuCommandCount; ++i) state.set(static_cast<MenuCommand>(i), true);
  setAll(state,
         {C::Edit, C::EditCopy, C::EditCut, C::EditPaste, C::EditDelete, C::Send, C::PatternSetting, C::ListDelete,
          C::ListRename, C::ListPatternSetting, C::ListSend, C::ListProperty},
         false);
  return state;
}

// The state is taken by value, and items an event does not name keep what earlier events left in
// them.
MenuState applyMenuEvent(MenuState state, MenuEvent event, bool pasteAvailable) {
  switch (event) {
    case MenuEvent::ItemSelected:
      setAll(state, {C::Edit, C::EditCopy, C::EditDelete, C::Send, C::PatternSetting}, true);
      state.set(C::EditCut, false);
      setPasteItems(state, pasteAvailable);
      break;
    case MenuEvent::SelectionRemoved:
    case MenuEvent::ListLostFocus:
      setAll(state, {C::EditCopy, C::EditCut, C::EditDelete, C::Send, C::PatternSetting}, false);
      // With no Copy pending, the whole Edit menu goes off; with one pending, it stays on for
      // Paste alone.
      state.set(C::Edit, pasteAvailable);
      setPasteItems(state, pasteAvailable);
      break;
    case MenuEvent::ListPopupWithItem:
      setAll(state,
             {C::EditCopy, C::EditDelete, C::ListCopy, C::ListDelete, C::ListRename, C::ListPatternSetting,
              C::ListSend, C::ListProperty},
             true);
      // ListPaste is only ever switched on here; when no Copy is pending it keeps its earlier
      // state, and EditPaste and TreePaste are left alone.
      if (pasteAvailable) state.set(C::ListPaste, true);
      state.set(C::EditCut, false);
      break;
    case MenuEvent::ListPopupWithoutItem:
      if (pasteAvailable) setAll(state, {C::EditPaste, C::ListPaste}, true);
      setAll(state,
             {C::EditCopy, C::EditCut, C::EditDelete, C::ListCopy, C::ListDelete, C::ListRename,
              C::ListPatternSetting, C::ListSend, C::ListProperty},
             false);
      break;
    case MenuEvent::TreePaintNodeSelected:
      // Edit only follows its items as earlier events left them; no item is changed by this event.
      state.set(C::Edit, state.enabled(C::EditCopy) || state.enabled(C::EditPaste) || state.enabled(C::EditDelete));
      break;
    case MenuEvent::TreePaintNoNode:
      // Edit, Send, Pattern setting and the list's Send keep their state when the tree paints with
      // no node.
      setAll(state,
             {C::EditCopy, C::EditCut, C::EditPaste, C::EditDelete, C::TreePaste, C::ListCopy, C::ListPaste,
              C::ListDelete, C::ListRename, C::ListPatternSetting, C::ListProperty},
             false);
      break;
    case MenuEvent::TreePopupNoNode:
      // TreePaste and ListPaste are not in this set, so the tree pop-up keeps whatever Paste state
      // it had.
      setAll(state,
             {C::EditCopy, C::EditCut, C::EditPaste, C::EditDelete, C::ListCopy, C::ListDelete, C::ListRename,
              C::ListPatternSetting, C::ListSend, C::ListProperty},
             false);
      break;
    case MenuEvent::Copied:
      // The flag passed in is ignored: a Copy always turns the three Paste items on.
      setPasteItems(state, true);
      break;
    case MenuEvent::PasteAvailabilityChanged:
      setPasteItems(state, pasteAvailable);
      break;
    case MenuEvent::ListingFailed:
      // The Edit menu's own Copy, Paste and Delete and the tree's Paste are left as they were.
      setAll(state,
             {C::Edit, C::Send, C::PatternSetting, C::ListCopy, C::ListPaste, C::ListDelete, C::ListRename,
              C::ListPatternSetting, C::ListSend, C::ListProperty},
             false);
      break;
  }
  state.set(C::EditCut, false);
  return state;
}

}  // namespace browser
