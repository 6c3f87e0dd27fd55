/*
 * Shows the state of a two-page tab control and of the controls that lie on its pages. Create adds
 * the tabs; Render then updates captions, selection, pictures and colour, and shows a control only
 * if both its own flag and its page allow it. The captions, pictures and colour last applied are
 * remembered, so unchanged ones cost no repaint. Drawing a tab reads the state directly, and the
 * user's choice is read back with SelectedTab.
 */
#include "win32ui/MainWindowPages.h"

#include <commctrl.h>

#include <array>

#include "win32ui/ControlRender.h"
#include "win32ui/FixedTabs.h"
#include "win32ui/TabPictures.h"
#include "win32ui/res/ControlIds.h"

namespace dezor::win32ui {

namespace {

// Size before DPI scaling; Create and OnDpiChanged both pass it along with the window's current
// DPI.
constexpr SIZE kTabSize{150, 30};
constexpr int kPageCount = 2;
constexpr int kGamePage = 1;

// Labels of the game page; the page colour shows behind them.
struct PageLabel {
  int id;
  // A pointer to member, so that one loop in Render can fetch each label from whichever state it
  // is given.
  Label MainWindowState::*label;
};
constexpr PageLabel kGamePageLabels[] = {
    {IDC_frmmain_sLabel6, &MainWindowState::sLabel6},
    {IDC_gameareainfo, &MainWindowState::gameareainfo},
    {IDC_frmmain_sLabel5, &MainWindowState::sLabel5},
    {IDC_gamenameinfo, &MainWindowState::gamenameinfo},
    {IDC_frmmain_sLabel7, &MainWindowState::sLabel7},
    {IDC_gameclassinfo, &MainWindowState::gameclassinfo},
};

// Everything drawn on the page colour: the two panels, the game page's labels
// and the button (around its face). The drop-down list keeps its own colours.
constexpr std::array<int, 9> kColouredControls = {
    IDC_sTabSheet2,     IDC_sTabSheet1,      IDC_addgame,
    IDC_frmmain_sLabel6, IDC_gameareainfo,   IDC_frmmain_sLabel5,
    IDC_gamenameinfo,   IDC_frmmain_sLabel7, IDC_gameclassinfo};

void SetShown(HWND control, bool shown) {
  if (!control) return;
  // Reads the control's own style bit; IsWindowVisible would also say no while a parent is hidden,
  // and lead to needless ShowWindow calls.
  const bool visible = (GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) != 0;
  if (visible != shown) ShowWindow(control, shown ? SW_SHOWNA : SW_HIDE);
}

// A page outside the range falls back to the first: both -1 and 2 give 0.
int ClampedPage(int page) { return page >= 0 && page < kPageCount ? page : 0; }

}  // namespace

bool MainWindowPages::PageShown(const MainWindowState& state, int page) {
  return state.sPageControl1.visible && ClampedPage(state.sPageControl1.activePage) == page;
}

std::optional<int> MainWindowPages::SelectedTab(const DialogWindow& window) {
  const LRESULT selected = SendMessageW(window.Item(IDC_sPageControl1), TCM_GETCURSEL, 0, 0);
  // TCM_GETCURSEL answers -1 when no tab is selected.
  if (selected < 0 || selected >= kPageCount) return std::nullopt;
  return static_cast<int>(selected);
}

void MainWindowPages::Create(DialogWindow& window, const MainWindowState& state) {
  // The numbering runs against the names: sTabSheet2 is page 0 and sTabSheet1 is page 1.
  // RenderTabs and DrawTab rely on the same order.
  captions_[0] = state.sTabSheet2.text;
  captions_[1] = state.sTabSheet1.text;
  SetupFixedTabs(window.Item(IDC_sPageControl1), captions_, kTabSize, window.Dpi());
}

void MainWindowPages::OnDpiChanged(DialogWindow& window) {
  ScaleFixedTabs(window.Item(IDC_sPageControl1), kTabSize, window.Dpi());
}

void MainWindowPages::Render(DialogWindow& window, const MainWindowState& state) {
  RenderTabs(window, state);
  RenderColour(window, state.tabColor);

  const bool gamePage = PageShown(state, kGamePage);
  for (const PageLabel& entry : kGamePageLabels) {
    // Works on a copy: the page is combined with the label's own flag for this call only, so a
    // label hidden by the model stays hidden on its active page, and the state keeps its flag
    // while the other page is shown.
    Label label = state.*entry.label;
    label.visible = label.visible && gamePage;
    RenderLabel(window, entry.id, label);
  }
  ComboBox routetype = state.routetype;
  routetype.visible = routetype.visible && gamePage;
  RenderComboBox(window, IDC_routetype, routetype);
  Button addgame = state.addgame;
  addgame.visible = addgame.visible && gamePage;
  RenderButton(window, IDC_addgame, addgame);

  Label panel2 = state.sTabSheet2;
  // The panel is rendered as a label, so without this it would show the tab's caption a second
  // time.
  panel2.text.clear();  // the caption is on the tab
  panel2.visible = panel2.visible && PageShown(state, 0);
  RenderLabel(window, IDC_sTabSheet2, panel2);
  Label panel1 = state.sTabSheet1;
  panel1.text.clear();
  panel1.visible = panel1.visible && gamePage;
  RenderLabel(window, IDC_sTabSheet1, panel1);
}

void MainWindowPages::RenderTabs(DialogWindow& window, const MainWindowState& state) {
  const HWND tabs = window.Item(IDC_sPageControl1);
  const Text* captions[kPageCount] = {&state.sTabSheet2.text, &state.sTabSheet1.text};
  for (int page = 0; page < kPageCount; ++page) {
    if (captions_[page] == *captions[page]) continue;
    captions_[page] = *captions[page];
    SetTabCaption(tabs, page, captions_[page]);
  }
  const int page = ClampedPage(state.sPageControl1.activePage);
  // Selecting a tab by message sends no TCN_SELCHANGE, so a page set by the model does not come
  // back as a choice of the user.
  if (SendMessageW(tabs, TCM_GETCURSEL, 0, 0) != page) SendMessageW(tabs, TCM_SETCURSEL, page, 0);
  // The tab control knows nothing of the pictures, so a change has to be made visible by
  // repainting it, which leads to DrawTab. The starting values of -1 differ from any real pair of
  // pictures.
  if (pictures_ != state.tabPictures) {
    pictures_ = state.tabPictures;
    InvalidateRect(tabs, nullptr, TRUE);
  }
  SetShown(tabs, state.sPageControl1.visible);
}

void MainWindowPages::DrawTab(const DRAWITEMSTRUCT& item, const MainWindowState& state) const {
  const int page = static_cast<int>(item.itemID);
  // An itemID of all ones, which stands for no item, becomes -1 and is rejected here.
  if (page < 0 || page >= kPageCount) return;
  const Text& caption = page == 0 ? state.sTabSheet2.text : state.sTabSheet1.text;
  const Rgb& colour = state.tabColor;
  DrawTabPicture(item.hDC, item.rcItem, state.tabPictures[static_cast<std::size_t>(page)],
                 RGB(colour.red, colour.green, colour.blue), caption);
}

void MainWindowPages::RenderColour(DialogWindow& window, const Rgb& colour) {
  // colour_ starts empty, so the first call sets the backgrounds whatever the colour is.
  if (colour_ == colour) return;
  colour_ = colour;
  const COLORREF background = RGB(colour.red, colour.green, colour.blue);
  for (const int id : kColouredControls) {
    window.Colors().SetBackground(id, background);
    // A new background shows only when the control paints again.
    InvalidateRect(window.Item(id), nullptr, TRUE);
  }
}

}  // namespace dezor::win32ui
