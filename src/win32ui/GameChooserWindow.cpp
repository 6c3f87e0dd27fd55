/*
 * Shows a three-page dialog with two embedded browsers and keeps it in step with model_. User
 * actions and browser events go to the model through Forward, and Render copies the model's state
 * back to the controls. Navigation reports take a detour through a queue and a posted message, so
 * the model handles them outside the browser's own callback.
 */
#include "win32ui/GameChooserWindow.h"

#include <commctrl.h>

#include "win32ui/FixedTabs.h"
#include "win32ui/WideText.h"
#include "win32ui/res/ControlIds.h"

namespace dezor::win32ui {

namespace {

// Posted when a browser reported a navigation.
constexpr UINT kForwardNavigations = WM_APP + 0x31;
// Design pixels; at 120 DPI the tabs become 125 by 33, as 32.5 is rounded up.
constexpr SIZE kTabSize{100, 26};
constexpr int kPageCount = 3;

}  // namespace

void GameChooserWindow::RunModal(HINSTANCE module, HWND owner) {
  ShowModal(module, IDD_GAMECHOOSER, owner);
}

// The captions are stored in tabCaptions_ before the tabs are made, so the Render at the end finds
// them equal and sends no second update. The browsers must exist before their handlers are set and
// before Render reaches them.
void GameChooserWindow::OnInitDialog() {
  const GameChooserState& state = model_.State();
  tabCaptions_[0] = state.sTabSheet1.text;
  tabCaptions_[1] = state.sTabSheet2.text;
  tabCaptions_[2] = state.sTabSheet3.text;
  SetupFixedTabs(Item(IDC_TForm5_sPageControl1), tabCaptions_, kTabSize, Dpi());
  wb1_.Create(Handle(), IDC_TForm5_wb1);
  wb2_.Create(Handle(), IDC_TForm5_wb2);
  wb1_.Host().SetOnNavigated([this](const Text& url) { Navigated(1, url); });
  wb2_.Host().SetOnNavigated([this](const Text& url) { Navigated(2, url); });
  Render(true);
}

void GameChooserWindow::OnFirstShow() {
  Forward([this] { model_.FormShow(); });
}

void GameChooserWindow::OnDpiChanged(UINT /*dpi*/) {
  ScaleFixedTabs(Item(IDC_TForm5_sPageControl1), kTabSize, Dpi());
  wb1_.FollowPlaceholder();
  wb2_.FollowPlaceholder();
}

// Runs inside the browser's event, so it only queues the address and posts a message. The order of
// the reports is kept.
void GameChooserWindow::Navigated(int browser, const Text& url) {
  navigations_.emplace_back(browser, url);
  PostMessageW(Handle(), kForwardNavigations, 0, 0);
}

// The conditions are tested again on each turn because a forwarded call may close the window or
// ask for it. One message empties the queue: after two quick reports the first message forwards
// both and the second finds nothing.
void GameChooserWindow::ForwardNavigations() {
  while (!navigations_.empty() && Handle() && !model_.State().closeRequested) {
    const auto [browser, url] = navigations_.front();
    // Removed before forwarding, so a nested run of this loop cannot deliver the same entry twice.
    navigations_.erase(navigations_.begin());
    Forward([this, browser = browser, url = url] {
      if (browser == 1) {
        model_.wb1NavigateComplete2(url);
      } else {
        model_.wb2NavigateComplete2(url);
      }
    });
  }
}

bool GameChooserWindow::OnCommand(int controlId, int notifyCode, HWND /*control*/) {
  switch (controlId) {
    case IDC_TForm5_sBitBtn1:
      if (notifyCode != BN_CLICKED) return false;
      Forward([this] { model_.sBitBtn1Click(); });
      return true;
    case IDCANCEL:  // Escape and the close box
      // Returning true keeps the base class from closing the dialog itself; the model decides.
      Forward([this] { model_.CloseBoxClick(); });
      return true;
    case IDOK:  // Enter: the window has no default button
      return true;
    default:
      return false;
  }
}

std::optional<LRESULT> GameChooserWindow::OnNotify(const NMHDR& header) {
  if (header.idFrom != IDC_TForm5_sPageControl1 || header.code != TCN_SELCHANGE) {
    return std::nullopt;
  }
  // TCN_SELCHANGE comes after the switch, so this reads the newly selected page.
  const LRESULT selected = SendMessageW(header.hwndFrom, TCM_GETCURSEL, 0, 0);
  Forward([this, selected] { model_.sPageControl1Change(static_cast<int>(selected)); });
  return 0;
}

std::optional<LRESULT> GameChooserWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kForwardNavigations:
      ForwardNavigations();
      return 0;
    case WM_SETCURSOR:
      // Sent up from the control under the mouse.
      TrackMouseOverHotGames(reinterpret_cast<HWND>(wParam));
      return ModelDialog::OnMessage(message, wParam, lParam);
    default:
      return ModelDialog::OnMessage(message, wParam, lParam);
  }
}

// Reports only the step from outside to inside. Ten messages over the page give one
// sTabSheet1MouseEnter, and a message from another control arms it again. The flag is set before
// Forward, so a message arriving during that call does not report twice.
void GameChooserWindow::TrackMouseOverHotGames(HWND under) {
  const HWND page = wb1_.Host().Handle();
  const bool over = page != nullptr && IsWindowVisible(page) &&
                    (under == page || IsChild(page, under));
  if (over && !mouseOverHotGames_) {
    mouseOverHotGames_ = true;
    Forward([this] { model_.sTabSheet1MouseEnter(); });
    return;
  }
  mouseOverHotGames_ = over;
}

// Compares captions and the selected page with what is already shown and sends only differences,
// which avoids needless redrawing. Without `withRequests` the state is shown but the focus request
// is left for a later call.
void GameChooserWindow::Render(bool withRequests) {
  const GameChooserState& state = model_.State();
  SetTextIfChanged(Handle(), state.caption);
  const HWND tabs = Item(IDC_TForm5_sPageControl1);
  const Text* captions[kPageCount] = {&state.sTabSheet1.text, &state.sTabSheet2.text,
                                      &state.sTabSheet3.text};
  for (int page = 0; page < kPageCount; ++page) {
    if (tabCaptions_[page] == *captions[page]) continue;
    tabCaptions_[page] = *captions[page];
    SetTabCaption(tabs, page, tabCaptions_[page]);
  }
  const int page = state.sPageControl1.activePage;
  // TCM_SETCURSEL sends no TCN_SELCHANGE, so a page set by the model does not come back through
  // OnNotify.
  if (SendMessageW(tabs, TCM_GETCURSEL, 0, 0) != page) SendMessageW(tabs, TCM_SETCURSEL, page, 0);
  wb1_.Render(state.wb1);
  wb2_.Render(state.wb2);
  RenderLabel(*this, IDC_TForm5_sLabel1, state.sLabel1);
  RenderButton(*this, IDC_TForm5_sBitBtn1, state.sBitBtn1);

  if (!withRequests) return;
  if (focusWb1_.Take(state.focusWb1) && wb1_.Host().Handle()) {
    const HWND host = wb1_.Host().Handle();
    // When the fallback's list is visible it takes the keyboard focus, otherwise the host window
    // does.
    const HWND list = wb1_.Host().Fallback() ? wb1_.Host().Fallback()->ListHandle() : nullptr;
    SetFocus(list != nullptr && IsWindowVisible(list) ? list : host);
  }
}

}  // namespace dezor::win32ui
