/*
 * Turns a sample into the visible state of a real dialog. OnInitDialog applies captions, texts,
 * drop-down lists and red labels to any template, then DressMainWindow adds menu, tabs, page
 * colours and list for the main window alone. From then on the controls ask back: the list fetches
 * its cell texts in OnNotify and the tabs are painted in OnMessage, both straight from sample_, so
 * its rows and tabs must stay in step with what was set up.
 */
#include "GalleryWindow.h"

#include <commctrl.h>

#include "win32ui/FixedTabs.h"
#include "win32ui/MenuVisibility.h"
#include "win32ui/TabPictures.h"
#include "win32ui/WideText.h"
#include "win32ui/res/ControlIds.h"

namespace dezor::gallery {

namespace {

// The tab size and row height are unscaled; they are handed to the helpers together with the DPI,
// at setup and again after a DPI change.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kTabPage = RGB(237, 232, 200);
constexpr SIZE kTabSize{150, 30};
constexpr int kRowHeight = 20;

// The route type's drop-down list stays hidden on the page.
const int kGamePageControls[] = {IDC_sTabSheet1,      IDC_addgame,         IDC_frmmain_sLabel6,
                                 IDC_gameareainfo,    IDC_frmmain_sLabel5, IDC_gamenameinfo,
                                 IDC_frmmain_sLabel7, IDC_gameclassinfo};
// The page colour shows behind labels and around buttons; the drop-down list
// keeps its own face.
const int kGamePageColoured[] = {IDC_sTabSheet1,      IDC_addgame,         IDC_frmmain_sLabel6,
                                 IDC_gameareainfo,    IDC_frmmain_sLabel5, IDC_gamenameinfo,
                                 IDC_frmmain_sLabel7, IDC_gameclassinfo};
// Must share no control with kGamePageControls: ShowPage handles this list last, so a shared
// control would follow the application page.
const int kAppPageControls[] = {IDC_sTabSheet2, IDC_web3};

}  // namespace

void GalleryWindow::OnInitDialog() {
  if (!sample_.title.empty()) SetWindowTextW(Handle(), win32ui::Wide(sample_.title));
  for (const auto& [id, text] : sample_.texts) win32ui::SetTextIfChanged(Item(id), text);
  for (const auto& combo : sample_.combos) {
    for (const auto& item : combo.items) {
      SendMessageW(Item(combo.id), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win32ui::Wide(item)));
    }
    // Selected only after the items are in, because the index refers to the box's current
    // contents. In a box that sorts its items it would count the sorted order.
    SendMessageW(Item(combo.id), CB_SETCURSEL, static_cast<WPARAM>(combo.selected), 0);
  }
  for (const int id : sample_.redControls) Colors().SetTextColor(id, kRed);
  if (sample_.templateId == IDD_MAIN) DressMainWindow();
}

void GalleryWindow::DressMainWindow() {
  const win32ui::MenuVisibility hidden{
      {IDM_N10, false}, {IDM_H1, false}, {IDM_L2TPQ1, false}, {IDM_onechangeline, false}};
  const HMENU menu = win32ui::LoadMenuWithVisibility(Module(), IDR_MM1, hidden);
  // Captions are set by command ID while the menu is not yet attached to the window.
  for (const auto& [id, text] : sample_.menuTexts) win32ui::SetMenuItemText(menu, static_cast<UINT>(id), text);
  win32ui::ReplaceWindowMenu(Handle(), menu);

  // Checks the first mode and clears the other buttons whose IDs lie between the two bounds, so
  // the IDs of this group must stay one numeric range.
  CheckRadioButton(Handle(), IDC_rb_pptp, IDC_rb_mod4, IDC_rb_pptp);
  win32ui::SetupFixedTabs(Item(IDC_sPageControl1), sample_.tabs, kTabSize, Dpi());
  for (const int id : kGamePageColoured) Colors().SetBackground(id, kTabPage);
  for (const int id : kAppPageControls) Colors().SetBackground(id, kTabPage);
  // Needs the tabs set up above, since a tab that does not exist cannot be selected.
  ShowPage(sample_.gamePage);

  win32ui::SetupReportList(Item(IDC_vt1), sample_.columns, kRowHeight, Dpi());
  // No items are inserted: the list only learns how many rows there are and asks for their texts
  // through OnNotify. The count has to come before row 0 is selected.
  SendMessageW(Item(IDC_vt1), LVM_SETITEMCOUNT, sample_.rows.size(), 0);
  ListView_SetItemState(Item(IDC_vt1), 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void GalleryWindow::ShowPage(bool gamePage) {
  // TCM_SETCURSEL sends no TCN_SELCHANGE, so the controls are switched here, and calling this from
  // OnNotify does not loop.
  SendMessageW(Item(IDC_sPageControl1), TCM_SETCURSEL, gamePage ? 1 : 0, 0);
  for (const int id : kGamePageControls) ShowWindow(Item(id), gamePage ? SW_SHOW : SW_HIDE);
  for (const int id : kAppPageControls) ShowWindow(Item(id), gamePage ? SW_HIDE : SW_SHOW);
}

// The main window's owner-drawn tabs: the active one with picture 1 of its
// strip, the other with picture 0.
std::optional<LRESULT> GalleryWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_DRAWITEM || wParam != IDC_sPageControl1) return std::nullopt;
  const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  const auto active = static_cast<UINT>(SendMessageW(Item(IDC_sPageControl1), TCM_GETCURSEL, 0, 0));
  // The ID is unsigned, so an ID of -1 also lands here; the message then counts as handled with
  // nothing drawn.
  if (item.itemID >= sample_.tabs.size()) return TRUE;
  win32ui::DrawTabPicture(item.hDC, item.rcItem, item.itemID == active ? 1 : 0, kTabPage,
                          sample_.tabs[item.itemID]);
  return TRUE;
}

std::optional<LRESULT> GalleryWindow::OnNotify(const NMHDR& header) {
  if (header.idFrom == IDC_vt1 && header.code == LVN_GETDISPINFOW) {
    auto& info = const_cast<NMLVDISPINFOW&>(reinterpret_cast<const NMLVDISPINFOW&>(header));
    // A negative index becomes a huge unsigned value, so the one upper bound below rejects it too.
    const auto row = static_cast<size_t>(info.item.iItem);
    const auto column = static_cast<size_t>(info.item.iSubItem);
    if ((info.item.mask & LVIF_TEXT) && row < sample_.rows.size() && column < 4) {
      // Copies into the list's own buffer, cutting the text to cchTextMax - 1 characters plus the
      // terminator.
      lstrcpynW(info.item.pszText, win32ui::Wide(sample_.rows[row][column]), info.item.cchTextMax);
    }
    return 0;
  }
  if (header.idFrom == IDC_sPageControl1 && header.code == TCN_SELCHANGE) {
    // The notification arrives after the selection has changed, so this reads the new tab.
    ShowPage(SendMessageW(Item(IDC_sPageControl1), TCM_GETCURSEL, 0, 0) == 1);
    return 0;
  }
  return std::nullopt;
}

void GalleryWindow::OnDpiChanged(UINT dpi) {
  if (sample_.templateId != IDD_MAIN) return;
  win32ui::ScaleFixedTabs(Item(IDC_sPageControl1), kTabSize, dpi);
  // Passes the sample's original widths each time, not the current ones.
  win32ui::ScaleReportList(Item(IDC_vt1), sample_.columns, kRowHeight, dpi);
}

}  // namespace dezor::gallery
