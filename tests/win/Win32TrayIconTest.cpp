#include <gtest/gtest.h>

#include "platform/win32/Win32TrayIcon.h"

namespace dezor::win32 {
namespace {

constexpr UINT kCallbackMessage = WM_APP + 7;

// A hidden top-level window owns the icon, as the main window does.
class Win32TrayIconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    owner_ = CreateWindowExW(0, L"STATIC", L"tray owner", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(owner_, nullptr);
  }
  void TearDown() override { DestroyWindow(owner_); }

  // Whether the shell still holds an icon of the owner: removing it succeeds.
  bool ShellHoldsIcon() {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = owner_;
    data.uID = Win32TrayIcon::kIconId;
    return Shell_NotifyIconW(NIM_DELETE, &data) != FALSE;
  }

  HWND owner_ = nullptr;
};

TEST_F(Win32TrayIconTest, ShownIconTakesHintAndBalloonUntilDisabled) {
  Win32TrayIcon tray(owner_, kCallbackMessage, {});
  tray.SetHint(u"Dezor v2.1");  // kept until the icon is added
  tray.ShowBalloon({u"Dezor v2.1", u"ignored while disabled"});
  EXPECT_FALSE(tray.Shown());

  tray.SetEnabled(true);
  ASSERT_TRUE(tray.Shown());
  EXPECT_TRUE(tray.LastChangeAccepted());
  tray.SetHint(Text(300, u'线'));  // longer than the shell's tip buffer
  EXPECT_TRUE(tray.LastChangeAccepted());
  tray.ShowBalloon({Text(100, u'标'), Text(400, u'连')});
  EXPECT_TRUE(tray.LastChangeAccepted());

  tray.SetEnabled(false);
  EXPECT_FALSE(tray.Shown());
  EXPECT_TRUE(tray.LastChangeAccepted());
  EXPECT_FALSE(ShellHoldsIcon());
}

TEST_F(Win32TrayIconTest, NewTaskbarGetsTheIconBackOnlyWhenEnabled) {
  Win32TrayIcon tray(owner_, kCallbackMessage, {});
  tray.OnTaskbarCreated();
  EXPECT_FALSE(tray.Shown());

  tray.SetEnabled(true);
  ASSERT_TRUE(tray.Shown());
  ASSERT_TRUE(ShellHoldsIcon());  // the old taskbar is gone, and its icons with it
  tray.OnTaskbarCreated();
  EXPECT_TRUE(tray.Shown());
  EXPECT_TRUE(ShellHoldsIcon());
  EXPECT_NE(Win32TrayIcon::TaskbarCreatedMessage(), 0u);
}

TEST_F(Win32TrayIconTest, DestroyingTheEnabledIconRemovesItFromTheShell) {
  {
    Win32TrayIcon tray(owner_, kCallbackMessage, {});
    tray.SetEnabled(true);
    ASSERT_TRUE(tray.Shown());
  }
  EXPECT_FALSE(ShellHoldsIcon());
}

TEST_F(Win32TrayIconTest, PictureFollowsTheConnectionAlsoWhileTheIconIsAway) {
  const HICON disconnected = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
  const HICON connected = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_INFORMATION));
  ASSERT_NE(disconnected, connected);
  Win32TrayIcon tray(owner_, kCallbackMessage, {disconnected, connected});
  EXPECT_EQ(tray.CurrentIcon(), disconnected);  // the start picture

  tray.SetPicture(TrayPicture::Connected);  // kept until the icon is added
  EXPECT_EQ(tray.CurrentIcon(), connected);
  tray.SetEnabled(true);
  ASSERT_TRUE(tray.Shown());
  tray.SetPicture(TrayPicture::Disconnected);
  EXPECT_TRUE(tray.LastChangeAccepted());
  EXPECT_EQ(tray.CurrentIcon(), disconnected);
  tray.SetPicture(TrayPicture::Connected);
  EXPECT_TRUE(tray.LastChangeAccepted());
  EXPECT_EQ(tray.CurrentIcon(), connected);

  // A new taskbar gets the current picture back.
  ASSERT_TRUE(ShellHoldsIcon());
  tray.OnTaskbarCreated();
  EXPECT_TRUE(tray.Shown());
  EXPECT_EQ(tray.CurrentIcon(), connected);

  // Missing icons fall back to the system's application icon.
  Win32TrayIcon plain(owner_, kCallbackMessage, {});
  plain.SetPicture(TrayPicture::Connected);
  EXPECT_EQ(plain.CurrentIcon(), disconnected);
}

TEST(Win32TrayIconClickTest, CallbackNotificationsBecomeClicks) {
  struct Case {
    UINT notification;
    bool selectNotifications;
    TrayClick click;
  };
  const Case cases[] = {
      // The shell of NOTIFYICON_VERSION: select notifications follow the button messages.
      {NIN_SELECT, true, TrayClick::Left},
      {NIN_KEYSELECT, true, TrayClick::Left},
      {WM_CONTEXTMENU, true, TrayClick::Right},
      {WM_LBUTTONUP, true, TrayClick::None},
      {WM_RBUTTONUP, true, TrayClick::None},
      {WM_MOUSEMOVE, true, TrayClick::None},
      // An older shell: the button-up messages are the clicks.
      {WM_LBUTTONUP, false, TrayClick::Left},
      {WM_RBUTTONUP, false, TrayClick::Right},
      {WM_LBUTTONDOWN, false, TrayClick::None},
      {WM_LBUTTONDBLCLK, false, TrayClick::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Win32TrayIcon::ClassifyNotification(c.notification, c.selectNotifications), c.click)
        << "notification 0x" << std::hex << c.notification << ", select " << c.selectNotifications;
  }
}

TEST(Win32TrayIconFitTest, TextsAreCutToTheBufferWithoutSplittingCharacters) {
  const Text pair = u"\U0001F600";  // one character, two UTF-16 units
  struct Case {
    Text text;
    std::size_t capacity;
    Text fitted;
  };
  const Case cases[] = {
      {u"Dezor", 128, u"Dezor"},       {u"abcd", 5, u"abcd"},  // exactly fills the buffer with its
                                                               // NUL
      {u"abcde", 5, u"abcd"},          {u"abc" + pair, 5, u"abc"},  // the pair would lose its
                                                                    // second half
      {u"ab" + pair, 5, u"ab" + pair}, {u"abc", 1, u""},           {u"abc", 0, u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(FitToBuffer(c.text, c.capacity)), c.fitted) << "capacity " << c.capacity;
  }
}

}  // namespace
}  // namespace dezor::win32
