/*
 * Connects the model's menu state with Win32 menus in both directions. The entry functions pair
 * resource ids with state items; from these pairs a menu is loaded without its hidden items, then
 * given its captions and enabled states. Pop-ups are built afresh by LoadPopupMenu and shown by
 * TrackPopupAtCursor, which returns an id that RunMenuCommand can turn into a model call.
 * MainMenuBar instead keeps its bar between calls and remembers what it last set, so that it
 * touches only what changed.
 */
#include "win32ui/MainWindowMenus.h"

#include "win32ui/DpiScale.h"
#include "win32ui/PixelLayout.h"
#include "win32ui/res/ControlIds.h"

namespace dezor::win32ui {

namespace {

using Handler = void (MainWindowModel::*)();

struct CommandRoute {
  UINT id;
  Handler handler;
};

// Covers the line menu's commands as well as those of the main and tray menus. IDM_N2, IDM_N10,
// IDM_H1 and IDM_O1 have menu entries but no route, so RunMenuCommand answers false for them.
constexpr CommandRoute kCommands[] = {
    {IDM_N11, &MainWindowModel::N11Click}, {IDM_N3, &MainWindowModel::N3Click},
    {IDM_N4, &MainWindowModel::N4Click},   {IDM_V1, &MainWindowModel::V1Click},
    {IDM_A1, &MainWindowModel::A1Click},   {IDM_N12, &MainWindowModel::N12Click},
    {IDM_N13, &MainWindowModel::N13Click}, {IDM_N1, &MainWindowModel::N1Click},
    {IDM_N14, &MainWindowModel::N14Click}, {IDM_N15, &MainWindowModel::N15Click},
    {IDM_L2TPQ1, &MainWindowModel::L2TPQ1Click},
    {IDM_N9, &MainWindowModel::N9Click},   {IDM_N5, &MainWindowModel::N5Click},
    {IDM_N6, &MainWindowModel::N6Click},   {IDM_N16, &MainWindowModel::N16Click},
    {IDM_N8, &MainWindowModel::N8Click},   {IDM_N7, &MainWindowModel::N7Click},
    {IDM_N17, &MainWindowModel::N17Click}, {IDM_N18, &MainWindowModel::N18Click},
    {IDM_N19, &MainWindowModel::N19Click}, {IDM_viewlog, &MainWindowModel::viewlogClick},
    {IDM_onechangeline, &MainWindowModel::onechangelineClick},
    {IDM_fastestline, &MainWindowModel::fastestlineClick},
    {IDM_fastestline2, &MainWindowModel::fastestline2Click},
    {IDM_quality, &MainWindowModel::qualityClick},
    {IDM_quality2, &MainWindowModel::quality2Click},
};

void ApplyEntries(HMENU root, std::span<const MenuEntry> entries) {
  for (const MenuEntry& entry : entries) {
    // A hidden item was removed when the menu was loaded, so there is nothing to set.
    if (!entry.item->visible) continue;
    SetMenuItemText(root, entry.id, entry.item->text);
    SetMenuItemEnabled(root, entry.id, entry.item->enabled);
  }
}

}  // namespace

// The entries point into `m`, so they are valid only as long as that state lives; do not keep them
// or build them from a temporary.
std::vector<MenuEntry> MainMenuEntries(const MainMenuState& m) {
  return {{IDM_N2, &m.N2},   {IDM_N11, &m.N11},          {IDM_N3, &m.N3},
          {IDM_N4, &m.N4},   {IDM_N10, &m.N10},          {IDM_H1, &m.H1},
          {IDM_V1, &m.V1},   {IDM_A1, &m.A1},            {IDM_N12, &m.N12},
          {IDM_N13, &m.N13}, {IDM_N1, &m.N1},            {IDM_O1, &m.O1},
          {IDM_N14, &m.N14}, {IDM_L2TPQ1, &m.L2TPQ1},    {IDM_N15, &m.N15},
          {IDM_onechangeline, &m.onechangeline}, {IDM_viewlog, &m.viewlog},
          {IDM_fastestline, &m.fastestline}, {IDM_quality, &m.quality}};
}

std::vector<MenuEntry> TrayMenuEntries(const TrayMenuState& m) {
  return {{IDM_N9, &m.N9},   {IDM_N5, &m.N5}, {IDM_N6, &m.N6},
          {IDM_N16, &m.N16}, {IDM_fastestline2, &m.fastestline2}, {IDM_quality2, &m.quality2},
          {IDM_N8, &m.N8},
          {IDM_N7, &m.N7}};
}

std::vector<MenuEntry> LineMenuEntries(const LineMenuState& m) {
  return {{IDM_N17, &m.N17}, {IDM_N18, &m.N18}, {IDM_N19, &m.N19}};
}

MenuVisibility VisibilityOf(std::span<const MenuEntry> entries) {
  MenuVisibility visibility;
  // Visible items are recorded too, so comparing two maps shows a change in either direction.
  for (const MenuEntry& entry : entries) visibility[entry.id] = entry.item->visible;
  return visibility;
}

HMENU LoadPopupMenu(HINSTANCE module, int resourceId, std::span<const MenuEntry> entries) {
  const HMENU root = LoadMenuWithVisibility(module, resourceId, VisibilityOf(entries));
  if (root) ApplyEntries(root, entries);
  return root;
}

std::optional<UINT> TrackPopupAtCursor(HMENU root, HWND owner) {
  // TrackPopupMenu needs the pop-up itself, not the root that LoadMenuW returns.
  const HMENU popup = GetSubMenu(root, 0);
  if (!popup) return std::nullopt;
  POINT cursor{};
  GetCursorPos(&cursor);
  // A pop-up of a window that is not in the foreground does not close when
  // the user clicks elsewhere; the window comes forward first.
  SetForegroundWindow(owner);
  // TPM_RETURNCMD makes the result the chosen id instead of a success flag, and TPM_NONOTIFY keeps
  // the owner from being notified of the choice, so the caller has to run the command. Zero means
  // dismissed or failed.
  const BOOL chosen = TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                     cursor.x, cursor.y, 0, owner, nullptr);
  // Switches tasks away from the menu properly when it closes.
  PostMessageW(owner, WM_NULL, 0, 0);
  if (chosen == 0) return std::nullopt;
  return static_cast<UINT>(chosen);
}

bool RunMenuCommand(MainWindowModel& model, UINT commandId) {
  for (const CommandRoute& route : kCommands) {
    if (route.id != commandId) continue;
    (model.*route.handler)();
    return true;
  }
  return false;
}

void MainMenuBar::Render(HWND window, HINSTANCE module, const MainMenuState& menu,
                         SIZE designClient, UINT dpi) {
  const std::vector<MenuEntry> entries = MainMenuEntries(menu);
  const MenuVisibility visibility = VisibilityOf(entries);
  const bool reload = !loaded_ || visibility != visibility_;
  if (reload) {
    const HMENU bar = LoadMenuWithVisibility(module, IDR_MM1, visibility);
    // The old bar and visibility_ stay as they were, so the next call tries to load again.
    if (!bar) return;
    ReplaceWindowMenu(window, bar);
    visibility_ = visibility;
    // What was remembered belonged to the bar just destroyed.
    shown_.clear();
    loaded_ = true;
  }

  const HMENU bar = GetMenu(window);
  bool changed = reload;
  for (const MenuEntry& entry : entries) {
    if (!entry.item->visible) continue;
    // Creates a default record for an id not seen since the last load; `reload` is then true, so
    // the default is never mistaken for what the bar shows.
    Shown& shown = shown_[entry.id];
    // A freshly loaded bar shows the resource's captions, so every item is set.
    if (!reload && shown.text == entry.item->text && shown.enabled == entry.item->enabled) {
      continue;
    }
    SetMenuItemText(bar, entry.id, entry.item->text);
    SetMenuItemEnabled(bar, entry.id, entry.item->enabled);
    shown = Shown{entry.item->text, entry.item->enabled};
    changed = true;
  }
  // Stops here when nothing differs, so repeated calls neither redraw the bar nor set the window's
  // size again.
  if (!changed) return;
  DrawMenuBar(window);
  // The size is derived from the design size each time, not from the current one, so changes of
  // the bar's height do not add up. A design width of 800 is 1200 at 144 DPI.
  SetClientSize(window, SIZE{ScaleForDpi(designClient.cx, dpi), ScaleForDpi(designClient.cy, dpi)}, dpi);
}

}  // namespace dezor::win32ui
