// The game chooser (TForm5) for real under Wine, which has no HTML engine:
// its pages come from the reference control server through WinHTTP into the
// page view, and a click on a pick in the list fills the main window's game
// labels, exactly as a completed navigation of the browser would.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/WinHttpClient.h"
#include "support/RequiredEnvironment.h"
#include "support/UiTestBench.h"
#include "win/DialogInput.h"
#include "win/RefServerPorts.h"
#include "win/WindowPicture.h"
#include "win32ui/GameChooserWindow.h"
#include "win32ui/res/ControlIds.h"

namespace dezor::win32ui {
namespace {

using test::OpenModeless;
using test::PumpWindowMessages;

// Both tests expect this as the one and only prompt, whichever way the game was chosen.
constexpr char16_t kChosenMessage[] = u"请您选择好游戏后，再选择一条合适的线路，最后点击启动加速";

int ListCount(HWND list) { return static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0)); }

class GameChooserWindowTest : public ::testing::Test {
 protected:
  // The server address has to be in the session before the window opens, because opening it starts
  // reading the pages.
  void SetUp() override {
    const auto ports = dezor::test::RefServerPorts();
    // Must stay ahead of the next line, which reads the ports without checking them again.
    DEZOR_REQUIRE_ENVIRONMENT(ports.has_value(),
                              "DEZOR_REFSERVER_PORTS is not set: run through ./dev test");
    b_.session.ControlServerAddress = u"127.0.0.1:" + Utf8ToText(std::to_string(ports->primary));
    // A pick selects its route type by position in this list: the 英雄联盟 row must lead to "lol",
    // entry 2, while the choice of all other games means entry 0.
    main_.routetype.items = {u"全部游戏", u"wow", u"lol", u"cf", u"dnf"};
    main_.routetype.selected = 0;
    // A fatal check, so no test body runs on a window that did not open.
    ASSERT_TRUE(OpenModeless(window_, IDD_GAMECHOOSER));
    PumpWindowMessages();  // the pages are read
  }

  // TCM_SETCURSEL moves the tab without telling the parent, so the TCN_SELCHANGE a user's click
  // would cause is sent by hand. Without it the tab would change but the page under it would not.
  void ChooseTab(int page) {
    const HWND tabs = window_.Item(IDC_TForm5_sPageControl1);
    SendMessageW(tabs, TCM_SETCURSEL, page, 0);
    // The header may live on the stack because SendMessageW returns only after the window has
    // handled it.
    NMHDR change{tabs, IDC_TForm5_sPageControl1, static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(window_.Handle(), WM_NOTIFY, IDC_TForm5_sPageControl1,
                 reinterpret_cast<LPARAM>(&change));
  }
  // A click on a row of a page's link list.
  void ClickRow(const BrowserHost& page, int row) {
    const HWND list = page.Fallback()->ListHandle();
    // Selecting by message raises no LBN_SELCHANGE either, so the next call delivers it. The
    // selection must come first, since the notification itself does not carry the row.
    SendMessageW(list, LB_SETCURSEL, row, 0);
    SendMessageW(page.Handle(), WM_COMMAND, MAKEWPARAM(PageFallbackView::kListId, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    // A pick closes the chooser during this call, so the page and its list must not be used
    // afterwards.
    PumpWindowMessages();  // the navigation reaches the window
  }

  // The order of these members matters: the context refers to the bench and the HTTP client, and
  // the window to the context and the main window's state. Being last, the window is built after
  // all of them and destroyed before them.
  dezor::test::UiTestBench b_;
  win32::WinHttpClient http_;
  // The bench's ports, but real HTTP.
  ClientContext context_{b_.session, b_.title,    b_.localizer, b_.profile,  b_.settings,
                         http_,      b_.registry, b_.loop,      b_.facts,    b_.prompt,
                         b_.shell,   b_.tray,     b_.files,     b_.launcher, b_.services,
                         b_.diagnostics, b_.process};
  MainWindowState main_;
  GameChooserWindow window_{context_, main_};
};

TEST_F(GameChooserWindowTest, ThePagesAreListedAndAClickOnAPickFillsTheMainWindow) {
  RECT client{};
  GetClientRect(window_.Handle(), &client);
  // 526 by 368 is the template's design size without scaling, as a window at 96 DPI has it.
  EXPECT_EQ(client.right, 526);
  EXPECT_EQ(client.bottom, 368);
  EXPECT_NE(GetWindowLongPtrW(window_.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_EQ(WindowTextOf(window_.Handle()), u"选择游戏");
  EXPECT_EQ(SendMessageW(window_.Item(IDC_TForm5_sPageControl1), TCM_GETITEMCOUNT, 0, 0), 3);

  const BrowserHost& hot = window_.HotGames();
  const BrowserHost& list = window_.GameList();
  // Fatal, because the checks below go through this pointer.
  ASSERT_NE(hot.Fallback(), nullptr) << "Wine without Gecko must show the page view";
  EXPECT_TRUE(IsWindowVisible(hot.Handle()));
  EXPECT_FALSE(IsWindowVisible(list.Handle()));
  EXPECT_EQ(ListCount(hot.Fallback()->ListHandle()), 5);
  EXPECT_EQ(WindowTextOf(hot.Fallback()->TitleHandle()), u"热门游戏");
  dezor::test::SaveWindowPicture(window_.Handle(), "game-chooser-hot-games");

  ChooseTab(1);
  EXPECT_FALSE(IsWindowVisible(hot.Handle()));
  EXPECT_TRUE(IsWindowVisible(list.Handle()));
  // Fatal as well: the click below needs its row to exist.
  ASSERT_EQ(ListCount(list.Fallback()->ListHandle()), 9);
  dezor::test::SaveWindowPicture(window_.Handle(), "game-chooser-game-list");

  // Rows count from 0, so this is the second link of the page.
  ClickRow(list, 1);  // 英雄联盟 · 艾欧尼亚
  EXPECT_EQ(main_.gamenameinfo.text, u"英雄联盟");
  EXPECT_EQ(main_.gameareainfo.text, u"华东电信");
  EXPECT_EQ(main_.gameclassinfo.text, u"艾欧尼亚");
  EXPECT_EQ(main_.routetype.selected, 2);
  EXPECT_EQ(main_.addgame.text, u"更换游戏");
  // Comparing the whole list also proves that no second prompt appeared.
  EXPECT_EQ(b_.prompt.Texts(), std::vector<Text>{kChosenMessage});
  EXPECT_EQ(window_.Handle(), nullptr) << "the chooser closes after a pick";
}

TEST_F(GameChooserWindowTest, TheOtherGamesTabChoosesAllOtherGames) {
  // An area left from an earlier pick; the empty text expected at the end shows that choosing all
  // other games clears it.
  main_.gameareainfo.text = u"华东电信";
  ChooseTab(2);
  // The third tab has no browser page, only a button and a label that must be shown with it.
  EXPECT_TRUE(IsWindowVisible(window_.Item(IDC_TForm5_sBitBtn1)));
  EXPECT_TRUE(IsWindowVisible(window_.Item(IDC_TForm5_sLabel1)));
  EXPECT_FALSE(IsWindowVisible(window_.HotGames().Handle()));
  EXPECT_EQ(test::TextOf(window_, IDC_TForm5_sBitBtn1), u"其它所有游戏");
  dezor::test::SaveWindowPicture(window_.Handle(), "game-chooser-other-games");

  test::Click(window_, IDC_TForm5_sBitBtn1);
  EXPECT_EQ(main_.gamenameinfo.text, u"其它所有游戏");
  EXPECT_EQ(main_.gameareainfo.text, u"");
  EXPECT_EQ(main_.routetype.selected, 0);
  EXPECT_EQ(b_.prompt.Texts(), std::vector<Text>{kChosenMessage});
  EXPECT_EQ(window_.Handle(), nullptr);
}

}  // namespace
}  // namespace dezor::win32ui
