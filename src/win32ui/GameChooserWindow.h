#pragma once
// The game chooser (TForm5): renders a GameChooserModel into the
// IDD_GAMECHOOSER dialog — the tab control with its three tabs, the two page
// browsers and the "其它所有游戏" tab — and forwards the completed navigations
// of both browsers, the button, tab changes, the mouse entering the hot-games
// page and the close box.
//
// A browser reports a navigation from inside its own controls' handlers; the
// window forwards it once that handler has returned (a posted message), since
// the choice closes the window.
#include <windows.h>

#include <utility>
#include <vector>

#include "core/ui/ClientContext.h"
#include "core/ui/GameChooserModel.h"
#include "win32ui/ControlRender.h"
#include "win32ui/DialogBrowser.h"
#include "win32ui/ModelDialog.h"

namespace dezor::win32ui {

class GameChooserWindow : public ModelDialog {
 public:
  GameChooserWindow(ClientContext& context, MainWindowState& mainWindow)
      : model_(context, mainWindow), wb1_(context), wb2_(context) {}

  // Shows the window modally; returns when it has closed.
  void RunModal(HINSTANCE module, HWND owner);

  const GameChooserState& State() const { return model_.State(); }
  // The page browsers, as the user sees them.
  const BrowserHost& HotGames() { return wb1_.Host(); }
  const BrowserHost& GameList() { return wb2_.Host(); }

 protected:
  void OnInitDialog() override;
  bool OnCommand(int controlId, int notifyCode, HWND control) override;
  std::optional<LRESULT> OnNotify(const NMHDR& header) override;
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDpiChanged(UINT dpi) override;
  void Render(bool withRequests) override;
  bool CloseRequested() const override { return model_.State().closeRequested; }
  void OnFirstShow() override;

 private:
  void Navigated(int browser, const Text& url);
  void ForwardNavigations();
  void TrackMouseOverHotGames(HWND under);

  GameChooserModel model_;
  DialogBrowser wb1_;
  DialogBrowser wb2_;
  Text tabCaptions_[3];
  RequestTracker focusWb1_;
  std::vector<std::pair<int, Text>> navigations_;  // browser 1 or 2, address
  bool mouseOverHotGames_ = false;
};

}  // namespace dezor::win32ui
