// The main window under Wine: created against a launcher that logs in or
// does not, rendered from its model (also after timer ticks, through the
// observed event loop), and its close box, exit command, tray click, Enter key
// and the user's choices forwarded to the model.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <string>

#include "core/lines/LineCatalogue.h"
#include "core/settings/ServiceProfile.h"
#include "core/ui/LoginWindowModel.h"
#include "core/ui/MainWindowModel.h"
#include "support/MainWindowTestParts.h"
#include "support/UiTestBench.h"
#include "win/WindowPicture.h"
#include "win32ui/MainWindow.h"
#include "win32ui/MenuVisibility.h"
#include "win32ui/ObservedEventLoop.h"
#include "win32ui/WideText.h"
#include "win32ui/res/ControlIds.h"

namespace dezor::win32ui {
namespace {

HINSTANCE Module() { return GetModuleHandleW(nullptr); }

bool Visible(HWND control) { return (GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) != 0; }

Text TabCaption(HWND tabs, int index) {
  wchar_t buffer[64] = {};
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = buffer;
  item.cchTextMax = 64;
  SendMessageW(tabs, TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item));
  return FromWide(buffer);
}

struct HeaderColumn {
  Text caption;
  int format = 0;
};

HeaderColumn HeaderColumnOf(HWND list, int index) {
  wchar_t buffer[64] = {};
  HDITEMW item{};
  item.mask = HDI_TEXT | HDI_FORMAT;
  item.pszText = buffer;
  item.cchTextMax = 64;
  SendMessageW(reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)), HDM_GETITEMW, index,
               reinterpret_cast<LPARAM>(&item));
  return {FromWide(buffer), item.fmt};
}

Text CellText(HWND list, int row, int column) {
  wchar_t buffer[64] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = buffer;
  item.cchTextMax = 64;
  SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  return FromWide(buffer);
}

Text MenuText(HMENU menu, UINT id) {
  MenuItemPlace place;
  if (!FindMenuItem(menu, id, place)) return u"<absent>";
  wchar_t buffer[64] = {};
  GetMenuStringW(place.menu, place.position, buffer, 64, MF_BYPOSITION);
  return FromWide(buffer);
}

// A WM_QUIT left in the thread's queue would end the next test's message
// loops; takes it out and returns its code.
std::optional<WPARAM> TakeQuitMessage() {
  MSG message;
  if (!PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return std::nullopt;
  return message.wParam;
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { loop_.SetAfterTask([this] { window_.Render(); }); }
  void TearDown() override { TakeQuitMessage(); }

  // The login window's language change to English, then an accepted login.
  void LogInInEnglish() {
    b_.launcher.onLogin = [this] {
      LoginWindowModel login(context_, model_);
      login.FormCreate();
      login.MutableState().lang.selected = 1;
      login.langChange();
      b_.session.LoggedIn = true;
    };
  }
  void CreateLoggedIn() {
    LogInInEnglish();
    ASSERT_TRUE(window_.Create(Module()));
  }
  HWND Item(int id) const { return window_.Item(id); }
  void Notify(int id, UINT code, int column = 0) {
    NMLISTVIEW notification{};
    notification.hdr = {Item(id), static_cast<UINT_PTR>(id), code};
    notification.iItem = -1;
    notification.iSubItem = column;
    SendMessageW(window_.Handle(), WM_NOTIFY, id, reinterpret_cast<LPARAM>(&notification));
  }
  void Command(int id, int notifyCode = 0) {
    SendMessageW(window_.Handle(), WM_COMMAND, MAKEWPARAM(id, notifyCode),
                 notifyCode == 0 ? 0 : reinterpret_cast<LPARAM>(Item(id)));
  }

  test::UiTestBench b_;
  DeferredTray tray_;
  ObservedEventLoop loop_{b_.loop};
  ClientContext context_{b_.session, b_.title,   b_.localizer, b_.profile, b_.settings,
                         b_.http,    b_.registry, loop_,       b_.facts,   b_.prompt,
                         b_.shell,   tray_,       b_.files,    b_.launcher, b_.services, b_.diagnostics,
                         b_.process};
  test::MainWindowTestParts parts_{loop_, b_.loop};
  MainWindowModel model_{context_, parts_.Parts(), parts_.Connection(), parts_.IpChange()};
  MainWindow window_{context_, model_, tray_};
};

TEST_F(MainWindowTest, WithoutALoginTheWindowIsNeverShownAndTheLoopEnds) {
  ASSERT_FALSE(window_.Create(Module()));
  EXPECT_EQ(b_.launcher.shown, std::vector<std::string>{"login"});
  EXPECT_EQ(model_.State().exitCode, 0);
  EXPECT_EQ(window_.Handle(), nullptr);
  EXPECT_FALSE(b_.session.MainSetUpPending);
  EXPECT_TRUE(b_.loop.Terminating());
  EXPECT_FALSE(tray_.Enabled());
}

TEST_F(MainWindowTest, AnEnglishLoginShowsTheWindowWithItsCaptionsMenusAndTray) {
  CreateLoggedIn();
  const HWND hwnd = window_.Handle();
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_EQ(WindowTextOf(hwnd), u"Dezor Network Game Client v2.1");
  EXPECT_TRUE(tray_.Enabled());
  EXPECT_EQ(tray_.Hint(), u"Dezor Network Game Client v2.1");

  struct MenuCase {
    UINT id;
    const char16_t* text;
  };
  const MenuCase menuBar[] = {
      {IDM_N2, u"User Management"}, {IDM_N11, u"Register"},     {IDM_N4, u"Update Password"},
      {IDM_N10, u"<absent>"},        {IDM_H1, u"<absent>"},       {IDM_V1, u"<absent>"},
      {IDM_O1, u"Refresh line"},     {IDM_L2TPQ1, u"<absent>"},   {IDM_N15, u"Advanced settings"},
      {IDM_onechangeline, u"<absent>"}, {IDM_viewlog, u"View log"}};
  for (const MenuCase& item : menuBar) EXPECT_EQ(MenuText(GetMenu(hwnd), item.id), item.text) << item.id;

  EXPECT_EQ(TabCaption(Item(IDC_sPageControl1), 0), u"TotalApp");
  EXPECT_EQ(TabCaption(Item(IDC_sPageControl1), 1), u"GameSpeed");
  EXPECT_EQ(HeaderColumnOf(Item(IDC_vt1), 0).caption, u"Line name");
  // The sort glyph survives the columns' new captions.
  EXPECT_FALSE(HeaderColumnOf(Item(IDC_vt1), 0).format & HDF_SORTUP);
  EXPECT_TRUE(HeaderColumnOf(Item(IDC_vt1), 1).format & HDF_SORTUP);
  EXPECT_EQ(WindowTextOf(Item(IDC_btn_conn)), u"Connect");
  EXPECT_FALSE(IsWindowEnabled(Item(IDC_btn_disconn)));

  // A hidden submenu that the model shows comes back with its items.
  model_.MutableState().mm1.H1.visible = true;
  window_.Render();
  EXPECT_EQ(MenuText(GetMenu(hwnd), IDM_H1), u"Help");
  EXPECT_EQ(MenuText(GetMenu(hwnd), IDM_V1), u"Tutorial");
  EXPECT_EQ(MenuText(GetMenu(hwnd), IDM_N10), u"<absent>");
}

TEST_F(MainWindowTest, TheSetUpTickReachesTheControlsThroughTheObservedLoop) {
  b_.session.ControlServerAddress = u"10.0.0.1:80";
  model_.MutableState().IPAddrTxt = ComboBox{{u"HK-01", u"HK-02"}, 1};
  CreateLoggedIn();
  EXPECT_TRUE(model_.TimerNamed("mainshow").Enabled());  // the show step ran
  EXPECT_EQ(WindowTextOf(Item(IDC_linelabel)), u"");

  b_.loop.AdvanceBy(100);
  EXPECT_EQ(WindowTextOf(Item(IDC_linelabel)), u"Line:HK-02");
  EXPECT_EQ(SendMessageW(Item(IDC_IPAddrTxt), CB_GETCURSEL, 0, 0), 1);
  // Without a game mode offered the tab control goes, and the page's browser with it.
  EXPECT_FALSE(Visible(Item(IDC_sPageControl1)));
  // No HTML engine under Wine: the banner shows its address as a link.
  const HWND banner = FindWindowExW(window_.Handle(), nullptr, L"DezorBrowserHost", nullptr);
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(WindowTextOf(GetWindow(banner, GW_CHILD)), u"http://10.0.0.1:80/zelvoclient21/maintop.htm");
}

TEST_F(MainWindowTest, TheUsersChoicesReachTheModel) {
  model_.MutableState().AreaTxt2 = ComboBox{{u"East", u"South"}, 0};
  CreateLoggedIn();

  SendMessageW(Item(IDC_AreaTxt2), CB_SETCURSEL, 1, 0);
  Command(IDC_AreaTxt2, CBN_SELCHANGE);
  EXPECT_EQ(model_.State().AreaTxt2.selected, 1);

  SendMessageW(Item(IDC_rb_lp2p), BM_CLICK, 0, 0);
  EXPECT_TRUE(model_.State().rb_lp2p.checked);
  EXPECT_FALSE(model_.State().rb_pptp.checked);

  SetWindowTextW(Item(IDC_linenametxt), L"HK");
  EXPECT_EQ(model_.State().linenametxt.text, u"HK");

  // The game tab: its controls replace the general page's.
  NMHDR change{Item(IDC_sPageControl1), IDC_sPageControl1, static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageW(Item(IDC_sPageControl1), TCM_SETCURSEL, 1, 0);
  SendMessageW(window_.Handle(), WM_NOTIFY, IDC_sPageControl1, reinterpret_cast<LPARAM>(&change));
  EXPECT_EQ(model_.State().sPageControl1.activePage, 1);
  EXPECT_TRUE(Visible(Item(IDC_addgame)));
  EXPECT_TRUE(Visible(Item(IDC_gamenameinfo)));
  EXPECT_FALSE(Visible(Item(IDC_sTabSheet2)));

  // Enter in a control is the control's; reaching the window itself, it connects.
  SetFocus(Item(IDC_AreaTxt2));
  MSG enter{};
  enter.hwnd = GetFocus();
  enter.message = WM_KEYDOWN;
  enter.wParam = VK_RETURN;
  window_.TranslateDialogMessage(enter);
  EXPECT_EQ(test::HandlerRuns(b_.diagnostics, "btn_connClick"), 0u);
  SendMessageW(window_.Handle(), WM_CHAR, VK_RETURN, 0);
  EXPECT_EQ(test::HandlerRuns(b_.diagnostics, "btn_connClick"), 1u);
}

TEST_F(MainWindowTest, TheLineTreeShowsTheModelsRowsAndForwardsClicks) {
  b_.session.LineCatalogue =
      ParseCatalogue(u"[East]\nHK-01=aaaa,98%,1,1\nHK-02=bbbb,100,0,3\n[South]\nSZ-01=cccc,9,1,1\n");
  CreateLoggedIn();
  model_.Lines().RebuildAreaLists();
  model_.Lines().ListSelectedArea();
  window_.Render();
  const HWND list = Item(IDC_vt1);
  ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_EQ(CellText(list, 1, 0), u"HK-02");
  EXPECT_EQ(CellText(list, 1, 1), u"NA");
  EXPECT_EQ(CellText(list, 0, 2), u"98%");
  EXPECT_EQ(CellText(list, 0, 3), u"yes");
  EXPECT_TRUE(RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW));  // custom draw

  // A header click sorts by that column, the glyph turns with the direction.
  Notify(IDC_vt1, LVN_COLUMNCLICK, 2);
  EXPECT_EQ(CellText(list, 0, 0), u"HK-01");  // "98%" after "100" descending
  EXPECT_TRUE(HeaderColumnOf(list, 2).format & HDF_SORTDOWN);
  EXPECT_FALSE(HeaderColumnOf(list, 1).format & (HDF_SORTUP | HDF_SORTDOWN));

  // A click on a row chooses its line.
  LVITEMW focus{};
  focus.state = focus.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
  SendMessageW(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&focus));
  Notify(IDC_vt1, NM_CLICK);
  EXPECT_EQ(WindowTextOf(Item(IDC_linelabel)), u"Line:HK-02");
  EXPECT_EQ(SendMessageW(Item(IDC_IPAddrTxt), CB_GETCURSEL, 0, 0), 1);

  // Enter in the tree connects; the area box lists its area.
  SetFocus(list);
  Command(IDOK);
  EXPECT_EQ(test::HandlerRuns(b_.diagnostics, "btn_connClick"), 1u);
  SendMessageW(Item(IDC_AreaTxt2), CB_SETCURSEL, 1, 0);
  Command(IDC_AreaTxt2, CBN_SELCHANGE);
  ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 1);
  EXPECT_EQ(CellText(list, 0, 0), u"SZ-01");
}

TEST_F(MainWindowTest, ClosingWhileConnectedAsksThenTheExitCommandEndsTheLoop) {
  CreateLoggedIn();
  // Connected to a line of the account's own credentials ("203.0.113.7").
  b_.session.UserName = u"abc";
  b_.session.UserPassword = u"pw";
  b_.session.LineCatalogue =
      ParseCatalogue(u"[East]\r\nHK-01=E5WRVcVFYcRHcEJkVTFWNlRHcGpQUT09,35%,1,5\r\n");
  model_.MutableState().AreaTxt2 = ComboBox{{u"East"}, 0};
  model_.MutableState().IPAddrTxt = ComboBox{{u"HK-01"}, 0};
  model_.btn_connClick();
  b_.loop.AdvanceBy(1000);
  ASSERT_EQ(model_.Connection().Phase(), ConnectionPhase::Connected);
  b_.prompt.answers = {PromptAnswer::No, PromptAnswer::Yes};

  SendMessageW(window_.Handle(), WM_CLOSE, 0, 0);
  ASSERT_NE(window_.Handle(), nullptr);
  EXPECT_TRUE(IsIconic(window_.Handle()));
  EXPECT_FALSE(model_.State().exitCode);

  // A left click on the tray icon brings it back (both forms of the shell's
  // notifications of one click).
  for (const UINT notification : {WM_LBUTTONDOWN, WM_LBUTTONUP, NIN_SELECT}) {
    SendMessageW(window_.Handle(), MainWindowTray::kCallbackMessage, MainWindowTray::kCallbackMessage,
                 notification);
  }
  EXPECT_FALSE(IsIconic(window_.Handle()));
  EXPECT_TRUE(IsWindowVisible(window_.Handle()));

  Command(IDM_N7);
  EXPECT_EQ(b_.prompt.requests.size(), 1u);  // disconnected first: no second question
  EXPECT_EQ(test::HandlerRuns(b_.diagnostics, "btn_disconnClick"), 1u);
  EXPECT_EQ(window_.Handle(), nullptr);
  EXPECT_EQ(model_.State().exitCode, 0);
  EXPECT_TRUE(b_.loop.Terminating());
  EXPECT_FALSE(tray_.Enabled());
  EXPECT_EQ(b_.exits.exitCode, 0);
  EXPECT_EQ(TakeQuitMessage(), WPARAM{0});
}

// --- The route type ---

struct RouteTypeCase {
  const char* name;
  std::optional<int> language;  // the index chosen in the login window; none: no choice
  const char* variant;          // of the paths whose answers carry text for the user
  const char16_t* allGames;     // the all-games entry in that language
};

class MainWindowRouteTypeTest : public MainWindowTest,
                                public ::testing::WithParamInterface<RouteTypeCase> {
 protected:
  // A login in the case's language whose service offers game routing and
  // answers the route list with an empty body.
  void LogInWithAnEmptyRouteList() {
    const RouteTypeCase& c = GetParam();
    b_.http.AnswerUrl("http://disc1.test:8000/sysadmin/useradmin/netcheckzelvo21.php",
                      sim::ScriptedHttp::Body(u"203.0.113.7-198.51.100.9|2.1-0-2|10.0.0.1:80|(http://u.test/)|2"));
    const std::string variant = c.variant;
    b_.http.AnswerUrl("http://10.0.0.1:80/sysadmin/useradmin/usercheckzelvo21" + variant + ".php",
                      sim::ScriptedHttp::Body(u"valid"));
    routeListUrl_ = "http://10.0.0.1:80/sysadmin/gameapi/routelistzelvo21" + variant +
                    ".php?viewstr=" + TextToUtf8(ListViewTokenFor(u"alice", u"pw")) +
                    "&&viewuser=alice";
    b_.http.AnswerUrl(routeListUrl_, sim::ScriptedHttp::Body(u""));
    b_.launcher.onLogin = [this, &c] {
      LoginWindowModel login(context_, model_);
      login.FormCreate();
      if (c.language) {
        login.MutableState().lang.selected = *c.language;
        login.langChange();
      }
      login.MutableState().edt_user.text = u"alice";
      login.MutableState().edt_pass.text = u"pw";
      login.btn_loginClick();
    };
  }

  std::string routeListUrl_;
};

TEST_P(MainWindowRouteTypeTest, AnEmptyRouteListLeavesTheHiddenBoxWithItsAllGamesEntrySelected) {
  const RouteTypeCase& c = GetParam();
  LogInWithAnEmptyRouteList();
  ASSERT_TRUE(window_.Create(Module()));
  ASSERT_TRUE(b_.session.LoggedIn);
  const std::vector<std::string> urls = b_.http.RequestedUrls();
  EXPECT_EQ(std::count(urls.begin(), urls.end(), routeListUrl_), 1);
  b_.loop.AdvanceBy(100);  // the set-up step shows the tabs: game routing is offered

  // The game page is chosen: its controls appear, the drop-down list stays hidden.
  NMHDR change{Item(IDC_sPageControl1), IDC_sPageControl1, static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageW(Item(IDC_sPageControl1), TCM_SETCURSEL, 1, 0);
  SendMessageW(window_.Handle(), WM_NOTIFY, IDC_sPageControl1, reinterpret_cast<LPARAM>(&change));
  ASSERT_TRUE(Visible(Item(IDC_sPageControl1)));
  EXPECT_TRUE(Visible(Item(IDC_addgame)));
  dezor::test::SaveWindowPicture(window_.Handle(), "main-window-game-tab");
  const HWND box = Item(IDC_routetype);
  EXPECT_FALSE(Visible(box));

  ASSERT_EQ(SendMessageW(box, CB_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), 0);
  wchar_t item[32] = {};
  ASSERT_LT(SendMessageW(box, CB_GETLBTEXTLEN, 0, 0), 32);
  SendMessageW(box, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(item));
  EXPECT_EQ(FromWide(item), c.allGames);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, MainWindowRouteTypeTest,
    ::testing::Values(
        RouteTypeCase{"Design", std::nullopt, "", u"全部游戏"},
        RouteTypeCase{"Simplified", 0, "", u"全部游戏"},
        RouteTypeCase{"English", 1, "_en", u"global"},
        RouteTypeCase{"Traditional", 2, "_tw", u"全部游戲"}),
    [](const ::testing::TestParamInfo<RouteTypeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dezor::win32ui
