#pragma once
// The main window's tab control `sPageControl1`: its two tabs (page 0
// `sTabSheet2`, page 1 `sTabSheet1`), the coloured panel behind each page,
// and the controls of the game page, of which only the active page's are
// shown. The browser on page 0 is rendered by the window with PageShown. The
// tabs are owner-drawn with the pictures of their strips (TabPictures.h).
#include <windows.h>

#include <array>
#include <optional>

#include "core/ui/MainWindowState.h"
#include "win32ui/DialogWindow.h"

namespace dezor::win32ui {

class MainWindowPages {
 public:
  // Adds the tabs with the state's captions.
  void Create(DialogWindow& window, const MainWindowState& state);
  void Render(DialogWindow& window, const MainWindowState& state);
  void OnDpiChanged(DialogWindow& window);

  // Whether the controls of `page` are to be seen.
  static bool PageShown(const MainWindowState& state, int page);
  // The tab the user chose (after TCN_SELCHANGE); nullopt when none is.
  static std::optional<int> SelectedTab(const DialogWindow& window);
  // Draws tab `item.itemID` (the tabs are owner-drawn): the picture of its
  // strip the state gives it, and its caption.
  void DrawTab(const DRAWITEMSTRUCT& item, const MainWindowState& state) const;

 private:
  void RenderTabs(DialogWindow& window, const MainWindowState& state);
  void RenderColour(DialogWindow& window, const Rgb& colour);

  Text captions_[2];
  std::array<int, 2> pictures_{-1, -1};
  std::optional<Rgb> colour_;
};

}  // namespace dezor::win32ui
