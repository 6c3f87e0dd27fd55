#pragma once
// The main window's three menus rendered from its model: the menu bar `mm1`,
// the tray menu `taskmenu1` and the line tree's menu `linemenu`, with the
// model's captions, hidden items and enabled states, and the commands of
// their items forwarded to the model.
#include <windows.h>

#include <map>
#include <optional>
#include <span>
#include <vector>

#include "core/ui/MainWindowModel.h"
#include "core/ui/MainWindowState.h"
#include "win32ui/MenuVisibility.h"

namespace dezor::win32ui {

// One item of a menu resource and its state in the model.
struct MenuEntry {
  UINT id = 0;
  const MenuItem* item = nullptr;
};

std::vector<MenuEntry> MainMenuEntries(const MainMenuState& menu);
std::vector<MenuEntry> TrayMenuEntries(const TrayMenuState& menu);
std::vector<MenuEntry> LineMenuEntries(const LineMenuState& menu);

MenuVisibility VisibilityOf(std::span<const MenuEntry> entries);

// Loads a menu resource whose one submenu is a pop-up menu, with the entries'
// visibility, captions and enabled states. The caller destroys the returned
// root menu; the pop-up is its first submenu. nullptr when it cannot be loaded.
HMENU LoadPopupMenu(HINSTANCE module, int resourceId, std::span<const MenuEntry> entries);

// Shows the first submenu of `root` at the cursor, owned by `owner`, and
// returns the chosen command (nullopt when dismissed).
std::optional<UINT> TrackPopupAtCursor(HMENU root, HWND owner);

// Runs the model's handler of a main or tray menu command; false for ids that
// have none.
bool RunMenuCommand(MainWindowModel& model, UINT commandId);

// The menu bar `mm1` of a window. A change of visibility loads the menu
// afresh; captions and enabled states are set where they changed.
class MainMenuBar {
 public:
  // Puts the bar in place or brings it up to date with `menu`. `designClient`
  // is the window's client size at 96 DPI, which is kept when the bar's height
  // changes (a longer caption can wrap it onto a second line).
  void Render(HWND window, HINSTANCE module, const MainMenuState& menu, SIZE designClient, UINT dpi);

 private:
  struct Shown {
    Text text;
    bool enabled = true;
  };
  MenuVisibility visibility_;
  std::map<UINT, Shown> shown_;
  bool loaded_ = false;
};

}  // namespace dezor::win32ui
