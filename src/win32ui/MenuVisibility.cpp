/*
 * Removes hidden items from freshly loaded menus and finds the remaining ones by id to change
 * them. Loading, removing and tidying go down the menu tree recursively, as does the search that
 * both setters use before they change an item by position.
 */
#include "win32ui/MenuVisibility.h"

#include "win32ui/WideText.h"

namespace dezor::win32ui {

namespace {

struct ItemInfo {
  UINT id = 0;
  HMENU submenu = nullptr;
  bool separator = false;
};

ItemInfo ItemAt(HMENU menu, UINT position) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE;
  ItemInfo item;
  // On failure the item has id 0, no submenu and is no separator, so callers need no check of
  // their own.
  if (!GetMenuItemInfoW(menu, position, TRUE, &info)) return item;
  item.id = info.wID;
  item.submenu = info.hSubMenu;
  item.separator = (info.fType & MFT_SEPARATOR) != 0;
  return item;
}

bool IsHidden(UINT id, const MenuVisibility& visibility) {
  const auto found = visibility.find(id);
  return found != visibility.end() && !found->second;
}

// Position moves on only when an item is kept, as a deletion pulls the next one into its place.
// Separator, A, separator, separator, B, separator becomes A, separator, B: the loop drops the
// first and the doubled one, the check after it the last.
void TidySeparators(HMENU menu) {
  bool previousWasSeparator = true;  // a separator at the top is dropped
  for (int position = 0; position < GetMenuItemCount(menu);) {
    const bool separator = ItemAt(menu, static_cast<UINT>(position)).separator;
    if (separator && previousWasSeparator) {
      DeleteMenu(menu, static_cast<UINT>(position), MF_BYPOSITION);
      continue;
    }
    previousWasSeparator = separator;
    ++position;
  }
  const int count = GetMenuItemCount(menu);
  if (count > 0 && ItemAt(menu, static_cast<UINT>(count - 1)).separator) {
    DeleteMenu(menu, static_cast<UINT>(count - 1), MF_BYPOSITION);
  }
}

}  // namespace

void RemoveHiddenItems(HMENU menu, const MenuVisibility& visibility) {
  // Runs backwards, so a deletion does not shift the positions still to be visited.
  for (int position = GetMenuItemCount(menu) - 1; position >= 0; --position) {
    const ItemInfo item = ItemAt(menu, static_cast<UINT>(position));
    if (!item.separator && IsHidden(item.id, visibility)) {
      DeleteMenu(menu, static_cast<UINT>(position), MF_BYPOSITION);  // also destroys a submenu
    } else if (item.submenu) {
      // A submenu is tidied on its own; one that loses all its items still stays in its parent.
      RemoveHiddenItems(item.submenu, visibility);
    }
  }
  TidySeparators(menu);
}

HMENU LoadMenuWithVisibility(HINSTANCE module, int resourceId, const MenuVisibility& visibility) {
  const HMENU menu = LoadMenuW(module, MAKEINTRESOURCEW(resourceId));
  if (menu) RemoveHiddenItems(menu, visibility);
  return menu;
}

void ReplaceWindowMenu(HWND window, HMENU menu) {
  const HMENU previous = GetMenu(window);
  // SetMenu does not destroy the menu it replaces, and a menu must be off the window before it is
  // destroyed.
  SetMenu(window, menu);
  if (previous && previous != menu) DestroyMenu(previous);
  DrawMenuBar(window);
}

// Depth first, taking the first match; an item is compared before its submenu is searched. `place`
// is left alone when nothing is found.
bool FindMenuItem(HMENU root, UINT id, MenuItemPlace& place) {
  const int count = GetMenuItemCount(root);
  for (int position = 0; position < count; ++position) {
    const ItemInfo item = ItemAt(root, static_cast<UINT>(position));
    if (!item.separator && item.id == id) {
      place = MenuItemPlace{root, static_cast<UINT>(position)};
      return true;
    }
    if (item.submenu && FindMenuItem(item.submenu, id, place)) return true;
  }
  return false;
}

bool SetMenuItemText(HMENU root, UINT id, const Text& text) {
  MenuItemPlace place;
  if (!FindMenuItem(root, id, place)) return false;
  // dwTypeData is not const, so the call gets a copy's buffer.
  Text copy = text;
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_STRING;
  info.dwTypeData = reinterpret_cast<wchar_t*>(copy.data());
  return SetMenuItemInfoW(place.menu, place.position, TRUE, &info) != FALSE;
}

bool SetMenuItemEnabled(HMENU root, UINT id, bool enabled) {
  MenuItemPlace place;
  if (!FindMenuItem(root, id, place)) return false;
  // EnableMenuItem returns the previous state, or -1 if there is no such item, so setting the
  // state an item already has also counts as success.
  return EnableMenuItem(place.menu, place.position, MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED)) != -1;
}

}  // namespace dezor::win32ui
