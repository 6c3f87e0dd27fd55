/*
 * Tests the browser control in the state where no HTML engine is available and it shows its
 * address as a link. Each test creates a host inside a plain parent window, gives it addresses and
 * reads the result from real window handles, or from a shell that records what a click would open.
 * The host is a local of the test body, so it is gone before the fixture's members and, except
 * where a test destroys the parent itself, before the parent window.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/l10n/ChineseConverter.h"
#include "core/l10n/Localizer.h"
#include "core/session/Session.h"
#include "platform/sim/ScriptedHttp.h"
#include "win32ui/BrowserHost.h"

namespace dezor::win32ui {
namespace {

class RecordingShell final : public ShellPort {
 public:
  bool OpenAddress(TextView address) override {
    opened.emplace_back(address);
    return true;
  }
  std::vector<Text> opened;
};

// Reads at most 1023 characters, and longer text comes back cut off. The cast relies on wchar_t
// being 16 bits wide, as it is on Windows.
Text WindowText(HWND window) {
  wchar_t text[1024] = {};
  const int length = GetWindowTextW(window, text, 1024);
  return Text(reinterpret_cast<const char16_t*>(text), static_cast<std::size_t>(length));
}

// Wine here has no HTML engine (no Gecko), so every host falls back to the
// page view, whose link these tests click (the page view itself:
// PageFallbackWindowTest.cpp).
class BrowserHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = CreateWindowExW(0, L"STATIC", L"browser parent", WS_OVERLAPPED, 0, 0, 800, 600,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(parent_, nullptr);
  }
  void TearDown() override {
    // A test that destroys the parent itself sets parent_ to null, which keeps it from being
    // destroyed twice.
    if (parent_ != nullptr) DestroyWindow(parent_);
  }

  // Sends a press and a release at client point (2, 2) of the link. SendMessageW returns after the
  // window has handled each message, so tests can look at shell_.opened straight away.
  void Click(const BrowserHost& host) {
    SendMessageW(host.LinkHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageW(host.LinkHandle(), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  }

  HWND parent_ = nullptr;
  RecordingShell shell_;
  sim::ScriptedHttp http_;  // answers nothing: every page fails
  Session session_;
  ChineseConverter converter_;
  // Declared after session_ and converter_, since it is built from them and members are
  // constructed in order of declaration.
  Localizer localizer_{session_, converter_};
};

TEST_F(BrowserHostTest, WithoutHtmlEngineShowsTheAddressAsLinkThatNavigateUpdates) {
  BrowserHost host(http_, shell_, localizer_);
  host.Navigate(u"http://127.0.0.1:8000/zelvoclient21/maintop.htm");  // before the control exists
  ASSERT_TRUE(host.Create(parent_, RECT{3, 0, 793, 75}, 1001));
  ASSERT_TRUE(host.ShowsLink()) << "Wine without Gecko must fall back to the link";
  EXPECT_EQ(GetParent(host.Handle()), parent_);
  EXPECT_EQ(GetDlgCtrlID(host.Handle()), 1001);
  EXPECT_EQ(WindowText(host.LinkHandle()), u"http://127.0.0.1:8000/zelvoclient21/maintop.htm");

  // The query contains an ampersand, which must reach both the link's text and the shell
  // unchanged.
  host.Navigate(u"http://127.0.0.1:8000/zelvoclient21/news.htm?a=1&b=2");
  EXPECT_EQ(WindowText(host.LinkHandle()), u"http://127.0.0.1:8000/zelvoclient21/news.htm?a=1&b=2");
  Click(host);
  EXPECT_EQ(shell_.opened,
            std::vector<Text>{u"http://127.0.0.1:8000/zelvoclient21/news.htm?a=1&b=2"});
}

TEST_F(BrowserHostTest, LinkOpensOnlyWebPages) {
  struct Case {
    Text address;
    bool opens;
  };
  const Case cases[] = {
      {u"https://dezor.example/buy.html", true},
      {u"HTTP://127.0.0.1:8000/app.htm", true},
      {u"file:///C:/windows/system32/calc.exe", false},
      {u"C:\\windows\\notepad.exe", false},
      {u"javascript:alert(1)", false},
      {u"mailto:support@dezor.example", false},
      {u"http://", false},
      {u"", false},
  };
  BrowserHost host(http_, shell_, localizer_);
  ASSERT_TRUE(host.Create(parent_, RECT{0, 0, 383, 220}));
  ASSERT_TRUE(host.ShowsLink());
  for (const Case& c : cases) {
    shell_.opened.clear();
    host.Navigate(c.address);
    Click(host);
    EXPECT_EQ(shell_.opened.size(), c.opens ? 1u : 0u) << TextToUtf8(c.address);
  }
}

TEST_F(BrowserHostTest, LinkStaysInsideTheResizedControl) {
  BrowserHost host(http_, shell_, localizer_);
  ASSERT_TRUE(host.Create(parent_, RECT{0, 0, 790, 75}));
  // The address is 226 characters long, far too wide for the 100 pixels that the control is about
  // to get.
  host.Navigate(u"http://127.0.0.1:8000/" + Text(200, u'x') + u".htm");
  host.Resize(RECT{10, 20, 110, 95});

  RECT control{};
  GetWindowRect(host.Handle(), &control);
  // Turns the rectangle's two corners from screen coordinates into the parent's, the ones Resize()
  // was given.
  MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&control), 2);
  EXPECT_EQ(control.left, 10);
  EXPECT_EQ(control.top, 20);
  EXPECT_EQ(control.right, 110);
  RECT link{};
  GetWindowRect(host.LinkHandle(), &link);
  MapWindowPoints(nullptr, host.Handle(), reinterpret_cast<POINT*>(&link), 2);
  EXPECT_GT(link.right, link.left);
  // The link is measured in the host's own coordinates, where the right edge is 110 - 10 = 100.
  EXPECT_LE(link.right, 100);
}

TEST_F(BrowserHostTest, HostOutlivingItsParentWindowIsSafe) {
  BrowserHost host(http_, shell_, localizer_);
  ASSERT_TRUE(host.Create(parent_, RECT{0, 0, 100, 50}));
  // Windows destroys child windows along with their parent, so the host object loses its control
  // here while it lives on itself.
  DestroyWindow(parent_);
  parent_ = nullptr;
  EXPECT_EQ(host.Handle(), nullptr);
  // These calls, and the host's destructor after them, only have to get by without a window.
  host.Navigate(u"http://127.0.0.1/");  // nothing to update any more
  host.Resize(RECT{0, 0, 10, 10});
}

}  // namespace
}  // namespace dezor::win32ui
