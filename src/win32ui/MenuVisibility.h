#pragma once
// Hidden menu items. Win32 menus have no hidden state, so a hidden item is
// removed, and showing it again means loading the menu afresh: the window
// class keeps the visibility of its items and rebuilds the menu from the
// resource when that changes. Items are found by id anywhere in the tree;
// submenus have ids too (extended menu resources).
#include <windows.h>

#include <map>

#include "core/base/Text.h"

namespace dezor::win32ui {

// Item or submenu id -> shown. Ids not in the map are shown.
using MenuVisibility = std::map<UINT, bool>;

// Removes every item the map hides, in the whole tree (a removed submenu is
// destroyed with its items), then separators left at either end or doubled.
void RemoveHiddenItems(HMENU menu, const MenuVisibility& visibility);

// Loads the menu resource afresh and removes its hidden items. nullptr when
// the resource cannot be loaded.
HMENU LoadMenuWithVisibility(HINSTANCE module, int resourceId, const MenuVisibility& visibility);

// Gives the window `menu` as its menu bar, destroys the one it had and
// redraws the bar.
void ReplaceWindowMenu(HWND window, HMENU menu);

// Where the item with that id is: its menu and position.
struct MenuItemPlace {
  HMENU menu = nullptr;
  UINT position = 0;
};
bool FindMenuItem(HMENU root, UINT id, MenuItemPlace& place);

// Set the text / enabled state of the item with that id wherever it is in the
// tree; false when the menu has no such item (for example, it is hidden).
bool SetMenuItemText(HMENU root, UINT id, const Text& text);
bool SetMenuItemEnabled(HMENU root, UINT id, bool enabled);

}  // namespace dezor::win32ui
