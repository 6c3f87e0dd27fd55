// The advanced settings window driven through its real controls on the
// simulated platform.
#include <gtest/gtest.h>

#include "core/ipchange/HotKeyRegistrar.h"
#include "platform/win32/NestedPumpNotice.h"
#include "platform/sim/RecordingNetworkChanges.h"
#include "platform/sim/SimHotKeys.h"
#include "support/UiTestBench.h"
#include "win/DialogInput.h"
#include "win32ui/SettingsWindow.h"
#include "win32ui/res/ControlIds.h"

namespace dezor::win32ui {
namespace {

using namespace test;


// Each test prepares the session, the stored options or the connection, opens the window, works
// its controls by messages, and then looks at the controls, the prompt, the store or the
// registered hot keys. hotKey_ registers with the simulated keys_, so no system-wide hot key is
// taken. b_ and keys_ must stay above the members built from them.
class SettingsWindowTest : public ::testing::Test {
 protected:
  dezor::test::UiTestBench b_;
  sim::SimHotKeys keys_;
  HotKeyRegistrar hotKey_{b_.session, b_.localizer, keys_, b_.diagnostics, nullptr};
  sim::RecordingNetworkChanges network_{b_.loop};
};

// IsWindowVisible is also false for a control whose dialog is hidden, so a check for a hidden
// control means something only beside one that is shown.
bool Shown(const DialogWindow& window, int id) { return IsWindowVisible(window.Item(id)) != FALSE; }
bool Enabled(const DialogWindow& window, int id) { return IsWindowEnabled(window.Item(id)) != FALSE; }
bool Checked(const DialogWindow& window, int id) {
  return SendMessageW(window.Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

TEST_F(SettingsWindowTest, OpensWithTheStoredOptionsAndTheEnglishCaptionsHidingTheIpChangeWithoutTheOffer) {
  // The language, the offer and the DNS choice are all set before the window opens, as it fills
  // its controls from them.
  b_.session.UiLanguage = 2;
  b_.session.IpChangeOffered = false;
  b_.settings.SaveDnsChoice(u"3", u"223.5.5.5,223.6.6.6");
  SettingsWindow window(b_.context, hotKey_, network_, b_.connection);
  ASSERT_TRUE(OpenModeless(window, IDD_SETTINGS));
  EXPECT_EQ(WindowTextOf(window.Handle()), u"Advanced settings");
  EXPECT_EQ(TextOf(window, IDC_TForm7_sGroupBox3), u"Auto Redial");
  EXPECT_EQ(TextOf(window, IDC_TForm7_sRadioButton7), u"Set to Ali DNS(223.5.5.5,223.6.6.6)");
  // The stored choice "3" belongs to this button; sRadioButton3, used further down, is stored as
  // "2".
  EXPECT_TRUE(Checked(window, IDC_TForm7_sRadioButton7));
  EXPECT_FALSE(Checked(window, IDC_TForm7_sRadioButton2));
  EXPECT_TRUE(Checked(window, IDC_TForm7_taskmincheck));
  for (const int id : {IDC_TForm7_sGroupBox1, IDC_TForm7_aclcheck, IDC_TForm7_acltime,
                       IDC_TForm7_sGroupBox2, IDC_TForm7_shortcutkeycheck, IDC_TForm7_shortcutname}) {
    EXPECT_FALSE(Shown(window, id)) << id;
  }
  // Shows that the dialog itself is visible, so the controls above are hidden one by one.
  EXPECT_TRUE(Shown(window, IDC_TForm7_redialcheck));
  ClickCloseBox(window);
  // Closing destroys this window, so its handle is gone and not merely hidden.
  EXPECT_EQ(window.Handle(), nullptr);
}

TEST_F(SettingsWindowTest, WhileConnectedOnlyTheDnsChoiceCanBeChanged) {
  b_.session.IpChangeOffered = true;
  // Connected before the window opens; a connection that changes while it is open is not covered
  // here.
  b_.connection.SetConnected(true);
  SettingsWindow window(b_.context, hotKey_, network_, b_.connection);
  ASSERT_TRUE(OpenModeless(window, IDD_SETTINGS));
  for (const int id : {IDC_TForm7_aclcheck, IDC_TForm7_acltime, IDC_TForm7_shortcutname,
                       IDC_TForm7_redialtime, IDC_TForm7_stoplocalcheck, IDC_TForm7_taskmincheck}) {
    EXPECT_FALSE(Enabled(window, id)) << id;
  }
  // sButton1 stores the options, so it has to stay enabled or a changed DNS choice could not be
  // saved.
  for (const int id : {IDC_TForm7_sRadioButton4, IDC_TForm7_dnsiptxt, IDC_TForm7_sButton1}) {
    EXPECT_TRUE(Enabled(window, id)) << id;
  }
  ClickCloseBox(window);
}

TEST_F(SettingsWindowTest, RefusesBothAutomaticOptionsThenStoresTheChangedHotKey) {
  b_.session.IpChangeOffered = true;
  SettingsWindow window(b_.context, hotKey_, network_, b_.connection);
  ASSERT_TRUE(OpenModeless(window, IDD_SETTINGS));
  Click(window, IDC_TForm7_sRadioButton3);
  Click(window, IDC_TForm7_aclcheck);
  Click(window, IDC_TForm7_redialcheck);
  Click(window, IDC_TForm7_sButton1);
  EXPECT_EQ(b_.prompt.Texts(), std::vector<Text>{u"自动换IP和自动重拨不能同时启用"});
  // The refusal leaves the window open. The steps below need it, hence ASSERT.
  ASSERT_NE(window.Handle(), nullptr);
  EXPECT_TRUE(Checked(window, IDC_TForm7_aclcheck));  // the input stays

  // A second click clears the box again, which leaves only the automatic redial on and resolves
  // the conflict.
  Click(window, IDC_TForm7_aclcheck);
  Click(window, IDC_TForm7_shortcutkeycheck);
  // CB_SETCURSEL sends the dialog no CBN_SELCHANGE, so the new key reaches the store only if
  // saving reads the box itself.
  SendMessageW(window.Item(IDC_TForm7_shortcutname), CB_SETCURSEL, 3, 0);  // F9
  Type(window, IDC_TForm7_redialtime, u"20");
  Click(window, IDC_TForm7_sButton1);
  EXPECT_EQ(window.Handle(), nullptr);
  // Still the one refusal from before: the second attempt raised no message.
  EXPECT_EQ(b_.prompt.requests.size(), 1u);

  const OptionsRead read = b_.settings.LoadOptions();
  EXPECT_EQ(read.dns.CheckedOption(), u"2");
  EXPECT_EQ(read.hotKey.ShownName(), u"F9");
  EXPECT_EQ(read.redial.enabled, true);
  EXPECT_EQ(read.redial.ShownSeconds(), u"20");
  // Saving updates the running session as well as the store.
  EXPECT_EQ(b_.session.Options.RedialSeconds, 20);
  ASSERT_EQ(keys_.registered.size(), 1u);
  // 0x78 is VK_F9, that is VK_F1 (0x70) plus 8.
  EXPECT_EQ(keys_.registered.begin()->second, 0x78);
}

TEST_F(SettingsWindowTest, WhatTheUserClickedOrChoseSurvivesARenderWhileAnotherWindowWaits) {
  b_.session.IpChangeOffered = true;
  SettingsWindow window(b_.context, hotKey_, network_, b_.connection);
  ASSERT_TRUE(OpenModeless(window, IDD_SETTINGS));
  ASSERT_FALSE(Checked(window, IDC_TForm7_redialcheck));
  // One past the current entry, so the choice surely differs from what the window opened with.
  // With nothing selected CB_GETCURSEL gives -1, and this becomes the first entry.
  const int chosenKey =
      static_cast<int>(SendMessageW(window.Item(IDC_TForm7_shortcutname), CB_GETCURSEL, 0, 0)) + 1;
  Click(window, IDC_TForm7_redialcheck);
  Click(window, IDC_TForm7_sRadioButton3);
  Choose(window, IDC_TForm7_shortcutname, chosenKey);
  // Another window's handler waits, and every window renders its model.
  win32::AnnounceNestedPump();
  EXPECT_TRUE(Checked(window, IDC_TForm7_redialcheck));
  EXPECT_TRUE(Checked(window, IDC_TForm7_sRadioButton3));
  EXPECT_EQ(SendMessageW(window.Item(IDC_TForm7_shortcutname), CB_GETCURSEL, 0, 0), chosenKey);
  ClickCloseBox(window);
}

}  // namespace
}  // namespace dezor::win32ui
