// Hidden menu items are removed from the menus loaded from the resources,
// separators left over go with them, and items are found by id at any depth.
#include <gtest/gtest.h>

#include <vector>

#include "win32ui/MenuVisibility.h"
#include "win32ui/WideText.h"
#include "win32ui/res/ControlIds.h"

namespace dezor::win32ui {
namespace {

HINSTANCE Module() { return GetModuleHandleW(nullptr); }

bool Has(HMENU menu, UINT id) {
  MenuItemPlace place;
  return FindMenuItem(menu, id, place);
}

// The ids of a menu's items from the top, separators as 0.
std::vector<UINT> Ids(HMENU menu) {
  std::vector<UINT> ids;
  for (int position = 0; position < GetMenuItemCount(menu); ++position) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_FTYPE;
    GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info);
    ids.push_back((info.fType & MFT_SEPARATOR) ? 0 : info.wID);
  }
  return ids;
}

Text ItemText(HMENU root, UINT id) {
  MenuItemPlace place;
  if (!FindMenuItem(root, id, place)) return {};
  wchar_t buffer[64] = {};
  GetMenuStringW(place.menu, place.position, buffer, 64, MF_BYPOSITION);
  return FromWide(buffer);
}

TEST(MenuVisibilityTest, MainMenuLosesItsHiddenItemsAndSubmenus) {
  const MenuVisibility hidden{{IDM_N10, false}, {IDM_H1, false}, {IDM_L2TPQ1, false}, {IDM_onechangeline, false}};
  const HMENU menu = LoadMenuWithVisibility(Module(), IDR_MM1, hidden);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Ids(menu), (std::vector<UINT>{IDM_N2, IDM_O1}));
  for (const UINT gone : {IDM_N10, IDM_H1, IDM_V1, IDM_N1, IDM_L2TPQ1, IDM_onechangeline}) {
    EXPECT_FALSE(Has(menu, gone)) << gone;
  }
  for (const UINT kept : {IDM_N11, IDM_N3, IDM_N4, IDM_N14, IDM_N15}) EXPECT_TRUE(Has(menu, kept)) << kept;
  DestroyMenu(menu);

  // Showing an item again is a rebuild from the resource.
  const HMENU rebuilt = LoadMenuWithVisibility(Module(), IDR_MM1, {{IDM_H1, true}, {IDM_N10, false}});
  EXPECT_EQ(Ids(rebuilt), (std::vector<UINT>{IDM_N2, IDM_H1, IDM_O1}));
  EXPECT_TRUE(Has(rebuilt, IDM_L2TPQ1));
  EXPECT_FALSE(Has(rebuilt, IDM_N10));
  DestroyMenu(rebuilt);
}

TEST(MenuVisibilityTest, SeparatorsLeftAtAnEdgeOrDoubledAreRemoved) {
  struct Case {
    int resource;
    UINT submenu;
    MenuVisibility visibility;
    std::vector<UINT> expected;
  };
  const std::vector<Case> cases = {
      // The separator before Exit would end the tray menu.
      {IDR_TASKMENU1, IDM_taskmenu1, {{IDM_N5, false}, {IDM_N6, false}, {IDM_N7, false}},
       {IDM_N9, IDM_N16, IDM_fastestline2, IDM_quality2, IDM_N8}},
      // Everything above the separator of the help menu gone: it would lead.
      {IDR_MM1, IDM_H1, {{IDM_V1, false}, {IDM_A1, false}, {IDM_N12, false}, {IDM_N13, false}}, {IDM_N1}},
      // The refresh menu as shown: the log command after its separator.
      {IDR_MM1, IDM_O1, {{IDM_L2TPQ1, false}, {IDM_onechangeline, false}},
       {IDM_N14, IDM_fastestline, IDM_quality, IDM_N15, 0, IDM_viewlog}},
      // Nothing hidden: the separator stays where it is.
      {IDR_TASKMENU1, IDM_taskmenu1, {}, {IDM_N9, IDM_N5, IDM_N6, IDM_N16, IDM_fastestline2, IDM_quality2, IDM_N8, 0, IDM_N7}},
  };
  for (const auto& [resource, submenu, visibility, expected] : cases) {
    const HMENU menu = LoadMenuWithVisibility(Module(), resource, visibility);
    MenuItemPlace place;
    ASSERT_TRUE(FindMenuItem(menu, submenu, place));
    EXPECT_EQ(Ids(GetSubMenu(place.menu, static_cast<int>(place.position))), expected) << submenu;
    DestroyMenu(menu);
  }
}

TEST(MenuVisibilityTest, TextAndStateChangeByIdAtAnyDepth) {
  const HMENU menu = LoadMenuWithVisibility(Module(), IDR_MM1, {{IDM_N10, false}});
  EXPECT_EQ(ItemText(menu, IDM_N4), u"修改密码");  // the design caption
  EXPECT_TRUE(SetMenuItemText(menu, IDM_N4, u"Update Password"));
  EXPECT_EQ(ItemText(menu, IDM_N4), u"Update Password");
  EXPECT_TRUE(SetMenuItemText(menu, IDM_N2, u"User Management"));
  EXPECT_EQ(ItemText(menu, IDM_N2), u"User Management");

  EXPECT_TRUE(SetMenuItemEnabled(menu, IDM_N14, false));
  MenuItemPlace place;
  ASSERT_TRUE(FindMenuItem(menu, IDM_N14, place));
  EXPECT_TRUE(GetMenuState(place.menu, place.position, MF_BYPOSITION) & MF_GRAYED);

  EXPECT_FALSE(SetMenuItemText(menu, IDM_N10, u"removed"));
  EXPECT_FALSE(SetMenuItemEnabled(menu, IDM_N10, true));
  DestroyMenu(menu);
}

}  // namespace
}  // namespace dezor::win32ui
