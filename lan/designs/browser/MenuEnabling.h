#pragma once
// Which of the browser's menu items are enabled, as data: each event of the window changes a
// set of items, the rest keep their state. "Cut(&T)" stays disabled throughout.

#include <array>
#include <bitset>
#include <cstddef>
#include <string_view>

namespace browser {

enum class MenuCommand : std::size_t {
  Edit,                // main menu "Edit(&E)"
  EditCopy,            // "Copy(&C)"
  EditCut,             // "Cut(&T)"
  EditPaste,           // "Paste(&P)"
  EditDelete,          // "Delete(&D)"
  Send,                // main menu "Send(&S)"
  PatternSetting,      // main menu "Pattern setting(&P)"
  ListCopy,            // list pop-up "Copy(&C)"
  ListPaste,           // list pop-up "Paste(&P)"
  ListDelete,          // list pop-up "Delete(&D)"
  ListRename,          // list pop-up "Rename(&N)"
  ListPatternSetting,  // list pop-up "Pattern setting(&T)"
  ListSend,            // list pop-up "Send(&S)"
  ListProperty,        // list pop-up "Property(R)"
  TreePaste,           // tree pop-up "Paste(&P)"
  Count
};
inline constexpr std::size_t MenuCommandCount = static_cast<std::size_t>(MenuCommand::Count);

// The item's caption, as its menu shows it.
std::string_view menuCaption(MenuCommand command);

class MenuState {
 public:
  bool enabled(MenuCommand c) const { return bits_.test(static_cast<std::size_t>(c)); }
  void set(MenuCommand c, bool on) { bits_.set(static_cast<std::size_t>(c), on); }
  friend bool operator==(const MenuState&, const MenuState&) = default;

 private:
  std::bitset<MenuCommandCount> bits_;
};

enum class MenuEvent {
  ItemSelected,           // an item of the list becomes selected
  SelectionRemoved,       // the list's selection is removed
  ListLostFocus,          // the list loses the focus
  ListPopupWithItem,      // the list pop-up opens (listing complete) with an item selected
  ListPopupWithoutItem,   // the list pop-up opens without a selection
  TreePaintNodeSelected,  // the tree paints while a node is selected
  TreePaintNoNode,        // the tree paints with no node selected
  TreePopupNoNode,        // the tree pop-up opens with no node selected
  Copied,                 // Copy
  // Not of the table, the same rule: after a paste, a drop, a delete or a rename the three
  // Paste items follow paste available.
  PasteAvailabilityChanged,
  // A listing failed: Edit, Send, Pattern setting and the list pop-up's items go off.
  ListingFailed,
};

// The state a new browser starts in: Edit and its items, Send, Pattern setting and the list
// pop-up's Delete, Rename, Pattern setting, Send and Property disabled.
MenuState initialMenuState();
// The state after an event. `pasteAvailable`: a Copy is pending.
MenuState applyMenuEvent(MenuState state, MenuEvent event, bool pasteAvailable);

}  // namespace browser
