// The models' tray port before and after the main window attaches its icon.
#include <gtest/gtest.h>

#include "support/UiFakes.h"
#include "win32ui/DeferredTray.h"

namespace dezor::win32ui {
namespace {

TEST(DeferredTrayTest, TheAttachedIconTakesOverWhatWasAskedBeforeAndNothingAfterDetaching) {
  test::CallLog log;
  test::RecordingTray icon(log);
  DeferredTray tray;
  tray.SetHint(u"Dezor v2.1");
  tray.SetEnabled(true);
  tray.ShowBalloon({u"Dezor v2.1", u"dropped: no icon yet"});

  tray.Attach(icon);
  EXPECT_TRUE(icon.enabled);
  EXPECT_EQ(icon.hint, u"Dezor v2.1");
  EXPECT_TRUE(icon.balloons.empty());

  tray.SetHint(u"Dezor Network Game Client v2.1");
  tray.ShowBalloon({u"Dezor", u"shown"});
  EXPECT_EQ(icon.hint, u"Dezor Network Game Client v2.1");
  EXPECT_EQ(icon.balloons.size(), 1u);

  tray.Detach();
  tray.SetEnabled(false);
  EXPECT_TRUE(icon.enabled);  // the window's icon is gone with the window
  EXPECT_FALSE(tray.Enabled());
}

}  // namespace
}  // namespace dezor::win32ui
