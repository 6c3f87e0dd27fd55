#include "win32ui/MainWindow.h"

#include <commctrl.h>

#include "platform/win32/Win32Handles.h"
#include "win32ui/WideText.h"
#include "win32ui/res/ControlIds.h"

namespace dezor::win32ui {

namespace {

constexpr char16_t kEnterKey = 13;

template <typename Control>
struct ControlEntry {
  int id;
  Control MainWindowState::*member;
};

// The controls outside the tab control, by kind. The game page's controls
// are rendered by MainWindowPages.
constexpr ControlEntry<Label> kLabels[] = {
    {IDC_GroupBox2, &MainWindowState::GroupBox2},
    {IDC_frmmain_sLabel2, &MainWindowState::sLabel2},
    {IDC_frmmain_sLabel3, &MainWindowState::sLabel3},
    {IDC_frmmain_sLabel4, &MainWindowState::sLabel4},
    {IDC_statuslabel, &MainWindowState::statuslabel},
    {IDC_protocollabel, &MainWindowState::protocollabel},
    {IDC_linelabel, &MainWindowState::linelabel},
    {IDC_healthlabel, &MainWindowState::healthlabel},
    {IDC_localiplabel, &MainWindowState::localiplabel},
    {IDC_datalabel, &MainWindowState::datalabel},
    {IDC_userlabel, &MainWindowState::userlabel},
    {IDC_StatusBar1_Panel0, &MainWindowState::StatusBar1_Panel0},
    {IDC_StatusBar1_Panel1, &MainWindowState::StatusBar1_Panel1},
    {IDC_StatusBar1_Panel2, &MainWindowState::StatusBar1_Panel2},
};

constexpr ControlEntry<Button> kButtons[] = {
    {IDC_btn_speed, &MainWindowState::btn_speed},
    {IDC_cesu, &MainWindowState::cesu},
    {IDC_btn_conn, &MainWindowState::btn_conn},
    {IDC_btn_disconn, &MainWindowState::btn_disconn},
    {IDC_linenamesearch, &MainWindowState::linenamesearch},
    {IDC_btn_zz, &MainWindowState::btn_zz},
    {IDC_btn_conn2, &MainWindowState::btn_conn2},
};

// The mode radio buttons and the hidden encryption check box.
constexpr ControlEntry<CheckBox> kCheckBoxes[] = {
    {IDC_rb_pptp, &MainWindowState::rb_pptp},
    {IDC_rb_lp2p, &MainWindowState::rb_lp2p},
    {IDC_rb_mod3, &MainWindowState::rb_mod3},
    {IDC_rb_mod4, &MainWindowState::rb_mod4},
    {IDC_sCheckBox1, &MainWindowState::sCheckBox1},
};

// Every combo box the user can pick from, the game page's included.
constexpr ControlEntry<ComboBox> kComboBoxes[] = {
    {IDC_AreaTxt2, &MainWindowState::AreaTxt2},
    {IDC_IPAddrTxt, &MainWindowState::IPAddrTxt},
    {IDC_routetype, &MainWindowState::routetype},
};

constexpr int kGeneralPage = 0;

bool IsCheckBox(int controlId) {
  for (const auto& entry : kCheckBoxes) {
    if (entry.id == controlId) return true;
  }
  return false;
}

}  // namespace

MainWindow::MainWindow(ClientContext& context, MainWindowModel& model, DeferredTray& tray)
    : context_(context),
      model_(model),
      trayPort_(tray),
      web1_(context),
      web2_(context),
      web3_(context) {}

MainWindow::~MainWindow() {
  // Closed here, while the window's own parts still exist; the icon goes with
  // it (OnDestroy).
  if (Handle()) Close(0);
}

bool MainWindow::Create(HINSTANCE module) {
  if (!CreateModeless(module, IDD_MAIN, nullptr)) return false;
  Render();
  model_.FormCreate();
  if (model_.State().exitCode) {
    // No login: the close step has run and ended the event loop; the window
    // is never shown.
    tray_.reset();
    Close(*model_.State().exitCode);
    return false;
  }
  Render();
  ShowWindow(Handle(), SW_SHOW);  // the show step runs on WM_SHOWWINDOW
  UpdateWindow(Handle());
  return true;
}

void MainWindow::OnInitDialog() {
  const MainWindowState& state = model_.State();
  tray_ = std::make_unique<MainWindowTray>(Handle(), Module(), Dpi(), trayPort_);
  taskbarCreatedMessage_ = win32::Win32TrayIcon::TaskbarCreatedMessage();
  pages_.Create(*this, state);
  lineTree_.Create(Item(IDC_vt1), state.vt1Columns, state.vt1, Dpi());
  web1_.Create(Handle(), IDC_web1);
  web2_.Create(Handle(), IDC_web2);
  web3_.Create(Handle(), IDC_web3);
}

std::vector<int> MainWindow::BoldControls() const { return {IDC_btn_conn, IDC_btn_disconn}; }

// ---- Events ----------------------------------------------------------------

bool MainWindow::OnCommand(int controlId, int notifyCode, HWND control) {
  if (rendering_) return true;  // notifications of what the renderer set
  const bool fromMenu = control == nullptr && notifyCode == 0;
  if (fromMenu && RunMenuCommand(model_, static_cast<UINT>(controlId))) {
    Render();
    return true;
  }
  switch (controlId) {
    case IDOK:
      // The dialog manager turns Enter into IDOK wherever the focus is; the
      // window, the line tree, the line box and the search box act on it.
      OnEnterKey(GetFocus());
      return true;
    case IDCANCEL:
      return true;  // Escape does not close the main window
    default:
      break;
  }
  if (!TakeInput(controlId, notifyCode)) return false;
  Render();
  return true;
}

void MainWindow::OnEnterKey(HWND focus) {
  if (focus == Handle()) {
    model_.FormKeyPress(kEnterKey);
  } else if (focus == Item(IDC_vt1) || focus == Item(IDC_IPAddrTxt)) {
    model_.LineEnterKey();
  } else if (focus == Item(IDC_linenametxt)) {
    model_.MutableState().linenametxt.text = ReadEdit(*this, IDC_linenametxt);
    model_.linenamesearchClick();
  } else {
    return;
  }
  Render();
}

// Pushes what the user selected or typed into the model's state, and runs the
// handler of a button or of the area box.
bool MainWindow::TakeInput(int controlId, int notifyCode) {
  MainWindowState& state = model_.MutableState();
  if (notifyCode == CBN_SELCHANGE) {
    for (const auto& entry : kComboBoxes) {
      if (entry.id == controlId) {
        (state.*entry.member).selected = ReadComboSelection(*this, controlId);
        if (controlId == IDC_AreaTxt2) model_.AreaTxt2Change();
        return true;
      }
    }
    return false;
  }
  if (notifyCode == BN_CLICKED) {
    switch (controlId) {
      case IDC_btn_speed:
        model_.btn_speedClick();
        return true;
      case IDC_linenamesearch:
        model_.linenamesearchClick();
        return true;
      case IDC_cesu:
        model_.cesuClick();
        return true;
      case IDC_btn_conn:
        model_.btn_connClick();
        return true;
      case IDC_btn_disconn:
        model_.btn_disconnClick();
        return true;
      case IDC_addgame:
        model_.addgameClick();
        return true;

      default:
        break;
    }
  }
  if (notifyCode == BN_CLICKED && IsCheckBox(controlId)) {
    // A radio button unchecks the others of its group.
    for (const auto& entry : kCheckBoxes) (state.*entry.member).checked = ReadChecked(*this, entry.id);
    if (controlId == IDC_rb_pptp) model_.rb_pptpClick();
    if (controlId == IDC_rb_lp2p) model_.rb_lp2pClick();
    return true;
  }
  if (notifyCode == EN_CHANGE && controlId == IDC_linenametxt) {
    state.linenametxt.text = ReadEdit(*this, controlId);
    return true;
  }
  return false;
}

std::optional<LRESULT> MainWindow::OnNotify(const NMHDR& header) {
  // The line tree asks for texts and colours while it paints, also while the
  // window renders.
  if (header.idFrom == IDC_vt1 && header.code == LVN_GETDISPINFOW) {
    lineTree_.FillCellText(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header)),
                           model_.State().vt1);
    return 0;
  }
  if (header.idFrom == IDC_vt1 && header.code == NM_CUSTOMDRAW) {
    return lineTree_.CustomDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&header)),
                                model_.State().vt1);
  }
  if (rendering_) return std::nullopt;
  if (header.idFrom == IDC_vt1) {
    if (const std::optional<LRESULT> handled = OnLineTreeNotify(header)) return handled;
  }
  if (header.idFrom == IDC_sPageControl1 && header.code == TCN_SELCHANGE) {
    if (const auto page = MainWindowPages::SelectedTab(*this)) model_.sPageControl1Change(*page);
    Render();
    return 0;
  }
  return std::nullopt;
}

std::optional<LRESULT> MainWindow::OnLineTreeNotify(const NMHDR& header) {
  const HWND list = Item(IDC_vt1);
  switch (header.code) {
    case NM_CLICK:
    case NM_DBLCLK:
      model_.vt1Click(MainWindowLineTree::FocusedRow(list));
      break;
    case NM_RCLICK:
      model_.vt1FocusChanged(MainWindowLineTree::FocusedRow(list));
      Render();
      ShowLineMenu();
      return 0;
    case LVN_ITEMCHANGED: {
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      if (!(change.uChanged & LVIF_STATE) || !(change.uNewState & LVIS_FOCUSED) ||
          (change.uOldState & LVIS_FOCUSED) || change.iItem < 0) {
        return 0;
      }
      model_.vt1FocusChanged(static_cast<std::size_t>(change.iItem));
      break;
    }
    case LVN_COLUMNCLICK:
      model_.vt1HeaderClick(reinterpret_cast<const NMLISTVIEW&>(header).iSubItem);
      break;
    default:
      return std::nullopt;
  }
  Render();
  return 0;
}

std::optional<LRESULT> MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      model_.Close();
      Render();
      return 0;
    case WM_SHOWWINDOW:
      // Shown by ShowWindow (not as its owner is restored): the show step.
      if (wParam && lParam == 0) {
        model_.FormShow();
        Render();
      }
      return std::nullopt;
    case WM_CHAR:
      // Enter that reaches the window itself, without the dialog manager.
      if (wParam == kEnterKey) {
        model_.FormKeyPress(kEnterKey);
        Render();
        return 0;
      }
      return std::nullopt;
    case WM_DRAWITEM:
      if (wParam != IDC_sPageControl1) return std::nullopt;
      pages_.DrawTab(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), model_.State());
      return TRUE;
    case WM_HOTKEY:
      // Whatever the key: the one-key change's menu item, which is never shown.
      model_.HotKeyDown();
      Render();
      return 0;
    case MainWindowTray::kCallbackMessage:
      OnTrayCallback(lParam);
      return 0;
    default:
      if (taskbarCreatedMessage_ != 0 && message == taskbarCreatedMessage_ && tray_) {
        tray_->Icon().OnTaskbarCreated();
        return 0;
      }
      return std::nullopt;
  }
}

void MainWindow::OnTrayCallback(LPARAM lParam) {
  if (!tray_) return;
  switch (tray_->Icon().ClickFromCallback(lParam)) {
    case win32::TrayClick::Left:
      model_.TrayIconLeftClick();
      break;
    case win32::TrayClick::Right: {
      win32::UniqueMenu menu(
          LoadPopupMenu(Module(), IDR_TASKMENU1, TrayMenuEntries(model_.State().taskmenu1)));
      if (!menu) return;
      const std::optional<UINT> command = TrackPopupAtCursor(menu.get(), Handle());
      menu.reset();  // gone before the command runs, which may open a modal window
      if (command) RunMenuCommand(model_, *command);
      break;
    }
    case win32::TrayClick::None:
      return;
  }
  Render();
}

// The line tree's menu; its commands are forwarded once the tree has rows
// to act on.
void MainWindow::ShowLineMenu() {
  win32::UniqueMenu menu(
      LoadPopupMenu(Module(), IDR_LINEMENU, LineMenuEntries(model_.State().linemenu)));
  if (!menu) return;
  const std::optional<UINT> command = TrackPopupAtCursor(menu.get(), Handle());
  menu.reset();  // gone before the command runs, which may open a modal window
  if (command) RunMenuCommand(model_, *command);
  Render();
}

void MainWindow::OnDpiChanged(UINT dpi) {
  pages_.OnDpiChanged(*this);
  lineTree_.OnDpiChanged(Item(IDC_vt1), dpi);
  for (DialogBrowser* browser : {&web1_, &web2_, &web3_}) browser->FollowPlaceholder();
}

void MainWindow::OnDestroy() { tray_.reset(); }

// ---- Rendering -------------------------------------------------------------

void MainWindow::Render() {
  if (rendering_ || !Handle()) return;
  const MainWindowState& state = model_.State();
  if (state.exitCode) {
    Finish(*state.exitCode);
    return;
  }
  rendering_ = true;
  RenderControls(state);
  rendering_ = false;
  // Showing the window again runs the show step, which renders by itself.
  RenderRequests(state);
}

// Inside a handler, before a nested message loop: the controls only. The
// requests and the end of the window wait for the full render after the event.
void MainWindow::OnNestedPump() {
  const MainWindowState& state = model_.State();
  if (rendering_ || !Handle() || state.exitCode) return;
  rendering_ = true;
  RenderControls(state);
  rendering_ = false;
}

void MainWindow::RenderControls(const MainWindowState& state) {
  SetTextIfChanged(Handle(), state.caption);
  menuBar_.Render(Handle(), Module(), state.mm1, Layout().size, Dpi());
  pages_.Render(*this, state);
  for (const auto& entry : kLabels) RenderLabel(*this, entry.id, state.*entry.member);
  for (const auto& entry : kButtons) RenderButton(*this, entry.id, state.*entry.member);
  for (const auto& entry : kCheckBoxes) RenderCheckBox(*this, entry.id, state.*entry.member);
  RenderComboBox(*this, IDC_AreaTxt2, state.AreaTxt2);
  RenderComboBox(*this, IDC_IPAddrTxt, state.IPAddrTxt);
  RenderComboBox(*this, IDC_com_game, state.com_game);
  RenderEdit(*this, IDC_linenametxt, state.linenametxt);
  lineTree_.Render(Item(IDC_vt1), state.vt1Columns, state.vt1, state.vt1Revision, Dpi());
  if (const HWND tree = Item(IDC_vt1); (IsWindowEnabled(tree) != FALSE) != state.vt1Enabled) {
    EnableWindow(tree, state.vt1Enabled ? TRUE : FALSE);
  }
  web1_.Render(state.web1);
  web2_.Render(state.web2);
  Browser web3 = state.web3;  // on the general page
  web3.visible = web3.visible && MainWindowPages::PageShown(state, kGeneralPage);
  web3_.Render(web3);
}

void MainWindow::RenderRequests(const MainWindowState& state) {
  if (focusLineBox_.Take(state.focusIPAddrTxt)) SetFocus(Item(IDC_IPAddrTxt));
  if (focusLineTree_.Take(state.focusvt1)) SetFocus(Item(IDC_vt1));
  if (minimize_.Take(state.minimize)) ShowWindow(Handle(), SW_MINIMIZE);
  if (minimizeToTray_.Take(state.minimizeToTray)) {
    // Only the tray icon is left; a click on it or its menu restores the window.
    ShowWindow(Handle(), SW_MINIMIZE);
    ShowWindow(Handle(), SW_HIDE);
  }
  if (restore_.Take(state.restore)) {
    ShowWindow(Handle(), SW_SHOW);
    ShowWindow(Handle(), SW_RESTORE);
    SetForegroundWindow(Handle());
  }
}

// The close step has run: the window, its tray icon and the message loop end.
void MainWindow::Finish(int exitCode) {
  tray_.reset();
  Close(exitCode);
  context_.loop.Terminate();
  PostQuitMessage(exitCode);
}

}  // namespace dezor::win32ui
