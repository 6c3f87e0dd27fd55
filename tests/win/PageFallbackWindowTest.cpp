// The page view of the browser host, for real under Wine (which has no HTML
// engine), showing the reference control server's pages read through WinHTTP:
// the controls it fills, a click on a listed link reported as a navigation,
// the keyboard moving through the list without following, and a failed page.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/l10n/ChineseConverter.h"
#include "core/l10n/Localizer.h"
#include "core/session/Session.h"
#include "platform/win32/WinHttpClient.h"
#include "support/RequiredEnvironment.h"
#include "support/UiFakes.h"
#include "win/DialogInput.h"
#include "win/RefServerPorts.h"
#include "win/WindowPicture.h"
#include "win32ui/BrowserHost.h"
#include "win32ui/WideText.h"

namespace dezor::win32ui {
namespace {

using test::PumpWindowMessages;

int ListCount(HWND list) { return static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0)); }

Text ListRow(HWND list, int row) {
  wchar_t text[512] = {};
  if (SendMessageW(list, LB_GETTEXTLEN, row, 0) >= 512) return {};
  SendMessageW(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text));
  return FromWide(text);
}

class PageFallbackWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto ports = dezor::test::RefServerPorts();
    DEZOR_REQUIRE_ENVIRONMENT(ports.has_value(),
                              "DEZOR_REFSERVER_PORTS is not set: run through ./dev test");
    base_ = u"http://127.0.0.1:" + Utf8ToText(std::to_string(ports->primary));
    window_ = CreateWindowExW(0, L"STATIC", L"页面", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                              560, 420, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window_, nullptr);
    RECT client{};
    GetClientRect(window_, &client);
    ASSERT_TRUE(host_.Create(window_, client));
    ASSERT_NE(host_.Fallback(), nullptr) << "Wine without Gecko must show the page view";
    host_.SetOnNavigated([this](const Text& url) { navigated_.push_back(url); });
  }
  void TearDown() override {
    if (window_ != nullptr) DestroyWindow(window_);
  }

  const PageFallbackView& Show(const char* path) {
    host_.Navigate(base_ + Utf8ToText(path));
    PumpWindowMessages();  // the page is read when its posted message arrives
    return *host_.Fallback();
  }
  // A click on a row: the list box selects it and notifies its parent.
  void ClickRow(int row) {
    const HWND list = host_.Fallback()->ListHandle();
    SendMessageW(list, LB_SETCURSEL, row, 0);
    SendMessageW(host_.Handle(), WM_COMMAND, MAKEWPARAM(PageFallbackView::kListId, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
  }

  Text base_;
  HWND window_ = nullptr;
  win32::WinHttpClient http_;
  dezor::test::RecordingShell shell_;
  Session session_;
  ChineseConverter converter_;
  Localizer localizer_{session_, converter_};
  BrowserHost host_{http_, shell_, localizer_};
  std::vector<Text> navigated_;
};

TEST_F(PageFallbackWindowTest, AChooserPageShowsItsTitleTextAndPicksAndAClickReportsThePick) {
  const PageFallbackView& view = Show("/sysadmin/gameapi/hotzelvo21.php");
  EXPECT_EQ(WindowTextOf(view.TitleHandle()), u"热门游戏");
  EXPECT_NE(WindowTextOf(view.TextHandle()).find(u"魔兽世界 电信一区 网通一区\r\n英雄联盟"),
            Text::npos);
  EXPECT_EQ(WindowTextOf(view.LinkHandle()), base_ + u"/sysadmin/gameapi/hotzelvo21.php");
  const HWND list = view.ListHandle();
  ASSERT_EQ(ListCount(list), 5);
  EXPECT_EQ(ListRow(list, 0), u"魔兽世界 · 电信一区");
  EXPECT_EQ(ListRow(list, 4), u"穿越火线 · 电信一区");
  EXPECT_TRUE(IsWindowVisible(list));
  dezor::test::SaveWindowPicture(window_, "page-view-hot-games");
  EXPECT_TRUE(navigated_.empty()) << "showing a page is no navigation of the user's";

  ClickRow(2);
  const Text pick = base_ +
                    u"/sysadmin/gameapi/pickzelvo21.php?WebGameJqId=3#route=lol#game=英雄联盟"
                    u"#area=华东电信#server=艾欧尼亚";
  EXPECT_EQ(navigated_, std::vector<Text>{pick});
  EXPECT_EQ(WindowTextOf(view.TitleHandle()), u"已选择游戏");
  EXPECT_EQ(WindowTextOf(view.LinkHandle()), pick);
  EXPECT_EQ(ListCount(list), 0);
  EXPECT_FALSE(IsWindowVisible(list));
}

TEST_F(PageFallbackWindowTest, TheKeyboardMovesThroughTheLinksAndEnterFollowsOne) {
  const PageFallbackView& view = Show("/rtclient/links.htm");
  const HWND list = view.ListHandle();
  ASSERT_EQ(ListCount(list), 9);
  SetFocus(list);
  SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
  SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
  EXPECT_TRUE(navigated_.empty());

  // Enter as a dialog's message loop passes it on: the dialog manager would
  // make it the dialog's default command unless the list asks for it.
  MSG enter{list, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  EXPECT_TRUE(IsDialogMessageW(window_, &enter));
  EXPECT_EQ(navigated_, std::vector<Text>{base_ + u"/rtclient/qa.htm"});
  EXPECT_EQ(WindowTextOf(view.TitleHandle()), u"常见问题");
}

TEST_F(PageFallbackWindowTest, APageThatFailsShowsTheShortTextAndTheLinkToTheBrowser) {
  const PageFallbackView& view = Show("/rtclient/nosuch.htm");
  const Text address = base_ + u"/rtclient/nosuch.htm";
  EXPECT_EQ(WindowTextOf(view.LinkHandle()), address);
  EXPECT_EQ(ListCount(view.ListHandle()), 0);
  EXPECT_EQ(WindowTextOf(view.TitleHandle()), u"");
  EXPECT_EQ(WindowTextOf(view.StatusHandle()), u"页面打不开，可以点击下面的地址在浏览器中打开");
  dezor::test::SaveWindowPicture(window_, "page-view-failed");
  SendMessageW(view.LinkHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  SendMessageW(view.LinkHandle(), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  EXPECT_EQ(shell_.opened, std::vector<Text>{address});
  EXPECT_TRUE(navigated_.empty());
}

}  // namespace
}  // namespace dezor::win32ui
